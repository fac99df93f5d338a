/*
 * Runs the game type screen. Entering loads the backdrop and nine buttons from the shell's
 * controls sheet and resets the shell to type 'S' and a new scenario. A press on a list button
 * requests the chooser at once; a press on a type toggle lights only that toggle and sets the
 * shell's letter. A press on Back or Quit only arms it (state 1), and the release acts only if
 * still over it. Painting draws the backdrop, then each button.
 */
#include "launcher/shell/GameTypeScreen.h"

#include <utility>

#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherShell.h"

void GameTypeScreen::LoadGameTypeScreen()
{
    m_shell.Backdrop().LoadFile(m_shell.Services(), "scentype.bmp");
    // Cleared first so a repeat visit does not append a second set; buttons are indexed by the
    // Button enum, which relies on exactly kButtons' order.
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
    // Lights the toggle that matches the letter set below.
    m_buttons[kTypeS].SetState(1);
    m_shell.m_gameTypeLetter = 'S';
    m_shell.m_newGame = true;
}

void GameTypeScreen::UnloadGameTypeScreen() { m_buttons.clear(); }

void GameTypeScreen::PaintGameTypeScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    for (const ImageButton& button : m_buttons)
        button.Draw(backBuffer);
}

void GameTypeScreen::HandleGameTypeMouseDown(std::int16_t x, std::int16_t y)
{
    // Empty while the screen is not entered; indexing would go out of range.
    if (m_buttons.empty())
        return;
    if (m_buttons[kNewScenario].HitTest(x, y))
        ChooseList(true);
    if (m_buttons[kSavedBattle].HitTest(x, y))
        ChooseList(false);
    static constexpr std::pair<Button, char> kToggles[] = {
        { kTypeS, 'S' },
        { kTypeM, 'M' },
        { kTypeE, 'E' },
        { kTypeH, 'H' },
        { kTypeC, 'C' },
    };
    // A press can light only one toggle, as ChooseType clears the other four each time.
    for (const auto& [toggle, letter] : kToggles) {
        if (m_buttons[toggle].HitTest(x, y))
            ChooseType(toggle, letter);
    }
    if (m_buttons[kBack].HitTest(x, y))
        m_buttons[kBack].SetState(1);
    if (m_buttons[kQuit].HitTest(x, y))
        m_buttons[kQuit].SetState(1);
}

void GameTypeScreen::ChooseList(bool newGame)
{
    // The two list buttons are exclusive: one lit, the other cleared.
    m_buttons[kNewScenario].SetState(newGame ? 1 : 0);
    m_buttons[kSavedBattle].SetState(newGame ? 0 : 1);
    m_shell.m_newGame = newGame;
    m_shell.RequestScreen(LauncherShell::kScenarioChooser);
}

void GameTypeScreen::ChooseType(Button toggle, char letter)
{
    for (Button each : { kTypeS, kTypeM, kTypeC, kTypeE, kTypeH })
        m_buttons[each].SetState(each == toggle ? 1 : 0);
    m_shell.m_gameTypeLetter = letter;
}

void GameTypeScreen::HandleGameTypeMouseUp(std::int16_t x, std::int16_t y)
{
    if (m_buttons.empty())
        return;
    // Disarmed before the hit test, so a release away from the button cancels without changing
    // screens.
    if (m_buttons[kBack].State() == 1) {
        m_buttons[kBack].SetState(0);
        if (m_buttons[kBack].HitTest(x, y))
            m_shell.RequestScreen(LauncherShell::kMainMenu);
    }
    if (m_buttons[kQuit].State() == 1) {
        m_buttons[kQuit].SetState(0);
        if (m_buttons[kQuit].HitTest(x, y))
            m_shell.RequestScreen(LauncherShell::kQuit);
    }
}
