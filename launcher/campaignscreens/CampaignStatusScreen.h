#pragma once
// Screen 4, campaign status: the home of a running campaign. The commander,
// his rank, formation, date, score and medals, the theatre and region; a
// larger command offered when one is due; and six buttons: next battle (set
// up, then the briefing), continue the pending battle in the main program,
// history (screen 11), review (screen 12), undo the last battle, and the
// main menu.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "launcher/campaign/PlatoonRoster.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

class CampaignStatusScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 4;
    enum Button { kNextBattle, kContinue, kHistory, kReview, kMainMenu, kUndo, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 339, 298, 32, 32, 0, 111, 32, 111 },
        { 339, 358, 32, 32, 0, 111, 32, 111 },
        { 500, 358, 32, 32, 0, 111, 32, 111 },
        { 500, 298, 32, 32, 0, 111, 32, 111 },
        { 515, 423, 97, 27, 193, 145, 290, 145 },
        { 339, 418, 32, 32, 0, 111, 32, 111 },
    } };
    static constexpr std::string_view kOfferQuestion
        = "Due to your obvious leadership qualities, you have been offered the command of a larger unit.\n"
          "Accepting this promotion will more than triple the number of units you command.\n"
          "Turning this down will not affect your overall victory in the campaign.\nDo you accept?";
    static constexpr std::string_view kCompletedText = "This campaign has been completed";
    static constexpr std::string_view kCompletedCaption = "Campaign Message";
    static constexpr std::string_view kTheatreName = "Middle East";
    // The fields of the backdrop the theatre, the region and the medal
    // counts are written in.
    static constexpr platform::Rect kTheatreBox { 334, 119, 482, 139 };
    static constexpr platform::Rect kRegionBox { 490, 118, 620, 138 };
    static constexpr platform::Rect kDecorationsBox { 336, 181, 612, 251 };

    // The set-up asks `chooser` for replacements; without one, the dialog.
    explicit CampaignStatusScreen(LauncherShell& shell, ReplacementChooser chooser = {});

    void LoadCampaignStatusScreen();
    void UnloadCampaignStatusScreen();
    void PaintCampaignStatusScreen(platform::gfx::Surface& backBuffer);
    void PaintCampaignStatusOverlay(LauncherOverlay& overlay);
    void HandleCampaignStatusMouseDown(std::int16_t x, std::int16_t y);
    void HandleCampaignStatusMouseUp(std::int16_t x, std::int16_t y);
    bool AnimateCampaignStatusScreen() { return AnimateStaticScreen(); }

    // The three flags of the entry (tests).
    bool NextBattleBlocked() const { return m_nextBattleBlocked; }
    bool NoPendingBattle() const { return m_noPendingBattle; }
    bool NoBackup() const { return m_noBackup; }
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }

    void OnEnter() override { LoadCampaignStatusScreen(); }
    void OnLeave() override { UnloadCampaignStatusScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintCampaignStatusScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintCampaignStatusOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleCampaignStatusMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleCampaignStatusMouseUp(x, y); }
    bool OnTimer() override { return AnimateCampaignStatusScreen(); }
    void OnKey(std::uint32_t key) override { HandleCampaignStatusKey(key); }

private:
    void ComputeFlags();
    void AskLargerCommand();
    void Act(Button which);
    void PrepareNextBattle();
    void ContinueBattle();
    void UndoBattle();

    LauncherShell& m_shell;
    ReplacementChooser m_chooser;
    std::vector<ImageButton> m_buttons;
    bool m_nextBattleBlocked = false;
    bool m_noPendingBattle = true;
    bool m_noBackup = true;
    bool m_showCompletion = false;
};
