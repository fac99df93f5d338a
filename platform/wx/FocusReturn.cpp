#include "platform/wx/FocusReturn.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <unistd.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>

#include "platform/wx/WindowManagerProbe.h"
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
        // Which return it is: the repeat posted for an earlier one does not
        // take the keyboard from a later one's control.
        std::uint64_t number = 0;
    };
    PendingReturn g_pending;
    std::uint64_t g_returns = 0;
    // The modal runs under way: a box opened meanwhile keeps the keyboard.
    int g_open = 0;

    bool IsPending() { return g_pending.control && std::chrono::steady_clock::now() < g_pending.until; }

    wxTopLevelWindow* TopOf(wxWindow* window) { return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window)); }

    // Whether the control is the one its window focuses as it is activated.
    bool IsWindowsFocus(wxWindow* control, wxTopLevelWindow* top)
    {
        GtkWidget* window = top ? top->GetHandle() : nullptr;
        GtkWidget* focus = window && GTK_IS_WINDOW(window) ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
        GtkWidget* widget = control->GetHandle();
        return focus && widget && (focus == widget || gtk_widget_is_ancestor(focus, widget));
    }

    // Whether a window of another program holds the keyboard: the player
    // went there while the box was up (it was closed from the desktop), and
    // a window of ours activated now would take the keys typed there. Told
    // by the process the window names: a window of ours that is going may
    // no longer be known to the toolkit, and a window manager's frame names
    // none.
    bool AnotherProgramHasKeyboard()
    {
        GdkDisplay* display = gdk_display_get_default();
        if (!display || !GDK_IS_X11_DISPLAY(display))
            return false;
        Display* x = GDK_DISPLAY_XDISPLAY(display);
        const ::Window root = DefaultRootWindow(x);
        const Atom pidAtom = gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_PID");
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        // A window on the way up may go meanwhile: its error is no fault.
        gdk_x11_display_error_trap_push(display);
        bool another = false;
        // Nobody's (the closed window's going sent it to the root): ours to give.
        for (::Window window = focus; window != None && window != PointerRoot && window != root;) {
            if (gdk_x11_window_lookup_for_display(display, window))
                break;
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(x, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
                    == Success
                && data) {
                const bool named = type == XA_CARDINAL && format == 32 && count == 1;
                const auto pid = named ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : 0;
                XFree(data);
                if (named) {
                    another = pid != static_cast<long>(getpid());
                    break;
                }
            }
            ::Window top = None;
            ::Window parent = None;
            ::Window* children = nullptr;
            unsigned childCount = 0;
            if (!XQueryTree(x, window, &top, &parent, &children, &childCount))
                break;
            if (children)
                XFree(children);
            window = parent;
        }
        gdk_x11_display_error_trap_pop_ignored(display);
        return another;
    }

    // The control focused, its window activated first when it is another
    // than the owner. The owner a window manager activates itself as the
    // box goes, and the owner focuses its control then: focused again here,
    // the control would activate the owner even when the player has gone to
    // another program meanwhile; without one, focusing it is what activates
    // the owner. Asked even when the toolkit still counts the window active:
    // the closed window's going may not have reached it yet. An edit line
    // keeps its caret and selection: focused, the toolkit selects its whole
    // text, and the next key would replace what was typed there.
    void Give(wxWindow* control, wxWindow* owner)
    {
        if (!control || !control->IsShownOnScreen())
            return;
        // The player is in another program: the keyboard stays there, and
        // the windows keep their own focus for the player's return.
        if (AnotherProgramHasKeyboard())
            return;
        wxTopLevelWindow* top = TopOf(control);
        if (top && top != owner)
            top->Raise();
        else if (IsWindowsFocus(control, top) && WindowManagerProbe::IsRunning())
            return;
        auto* edit = dynamic_cast<wxTextCtrl*>(control);
        long from = 0;
        long to = 0;
        if (edit)
            edit->GetSelection(&from, &to);
        const long caret = edit ? edit->GetInsertionPoint() : 0;
        control->SetFocus();
        if (edit && from != to)
            edit->SetSelection(from, to);
        else if (edit)
            edit->SetInsertionPoint(caret);
    }

    // Once the events under way have run, unless a box came up meanwhile
    // (it has the keyboard, and gives it back itself) or a later return
    // took over.
    void GiveLater(std::uint64_t number)
    {
        if (wxTheApp)
            wxTheApp->CallAfter([number] {
                if (g_open == 0 && g_pending.number == number)
                    Give(g_pending.control, g_pending.owner);
            });
    }

    // The window of `parent`'s tree whose widget is or holds `widget`.
    wxWindow* WindowOfWidget(wxWindow* parent, GtkWidget* widget)
    {
        for (wxWindow* child : parent->GetChildren()) {
            GtkWidget* handle = child->GetHandle();
            if (handle && (handle == widget || gtk_widget_is_ancestor(widget, handle))) {
                wxWindow* inner = WindowOfWidget(child, widget);
                return inner ? inner : child;
            }
        }
        return nullptr;
    }

} // namespace

wxWindow* FocusedIn(wxWindow* top)
{
    // The toolkit's own focus in the window: a key that reaches the window
    // goes there. The global focus is noted only as its focus-in arrives,
    // which in a busy program comes after keys already on their way to the
    // window's control.
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    GtkWidget* handle = window ? window->GetHandle() : nullptr;
    GtkWidget* focus = handle && GTK_IS_WINDOW(handle) ? gtk_window_get_focus(GTK_WINDOW(handle)) : nullptr;
    if (wxWindow* inside = focus ? WindowOfWidget(window, focus) : nullptr)
        return inside;
    return wxWindow::FindFocus();
}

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
    g_pending = { control, owner, std::chrono::steady_clock::now() + kReturnWhile, ++g_returns };
    // Again once the closed window is gone and the window manager has had
    // the events of its going: it activates the owner then, after the
    // activation asked here when the box was only hidden.
    GiveLater(g_pending.number);
}

void GiveKeyboardTo(wxWindow* control)
{
    wxTopLevelWindow* top = TopOf(control);
    if (!top || !top->IsShownOnScreen())
        return;
    // A window: the control it focuses (which passes it on to its first
    // control when it has none).
    if (control == top) {
        GtkWidget* focus = top->GetHandle() && GTK_IS_WINDOW(top->GetHandle())
            ? gtk_window_get_focus(GTK_WINDOW(top->GetHandle()))
            : nullptr;
        if (focus)
            for (wxWindow* child : top->GetChildren())
                if (GtkWidget* widget = child->GetHandle();
                    widget && (widget == focus || gtk_widget_is_ancestor(focus, widget)))
                    control = child;
    }
    ReturnKeyboardTo(control, TopWindow());
}

} // namespace platform::wx
