#pragma once
// Screen 0, the main menu: the hub. Its six buttons lead to the game-type,
// campaign and random-map screens, start the scenario and organisation
// editors, or leave through "qb". A pressed button acts when the mouse is
// released wherever that is. Every visit reseeds the launcher's random
// numbers from the clock.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"

class LauncherShell;

class MainMenuScreen final : public LauncherScreen {
public:
    enum Button { kBattle, kCampaign, kScenarioEditor, kRandomMap, kOrganisationEditor, kExit, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 75, 193, 32, 32, 0, 111, 32, 111 },
        { 75, 254, 32, 32, 0, 111, 32, 111 },
        { 320, 162, 32, 32, 0, 111, 32, 111 },
        { 320, 223, 32, 32, 0, 111, 32, 111 },
        { 320, 284, 32, 32, 0, 111, 32, 111 },
        { 275, 427, 97, 27, 194, 0, 291, 0 },
    } };

    explicit MainMenuScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadMainMenuScreen();
    void UnloadMainMenuScreen();
    void PaintMainMenuScreen(platform::gfx::Surface& backBuffer);
    void HandleMainMenuMouseDown(std::int16_t x, std::int16_t y);
    void HandleMainMenuMouseUp(std::int16_t x, std::int16_t y);

    // Tests: the button while the screen is shown, else null.
    const ImageButton* GetButton(Button which) const
    {
        return m_buttons.empty() ? nullptr : &m_buttons[std::size_t(which)];
    }

    void OnEnter() override { LoadMainMenuScreen(); }
    void OnLeave() override { UnloadMainMenuScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintMainMenuScreen(backBuffer); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleMainMenuMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleMainMenuMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }
    void OnKey(std::uint32_t key) override { HandleCampaignStatusKey(key); }

private:
    void Act(Button which);
    // Starts an editor; the launcher ends only when it started.
    void StartEditor(std::string_view program);

    LauncherShell& m_shell;
    std::vector<ImageButton> m_buttons;
};
