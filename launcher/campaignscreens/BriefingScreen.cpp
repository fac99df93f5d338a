/*
 * Loads, draws and handles input for the briefing screen, and holds the map and launch helpers
 * that its header declares. LoadBriefingScreen must run first, because whether a map loads decides
 * the layout that every later paint and hit test uses, and the same call builds the three buttons.
 * The text comes from the shell's wrapped-line table, and m_firstShownLine is the only scrolling
 * state; the arrows move it when pressed. Start lights when pressed and launches the battle only
 * when released over the same button.
 */
#include "launcher/campaignscreens/BriefingScreen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "launcher/campaign/CampaignTables.h"
#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/LeaderPortraits.h"
#include "launcher/shell/PleaseWait.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);
// The marker is a 10 by 10 picture drawn centred on the marker point.
constexpr int kMarkerSize = 10;
constexpr int kMarkerHalf = 5;

} // namespace

std::unique_ptr<Image16> LoadCampaignMapImage(LauncherShell& shell)
{
    // A campaign without a picture of its own shows none, never the one
    // shown before.
    const std::optional<std::string> name = CampaignMapImageName(shell.Campaign());
    if (!name)
        return nullptr;
    // A file that loads but has no pixels counts as no map, so the screen uses the layout without
    // a map.
    std::unique_ptr<Image16> map = LoadOptionalImage(shell.Services(), *name);
    if (map && !map->HasPixels())
        return nullptr;
    return map;
}

// The music stops before the program is started. If the start fails, only the wait box is taken
// down.
bool LaunchCampaignBattle(LauncherShell& shell, const ProgramArguments& command)
{
    shell.StopMusic();
    shell.ShowPleaseWait(kLoadingPleaseWait);
    if (!shell.StartProgram(command.program, command.arguments)) {
        shell.HidePleaseWait();
        return false;
    }
    shell.RequestScreen(LauncherShell::kQuit);
    return true;
}

void BriefingScreen::LoadBriefingScreen()
{
    platform::Services& services = m_shell.Services();
    m_map = LoadCampaignMapImage(m_shell);
    // Excuse1.bmp is used only when a map loaded and that file exists; otherwise the backdrop is
    // Excuse.bmp.
    const bool withExcuse1 = m_map && services.assets.Exists("Excuse1.bmp");
    m_shell.Backdrop().LoadFile(services, withExcuse1 ? "Excuse1.bmp" : "Excuse.bmp");
    const Layout& layout = CurrentLayout();
    m_buttons.clear();
    // The buttons are pushed in Button order, so kStart, kLineUp and kLineDown index them.
    for (const ButtonSpec* spec : { &layout.start, &layout.lineUp, &layout.lineDown })
        m_buttons.push_back(MakeButton(*spec, m_shell.ControlsSheet()));
    m_firstShownLine = 0;
    m_marker = LoadOptionalImage(services, "X_Blit.bmp");
}

int BriefingScreen::LineCount() const { return m_shell.m_wrappedLineTable.m_wrappedLineCount; }

void BriefingScreen::PaintBriefingScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    CampaignContext& context = m_shell.Campaign();
    // The stored marker is clamped to at least 5 on each axis, which keeps the 10-pixel marker
    // from starting left of or above the map origin; a marker at x 2 is drawn as if it were at 5.
    // This writes into the campaign context itself.
    context.g_mapMarkerX = std::max(context.g_mapMarkerX, kMarkerHalf);
    context.g_mapMarkerY = std::max(context.g_mapMarkerY, kMarkerHalf);
    const Layout& layout = CurrentLayout();
    if (m_map)
        BlitToTarget(backBuffer, layout.mapOrigin.x, layout.mapOrigin.y, *m_map, 0, 0, kMapWidth, kMapHeight);
    if (m_marker)
        BlitKeyedToTarget(backBuffer, layout.mapOrigin.x + context.g_mapMarkerX - kMarkerHalf,
            layout.mapOrigin.y + context.g_mapMarkerY - kMarkerHalf, *m_marker, 0, 0, kMarkerSize, kMarkerSize);
    // The button list is empty until LoadBriefingScreen has run.
    if (m_buttons.empty())
        return;
    m_buttons[kStart].Draw(backBuffer);
    if (m_firstShownLine > 0)
        m_buttons[kLineUp].Draw(backBuffer);
    if (m_firstShownLine + kShownLines < LineCount())
        m_buttons[kLineDown].Draw(backBuffer);
}

void BriefingScreen::PaintBriefingOverlay(LauncherOverlay& overlay)
{
    const WrappedLineTable& table = m_shell.m_wrappedLineTable;
    const Layout& layout = CurrentLayout();
    for (int row = 0; row < kShownLines; ++row) {
        const int line = m_firstShownLine + row;
        // Stops at the table's count or its fixed capacity, whichever comes first. Rows are 16
        // pixels apart.
        if (line < 0 || line >= table.m_wrappedLineCount || line >= WrappedLineTable::kMaxLines)
            break;
        overlay.DrawTextLine(layout.firstLine.x, layout.firstLine.y + 16 * row, table.m_wrappedLines[std::size_t(line)],
            kTan, layout.textBox);
    }
}

void BriefingScreen::HandleBriefingMouseDown(std::int16_t x, std::int16_t y)
{
    if (m_buttons.empty())
        return;
    // The arrows act on the press and never light.
    if (m_buttons[kStart].HitTest(x, y))
        m_buttons[kStart].SetState(1);
    else if (m_buttons[kLineUp].HitTest(x, y)) {
        if (m_firstShownLine > 0)
            --m_firstShownLine;
    } else if (m_buttons[kLineDown].HitTest(x, y)) {
        if (m_firstShownLine + kShownLines < LineCount())
            ++m_firstShownLine;
    }
}

void BriefingScreen::HandleBriefingMouseUp(std::int16_t x, std::int16_t y)
{
    // Only a Start that was pressed on this screen can launch, and a release off the button just
    // unlights it. When LaunchCampaignBattle returns false, the screen stays as it is.
    if (m_buttons.empty() || m_buttons[kStart].State() != 1)
        return;
    m_buttons[kStart].SetState(0);
    if (m_buttons[kStart].HitTest(x, y))
        LaunchCampaignBattle(m_shell, StartCampaignBattle(m_shell.Campaign()));
}
