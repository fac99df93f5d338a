/*
 * Shows the running campaign and routes its six buttons: set-up and briefing of the next battle,
 * resuming the pending one, the history and review screens, undoing the last battle, and the main
 * menu. Three flags computed from the campaign and its folder decide which of next battle,
 * continue and undo are drawn and allowed. They are recomputed after each change to the campaign:
 * the larger command offer, a failed set-up and an undo. Entering the screen may ask the larger
 * command question once, and it arms a single completion message for the first paint of a finished
 * campaign.
 */
#include "launcher/campaignscreens/CampaignStatusScreen.h"

#include <string>
#include <utility>

#include "launcher/campaign/BattleResult.h"
#include "launcher/campaign/CampaignDates.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/NationTables.h"
#include "launcher/campaign/setup/CampaignLaunch.h"
#include "launcher/campaign/setup/NextBattleSetup.h"
#include "launcher/campaignscreens/BriefingScreen.h"
#include "launcher/campaignscreens/CampaignSelectScreen.h"
#include "launcher/campaignscreens/CommanderPortrait.h"
#include "launcher/campaignscreens/ReplacementDialog.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "model/TextScan.h"
#include "platform/ui/MessageBoxes.h"

namespace {

constexpr platform::gfx::Pixel kYellow = platform::gfx::Rgb(200, 200, 0);
// Each medal is one 45 by 48 cell of the nation's strip, and the cell index is the decoration's
// index.
constexpr int kMedalWidth = 45;
constexpr int kMedalHeight = 48;

} // namespace

CampaignStatusScreen::CampaignStatusScreen(LauncherShell& shell, ReplacementChooser chooser)
    : m_shell(shell)
    , m_chooser(chooser ? std::move(chooser) : MakeReplacementChooser(shell))
{
}

void CampaignStatusScreen::LoadCampaignStatusScreen()
{
    m_shell.Backdrop().LoadFile(m_shell.Services(), "Charscrn.bmp");
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
    CampaignRecord& campaign = m_shell.Campaign().g_campaign;
    // Later file names are built from this trimmed name, as in the reread after a failed save.
    campaign.m_name = std::string(TrimRight(campaign.m_name));
    ComputeFlags();
    if (m_shell.m_largerCommandOffered) {
        // Asked once per offer, whatever the answer.
        m_shell.m_largerCommandOffered = false;
        AskLargerCommand();
    }
    // Armed on each entry; the first paint that shows the message clears it, so the message shows
    // at most once per entry.
    m_showCompletion = true;
}

void CampaignStatusScreen::ComputeFlags()
{
    const CampaignContext& context = m_shell.Campaign();
    const CampaignRecord& campaign = context.g_campaign;
    m_noPendingBattle = !campaign.HasPendingBattle(context.folder);
    m_noBackup = !campaign.HasBackup(context.folder);
    // A pending battle must be continued before another is set up, and a finished campaign gets
    // none.
    m_nextBattleBlocked = campaign.IsOver() || !m_noPendingBattle;
}

void CampaignStatusScreen::AskLargerCommand()
{
    if (m_shell.Services().boxes.Show(std::string(kOfferQuestion), "", platform::ui::kBoxYesNo)
        != platform::ui::kAnswerYes)
        return; // declined: nothing saved, so the backup still takes back the battle
    CampaignContext& context = m_shell.Campaign();
    CampaignRecord& campaign = context.g_campaign;
    // The promotion is made in memory first and is kept only if the save succeeds; after a failed
    // save, the running record is replaced by the file's contents only when that reread succeeds.
    ++campaign.m_commandLevel;
    PromoteToParentFormation(campaign);
    const std::string error = SaveCampaign(context, campaign);
    if (error.empty()) {
        ComputeFlags();
        return;
    }
    context.ShowMessage(error, kWriteErrorCaption);
    // The screen shows what the file holds: the offer was not taken.
    const std::string fileName = campaign.m_name + (campaign.m_linked ? ".ccl" : ".ccd");
    CampaignRecord reread;
    if (ReadCampaign(context, reread, fileName).empty())
        campaign = std::move(reread);
    ComputeFlags();
}

void CampaignStatusScreen::UnloadCampaignStatusScreen() { m_buttons.clear(); }

void CampaignStatusScreen::PaintCampaignStatusScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_buttons.empty())
        return;
    if (!m_nextBattleBlocked)
        m_buttons[kNextBattle].Draw(backBuffer);
    if (!m_noPendingBattle)
        m_buttons[kContinue].Draw(backBuffer);
    if (!m_noBackup)
        m_buttons[kUndo].Draw(backBuffer);
    for (const Button always : { kHistory, kReview, kMainMenu })
        m_buttons[always].Draw(backBuffer);
    const CampaignRecord& campaign = m_shell.Campaign().g_campaign;
    DrawCommanderPortrait(m_shell, campaign, backBuffer, 57, 110, 234, 138);
    if (const Image16* medals = m_shell.Portraits().Medal(campaign.m_nation)) {
        int x = 338;
        // Zero counts are skipped and the rest are packed left from 338: counts {2, 0, 1} put cell
        // 0 at 338 and cell 2 at 383.
        for (std::size_t i = 0; i < campaign.m_decorationCounts.size(); ++i) {
            if (campaign.m_decorationCounts[i] == 0)
                continue;
            BlitToTarget(backBuffer, x, 183, *medals, kMedalWidth * int(i), 0, kMedalWidth, kMedalHeight);
            x += kMedalWidth;
        }
    }
    // With no pending battle, the blocked flag can only come from a finished campaign, so this
    // message means the campaign is over.
    if (m_showCompletion && m_nextBattleBlocked && m_noPendingBattle) {
        m_showCompletion = false;
        m_shell.Services().boxes.Show(
            std::string(kCompletedText), std::string(kCompletedCaption), platform::ui::kBoxOk);
    }
}

void CampaignStatusScreen::PaintCampaignStatusOverlay(LauncherOverlay& overlay)
{
    const CampaignRecord& campaign = m_shell.Campaign().g_campaign;
    DrawCommanderFacts(overlay, campaign, 105, { 265, 305, 348, 392 });
    overlay.DrawTextLine(105, 436, std::to_string(campaign.m_score), kYellow, { 102, 434, 320, 454 });
    overlay.DrawTextLine(337, 122, kTheatreName, kYellow, kTheatreBox);
    overlay.DrawTextLine(493, 121, GetRegionName(campaign.m_region), kYellow, kRegionBox);
    // The numbers step 48 pixels while the medals step 45.
    int x = 340;
    // The same counts {2, 0, 1} write "2" at 340 and "1" at 388.
    for (const std::int32_t count : campaign.m_decorationCounts) {
        if (count == 0)
            continue;
        overlay.DrawTextLine(x, 233, std::to_string(count), kYellow, kDecorationsBox);
        x += 48;
    }
}

void CampaignStatusScreen::HandleCampaignStatusMouseDown(std::int16_t x, std::int16_t y)
{
    // Shown or not, the first button under the point lights.
    for (const Button which : { kNextBattle, kContinue, kHistory, kReview, kMainMenu, kUndo }) {
        // Hidden buttons still light; Act checks their flags again, so they do nothing on release.
        if (!m_buttons.empty() && m_buttons[which].HitTest(x, y)) {
            m_buttons[which].SetState(1);
            return;
        }
    }
}

void CampaignStatusScreen::HandleCampaignStatusMouseUp(std::int16_t x, std::int16_t y)
{
    for (const Button which : { kMainMenu, kNextBattle, kContinue, kHistory, kReview, kUndo }) {
        // Only the button lit by the press acts, and only if the release is still over it.
        if (m_buttons.empty() || m_buttons[which].State() != 1)
            continue;
        m_buttons[which].SetState(0);
        if (m_buttons[which].HitTest(x, y))
            Act(which);
        return;
    }
}

void CampaignStatusScreen::Act(Button which)
{
    switch (which) {
    case kMainMenu:
        m_shell.RequestScreen(LauncherShell::kMainMenu);
        break;
    case kNextBattle:
        if (!m_nextBattleBlocked)
            PrepareNextBattle();
        break;
    case kContinue:
        if (!m_noPendingBattle)
            ContinueBattle();
        break;
    case kHistory:
        m_shell.RequestScreen(LauncherShell::kCampaignHistory);
        break;
    case kReview:
        m_shell.RequestScreen(LauncherShell::kCommandReview);
        break;
    case kUndo:
        if (!m_noBackup)
            UndoBattle();
        break;
    case kButtonCount:
        break;
    }
}

void CampaignStatusScreen::PrepareNextBattle()
{
    // Up while the set-up's own boxes and the replacement dialog show.
    m_shell.ShowPleaseWait(kGeneratingPleaseWait);
    // The result tells whether a battle was set up, and it carries the battle's briefing text.
    const NextBattlePreparation prepared = PrepareNextCampaignBattle(m_shell.Generator(), m_chooser);
    m_shell.HidePleaseWait();
    if (!prepared.prepared) {
        // The set-up told why; its saves may have made a backup to undo.
        ComputeFlags();
        return;
    }
    // The briefing is wrapped at the briefing screen's text width into the shell's line table, and
    // only then is that screen requested.
    WrapTextToWidth(prepared.briefing, BriefingScreen::kTextWidth, m_shell.m_wrappedLineTable);
    m_shell.RequestScreen(LauncherShell::kBriefing);
}

void CampaignStatusScreen::ContinueBattle()
{
    // The pending battle goes straight to launch; the screen and its flags are left as they are.
    LaunchCampaignBattle(m_shell, ContinueCampaignBattle(m_shell.Campaign()));
}

void CampaignStatusScreen::UndoBattle()
{
    // An empty answer means the undo worked; otherwise the screen stays as it was.
    if (!UndoCampaignBattle(m_shell.Campaign()).empty())
        return;
    // Entered afresh: the flags and buttons follow the restored campaign.
    UnloadCampaignStatusScreen();
    // Reloading also rearms the completion message and asks any larger command offer the shell
    // still flags.
    LoadCampaignStatusScreen();
}
