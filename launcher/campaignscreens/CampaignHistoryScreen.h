#pragma once
// Screen 11, the campaign's history: the battles fought, newest first, with
// date, name, battle type and result, thirteen rows a page; back to the
// status screen.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "launcher/campaign/CampaignRecord.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

// The result of a single campaign's battle: 0 "Poor" to 3 "Outstanding";
// of a linked campaign's: -2 "Major Defeat" to 2 "Major Victory"; empty for
// any other.
std::string_view BattleRatingName(std::int32_t result);
std::string_view BattleOutcomeName(std::int32_t result);
// Draw the name at (x, y); nothing for a result without one.
void DrawBattleRatingText(
    LauncherOverlay& overlay, const BattleHistoryEntry& entry, int x, int y, const platform::Rect& box);
void DrawBattleOutcomeText(
    LauncherOverlay& overlay, const BattleHistoryEntry& entry, int x, int y, const platform::Rect& box);

class CampaignHistoryScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 11;
    enum Button { kBack, kRowDown, kRowUp, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 270, 416, 97, 27, 0, 54, 97, 54 },
        { 600, 362, 20, 20, 60, 148, 89, 148 },
        { 600, 164, 20, 20, 117, 148, 145, 148 },
    } };
    static constexpr int kPageRows = 13;
    // The field of the backdrop the table is written in.
    static constexpr platform::Rect kTableBox { 20, 136, 596, 402 };

    explicit CampaignHistoryScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadCampaignHistoryScreen();
    void UnloadCampaignHistoryScreen();
    void PaintCampaignHistoryScreen(platform::gfx::Surface& backBuffer);
    void PaintCampaignHistoryOverlay(LauncherOverlay& overlay);
    void HandleCampaignHistoryMouseDown(std::int16_t x, std::int16_t y);
    void HandleCampaignHistoryMouseUp(std::int16_t x, std::int16_t y);

    int EntryCount() const { return m_entryCount; }
    int FirstShownRow() const { return m_firstShownRow; }

    void OnEnter() override { LoadCampaignHistoryScreen(); }
    void OnLeave() override { UnloadCampaignHistoryScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintCampaignHistoryScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintCampaignHistoryOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleCampaignHistoryMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleCampaignHistoryMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }

private:
    LauncherShell& m_shell;
    std::vector<ImageButton> m_buttons;
    int m_firstShownRow = 0;
    int m_entryCount = 0;
};
