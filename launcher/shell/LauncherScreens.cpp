/*
 * Creates the main menu, game type and scenario chooser screens, each holding the shell, and
 * registers them under their shell ids; other ids get no screen here.
 */
#include "launcher/shell/LauncherScreens.h"

#include <memory>

#include "launcher/shell/GameTypeScreen.h"
#include "launcher/shell/LauncherShell.h"
#include "launcher/shell/MainMenuScreen.h"
#include "launcher/shell/ScenarioChooserScreen.h"

void RegisterLauncherScreens(LauncherShell& shell)
{
    shell.RegisterScreen(LauncherShell::kMainMenu, std::make_unique<MainMenuScreen>(shell));
    shell.RegisterScreen(LauncherShell::kGameType, std::make_unique<GameTypeScreen>(shell));
    shell.RegisterScreen(LauncherShell::kScenarioChooser, std::make_unique<ScenarioChooserScreen>(shell));
}
