#pragma once
// Screen 13, the commander's fate: shown once after a campaign battle whose
// result has news: the end of the campaign, a promotion, a decoration for
// the unit, or a hit on the commander, whose fate (wounded, captured or
// killed) is rolled, applied and saved on entry. Continue goes to the status
// screen.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "launcher/shell/Image16.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

class FateScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 13;
    static constexpr ButtonSpec kContinueButton { 519, 18, 97, 27, 0, 81, 97, 81 };
    static constexpr std::string_view kPromotionText
        = "Due to your outstanding performance, you have been granted a promotion";
    static constexpr std::string_view kDecorationText = "Due to your unit's outstanding performance, individuals under";
    static constexpr std::string_view kDecorationFormat = "your command have been granted the ";
    // The field below the picture the texts are written in, 20 pixels a
    // line from x 36; they are wrapped to its width.
    static constexpr platform::Rect kTextBox { 30, 338, 610, 458 };
    static constexpr int kTextWidth = 610 - 36 - 4;

    explicit FateScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadFateScreen();
    void UnloadFateScreen();
    void PaintFateScreen(platform::gfx::Surface& backBuffer);
    void PaintFateOverlay(LauncherOverlay& overlay);
    void HandleFateMouseDown(std::int16_t x, std::int16_t y);
    void HandleFateMouseUp(std::int16_t x, std::int16_t y);

    // Where the picture goes and how much of it shows, by case.
    platform::Rect PictureRect() const;
    // Tests.
    const std::string& PictureName() const { return m_pictureName; }
    const Image16* Picture() const { return m_picture.get(); }

    void OnEnter() override { LoadFateScreen(); }
    void OnLeave() override { UnloadFateScreen(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintFateScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintFateOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleFateMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleFateMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }

private:
    LauncherShell& m_shell;
    std::unique_ptr<ImageButton> m_button;
    std::unique_ptr<Image16> m_picture;
    std::string m_pictureName;
    // The lines drawn where the fate text goes: the fate of a hit commander
    // or a completed chain's end text.
    bool m_showText = false;
};
