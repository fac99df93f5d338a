#include "launcher/campaignscreens/CommandReviewScreen.h"

#include <algorithm>

#include "launcher/shell/Blitters.h"
#include "launcher/shell/LauncherOverlay.h"
#include "launcher/shell/LauncherShell.h"

namespace {

constexpr platform::gfx::Pixel kTan = platform::gfx::Rgb(183, 170, 109);

} // namespace

void CommandReviewScreen::LoadCommandReviewScreen()
{
    m_shell.Backdrop().LoadFile(m_shell.Services(), "ReviewComm.bmp");
    m_buttons.clear();
    for (const ButtonSpec& spec : kButtons)
        m_buttons.push_back(MakeButton(spec, m_shell.ControlsSheet()));
    m_firstShownLine = 0;
    BuildCommandReviewLines();
}

void CommandReviewScreen::BuildCommandReviewLines()
{
    // The :: reaches the free builder, which this member of the same name hides inside the class.
    m_review = ::BuildCommandReviewLines(m_shell.Campaign().g_campaign);
    m_review.found = false;
}

void CommandReviewScreen::PaintCommandReviewScreen(platform::gfx::Surface& backBuffer)
{
    BlitToTarget(backBuffer, 0, 0, m_shell.Backdrop(), 0, 0, LauncherShell::kWidth, LauncherShell::kHeight);
    if (m_buttons.empty())
        return;
    // Back and the page buttons are drawn at any position, because paging keeps itself in range.
    for (const Button always : { kBack, kPageUp, kPageDown })
        m_buttons[always].Draw(backBuffer);
    if (m_firstShownLine > 0)
        m_buttons[kLineUp].Draw(backBuffer);
    // With 25 lines and the top at 6, 6 + 19 is not below 25, so the last line shows and the
    // line-down arrow is hidden.
    if (m_firstShownLine + kPageLines < LineCount())
        m_buttons[kLineDown].Draw(backBuffer);
}

void CommandReviewScreen::PaintCommandReviewOverlay(LauncherOverlay& overlay)
{
    for (int row = 0; row < kPageLines; ++row) {
        const int line = m_firstShownLine + row;
        if (line >= LineCount())
            break;
        // The fitted width, kTextBox.right - 27 = 563 pixels, is the room from the text's x to the
        // box's right edge.
        const std::size_t at = std::size_t(line);
        // The name gives way to the figures.
        const std::string shown = FitReviewLine(m_review.lines[at], m_review.figuresAt[at], kTextBox.right - 27,
            [&overlay](std::string_view text) { return overlay.TextWidth(text); });
        // Row r goes at y 103 + 16 r, so the nineteenth row starts at y 391.
        overlay.DrawTextLine(27, 103 + 16 * row, shown, kTan, kTextBox);
    }
}

void CommandReviewScreen::HandleCommandReviewMouseDown(std::int16_t x, std::int16_t y)
{
    for (const Button which : { kBack, kLineUp, kLineDown, kPageUp, kPageDown }) {
        // The first button in this order under the pointer is lit, and nothing acts until release.
        if (!m_buttons.empty() && m_buttons[which].HitTest(x, y)) {
            m_buttons[which].SetState(1);
            return;
        }
    }
}

void CommandReviewScreen::HandleCommandReviewMouseUp(std::int16_t x, std::int16_t y)
{
    for (const Button which : { kBack, kLineUp, kLineDown, kPageUp, kPageDown }) {
        if (m_buttons.empty() || m_buttons[which].State() != 1)
            continue;
        m_buttons[which].SetState(0);
        // Releasing away from the lit button only unlights it.
        if (!m_buttons[which].HitTest(x, y))
            return;
        switch (which) {
        case kBack:
            m_shell.RequestScreen(LauncherShell::kCampaignStatus);
            break;
        case kLineUp:
            if (m_firstShownLine > 0)
                --m_firstShownLine;
            break;
        case kLineDown:
            if (m_firstShownLine + kPageLines < LineCount())
                ++m_firstShownLine;
            break;
        case kPageUp:
            ReviewPageUp();
            break;
        case kPageDown:
            ReviewPageDown();
            break;
        case kButtonCount:
            break;
        }
        return;
    }
}

// From a top of 10, a page up goes to 0, not to -9.
void CommandReviewScreen::ReviewPageUp() { m_firstShownLine = std::max(m_firstShownLine - kPageLines, 0); }

void CommandReviewScreen::ReviewPageDown()
{
    if (LineCount() == 0)
        return;
    // The top stops at the last full page. With 50 lines and the top at 25, min(44, 31) gives 31.
    // With fewer than 19 lines the negative bound is raised to 0.
    m_firstShownLine = std::max(std::min(m_firstShownLine + kPageLines, LineCount() - kPageLines), 0);
}
