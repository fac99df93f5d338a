#include "platform/wx/WindowPlacement.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdlib>

#include "platform/wx/PictureFrame.h"

namespace platform::wx {

wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }

bool IsOnScreen(const wxWindow& window)
{
#ifdef __WXGTK__
    // The client area's drawing window comes when the toolkit maps the
    // window, which may be long after Show() returned.
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    return top && top->GTKGetDrawingWindow() != nullptr;
#else
    return window.IsShownOnScreen();
#endif
}

wxPoint ScreenPointOf(const wxWindow& window, wxPoint client)
{
    if (IsOnScreen(window))
        return window.ClientToScreen(client);
    // Each child's place in its parent's client area, inside its border.
    wxPoint at = client;
    const wxWindow* up = &window;
    for (; up && !up->IsTopLevel(); up = up->GetParent()) {
        const wxSize border = up->GetWindowBorderSize();
        at += up->GetPosition() + wxPoint(border.x / 2, border.y / 2);
    }
    if (!up)
        return at;
    // The top-level window's place is its frame's corner: its client area
    // lies inside the frame's side, under the title and the menu bar, over
    // the status bar and the frame's bottom (as wide as its side).
    const wxSize outer = up->GetSize();
    const wxSize inner = up->GetClientSize();
    const int side = std::max(0, (outer.x - inner.x) / 2);
    int below = side;
    if (const auto* frame = dynamic_cast<const wxFrame*>(up))
        if (const wxStatusBar* status = frame->GetStatusBar(); status && status->IsShown())
            below += status->GetSize().y;
    return at + up->GetPosition() + wxPoint(side, std::max(0, outer.y - inner.y - below));
}

// What a dialog of `owner` is placed over: the picture of a picture frame
// (the launcher's frame covers the screen and shows its picture in the
// middle, black around it), the owner's window otherwise, the screen
// without an owner.
wxRect OwnerArea(const wxWindow* owner)
{
    if (const auto* frame = dynamic_cast<const PictureFrame*>(owner)) {
        const PictureLayout& layout = frame->CurrentLayout();
        const Point at = frame->ClientToScreen(Point { 0, 0 });
        return { at.x, at.y, layout.picture.width * layout.factor, layout.picture.height * layout.factor };
    }
    if (owner)
        return owner->GetScreenRect();
    return wxDisplay(static_cast<unsigned>(0)).GetGeometry();
}

// The top-left corner that puts a window of that size with its centre on
// the point, kept on the screen.
wxPoint CornerForCentre(wxPoint centre, wxSize size)
{
    const wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    const int x = std::min(centre.x - size.x / 2, screen.GetRight() + 1 - size.x);
    const int y = std::min(centre.y - size.y / 2, screen.GetBottom() + 1 - size.y);
    return { std::max(x, screen.x), std::max(y, screen.y) };
}

void CentreOver(wxTopLevelWindow& window, const wxRect& area)
{
    window.Move(CornerForCentre({ area.x + area.width / 2, area.y + area.height / 2 }, window.GetSize()));
}

// Keeps a new window where it was placed until it has stood there with
// its frame: the window manager may put a new window by its own rule,
// and the frame's size, which counts in the centring, is known only once
// the window manager has framed it. `place` gives the wanted corner for
// the window's size of the moment. A window the player moves after it
// stood in its place is left alone, and so is one the program moves
// once shown (the returned call says so).
std::function<void()> HoldPlace(wxTopLevelWindow& window, std::function<wxPoint()> place)
{
    struct State {
        bool settled = false;
        bool moving = false;
        int tries = 0;
    };
    auto state = std::make_shared<State>();
    const auto hold = [&window, state, place = std::move(place)](wxEvent& event) {
        event.Skip();
        // The toolkit tells of its own move at once; only the window
        // manager's answer says where the window stands.
        if (state->settled || state->moving || !window.IsShown())
            return;
        const wxPoint wanted = place();
        const wxPoint at = window.GetPosition();
        if (std::abs(at.x - wanted.x) <= 1 && std::abs(at.y - wanted.y) <= 1) {
            // Without a window manager no frame comes, and nothing else
            // moves the window.
            state->settled = window.GetSize() != window.GetClientSize();
            return;
        }
        // A window manager that will not have it there wins in the end.
        if (++state->tries > 8) {
            state->settled = true;
            return;
        }
        state->moving = true;
        window.Move(wanted);
        state->moving = false;
    };
    window.Bind(wxEVT_MOVE, hold);
    window.Bind(wxEVT_SIZE, hold);
    return [state] { state->settled = true; };
}

// A window centred over its owner's area and kept there.
std::function<void()> PlaceCentred(wxTopLevelWindow& window, const wxWindow* owner)
{
    CentreOver(window, OwnerArea(owner));
    return HoldPlace(window, [&window, owner] {
        const wxRect area = OwnerArea(owner);
        return CornerForCentre({ area.x + area.width / 2, area.y + area.height / 2 }, window.GetSize());
    });
}

OwnerFollow::OwnerFollow(wxDialog& dialog, bool beside)
    : m_running(std::make_shared<wxDialog*>(&dialog))
    , m_owner(dialog.GetParent())
    , m_given(dialog.GetPosition())
{
    const auto centreIn = [](int at, int origin, int extent) {
        return extent > 0 && at >= origin && at < origin + extent ? double(at - origin) / extent : 0.5;
    };
    const wxRect first = m_owner ? OwnerArea(m_owner) : wxRect();
    const wxRect placed = dialog.GetScreenRect();
    const int centreX = placed.x + placed.width / 2;
    const int centreY = placed.y + placed.height / 2;
    m_alongX = centreIn(centreX, first.x, first.width);
    m_alongY = centreIn(centreY, first.y, first.height);
    m_overOwner = m_owner && first.Contains(centreX, centreY);
    if (!m_owner)
        return;
    m_raise = [running = m_running, beside](wxActivateEvent& event) {
        event.Skip();
        if (!beside && event.GetActive() && *running && (*running)->IsShown())
            (*running)->Raise();
    };
    m_follow = [running = m_running, owner = m_owner, alongX = m_alongX, alongY = m_alongY](wxEvent& event) {
        event.Skip();
        if (!*running || !(*running)->IsShown())
            return;
        const wxRect now = owner->GetScreenRect();
        if (now.width <= 0 || now.height <= 0)
            return;
        const wxRect area = OwnerArea(owner);
        const wxSize size = (*running)->GetSize();
        const int x = area.x + int(alongX * area.width) - size.x / 2;
        const int y = area.y + int(alongY * area.height) - size.y / 2;
        (*running)->Move(std::max(area.x, std::min(x, area.GetRight() - size.x)),
            std::max(area.y, std::min(y, area.GetBottom() - size.y)));
    };
    m_owner->Bind(wxEVT_ACTIVATE, m_raise);
    m_owner->Bind(wxEVT_SIZE, m_follow);
    m_owner->Bind(wxEVT_MOVE, m_follow);
}

OwnerFollow::~OwnerFollow()
{
    *m_running = nullptr;
    if (!m_owner)
        return;
    m_owner->Unbind(wxEVT_ACTIVATE, m_raise);
    m_owner->Unbind(wxEVT_SIZE, m_follow);
    m_owner->Unbind(wxEVT_MOVE, m_follow);
}

std::function<wxPoint()> OwnerFollow::KeptPlace(wxDialog& dialog) const
{
    return [&dialog, owner = m_owner, over = m_overOwner, alongX = m_alongX, alongY = m_alongY, given = m_given] {
        if (!over)
            return given;
        const wxRect now = OwnerArea(owner);
        return CornerForCentre({ now.x + int(alongX * now.width), now.y + int(alongY * now.height) }, dialog.GetSize());
    };
}

} // namespace platform::wx
