#include "platform/wx/FocusReturn.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include <chrono>

#include "platform/wx/WindowPlacement.h"

namespace platform::wx {

namespace {

    // How long after a return a new box counts as following the closed one:
    // the window manager gives the owner the keyboard as soon as it has seen
    // the closed window go, before the return has reached it.
    constexpr auto kReturnWhile = std::chrono::milliseconds(500);

    struct PendingReturn {
        wxWeakRef<wxWindow> control;
        wxWeakRef<wxWindow> owner;
        std::chrono::steady_clock::time_point until;
    };
    PendingReturn g_pending;
    // The modal runs under way: a box opened meanwhile keeps the keyboard.
    int g_open = 0;

    bool IsPending() { return g_pending.control && std::chrono::steady_clock::now() < g_pending.until; }

    wxTopLevelWindow* TopOf(wxWindow* window) { return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)); }

    // The control focused, its window activated first when it is another
    // than the owner (which the window manager activates itself). Asked
    // even when the toolkit still counts it active: the closed window's
    // going may not have reached it yet.
    void Give(wxWindow* control, wxWindow* owner)
    {
        if (!control || !control->IsShownOnScreen())
            return;
        wxTopLevelWindow* top = TopOf(control);
        if (top && top != owner)
            top->Raise();
        control->SetFocus();
    }

} // namespace

FocusReturn::FocusReturn(wxWindow* owner)
    : m_control(wxWindow::FindFocus())
    , m_owner(owner ? owner : TopWindow())
{
    ++g_open;
    // A box right after another, while the owner may hold the keyboard only
    // because the window manager gave it back to it.
    if (IsPending() && (!m_control || TopOf(m_control) == g_pending.owner))
        m_control = g_pending.control;
}

FocusReturn::~FocusReturn()
{
    --g_open;
    ReturnKeyboardTo(m_control, m_owner);
}

void ReturnKeyboardTo(wxWindow* control, wxWindow* owner)
{
    if (!control || !control->IsShownOnScreen())
        return;
    Give(control, owner);
    g_pending = { control, owner, std::chrono::steady_clock::now() + kReturnWhile };
    // Again once the closed window is gone and the window manager has had
    // the events of its going: it activates the owner then, after the
    // activation asked here when the box was only hidden. Not when another
    // box came up meanwhile: it has the keyboard, and gives it back itself.
    if (wxTheApp)
        wxTheApp->CallAfter([control = wxWeakRef<wxWindow>(control), owner = wxWeakRef<wxWindow>(owner)] {
            if (g_open == 0)
                Give(control, owner);
        });
}

} // namespace platform::wx
