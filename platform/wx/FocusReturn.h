#pragma once
// The keyboard given back, when a box or dialog that took it closes, to the
// control that had it when the box opened: the map, a dialog beside the
// battle's window (the chat), the help book. That control may stand in
// another top-level window than the box's owner, which the window manager
// activates when the box goes: its window is activated again, and the
// control focused.

// The window before the weak reference: it needs the whole class.
#include <wx/window.h>
#include <wx/weakref.h>

namespace platform::wx {

// Held around every modal run (boxes, dialogs, file dialogs): notes the
// control with the keyboard as it is made and gives the keyboard back to it
// as it goes, unless that control is gone or hidden meanwhile. Made while
// an earlier box's return is still under way, it notes that return's
// control (boxes in a row all give back to the first one's).
class FocusReturn {
public:
    // `owner`: the box's owner, the main window when none is given.
    explicit FocusReturn(wxWindow* owner = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

private:
    wxWeakRef<wxWindow> m_control;
    wxWeakRef<wxWindow> m_owner;
};

// The control of the top-level window that a key reaching that window goes
// to (its focused control, as the toolkit sees it).
wxWindow* FocusedIn(wxWindow* top);

// Gives the keyboard to the control: its top-level window activated when
// it is another than `owner` (the closed window's owner, which the window
// manager activates itself when that window goes), the control focused;
// both done again once the closed window is gone, unless a later give or
// return came meanwhile. Nothing when the control is gone or hidden.
void ReturnKeyboardTo(wxWindow* control, wxWindow* owner);

// The program's own word: the keyboard to a control of a window beside the
// main window (the chat's line as network play starts, or by the chat's
// command), or to the control a window focuses when given the window; as a
// return to it, so that a dialog that closed just before, and its repeat,
// do not take it back.
void GiveKeyboardTo(wxWindow* control);

} // namespace platform::wx
