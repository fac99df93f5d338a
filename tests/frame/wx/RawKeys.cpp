/*
 * Sends key presses and left clicks through the XTest extension on one X connection, opened on the
 * first call and kept. Each call flushes its events at once. Both calls return false when no
 * display opens, and TypeNow also returns false when a key has no keycode.
 */
#include "tests/frame/wx/RawKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace raw_keys {

namespace {

    // A connection of its own, kept: the toolkit's would queue the requests
    // behind its own.
    Display* Connection()
    {
        // Opened only on the first call. A failed open stays null, so later calls fail too.
        static Display* display = XOpenDisplay(nullptr);
        return display;
    }

} // namespace

bool TypeNow(const char* keysym, bool ctrl)
{
    Display* display = Connection();
    if (!display)
        return false;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    const KeyCode control = XKeysymToKeycode(display, XStringToKeysym("Control_L"));
    // A keysym with no key on this keyboard maps to keycode 0, and then nothing is sent.
    if (code == 0 || (ctrl && control == 0))
        return false;
    // Ctrl goes down before the key and up after it, so the key arrives with Ctrl held.
    if (ctrl)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    return true;
}

bool ClickNow(int x, int y)
{
    Display* display = Connection();
    if (!display)
        return false;
    // Screen -1 moves the pointer on the screen it is on now.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    return true;
}

} // namespace raw_keys
