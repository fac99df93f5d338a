/*
 * Reads, through Xlib on the toolkit's own display connection, what the window manager publishes
 * about top-level windows. IsRunning looks at the root window's _NET_SUPPORTING_WM_CHECK; Read
 * finds a window by its exact title with a depth-limited walk of the window tree, then gathers its
 * map state, root-relative client rectangle, frame extents and state atoms into TopLevelFacts.
 * Property and Title wrap XGetWindowProperty and free the buffers Xlib hands back.
 */
#include "platform/wx/WindowManagerProbe.h"

#include <wx/utils.h>

#include <cstring>
#include <vector>

// Xlib last: its macros (None, Status, Bool) clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::wx {

namespace {

    // XSync makes the server handle every request the toolkit has queued before the probe asks, so
    // a window just shown or moved is seen as it now stands; null when the toolkit has no display.
    Display* Connection()
    {
        auto* display = static_cast<Display*>(wxGetDisplay());
        if (display)
            XSync(display, False);
        return display;
    }

    // The 32-bit items of a property (Xlib hands them over as longs).
    std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type)
    {
        std::vector<unsigned long> items;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // With only_if_exists set, an atom the server never made comes back as 0, and no window
        // can then carry that property.
        const Atom atom = XInternAtom(display, name, True);
        if (atom == 0)
            return items;
        // Reads up to 1024 items from the start; a property of another type or item size leaves
        // the result empty.
        if (XGetWindowProperty(display, window, atom, 0, 1024, False, type, &actualType, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            // Items of format 32 arrive as longs in client memory, whatever the long's width.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data)
            XFree(data);
        return items;
    }

    std::string Title(Display* display, Window window)
    {
        std::string title;
        char* plain = nullptr;
        // WM_NAME first; only when it is absent is _NET_WM_NAME read as UTF-8, copied by its byte
        // count.
        if (XFetchName(display, window, &plain) && plain) {
            title = plain;
            XFree(plain);
            return title;
        }
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const Atom name = XInternAtom(display, "_NET_WM_NAME", True);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", True);
        if (name && utf8
            && XGetWindowProperty(
                   display, window, name, 0, 1024, False, utf8, &actualType, &format, &count, &after, &data)
                == Success
            && data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data)
            XFree(data);
        return title;
    }

    // Each level's children are compared before any is searched, and the first match wins; depth 9
    // returns at once, so windows more than nine levels below the start are never found.
    Window FindByTitle(Display* display, Window under, const std::string& title, int depth)
    {
        if (depth > 8)
            return 0;
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        // A window that went away meanwhile makes XQueryTree fail, and the branch yields nothing.
        if (!XQueryTree(display, under, &root, &parent, &children, &count))
            return 0;
        Window found = 0;
        for (unsigned i = 0; i < count && !found; ++i)
            if (Title(display, children[i]) == title)
                found = children[i];
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindByTitle(display, children[i], title, depth + 1);
        if (children)
            XFree(children);
        return found;
    }

} // namespace

bool WindowManagerProbe::IsRunning()
{
    Display* display = Connection();
    if (!display)
        return false;
    const auto check = Property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // An empty property or a zero window id both mean no conforming window manager.
    return !check.empty() && check[0] != 0;
}

std::optional<TopLevelFacts> WindowManagerProbe::Read(const std::string& title)
{
    Display* display = Connection();
    if (!display)
        return std::nullopt;
    const Window window = FindByTitle(display, DefaultRootWindow(display), title, 0);
    if (!window)
        return std::nullopt;
    TopLevelFacts facts;
    XWindowAttributes attributes;
    // The window may have gone between the search and this read.
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    facts.viewable = attributes.map_state == IsViewable;
    int x = 0;
    int y = 0;
    Window child = 0;
    // The attributes' x and y are relative to the parent, which a reparenting window manager's
    // frame makes useless; translating (0, 0) to the root gives the screen position.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    facts.client = Rect::FromPointSize({ x, y }, { attributes.width, attributes.height });
    const auto extents = Property(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Left, right, top, bottom; without the property all four stay 0.
    if (extents.size() == 4) {
        facts.frameLeft = int(extents[0]);
        facts.frameRight = int(extents[1]);
        facts.frameTop = int(extents[2]);
        facts.frameBottom = int(extents[3]);
    }
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    const Atom vertical = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", True);
    const Atom horizontal = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", True);
    bool maximizedVertically = false;
    bool maximizedHorizontally = false;
    for (unsigned long state : Property(display, window, "_NET_WM_STATE", XA_ATOM)) {
        facts.fullScreen = facts.fullScreen || (fullScreen != 0 && state == fullScreen);
        maximizedVertically = maximizedVertically || (vertical != 0 && state == vertical);
        maximizedHorizontally = maximizedHorizontally || (horizontal != 0 && state == horizontal);
    }
    // Both directions are needed: a window maximized only vertically counts as not maximized.
    facts.maximized = maximizedVertically && maximizedHorizontally;
    return facts;
}

} // namespace platform::wx
