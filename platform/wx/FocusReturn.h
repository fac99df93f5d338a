#pragma once
// The keyboard given back, when a box or dialog that took it closes, to the
// control that had it when the box opened: the map, a dialog beside the
// battle's window (the chat), the help book. That control may stand in
// another top-level window than the box's owner, which the window manager
// activates when the box goes: its window is activated again, and the
// control focused.

// The window before the weak reference: it needs the whole class.
#include <wx/window.h>
#include <wx/event.h>
#include <wx/weakref.h>

#include <vector>

namespace platform::wx {

// Held around every modal run (boxes, dialogs, file dialogs): notes the
// control with the keyboard as it is made and gives the keyboard back to it
// as it goes, unless that control is gone or hidden meanwhile. Made while
// an earlier box's return is still under way, it notes that return's
// control (boxes in a row all give back to the first one's).
//
// Keys typed in another window than the box are not the box's, though the
// toolkit's grab hands the box every key of the program's windows (typed
// before the box came while the program was busy, or before the window
// manager activated it): they go to that control once the box has gone.
class FocusReturn {
public:
    // `owner`: the box's owner, the main window when none is given.
    explicit FocusReturn(wxWindow* owner = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The box is about to go from the screen: while it holds the keyboard,
    // the keyboard moves now to the window it goes back to, so that keys
    // typed meanwhile reach a window that stays (not one the X server then
    // has nowhere to send them from).
    void BeforeBoxGoes(wxWindow* box);

    // Whether the keyboard was in the top-level window as the box was made
    // (or on its way back to it from an earlier box).
    bool WasIn(wxWindow* top) const;
    // The box goes without taking the keyboard back: it never had it, and
    // the player may have moved it since.
    void LeaveKeyboard() { m_leave = true; }

private:
    friend bool KeepEarlyKey(const wxKeyEvent& event, wxWindow* box);
    wxWeakRef<wxWindow> m_control;
    wxWeakRef<wxWindow> m_owner;
    std::vector<wxKeyEvent> m_early;
    bool m_leave = false;
};

// The control of the top-level window that a key reaching that window goes
// to (its focused control, as the toolkit sees it).
wxWindow* FocusedIn(wxWindow* top);

// A key down that reached the innermost box, `box`: true when it was typed
// in another window, and is kept for the control the box gives the
// keyboard back to.
bool KeepEarlyKey(const wxKeyEvent& event, wxWindow* box);

// A key that reached the program's frame while the program is giving the
// keyboard to a control of another window (the chat's line), which the
// window manager has not activated yet: the key was typed for that
// control and goes there (true). False: the frame's own key.
bool TakeKeyForGivenControl(const wxKeyEvent& event);
// A key reached a window beside the frame by itself, or the player
// clicked: the keyboard is where the window manager has put it.
void KeyReachedWindow(wxWindow* top);
void PlayerClicked();
// The control a dialog's key handler handles a key for: the one a key is
// being passed on to, else the control the window focuses.
wxWindow* KeyTarget(wxWindow* top);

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
