/*
 * Hosts a drawing window's logic on a wx child window and converts toolkit events into the logic's
 * own mouse, key and scroll events. The logic draws into its back buffer and calls Present, which
 * copies the changed area into the front surface m_front and invalidates it; paint events only
 * paint m_front. CreateHost must run before any event is delivered: it attaches the logic, sets
 * m_bound and calls OnCreate then OnSize. Every event handler checks m_bound, so nothing reaches a
 * logic that refused creation or has been ended by Unbind.
 */
#include "platform/wx/WindowHost.h"

#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include "platform/core/Cursors.h"
#include "platform/gfx/Blit.h"
#include "platform/wx/WindowPlacement.h"
#include "platform/wx/WxInput.h"
#include "platform/wx/WxPictures.h"

namespace platform::wx {

Modifiers ModifiersOf(const wxKeyboardState& state)
{
    // The order is control, alt, shift, as Modifiers takes them.
    return { state.ControlDown(), state.AltDown(), state.ShiftDown() };
}

KeyEvent KeyEventOf(const wxKeyEvent& event)
{
    KeyEvent key;
    const wxEventType type = event.GetEventType();
    // The frame's char hook comes before the key down: it is one.
    key.kind = type == wxEVT_KEY_UP ? KeyKind::Up : type == wxEVT_CHAR ? KeyKind::Char : KeyKind::Down;
    key.key = KeyOfWxCode(event.GetKeyCode());
    if (key.kind == KeyKind::Char)
        key.character = char32_t(event.GetUnicodeKey() != WXK_NONE ? event.GetUnicodeKey() : 0);
    key.modifiers = ModifiersOf(event);
    return key;
}

int KeyOfWxCode(int code)
{
    // Letters and digits are their own codes; the lower-case check maps 'q' to 'Q', so a letter
    // key is the same with and without Shift.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
        return code;
    if (code >= 'a' && code <= 'z')
        return code - 'a' + 'A';
    switch (code) {
    case WXK_BACK:
        return kKeyBack;
    case WXK_TAB:
        return kKeyTab;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return kKeyReturn;
    case WXK_ESCAPE:
        return kKeyEscape;
    case WXK_SPACE:
        return kKeySpace;
    case WXK_DELETE:
        return kKeyDelete;
    case WXK_LEFT:
        return kKeyLeft;
    case WXK_UP:
        return kKeyUp;
    case WXK_RIGHT:
        return kKeyRight;
    case WXK_DOWN:
        return kKeyDown;
    case WXK_PAGEUP:
        return kKeyPageUp;
    case WXK_PAGEDOWN:
        return kKeyPageDown;
    case WXK_HOME:
        return kKeyHome;
    case WXK_END:
        return kKeyEnd;
    case WXK_INSERT:
        return kKeyInsert;
    case WXK_SHIFT:
        return kKeyShift;
    case WXK_CONTROL:
        return kKeyControl;
    case WXK_ALT:
        return kKeyAlt;
    // A keypad key is its digit whatever NumLock says.
    case WXK_NUMPAD_INSERT:
        return kKeyPad0;
    case WXK_NUMPAD_END:
        return kKeyPad1;
    case WXK_NUMPAD_DOWN:
        return kKeyPad2;
    case WXK_NUMPAD_PAGEDOWN:
        return kKeyPad3;
    case WXK_NUMPAD_LEFT:
        return kKeyPad4;
    case WXK_NUMPAD_BEGIN:
        return kKeyPad5;
    case WXK_NUMPAD_RIGHT:
        return kKeyPad6;
    case WXK_NUMPAD_HOME:
        return kKeyPad7;
    case WXK_NUMPAD_UP:
        return kKeyPad8;
    case WXK_NUMPAD_PAGEUP:
        return kKeyPad9;
    default:
        break;
    }
    // The function keys are taken as contiguous: WXK_F5 gives kKeyF1 + 4.
    if (code >= WXK_F1 && code <= WXK_F12)
        return kKeyF1 + (code - WXK_F1);
    if (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9)
        return kKeyPad0 + (code - WXK_NUMPAD0);
    // Any other printable ASCII code, from '!' to '~', passes through unchanged; space was handled
    // by the switch above.
    if (code > 32 && code < 127)
        return code;
    return kKeyOther;
}

WindowHost::WindowHost(Window& window, Services& services)
    : m_window(window)
    , m_services(services)
{
}

WindowHost::~WindowHost() { Unbind(); }

bool WindowHost::CreateHost(wxWindow* parent, wxPoint at, wxSize size)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The scroll bar styles are given at creation; SetScrollBar shows or hides each bar later.
    if (!wxWindow::Create(parent, wxID_ANY, at, size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE))
        return false;
    Bind(wxEVT_PAINT, &WindowHost::OnPaintEvent, this);
    Bind(wxEVT_SIZE, &WindowHost::OnSizeEvent, this);
    // The entry is a move to where the pointer came in: the toolkit holds a
    // lone motion event back until its next frame, which may come only with
    // the next input (a pointer that jumps onto the map would show nothing).
    for (auto type : { wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
             wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOUSEWHEEL,
             wxEVT_LEAVE_WINDOW, wxEVT_ENTER_WINDOW })
        Bind(type, &WindowHost::OnMouseEvent, this);
    Bind(wxEVT_KEY_DOWN, &WindowHost::OnKeyEvent, this);
    Bind(wxEVT_KEY_UP, &WindowHost::OnKeyEvent, this);
    Bind(wxEVT_CHAR, &WindowHost::OnKeyEvent, this);
    for (auto type : { wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
             wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
             wxEVT_SCROLLWIN_THUMBRELEASE })
        Bind(type, &WindowHost::OnScrollEvent, this);

    // The front surface is sized before the logic is attached, so a Present made during OnCreate
    // has pixels to copy into.
    const Size client = ClientSize();
    m_front.Reset(client.width, client.height);
    m_window.AttachHost(this);
    m_bound = true;
    if (m_window.OnCreate() == -1) {
        m_bound = false;
        m_window.AttachHost(nullptr);
        wxWindow::Destroy();
        return false;
    }
    m_window.OnSize(client);
    return true;
}

void WindowHost::Unbind()
{
    // The guard keeps Unbind to one EndWindow, whether it comes from the destructor or elsewhere.
    if (!m_bound)
        return;
    m_bound = false;
    EndWindow(m_window, m_services.timers);
}

Size WindowHost::ClientSize() const
{
    const wxSize size = GetClientSize();
    return { std::max(size.x, 0), std::max(size.y, 0) };
}

Point WindowHost::ClientToScreen(Point client) const
{
    const wxPoint at = ScreenPointOf(*this, wxPoint(client.x, client.y));
    return { at.x, at.y };
}

bool WindowHost::IsParentMinimised() const
{
    // wxGetTopLevelParent takes a non-const window, hence the const_cast; with no top-level parent
    // the answer is false.
    const wxTopLevelWindow* top
        = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<WindowHost*>(this)));
    return top && top->IsIconized();
}

void WindowHost::Present(const gfx::Surface& back, Rect client)
{
    // The area is clipped to both surfaces, so a rectangle partly outside the client copies only
    // its inside part.
    const Rect area = client.Intersect(m_front.Bounds()).Intersect(back.Bounds());
    if (area.IsEmpty())
        return;
    gfx::Blit(m_front, area.TopLeft(), back, area);
    // Only the copied area is invalidated, without erasing the background.
    RefreshRect(wxRect(area.left, area.top, area.Width(), area.Height()), false);
    if (m_blocking > 0)
        Update();
}

void WindowHost::ScrollClient(int dx, int dy)
{
    // The front surface is shifted onto itself by (dx, dy) and the whole client is repainted.
    gfx::Blit(m_front, { dx, dy }, m_front, m_front.Bounds());
    Refresh(false);
}

void WindowHost::SetScrollBar(Axis axis, int maximum, int position, bool shown)
{
    const int orientation = axis == Axis::Horizontal ? wxHORIZONTAL : wxVERTICAL;
    // A hidden bar, or a maximum of zero or below, gets a range of 0, which removes the bar.
    if (!shown || maximum <= 0)
        SetScrollbar(orientation, 0, 0, 0);
    else
        SetScrollbar(orientation, position, 1, maximum + 1);
}

void WindowHost::SetCursorKind(int kind)
{
    // m_cursorKind starts at -1, so the first call always sets a cursor; any kind other than cross
    // or hand gives the arrow.
    if (kind == m_cursorKind)
        return;
    m_cursorKind = kind;
    SetCursor(wxCursor(kind == kCursorCross ? wxCURSOR_CROSS : kind == kCursorHand ? wxCURSOR_HAND : wxCURSOR_ARROW));
}

void WindowHost::OnPaintEvent(wxPaintEvent&) { PaintSurface(*this, m_front); }

void WindowHost::OnSizeEvent(wxSizeEvent& event)
{
    event.Skip();
    const Size client = ClientSize();
    // A size event that leaves the client size unchanged neither rebuilds the surface nor tells
    // the logic.
    if (client == m_front.GetSize())
        return;
    gfx::Surface front(client.width, client.height);
    // The old pixels are kept at the top-left of the new surface; the part outside the old size
    // stays as Surface's constructor leaves it until the logic presents again.
    gfx::Blit(front, { 0, 0 }, m_front, m_front.Bounds());
    m_front = std::move(front);
    // The surface follows the size even when unbound, but only a bound logic hears of it.
    if (m_bound)
        m_window.DeliverSize(client);
}

MouseEvent MouseOfWxEvent(const wxMouseEvent& event)
{
    MouseEvent mouse;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN)
        mouse.kind = MouseKind::LeftDown;
    else if (type == wxEVT_LEFT_UP)
        mouse.kind = MouseKind::LeftUp;
    else if (type == wxEVT_LEFT_DCLICK)
        mouse.kind = MouseKind::LeftDouble;
    else if (type == wxEVT_RIGHT_DOWN)
        mouse.kind = MouseKind::RightDown;
    else if (type == wxEVT_RIGHT_UP)
        mouse.kind = MouseKind::RightUp;
    else if (type == wxEVT_RIGHT_DCLICK)
        mouse.kind = MouseKind::RightDouble;
    else if (type == wxEVT_MIDDLE_DOWN)
        mouse.kind = MouseKind::MiddleDown;
    else if (type == wxEVT_MIDDLE_UP)
        mouse.kind = MouseKind::MiddleUp;
    else if (type == wxEVT_MOUSEWHEEL)
        mouse.kind = MouseKind::Wheel;
    else if (type == wxEVT_LEAVE_WINDOW)
        mouse.kind = MouseKind::Leave;
    mouse.point = { event.GetX(), event.GetY() };
    mouse.buttons = (event.LeftIsDown() ? kMouseLeft : 0u) | (event.RightIsDown() ? kMouseRight : 0u)
        | (event.MiddleIsDown() ? kMouseMiddle : 0u);
    mouse.modifiers = ModifiersOf(event);
    // The rotation is counted in whole notches: 240 over a delta of 120 gives 2, and a partial
    // turn of 60 gives 0; a delta of 0 leaves wheelDelta as it was.
    if (mouse.kind == MouseKind::Wheel && event.GetWheelDelta() != 0)
        mouse.wheelDelta = event.GetWheelRotation() / event.GetWheelDelta();
    return mouse;
}

void WindowHost::OnMouseEvent(wxMouseEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    const MouseEvent mouse = MouseOfWxEvent(event);
    // Focus is taken only on button presses, before delivery, so the logic already holds the
    // keyboard when it handles the press.
    if (m_takesFocus
        && (mouse.kind == MouseKind::LeftDown || mouse.kind == MouseKind::RightDown
            || mouse.kind == MouseKind::LeftDouble || mouse.kind == MouseKind::RightDouble))
        SetFocus();
    EventModifiersScope scope(m_services.keys, mouse.modifiers);
    m_window.DeliverMouse(mouse);
}

KeyEvent KeyOfWxEvent(const wxKeyEvent& event, std::set<int>& keysDown)
{
    KeyEvent key = KeyEventOf(event);
    // wxGTK leaves the auto-repeat flag of its key events unset: a key
    // pressed again without being released is a repeat.
    if (key.kind == KeyKind::Down)
        key.repeat = !keysDown.insert(key.key).second;
    else if (key.kind == KeyKind::Up)
        keysDown.erase(key.key);
    return key;
}

void WindowHost::OnKeyEvent(wxKeyEvent& event)
{
    event.Skip();
    if (!m_bound)
        return;
    const KeyEvent key = KeyOfWxEvent(event, m_keysDown);
    EventModifiersScope scope(m_services.keys, key.modifiers);
    m_window.DeliverKey(key);
}

void WindowHost::OnScrollEvent(wxScrollWinEvent& event)
{
    if (!m_bound)
        return;
    const wxEventType type = event.GetEventType();
    // A type not matched below stays EndScroll.
    ScrollCode code = ScrollCode::EndScroll;
    if (type == wxEVT_SCROLLWIN_TOP)
        code = ScrollCode::Top;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        code = ScrollCode::Bottom;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        code = ScrollCode::LineUp;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        code = ScrollCode::LineDown;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        code = ScrollCode::PageUp;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        code = ScrollCode::PageDown;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        code = ScrollCode::ThumbTrack;
    else if (type == wxEVT_SCROLLWIN_THUMBRELEASE)
        code = ScrollCode::ThumbPosition;
    const Axis axis = event.GetOrientation() == wxHORIZONTAL ? Axis::Horizontal : Axis::Vertical;
    m_window.DeliverScroll(axis, code, event.GetPosition());
    // A thumb release is delivered as the final position followed by an EndScroll, so the logic
    // sees the drag end.
    if (code == ScrollCode::ThumbPosition)
        m_window.DeliverScroll(axis, ScrollCode::EndScroll, event.GetPosition());
}

} // namespace platform::wx
