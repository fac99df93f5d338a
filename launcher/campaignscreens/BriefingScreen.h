#pragma once
// Screen 9, the briefing of the campaign battle the status screen has just
// set up: the campaign map with a marker on the battle's place (when the
// campaign has a map picture) and five lines of the wrapped briefing, which
// scroll; Start runs the main program on the battle and ends the launcher.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "launcher/campaign/setup/CampaignLaunch.h"
#include "launcher/shell/Image16.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"

class LauncherShell;

// The picture of the campaign in the shell's g_campaign (see
// CampaignMapImageName); null when it has none or the file is missing.
std::unique_ptr<Image16> LoadCampaignMapImage(LauncherShell& shell);

// The main program on a campaign battle: the music stops for good, the
// loading box shows and the launcher ends. When the program does not start,
// the shell has said why, the box goes and the screen stays; false then.
bool LaunchCampaignBattle(LauncherShell& shell, const ProgramArguments& command);

class BriefingScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 9;
    enum Button { kStart, kLineUp, kLineDown, kButtonCount };
    // Where things go, with a map and without one.
    struct Layout {
        ButtonSpec start, lineUp, lineDown;
        platform::Point mapOrigin; // (0, 0) without a map
        platform::Point firstLine;
        platform::Rect textBox; // the field the lines are written in
    };
    static constexpr Layout kWithMap {
        { 167, 77, 97, 27, 0, 81, 97, 81 }, { 598, 16, 20, 20, 117, 148, 145, 148 },
        { 598, 72, 20, 20, 60, 148, 89, 148 }, { 9, 108 }, { 289, 16 }, { 286, 13, 596, 98 }, // left of the arrows
    };
    static constexpr Layout kWithoutMap {
        { 528, 48, 97, 27, 0, 81, 97, 81 },
        { 503, 22, 20, 20, 117, 148, 145, 148 },
        { 503, 84, 20, 20, 60, 148, 89, 148 },
        { 0, 0 },
        { 181, 22 },
        { 178, 20, 498, 104 },
    };
    static constexpr int kShownLines = 5;
    // The briefing is wrapped before it is known whether a map shows: for
    // the narrower of the two fields.
    static constexpr int kTextWidth = 596 - 289 - 2;
    static constexpr int kMapWidth = 624;
    static constexpr int kMapHeight = 362;

    explicit BriefingScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadBriefingScreen();
    void PaintBriefingScreen(platform::gfx::Surface& backBuffer);
    void PaintBriefingOverlay(LauncherOverlay& overlay);
    void HandleBriefingMouseDown(std::int16_t x, std::int16_t y);
    void HandleBriefingMouseUp(std::int16_t x, std::int16_t y);

    // Tests.
    bool HasMap() const { return m_map != nullptr; }
    const Layout& CurrentLayout() const { return HasMap() ? kWithMap : kWithoutMap; }
    int FirstShownLine() const { return m_firstShownLine; }

    void OnEnter() override { LoadBriefingScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintBriefingScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintBriefingOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleBriefingMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleBriefingMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }

private:
    int LineCount() const;

    LauncherShell& m_shell;
    std::unique_ptr<Image16> m_map;
    std::unique_ptr<Image16> m_marker;
    std::vector<ImageButton> m_buttons;
    int m_firstShownLine = 0;
};
