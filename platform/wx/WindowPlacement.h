#pragma once
// Where the programs' top-level windows stand: over their owner's area (the
// launcher's picture, the main window, the screen), held in the place given
// until the window manager has framed them, and following an owner that is
// sized or placed after them.

#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/event.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>

namespace platform::wx {

// The application's top window (the main frame), none before it is made.
wxWindow* TopWindow();

// What a dialog of `owner` is placed over: the picture of a picture frame
// (the launcher's frame covers the screen and shows its picture in the
// middle, black around it), the owner's window otherwise, the screen
// without an owner.
wxRect OwnerArea(const wxWindow* owner);

// Whether the toolkit has the window's top-level window on the screen: one
// not shown yet, or shown while the window manager has not yet answered
// (a busy machine), has no place there the toolkit could ask, and it
// complains on the terminal when asked one.
bool IsOnScreen(const wxWindow& window);

// The screen point of a client point of the window: the toolkit's answer
// once the window is on the screen, before that where it will stand,
// worked out from the places the windows were given.
wxPoint ScreenPointOf(const wxWindow& window, wxPoint client);

// The top-left corner that puts a window of that size with its centre on
// the point, kept on the screen.
wxPoint CornerForCentre(wxPoint centre, wxSize size);

// The window with its centre on the area's, kept on the screen.
void CentreOver(wxTopLevelWindow& window, const wxRect& area);

// Keeps a new window where it was placed until it has stood there with
// its frame: the window manager may put a new window by its own rule,
// and the frame's size, which counts in the centring, is known only once
// the window manager has framed it. `place` gives the wanted corner for
// the window's size of the moment. A window the player moves after it
// stood in its place is left alone, and so is one the program moves
// once shown (the returned call says so).
std::function<void()> HoldPlace(wxTopLevelWindow& window, std::function<wxPoint()> place);

// A window centred over its owner's area and kept there.
std::function<void()> PlaceCentred(wxTopLevelWindow& window, const wxWindow* owner);

// A dialog shown as soon as it is asked to be: the toolkit holds back
// a program's first framed window until the window manager has told it
// the frame's size, and that late showing loses the place the window was
// given (openbox then puts it in the screen's corner).
class PlacedDialog final : public wxDialog {
public:
    PlacedDialog() { ShowAtOnce(); }
    PlacedDialog(wxWindow* owner, const wxString& title, long style)
        : wxDialog(owner, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style)
    {
        ShowAtOnce();
    }

    // Run as a modal run ends, before the window goes from the screen.
    void SetBeforeEnd(std::function<void()> beforeEnd) { m_beforeEnd = std::move(beforeEnd); }
    void EndModal(int code) override
    {
        if (m_beforeEnd && IsModal())
            m_beforeEnd();
        wxDialog::EndModal(code);
    }

private:
    void ShowAtOnce()
    {
#ifdef __WXGTK__
        m_deferShow = false;
#endif
    }
    std::function<void()> m_beforeEnd;
};

// While a modal dialog runs over its owner (the main window): a main
// window that the window manager maps after its dialog (a slow start: the
// battle's first questions come at once) is put over the dialog and takes
// the focus, so the dialog is raised over it again. The same slow start
// can size or place the main window after the dialog was placed over it
// (at the window's first, small size): the dialog follows, keeping its
// centre at the same share of the owner's area. A dialog that stood
// outside that area (the window not yet placed) is centred in it. A dialog
// that runs beside its owner is not raised: the owner activated (a click on
// the battle window, its menu bar) keeps the keyboard.
class OwnerFollow {
public:
    explicit OwnerFollow(wxDialog& dialog, bool beside = false);
    ~OwnerFollow();
    OwnerFollow(const OwnerFollow&) = delete;
    OwnerFollow& operator=(const OwnerFollow&) = delete;

    // Where the dialog's first showing keeps it (for HoldPlace): its
    // centre at the same share of the owner's area; one placed outside
    // the area keeps its corner. It holds values only, as it outlives
    // this object in the dialog's bindings.
    std::function<wxPoint()> KeptPlace(wxDialog& dialog) const;

private:
    std::shared_ptr<wxDialog*> m_running;
    wxWindow* m_owner;
    wxPoint m_given;
    double m_alongX = 0.5;
    double m_alongY = 0.5;
    bool m_overOwner = false;
    std::function<void(wxActivateEvent&)> m_raise;
    std::function<void(wxEvent&)> m_follow;
};

} // namespace platform::wx
