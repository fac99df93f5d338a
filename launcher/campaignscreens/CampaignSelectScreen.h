#pragma once
// Screen 2, campaign select: the campaign files of the working folder (single
// campaigns ".ccd" first, then linked ones ".ccl"), the selected one's
// commander, rank, name, formation, date and title, and four actions: a new
// campaign (screen 5), continue the selected one (screen 4), delete it with
// its companion files, and back to the main menu. Only the first fourteen
// rows are listed and reachable.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

// The text cut at its first "(" without the blanks before it: the short
// name of a formation.
std::string ShortFormationName(std::string_view text);
// Empties a file list.
void FreeFileList(std::vector<std::string>& list);

class CampaignSelectScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 2;
    enum Button { kNewCampaign, kContinue, kDelete, kBack, kRowUp, kRowDown, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 60, 110, 32, 32, 0, 111, 32, 111 },
        { 195, 110, 32, 32, 0, 111, 32, 111 },
        { 325, 110, 32, 32, 0, 111, 32, 111 },
        { 516, 110, 97, 27, 0, 54, 97, 54 },
        { 600, 180, 21, 21, 117, 148, 145, 148 },
        { 600, 380, 21, 21, 60, 148, 89, 148 },
    } };
    static constexpr int kLastRow = 13;
    // The fields of the backdrop the file list and the campaign's title are
    // written in.
    static constexpr platform::Rect kFilesBox { 334, 178, 594, 404 };
    static constexpr platform::Rect kTitleBox { 334, 429, 620, 449 };
    static constexpr std::string_view kBackupQuestion
        = "A backup of this campaign holds it as it was before its last change. Restore the backup and continue?";

    explicit CampaignSelectScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadCampaignSelectScreen();
    void UnloadCampaignSelectScreen();
    void PaintCampaignSelectScreen(platform::gfx::Surface& backBuffer);
    void PaintCampaignSelectOverlay(LauncherOverlay& overlay);
    void HandleCampaignSelectMouseDown(std::int16_t x, std::int16_t y);
    void HandleCampaignSelectMouseUp(std::int16_t x, std::int16_t y);
    // The selected file and its companions (".cpn", ".org", ".map", ".ccx")
    // in any letter case, without asking; the list is read again.
    void DeleteSelectedCampaign();

    // Tests.
    const std::vector<std::string>& Files() const { return m_files; }
    int SelectedRow() const { return m_selectedRow; }
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }

    void OnEnter() override { LoadCampaignSelectScreen(); }
    void OnLeave() override { UnloadCampaignSelectScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintCampaignSelectScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintCampaignSelectOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleCampaignSelectMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleCampaignSelectMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }
    void OnKey(std::uint32_t key) override { HandleCampaignStatusKey(key); }

private:
    void BuildFileList();
    // The selected file into the selection record, the kept patch dropped.
    void ReadSelectedCampaign();
    void Act(Button which);
    void ContinueSelectedCampaign();
    std::string CampaignTitle() const;

    LauncherShell& m_shell;
    std::vector<std::string> m_files;
    std::int16_t m_selectedRow = 0;
    std::int16_t m_firstShownRow = 0;
    std::vector<ImageButton> m_buttons;
};
