#pragma once
// Screen 1, the game type: five exclusive toggles choose how the next battle
// is played, then "new scenario" or "saved battle" hands over to the chooser
// at once (on the press). Back and Quit act only when released over them.
// Every visit starts at 'S' and a new scenario.

#include <array>
#include <cstdint>
#include <vector>

#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"

class LauncherShell;

class GameTypeScreen final : public LauncherScreen {
public:
    enum Button { kTypeS, kTypeM, kTypeC, kTypeE, kTypeH, kBack, kQuit, kNewScenario, kSavedBattle, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 266, 171, 28, 29, 0, 144, 28, 144 },
        { 266, 221, 28, 29, 0, 144, 28, 144 },
        { 266, 271, 28, 29, 0, 144, 28, 144 },
        { 266, 321, 28, 29, 0, 144, 28, 144 },
        { 266, 371, 28, 29, 0, 144, 28, 144 },
        { 137, 432, 97, 28, 0, 54, 97, 54 },
        { 408, 432, 97, 28, 194, 0, 291, 0 },
        { 75, 105, 32, 32, 0, 111, 32, 111 },
        { 335, 105, 32, 32, 0, 111, 32, 111 },
    } };

    explicit GameTypeScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadGameTypeScreen();
    void UnloadGameTypeScreen();
    void PaintGameTypeScreen(platform::gfx::Surface& backBuffer);
    void HandleGameTypeMouseDown(std::int16_t x, std::int16_t y);
    void HandleGameTypeMouseUp(std::int16_t x, std::int16_t y);
    void HandleGameTypeKeyDown(std::uint32_t /*key*/) { }

    // Tests: the button while the screen is shown, else null.
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }

    void OnEnter() override { LoadGameTypeScreen(); }
    void OnLeave() override { UnloadGameTypeScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintGameTypeScreen(backBuffer); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleGameTypeMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleGameTypeMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }
    void OnKey(std::uint32_t key) override { HandleGameTypeKeyDown(key); }

private:
    void ChooseList(bool newGame);
    void ChooseType(Button toggle, char letter);

    LauncherShell& m_shell;
    std::vector<ImageButton> m_buttons;
};
