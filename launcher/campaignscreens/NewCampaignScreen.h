#pragma once
// Screen 5, new campaign: the campaigns offered (single ones from the
// description files, linked ones from the "*.lcg" files), the selected one's
// description, dates, region and nations, the player's nation and command
// level (single campaigns only), and create, which runs the leader and
// organisation dialogs (or, for a linked campaign, the save dialog) and
// leads to the status screen. Back returns to the select screen, exit ends
// the launcher.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "launcher/campaign/setup/NewCampaign.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

class NewCampaignScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 5;
    enum Button { kBack, kCreate, kExit, kNation, kLevel, kChoiceUp, kChoiceDown, kTextUp, kTextDown, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 101, 435, 97, 27, 0, 54, 97, 54 },
        { 275, 435, 97, 27, 0, 81, 97, 81 },
        { 444, 435, 97, 27, 194, 0, 291, 0 },
        { 291, 111, 20, 20, 60, 148, 88, 148 },
        { 291, 154, 20, 20, 60, 148, 88, 148 },
        { 604, 126, 20, 20, 117, 148, 145, 148 },
        { 604, 215, 20, 20, 60, 148, 89, 148 },
        { 291, 228, 20, 20, 117, 148, 145, 148 },
        { 291, 392, 20, 20, 60, 148, 89, 148 },
    } };
    static constexpr int kTextPage = 10;
    // The fields of the backdrop the campaigns offered and the description
    // are written in; the description is wrapped to its field's width.
    static constexpr platform::Rect kChoicesBox { 340, 121, 600, 235 };
    static constexpr platform::Rect kDescriptionBox { 31, 230, 288, 394 };
    static constexpr int kDescriptionWidth = 288 - 33 - 2;

    // The dialogs in front of the player are the launcher's own unless a
    // test gives others (not owned).
    explicit NewCampaignScreen(LauncherShell& shell, NewCampaignDialogs* dialogs = nullptr);
    ~NewCampaignScreen() override;

    void LoadNewCampaignScreen();
    void UnloadNewCampaignScreen();
    void PaintNewCampaignScreen(platform::gfx::Surface& backBuffer);
    void PaintNewCampaignOverlay(LauncherOverlay& overlay);
    void HandleNewCampaignMouseDown(std::int16_t x, std::int16_t y);
    void HandleNewCampaignMouseUp(std::int16_t x, std::int16_t y);
    bool AnimateNewCampaignScreen() { return false; }

    // Tests: the choices while the screen is shown, else null.
    const NewCampaignChoices* Choices() const { return m_choices.get(); }
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }

    void OnEnter() override { LoadNewCampaignScreen(); }
    void OnLeave() override { UnloadNewCampaignScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintNewCampaignScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintNewCampaignOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleNewCampaignMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleNewCampaignMouseUp(x, y); }
    bool OnTimer() override { return AnimateNewCampaignScreen(); }
    void OnKey(std::uint32_t key) override { HandleCampaignStatusKey(key); }

private:
    void WrapSelectedDescription();
    void Create();

    LauncherShell& m_shell;
    std::unique_ptr<NewCampaignDialogs> m_ownDialogs;
    NewCampaignDialogs* m_dialogs;
    std::unique_ptr<NewCampaignChoices> m_choices;
    std::vector<ImageButton> m_buttons;
};
