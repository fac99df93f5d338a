/*
 * Declares the review screen, whose shell hooks forward to its load, paint, overlay and mouse
 * methods. It keeps the built review, the top row's index and the buttons. The buttons exist only
 * between entering and leaving, so painting and the mouse handlers first test for an empty list.
 */
#pragma once
// Screen 12, the commander's review: the player's force as indented lines
// with morale, strength and experience, nineteen a page, scrolled by line or
// page; back to the status screen.

#include <array>
#include <cstdint>
#include <vector>

#include "launcher/campaignscreens/CommandReviewLines.h"
#include "launcher/shell/ImageButton.h"
#include "launcher/shell/LauncherScreen.h"
#include "platform/core/Rect.h"

class LauncherShell;

class CommandReviewScreen final : public LauncherScreen {
public:
    static constexpr ScreenId kId = 12;
    // These index both kButtons and m_buttons, so the enum order must match the rows of kButtons;
    // kButtonCount sizes the array.
    enum Button { kBack, kPageUp, kPageDown, kLineUp, kLineDown, kButtonCount };
    static constexpr std::array<ButtonSpec, kButtonCount> kButtons { {
        { 523, 421, 97, 27, 0, 54, 97, 54 },
        { 596, 181, 25, 27, 142, 173, 198, 173 },
        { 596, 300, 25, 27, 117, 173, 173, 173 },
        { 596, 107, 20, 20, 117, 148, 145, 148 },
        { 596, 389, 20, 20, 60, 148, 89, 148 },
    } };
    // The number of rows drawn at once; page up and page down move by this many.
    static constexpr int kPageLines = 19;
    // The field of the backdrop the lines are written in.
    static constexpr platform::Rect kTextBox { 22, 100, 590, 412 };

    explicit CommandReviewScreen(LauncherShell& shell)
        : m_shell(shell)
    {
    }

    void LoadCommandReviewScreen();
    void PaintCommandReviewScreen(platform::gfx::Surface& backBuffer);
    void PaintCommandReviewOverlay(LauncherOverlay& overlay);
    void HandleCommandReviewMouseDown(std::int16_t x, std::int16_t y);
    void HandleCommandReviewMouseUp(std::int16_t x, std::int16_t y);
    // Keys do nothing on this screen.
    void HandleCommandReviewKey(std::uint32_t /*key*/) { }
    void BuildCommandReviewLines();
    void ReviewPageUp();
    void ReviewPageDown();

    // Tests.
    const std::vector<std::string>& Lines() const { return m_review.lines; }
    int FirstShownLine() const { return m_firstShownLine; }
    bool HasButtons() const { return !m_buttons.empty(); }

    void OnEnter() override { LoadCommandReviewScreen(); }
    // Its buttons go with the screen.
    void OnLeave() override { m_buttons.clear(); }
    void OnPaint(platform::gfx::Surface& backBuffer) override { PaintCommandReviewScreen(backBuffer); }
    void OnOverlay(LauncherOverlay& overlay) override { PaintCommandReviewOverlay(overlay); }
    void OnPress(std::int16_t x, std::int16_t y) override { HandleCommandReviewMouseDown(x, y); }
    void OnRelease(std::int16_t x, std::int16_t y) override { HandleCommandReviewMouseUp(x, y); }
    bool OnTimer() override { return AnimateStaticScreen(); }
    void OnKey(std::uint32_t key) override { HandleCommandReviewKey(key); }

private:
    // The count is signed so that LineCount() - kPageLines may fall below zero in the paging
    // bounds.
    int LineCount() const { return static_cast<int>(m_review.lines.size()); }

    LauncherShell& m_shell;
    std::vector<ImageButton> m_buttons;
    CommandReviewLines m_review;
    // This is the index of the line in the top row. The scroll handlers keep it between 0 and
    // LineCount() - kPageLines when that is positive, and entering sets it to 0.
    int m_firstShownLine = 0;
};
