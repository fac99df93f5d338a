/*
 * Builds the results window on CReportDialog. SetTexts and SetPosition come before showing;
 * OnInitDialog then loads both buttons, sizes and places the window through Layout, starts the
 * auto-close timer while details are off, and paints. The Report Details value is read through a
 * pointer shared with the frame, so the details button changes the frame's own setting. m_left and
 * m_bottom keep the window's bottom-left corner across showings: drags move it, OnDestroy records
 * it when it was never set, and Layout sends it back to m_home when it would leave m_area.
 */
#include "frame/ResultsDialog.h"

#include "frame/Pacing.h"

using namespace platform;

CResultsDialog::CResultsDialog(platform::Services& services, int* details)
    : CReportDialog(services, "ResultsDialog", "Results.bmp")
    , m_reportDetails(details)
{
    // The default caption holds until SetTexts replaces it.
    m_title = kDefaultCaption;
}

void CResultsDialog::SetTexts(const std::string& text, const char* caption)
{
    m_text = text;
    m_title = caption ? caption : kDefaultCaption;
}

bool CResultsDialog::IsLineShown(const std::string& line) const
{
    // A line starting with '>' is a header and is hidden below details 2; an empty line always
    // shows.
    return ShowsDetails() || line.empty() || line[0] != '>';
}

std::string CResultsDialog::ShownLine(const std::string& line) const
{
    // The '>' marker is dropped from the drawn line, but the measured width also uses this form.
    return !line.empty() && line[0] == '>' ? line.substr(1) : line;
}

int CResultsDialog::MeasureText()
{
    const int lines = MeasureLines();
    // 2000 ms plus 1000 for each full six lines after the first: 0 to 6 lines give 2000, 7 give
    // 3000 and 13 give 4000.
    m_delayMs = 2000 + (std::max(lines, 1) - 1) / 6 * 1000;
    return lines;
}

void CResultsDialog::Layout()
{
    MeasureText();
    ui::IDialogControls& controls = *Controls();
    controls.SetClientSize({ m_width, m_height });
    m_close.MoveTo({ m_width - 25, 5 });
    // Both values at -1 mean no place is known yet, so the window stays where the dialog system
    // put it.
    if (m_left == -1 && m_bottom == -1)
        return;
    // The window's screen rectangle built from the bottom-left corner: bottom 600 and height 206
    // give top 394.
    const Rect window { m_left, m_bottom - m_height, m_left + m_width, m_bottom };
    // The intersection differs from the window whenever any part lies outside the map's area, and
    // then the place falls back to where the frame put it.
    if (!m_area.IsEmpty() && window.Intersect(m_area) != window) {
        m_left = m_home.x;
        m_bottom = m_home.y;
    }
    controls.MoveTo({ m_left, m_bottom - m_height });
}

void CResultsDialog::OnInitDialog()
{
    m_dragAnchor = { -1, -1 };
    m_details.AutoLoad(m_services.assets, kDetailsFaces);
    m_details.MoveTo({ 7, 5 });
    // The latch follows the current setting, so the button's face matches it when the window
    // opens.
    m_details.SetLatch(ShowsDetails());
    LoadCloseButton();
    Layout();
    if (!ShowsDetails())
        Controls()->StartTimer(0, ReadingTimeMs(m_delayMs));
    Repaint();
}

bool CResultsDialog::OnCommand(int id)
{
    if (id != kDetailsButton)
        return false;
    // Switches the setting: 0 or 1 becomes 2, and 2 or 3 becomes 1. Without a pointer nothing
    // changes, and details stay off.
    if (m_reportDetails)
        *m_reportDetails = *m_reportDetails < 2 ? 2 : 1;
    m_details.SetLatch(ShowsDetails());
    // Showing or hiding header lines changes both the size and the delay, so layout runs again
    // before the timer is restarted.
    Layout();
    if (ShowsDetails())
        Controls()->StopTimer(0);
    else
        Controls()->StartTimer(0, ReadingTimeMs(m_delayMs));
    Repaint();
    return true;
}

// The timer runs only while details are off, and its expiry closes the window with OK.
void CResultsDialog::OnTimer(int /*id*/) { OnOk(); }

void CResultsDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (CloseButtonMouse(event))
        return;
    bool clicked = false;
    if (m_details.OnMouse(event, clicked)) {
        Repaint();
        if (clicked)
            OnCommand(kDetailsButton);
        return;
    }
    // Anywhere else the window is dragged, by the pointer's moves on the screen.
    const Rect rect = Controls()->ScreenRect();
    // Screen coordinates are used because the window moves under the pointer, and client
    // coordinates would shift after each MoveBy.
    const Point screen { rect.left + event.point.x, rect.top + event.point.y };
    switch (event.kind) {
    case MouseKind::LeftDown:
        m_dragAnchor = screen;
        break;
    case MouseKind::Move:
        // Moves without a press are ignored, since the anchor's x stays -1 until LeftDown.
        if (m_dragAnchor.x != -1 && (screen.x != m_dragAnchor.x || screen.y != m_dragAnchor.y)) {
            const int dx = screen.x - m_dragAnchor.x;
            const int dy = screen.y - m_dragAnchor.y;
            Controls()->MoveBy(dx, dy);
            // With no kept place, a drag only moves the window and records nothing.
            if (m_left == -1 && m_bottom == -1) {
                m_dragAnchor = screen;
                break;
            }
            // The place is kept as the drags moved it: a window manager's
            // frame makes the window's own reading of its place differ
            // between showings, and the difference would add up.
            m_left += dx;
            m_bottom += dy;
            m_dragAnchor = screen;
        }
        break;
    case MouseKind::LeftUp:
        m_dragAnchor = { -1, -1 };
        break;
    default:
        break;
    }
}

void CResultsDialog::OnDestroy()
{
    // Never placed by the frame: the place it had is the one to keep.
    if (m_left != -1 || m_bottom != -1)
        return;
    // Records the bottom-left corner on screen, in the same form SetPosition takes.
    const Rect rect = Controls()->ScreenRect();
    m_left = rect.left;
    m_bottom = rect.bottom;
}

void CResultsDialog::DrawButtons(gfx::Canvas& canvas) { m_details.Draw(canvas); }
