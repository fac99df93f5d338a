/*
 * Runs the main menu: entering it reseeds the random source, loads the backdrop and builds one
 * button per entry of kButtons from the controls sheet. Paint draws the backdrop and then the
 * buttons. A press marks each button under the mouse. The release makes every marked button act
 * and clears its mark.
 */
#include "launcher/shell/MainMenuScreen.h"

#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherShell.h"

void MainMenuScreen::LoadMainMenuScreen()
{
    m_shell.Random().SeedRandom();
    m_shell.Backdrop().LoadFile(m_shell.Services(), "Menuscrn.bmp");
    // Entering again must not add a second set of buttons.
    m_buttons.clear();
    // Button i is the enum value i, so kButtons must stay in the enum's order.
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
}

void MainMenuScreen::UnloadMainMenuScreen() { m_buttons.clear(); }

void MainMenuScreen::PaintMainMenuScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    for (const ImageButton& button : m_buttons)
        button.Draw(backBuffer);
}

void MainMenuScreen::HandleMainMenuMouseDown(std::int16_t x, std::int16_t y)
{
    for (ImageButton& button : m_buttons) {
        if (button.HitTest(x, y))
            button.SetState(1);
    }
}

void MainMenuScreen::HandleMainMenuMouseUp(std::int16_t, std::int16_t)
{
    // A pressed button acts wherever the mouse is released.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].State() != 1)
            continue;
        m_buttons[i].SetState(0);
        // Unlike the chooser, no hit test on release; if overlapping buttons were both pressed,
        // each acts in index order.
        Act(static_cast<Button>(i));
    }
}

void MainMenuScreen::Act(Button which)
{
    switch (which) {
    case kBattle:
        m_shell.RequestScreen(LauncherShell::kGameType);
        break;
    case kCampaign:
        m_shell.RequestScreen(LauncherShell::kCampaignSelect);
        break;
    case kScenarioEditor:
        StartEditor("vledit");
        break;
    case kRandomMap:
        m_shell.RequestScreen(LauncherShell::kRandomMap);
        break;
    case kOrganisationEditor:
        StartEditor("vlorg");
        break;
    case kExit:
        m_shell.ExitThroughQb();
        break;
    // Not a real button; listed so the switch covers the whole enum.
    case kButtonCount:
        break;
    }
}

void MainMenuScreen::StartEditor(std::string_view program)
{
    // An editor that is not set up or does not start has been told; the
    // player stays in the menu rather than being left with no program.
    if (m_shell.StartProgram(program, { "-f" }))
        m_shell.RequestScreen(LauncherShell::kQuit);
}
