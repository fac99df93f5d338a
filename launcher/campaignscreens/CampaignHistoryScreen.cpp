/*
 * Shows the campaign's battle history as a scrolling table of date, battle name, mission type and
 * a result column. The history is a singly linked list in the campaign record; loading counts it
 * once into m_entryCount, and painting walks it again from the head, skipping m_firstShownRow
 * entries. The result column reads the same m_result field two ways: as an outcome from -2 to 2
 * for linked campaigns and as a rating from 0 to 3 otherwise. Buttons light when pressed and act
 * only when released over the lit button.
 */
#include "launcher/campaignscreens/CampaignHistoryScreen.h"

#include "launcher/campaign/CampaignDates.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/MissionTypes.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);

} // namespace

// Values 0 to 3 name a rating, and anything else gives an empty view, which the drawing helpers
// skip.
std::string_view BattleRatingName(std::int32_t result)
{
    static constexpr std::string_view kNames[] = { "Poor", "Satisfactory", "Good", "Outstanding" };
    return result >= 0 && result <= 3 ? kNames[result] : std::string_view();
}

// Values -2 to 2 are shifted by 2 into the table, so -1 gives index 1, "Minor Defeat". Anything
// else gives an empty view.
std::string_view BattleOutcomeName(std::int32_t result)
{
    static constexpr std::string_view kNames[]
        = { "Major Defeat", "Minor Defeat", "Draw", "Minor Victory", "Major Victory" };
    return result >= -2 && result <= 2 ? kNames[result + 2] : std::string_view();
}

void DrawBattleRatingText(
    LauncherOverlay& overlay, const BattleHistoryEntry& entry, int x, int y, const platform::Rect& box)
{
    if (const std::string_view name = BattleRatingName(entry.m_result); !name.empty())
        overlay.DrawTextLine(x, y, name, kTan, box);
}

void DrawBattleOutcomeText(
    LauncherOverlay& overlay, const BattleHistoryEntry& entry, int x, int y, const platform::Rect& box)
{
    if (const std::string_view name = BattleOutcomeName(entry.m_result); !name.empty())
        overlay.DrawTextLine(x, y, name, kTan, box);
}

// The entry count is taken once here, and both scroll limits are checked against it.
void CampaignHistoryScreen::LoadCampaignHistoryScreen()
{
    m_shell.Backdrop().LoadFile(m_shell.Services(), "CampHist.bmp");
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
    m_firstShownRow = 0;
    m_entryCount = 0;
    for (const BattleHistoryEntry* entry = m_shell.Campaign().g_campaign.m_history.get(); entry;
         entry = entry->m_next.get())
        ++m_entryCount;
}

void CampaignHistoryScreen::UnloadCampaignHistoryScreen() { m_buttons.clear(); }

void CampaignHistoryScreen::PaintCampaignHistoryScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_buttons.empty())
        return;
    m_buttons[kBack].Draw(backBuffer);
    // Down shows only while more entries lie below the page, and Up only when scrolled past the
    // first.
    if (m_firstShownRow + kPageRows < m_entryCount)
        m_buttons[kRowDown].Draw(backBuffer);
    if (m_firstShownRow > 0)
        m_buttons[kRowUp].Draw(backBuffer);
}

void CampaignHistoryScreen::PaintCampaignHistoryOverlay(LauncherOverlay& overlay)
{
    const CampaignRecord& campaign = m_shell.Campaign().g_campaign;
    const BattleHistoryEntry* entry = campaign.m_history.get();
    // If the list is shorter than the scroll offset, skipping stops early and nothing is drawn.
    for (int skip = 0; entry && skip < m_firstShownRow; ++skip)
        entry = entry->m_next.get();
    for (int row = 0; entry && row < kPageRows; ++row, entry = entry->m_next.get()) {
        // Rows start at y 140 and sit 20 pixels apart, so a full page spans kPageRows steps from
        // there.
        const int y = 140 + 20 * row;
        // Each column stops short of the next one.
        const auto column = [&](int left, int right) {
            return platform::Rect { left, kTableBox.top, right, kTableBox.bottom };
        };
        overlay.DrawTextLine(23, y, FormatShortDate(entry->m_date), kTan, column(kTableBox.left, 144));
        overlay.DrawTextLine(148, y, entry->m_battleName, kTan, column(148, 284));
        overlay.DrawTextLine(
            288, y, GetMissionTypeName(static_cast<std::int16_t>(entry->m_battleType)), kTan, column(288, 464));
        if (campaign.m_linked)
            DrawBattleOutcomeText(overlay, *entry, 468, y, column(468, kTableBox.right));
        else
            DrawBattleRatingText(overlay, *entry, 468, y, column(468, kTableBox.right));
    }
}

void CampaignHistoryScreen::HandleCampaignHistoryMouseDown(std::int16_t x, std::int16_t y)
{
    // Only the first button hit is lit, so at most one button is lit per press.
    for (const Button which : { kBack, kRowUp, kRowDown }) {
        if (!m_buttons.empty() && m_buttons[which].HitTest(x, y)) {
            m_buttons[which].SetState(1);
            return;
        }
    }
}

void CampaignHistoryScreen::HandleCampaignHistoryMouseUp(std::int16_t x, std::int16_t y)
{
    // The release is matched to the lit button. If it happens elsewhere, the button just goes dark
    // and nothing else happens.
    for (const Button which : { kBack, kRowUp, kRowDown }) {
        if (m_buttons.empty() || m_buttons[which].State() != 1)
            continue;
        m_buttons[which].SetState(0);
        if (!m_buttons[which].HitTest(x, y))
            return;
        // Back returns to the campaign status screen. The arrows check the scroll limits again, so
        // a release cannot move past either end.
        if (which == kBack)
            m_shell.RequestScreen(LauncherShell::kCampaignStatus);
        else if (which == kRowUp && m_firstShownRow > 0)
            --m_firstShownRow;
        else if (which == kRowDown && m_firstShownRow + kPageRows < m_entryCount)
            ++m_firstShownRow;
        return;
    }
}
