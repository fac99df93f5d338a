#include "platform/wx/FocusReturn.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <unistd.h>
#include <gtk/gtk.h>

#include <algorithm>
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
    // Their returns, the innermost last.
    std::vector<FocusReturn*> g_returnsOpen;
    // The control of another window than the frame that the program gave
    // the keyboard to, until the window manager has activated its window.
    wxWeakRef<wxWindow> g_given;
    // The control a key is being passed on to.
    wxWindow* g_keyTarget = nullptr;

    GdkWindow* XWindowOf(wxWindow* window)
    {
        GtkWidget* widget = window ? window->GetHandle() : nullptr;
        GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
        return gdk && GDK_IS_X11_WINDOW(gdk) ? gdk : nullptr;
    }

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

    // The window's parent: the root for a top-level window, None for the
    // root or a window gone.
    ::Window ParentOf(Display* x, ::Window window)
    {
        ::Window root = None;
        ::Window parent = None;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, window, &root, &parent, &children, &count))
            return None;
        if (children)
            XFree(children);
        return parent;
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
            window = ParentOf(x, window);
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
        // Until its window is active, keys that reach the frame are its.
        g_given = top && top != TopWindow() ? control : nullptr;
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

    // A key down passed on to a control as if it had the keyboard: its
    // window's key handler first (a dialog's Enter, the frame's commands),
    // then the control itself; an edit line takes the character.
    void PassKeyTo(wxWindow* control, const wxKeyEvent& event)
    {
        wxTopLevelWindow* top = control ? TopOf(control) : nullptr;
        if (!top || !control->IsShownOnScreen())
            return;
        wxKeyEvent hook(event);
        hook.SetEventType(wxEVT_CHAR_HOOK);
        hook.SetEventObject(top);
        g_keyTarget = control;
        const bool taken = top->GetEventHandler()->ProcessEvent(hook);
        g_keyTarget = nullptr;
        if (taken)
            return;
        const auto character = static_cast<wxChar>(gdk_keyval_to_unicode(event.GetRawKeyCode()));
        const bool typed = character >= 0x20 && character != 0x7F && !event.ControlDown() && !event.AltDown();
        if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
            if (!edit->IsEditable())
                return;
            long from = 0;
            long to = 0;
            edit->GetSelection(&from, &to);
            if (typed)
                edit->WriteText(wxString(character));
            else if (event.GetKeyCode() == WXK_BACK && from != to)
                edit->Remove(from, to);
            else if (event.GetKeyCode() == WXK_BACK && from > 0)
                edit->Remove(from - 1, from);
            return;
        }
        wxKeyEvent down(event);
        down.SetEventType(wxEVT_KEY_DOWN);
        down.SetEventObject(control);
        if (control->GetEventHandler()->ProcessEvent(down) || !typed)
            return;
        wxKeyEvent text(event);
        text.SetEventType(wxEVT_CHAR);
        text.SetEventObject(control);
        text.m_keyCode = character;
        text.m_uniChar = character;
        control->GetEventHandler()->ProcessEvent(text);
    }

    // Whether the keyboard is on its way to the given control: its window
    // not active yet. Once active, keys that reach the frame are the
    // frame's (the player went there).
    bool IsGivenAway()
    {
        wxTopLevelWindow* top = g_given ? TopOf(g_given) : nullptr;
        if (!top || !g_given->IsShownOnScreen() || top->IsActive()) {
            g_given = nullptr;
            return false;
        }
        return true;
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
    g_returnsOpen.push_back(this);
    // The keyboard is the control's the program gave it to, whatever the
    // frame's focus is until its window is active.
    if (IsGivenAway() && (!m_control || TopOf(m_control) == TopWindow()))
        m_control = g_given;
    // A box right after another, while the owner may hold the keyboard only
    // because the window manager gave it back to it.
    if (IsPending() && (!m_control || TopOf(m_control) == g_pending.owner))
        m_control = g_pending.control;
}

FocusReturn::~FocusReturn()
{
    --g_open;
    g_returnsOpen.erase(std::remove(g_returnsOpen.begin(), g_returnsOpen.end(), this), g_returnsOpen.end());
    if (!m_leave)
        ReturnKeyboardTo(m_control, m_owner);
    for (const wxKeyEvent& key : m_early)
        PassKeyTo(m_control, key);
}

bool FocusReturn::WasIn(wxWindow* top) const
{
    if (m_control)
        return TopOf(m_control) == top;
    // No control of ours focused: the window itself active, unless another
    // program holds the keyboard.
    auto* window = dynamic_cast<wxTopLevelWindow*>(top);
    return window && window->IsActive() && !AnotherProgramHasKeyboard();
}

void FocusReturn::BeforeBoxGoes(wxWindow* box)
{
    if (!WindowManagerProbe::IsRunning())
        return;
    GdkWindow* boxWindow = XWindowOf(box);
    wxWindow* target = m_control && m_control->IsShownOnScreen() ? TopOf(m_control) : nullptr;
    if (!target && m_owner && m_owner->IsShownOnScreen())
        target = TopOf(m_owner);
    GdkWindow* targetWindow = target ? XWindowOf(target) : nullptr;
    if (!boxWindow || !targetWindow)
        return;
    GdkDisplay* display = gdk_window_get_display(boxWindow);
    Display* x = GDK_DISPLAY_XDISPLAY(display);
    ::Window focus = None;
    int revert = 0;
    const ::Window boxTop = GDK_WINDOW_XID(gdk_window_get_toplevel(boxWindow));
    gdk_x11_display_error_trap_push(display);
    XGetInputFocus(x, &focus, &revert);
    // The box's window or one inside it (the toolkit keeps the keyboard on
    // a hidden child of its window once the window manager offers it).
    while (focus != None && focus != PointerRoot && focus != boxTop)
        focus = ParentOf(x, focus);
    if (focus != boxTop) {
        gdk_x11_display_error_trap_pop_ignored(display);
        return;
    }
    XSetInputFocus(x, GDK_WINDOW_XID(gdk_window_get_toplevel(targetWindow)), RevertToParent, CurrentTime);
    gdk_x11_display_error_trap_pop_ignored(display);
}

bool KeepEarlyKey(const wxKeyEvent& event, wxWindow* box)
{
    // Without a window manager the program's own focus is the keyboard's at
    // once, so a box has no such wait.
    if (g_returnsOpen.empty() || !WindowManagerProbe::IsRunning())
        return false;
    FocusReturn& open = *g_returnsOpen.back();
    if (!open.m_control)
        return false;
    // Where the X server delivered the key: the window that held the
    // keyboard as it was typed. The toolkit's grab hands the box keys typed
    // in another window of ours too (before the box was there, or before
    // the window manager had activated it).
    GdkWindow* boxWindow = XWindowOf(box);
    GdkEvent* current = gtk_get_current_event();
    bool elsewhere = false;
    if (current) {
        if ((current->type == GDK_KEY_PRESS || current->type == GDK_KEY_RELEASE) && current->key.window && boxWindow)
            elsewhere = gdk_window_get_toplevel(current->key.window) != gdk_window_get_toplevel(boxWindow);
        gdk_event_free(current);
    }
    if (!elsewhere)
        return false;
    open.m_early.push_back(event);
    return true;
}

bool TakeKeyForGivenControl(const wxKeyEvent& event)
{
    // Only a window manager activates the given window late; without one
    // the program's own focus moves at once.
    if (!WindowManagerProbe::IsRunning() || !IsGivenAway() || g_open > 0 || g_keyTarget)
        return false;
    PassKeyTo(g_given, event);
    return true;
}

void KeyReachedWindow(wxWindow* top)
{
    if (!g_keyTarget && top != TopWindow())
        g_given = nullptr;
}

void PlayerClicked() { g_given = nullptr; }

wxWindow* KeyTarget(wxWindow* top) { return g_keyTarget ? g_keyTarget : FocusedIn(top); }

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
