#pragma once
// The screens this launcher has, registered with its shell before it starts.

class LauncherShell;

void RegisterLauncherScreens(LauncherShell& shell);
