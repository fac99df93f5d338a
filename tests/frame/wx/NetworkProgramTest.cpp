// Network play between built `vl` programs on the test display, each with a
// profile of its own on a free port of 127.0.0.1: dialogs answered and
// commands given by keys and clicks sent through XTest (xdotool), the
// programs' windows told apart by the process that owns them.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/gfx/Png.h"
#include "tests/TempDir.h"
#include "tests/TestFiles.h"
// Last: Xlib defines names (None, Window) our headers use.
#include "tests/DesktopWindows.h"
#include "tests/frame/wx/ScreenGrab.h"
#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

namespace fs = std::filesystem;
using platform::gfx::Surface;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// A port nobody listens on now.
std::uint16_t FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

// xdotool with a time-out of its own, so a stuck window fails the step.
bool Xdo(const std::string& arguments)
{
    return std::system(("timeout 20 xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

struct TopWindow {
    ::Window id = 0;
    std::string name;
    pid_t pid = 0;
    int width = 0;
};

// The shown top-level windows of the programs: the root's children, or
// under a window manager the windows inside its frames (which belong to no
// process).
void CollectTopWindows(Display* display, ::Window parent, std::vector<TopWindow>& out)
{
    ::Window root = 0, up = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        TopWindow window { children[i], {}, WindowProcess(display, children[i]), attributes.width };
        if (!window.pid) {
            CollectTopWindows(display, children[i], out);
            continue;
        }
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            window.name = name;
            XFree(name);
        }
        out.push_back(window);
    }
    if (children)
        XFree(children);
}

std::vector<TopWindow> TopWindows(Display* display)
{
    std::vector<TopWindow> out;
    CollectTopWindows(display, DefaultRootWindow(display), out);
    return out;
}

using Clock = std::chrono::steady_clock;

// The screen as one program shows it while a line is typed, looked at every
// few milliseconds on a connection of its own: when each of its boxes (its
// windows other than the battle window and the chat) was up, and how often
// its chat, once shown, went from the screen.
class ProgramWatch {
public:
    // When a box was up; `from` after `to` when only the keys it had
    // tell of it (it came and went between two looks).
    struct Box {
        std::string name;
        Clock::time_point from;
        Clock::time_point to = Clock::time_point::max();
    };

    explicit ProgramWatch(pid_t pid)
        : m_pid(pid)
        , m_display(XOpenDisplay(nullptr))
    {
        // A window may go between two requests about it.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (m_display)
            m_thread = std::thread([this] { Run(); });
        // The windows already there heard before anything is typed.
        for (int i = 0; i < 5000 && m_display && !m_ready; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ProgramWatch() { Stop(); }
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_display)
            XCloseDisplay(m_display);
        m_display = nullptr;
    }
    std::vector<Box> Boxes() const
    {
        const std::lock_guard lock(m_mutex);
        return m_boxes;
    }
    bool SawBox(const std::string& name) const
    {
        for (const Box& box : Boxes())
            if (box.name == name)
                return true;
        return false;
    }
    // Whether a box was up (or may have been, between two looks) at `when`.
    bool BoxUpAt(Clock::time_point when) const
    {
        for (const Box& box : Boxes())
            if (box.from <= when && when <= box.to)
                return true;
        return false;
    }
    int ChatGone() const
    {
        const std::lock_guard lock(m_mutex);
        return m_chatGone;
    }
    bool ChatSeen() const
    {
        const std::lock_guard lock(m_mutex);
        return m_chatSeen;
    }
    // Each key pressed since the watch began, in the order the X server
    // delivered them: whether it went to a box of the program (the window
    // that held the keyboard as it was typed).
    struct Key {
        KeyCode code = 0;
        bool toBox = false;
        std::string window;
    };
    std::vector<Key> Keys() const
    {
        const std::lock_guard lock(m_mutex);
        return m_keys;
    }

private:
    // Told by the X server as windows are mapped and unmapped (under a
    // window manager, the frames it puts the program's windows in).
    void Run()
    {
        const ::Window root = DefaultRootWindow(m_display);
        XSelectInput(m_display, root, SubstructureNotifyMask | KeyPressMask);
        XSync(m_display, False);
        // Every top-level window made since the watch began, as soon as it
        // is made: its keys are heard, and its name and process are kept
        // for a box that goes before it is looked into.
        std::map<::Window, TopWindow> known;
        const auto learn = [&](::Window window) {
            TopWindow& w = known[window];
            w.id = window;
            if (!w.pid)
                w.pid = WindowProcess(m_display, window);
            char* name = nullptr;
            if (XFetchName(m_display, window, &name) && name) {
                w.name = name;
                XFree(name);
            }
            XWindowAttributes attributes {};
            if (XGetWindowAttributes(m_display, window, &attributes))
                w.width = attributes.width;
        };
        const auto isBox = [&](const TopWindow& w) {
            return w.pid == m_pid && !w.name.empty() && w.name != "Comm Dialog" && w.width < kScreenWidth - 40;
        };
        // The toolkit takes its keys through the input extension, which the
        // server then gives no one as core events: heard the same way.
        int opcode = 0;
        int firstEvent = 0;
        int firstError = 0;
        const bool input2 = XQueryExtension(m_display, "XInputExtension", &opcode, &firstEvent, &firstError);
        const auto hearKeys = [&](::Window window, long more) {
            XSelectInput(m_display, window, KeyPressMask | more);
            if (input2) {
                unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
                XISetMask(bits, XI_KeyPress);
                XIEventMask mask { XIAllMasterDevices, static_cast<int>(sizeof bits), bits };
                XISelectEvents(m_display, window, &mask, 1);
            }
        };
        // The windows inside a top-level one, heard as it: the toolkit gives
        // each of its windows a hidden child that the keyboard is set on
        // when the window manager offers it the focus, and a key goes no
        // further than the first window someone listens on.
        std::map<::Window, ::Window> ownerOf;
        const auto hearInside = [&](::Window top) {
            ::Window rootBack = 0;
            ::Window parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(m_display, top, &rootBack, &parent, &children, &count))
                return;
            // A program's window already heard (one a frame holds) is its own.
            for (unsigned i = 0; i < count; ++i)
                if (!ownerOf.count(children[i]) && !known.count(children[i])) {
                    ownerOf[children[i]] = top;
                    hearKeys(children[i], 0);
                }
            if (children)
                XFree(children);
        };
        const auto hear = [&](::Window window) {
            if (known.count(window))
                return;
            hearKeys(window, PropertyChangeMask);
            learn(window);
            hearInside(window);
        };
        // The windows already there (the battle window, a chat).
        for (const TopWindow& w : TopWindows(m_display))
            hear(w.id);
        XSync(m_display, False);
        m_ready = true;
        std::map<::Window, std::size_t> open;
        std::map<::Window, bool> chats;
        // Frames mapped before the window in them, with the time they came.
        std::map<::Window, Clock::time_point> pending;
        // A window of this program noted as having come at `came`.
        std::function<void(::Window, ::Window, Clock::time_point)> seen;
        const auto record = [&](::Window frame, const TopWindow& w, Clock::time_point came) {
            if (w.pid != m_pid)
                return;
            const std::lock_guard lock(m_mutex);
            if (w.name == "Comm Dialog") {
                m_chatSeen = true;
                chats[frame] = true;
            } else if (w.width < kScreenWidth - 40 && !open.count(frame)) {
                open[frame] = m_boxes.size();
                // Keys on their way as the window came may count as its.
                m_boxes.push_back({ w.name, came - std::chrono::milliseconds(2) });
            }
        };
        // Whether the frame holds a window (of any program) now.
        const auto look = [&](::Window frame, Clock::time_point came) {
            std::vector<TopWindow> inside;
            // A window without a frame is mapped itself.
            if (const pid_t pid = WindowProcess(m_display, frame)) {
                XWindowAttributes attributes {};
                char* name = nullptr;
                if (XGetWindowAttributes(m_display, frame, &attributes) && XFetchName(m_display, frame, &name)
                    && name) {
                    inside.push_back({ frame, name, pid, attributes.width });
                    XFree(name);
                }
            } else {
                CollectTopWindows(m_display, frame, inside);
            }
            if (inside.empty())
                return false;
            record(frame, inside.front(), came);
            return true;
        };
        seen = [&](::Window frame, ::Window window, Clock::time_point came) {
            XWindowAttributes attributes {};
            char* name = nullptr;
            if (!XGetWindowAttributes(m_display, window, &attributes) || !XFetchName(m_display, window, &name) || !name)
                return;
            record(frame, { window, name, WindowProcess(m_display, window), attributes.width }, came);
            XFree(name);
        };
        pollfd wait { ConnectionNumber(m_display), POLLIN, 0 };
        // Once told to stop, what the server sent until then is still read.
        bool draining = false;
        while (true) {
            if (m_stop && !draining) {
                draining = true;
                XSync(m_display, False);
            }
            if (draining && !XPending(m_display))
                break;
            if (!XPending(m_display)) {
                for (auto it = pending.begin(); it != pending.end();)
                    it = look(it->first, it->second) ? pending.erase(it) : std::next(it);
                poll(&wait, 1, pending.empty() ? 5 : 1);
                continue;
            }
            XEvent event {};
            XNextEvent(m_display, &event);
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                hear(event.xcreatewindow.window);
                continue;
            }
            if (event.type == PropertyNotify) {
                learn(event.xproperty.window);
                continue;
            }
            const auto heard = [&](::Window window, unsigned code) {
                // The window's own name first, then the window it is part
                // of, then (a window manager's frame) the window it holds.
                if (!known.count(window))
                    learn(window);
                if (const auto it = ownerOf.find(window); !known[window].pid && it != ownerOf.end()) {
                    window = it->second;
                    if (!known.count(window))
                        learn(window);
                }
                if (!known[window].pid) {
                    ::Window rootBack = 0, parent = 0, *children = nullptr;
                    unsigned count = 0;
                    if (XQueryTree(m_display, window, &rootBack, &parent, &children, &count)) {
                        for (unsigned i = 0; i < count; ++i)
                            if (const auto it = known.find(children[i]); it != known.end() && it->second.pid) {
                                window = children[i];
                                break;
                            }
                        if (children)
                            XFree(children);
                    }
                }
                const std::lock_guard lock(m_mutex);
                const TopWindow& w = known[window];
                // A box that had the keyboard came, however briefly (when,
                // the key's own mark tells).
                if (isBox(w)
                    && std::none_of(m_boxes.begin(), m_boxes.end(), [&](const Box& b) { return b.name == w.name; }))
                    m_boxes.push_back({ w.name, Clock::time_point::max(), Clock::time_point::min() });
                char id[32];
                std::snprintf(id, sizeof id, "%lx", window);
                const std::string name = window == root ? std::string("the root")
                    : w.pid == m_pid                    ? w.name
                    : w.pid                             ? "another program"
                                                        : "no program's";
                m_keys.push_back({ static_cast<KeyCode>(code), isBox(w), name + " " + id });
            };
            if (event.type == KeyPress) {
                heard(event.xkey.window, event.xkey.keycode);
                continue;
            }
            if (event.type == GenericEvent && event.xcookie.extension == opcode) {
                if (XGetEventData(m_display, &event.xcookie)) {
                    const auto* key = static_cast<const XIDeviceEvent*>(event.xcookie.data);
                    if (event.xcookie.evtype == XI_KeyPress)
                        heard(key->event, static_cast<unsigned>(key->detail));
                    XFreeEventData(m_display, &event.xcookie);
                }
                continue;
            }
            if (event.type == MapNotify) {
                // A window manager maps its frame, then the window in it, or
                // the other way round: looked into at both.
                const ::Window frame = event.xmap.event == root ? event.xmap.window : event.xmap.event;
                if (event.xmap.event != root) {
                    hear(event.xmap.window);
                    hearInside(event.xmap.window);
                }
                if (event.xmap.event == root)
                    XSelectInput(m_display, frame, SubstructureNotifyMask);
                // The window told of, read as it is: a box may go again
                // before the frame is looked into.
                else if (WindowProcess(m_display, event.xmap.window))
                    seen(frame, event.xmap.window, pending.count(frame) ? pending[frame] : now);
                // Gone already (a key closed it): as it was made.
                else if (const auto it = known.find(event.xmap.window); it != known.end() && isBox(it->second))
                    record(frame, it->second, now);
                if (look(frame, pending.count(frame) ? pending[frame] : now))
                    pending.erase(frame);
                else if (!pending.count(frame))
                    pending[frame] = now;
            } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
                const ::Window gone = event.type == UnmapNotify
                    ? (event.xunmap.event == root ? event.xunmap.window : event.xunmap.event)
                    : (event.xdestroywindow.event == root ? event.xdestroywindow.window : event.xdestroywindow.event);
                pending.erase(gone);
                const std::lock_guard lock(m_mutex);
                if (const auto it = open.find(gone); it != open.end()) {
                    m_boxes[it->second].to = now;
                    open.erase(it);
                }
                if (const auto it = chats.find(gone); it != chats.end() && it->second) {
                    it->second = false;
                    ++m_chatGone;
                }
            }
        }
    }

    pid_t m_pid;
    Display* m_display;
    std::thread m_thread;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_ready { false };
    mutable std::mutex m_mutex;
    std::vector<Box> m_boxes;
    std::vector<Key> m_keys;
    int m_chatGone = 0;
    bool m_chatSeen = false;
};

// Types the text (small letters, digits, blanks) key by key through XTest
// to whatever has the keyboard, a key every `everyMs`; when each key went.
std::vector<Clock::time_point> TypeKeys(Display* display, const std::string& text, int everyMs)
{
    std::vector<Clock::time_point> sent;
    for (const char c : text) {
        const std::string name = c == ' ' ? std::string("space")
            : c == '\n'                   ? std::string("Return")
                                          : std::string(1, c);
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
        sent.push_back(Clock::now());
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
    }
    return sent;
}

// Whether `got` is `typed` with only keys left out that `mayGo` allows
// (keys a box took).
bool IsTypedLessAllowed(const std::string& typed, const std::string& got, const std::function<bool(std::size_t)>& mayGo)
{
    // can[i][j]: typed from i on gives got from j on.
    std::vector<std::vector<char>> can(typed.size() + 1, std::vector<char>(got.size() + 1, 0));
    can[typed.size()][got.size()] = 1;
    for (std::size_t i = typed.size(); i-- > 0;)
        for (std::size_t j = got.size() + 1; j-- > 0;)
            can[i][j] = (mayGo(i) && can[i + 1][j]) || (j < got.size() && typed[i] == got[j] && can[i + 1][j + 1]);
    return can[0][0] != 0;
}

// Waits up to `seconds` for a shown window of that process that `match`
// accepts; 0 when none came.
::Window WaitFor(Display* display, pid_t pid, const std::function<bool(const TopWindow&)>& match, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        for (const TopWindow& window : TopWindows(display))
            if (window.pid == pid && match(window))
                return window.id;
        Pause(50);
    }
    return 0;
}

::Window WaitForTitle(Display* display, pid_t pid, const std::string& title, int seconds = 60)
{
    return WaitFor(
        display, pid, [&](const TopWindow& w) { return w.name == title; }, seconds);
}

// The battle window fills the screen; its dialogs do not.
::Window MainWindow(Display* display, pid_t pid, int seconds = 60)
{
    return WaitFor(
        display, pid,
        [](const TopWindow& w) {
            return w.width >= kScreenWidth - 40 && (w.name.rfind("Velmora", 0) == 0 || w.name.rfind("Demo:", 0) == 0);
        },
        seconds);
}

bool Keys(::Window window, const std::string& keys)
{
    return window && Xdo("windowfocus --sync " + std::to_string(window) + " key --delay 20 " + keys);
}

bool Type(::Window window, const std::string& text)
{
    return window && Xdo("windowfocus --sync " + std::to_string(window) + " type --delay 10 '" + text + "'");
}

bool ClickIn(::Window window, int x, int y)
{
    return window
        && Xdo("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(x) + " " + std::to_string(y)
            + " click 1");
}

bool Raise(::Window window) { return window && Xdo("windowraise " + std::to_string(window)); }

// A window's rectangle on the screen (under a window manager, inside its
// frame).
platform::Rect WindowRect(Display* display, ::Window window)
{
    XWindowAttributes attributes {};
    if (!window || !XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return { x, y, x + attributes.width, y + attributes.height };
}

// Whether every pixel of that part of the screen is, or none is, `colour`.
bool AllOrNone(Display* display, const platform::Rect& area, platform::gfx::Pixel colour, bool all)
{
    XSync(display, False);
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.left, area.top, unsigned(area.Width()),
        unsigned(area.Height()), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool holds = true;
    for (int y = 0; y < area.Height() && holds; ++y)
        for (int x = 0; x < area.Width() && holds; ++x)
            holds = ((XGetPixel(image, x, y) & 0x00FFFFFF) == colour) == all;
    XDestroyImage(image);
    return holds;
}

// Raises the window and waits until the program has painted `area` of it
// again (the whole window when empty): a window of this test's own in a
// colour no program here draws covers the area first, so what shows there
// after the raise is the program's own paint. False when it did not paint
// within ten seconds.
bool RaisePainted(Display* display, ::Window window, platform::Rect area = {})
{
    if (area.Width() <= 0)
        area = WindowRect(display, window);
    area = area.Intersect({ 0, 0, kScreenWidth, kScreenHeight });
    if (!window || area.Width() <= 0 || area.Height() <= 0)
        return false;
    constexpr platform::gfx::Pixel kCover = 0xFF00FF;
    const ::Window cover = XCreateSimpleWindow(display, DefaultRootWindow(display), area.left, area.top,
        unsigned(area.Width()), unsigned(area.Height()), 0, 0, kCover);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    XChangeWindowAttributes(display, cover, CWOverrideRedirect, &attributes);
    XMapRaised(display, cover);
    for (int i = 0; i < 200 && !AllOrNone(display, area, kCover, true); ++i)
        Pause(20);
    XRaiseWindow(display, window);
    bool painted = false;
    for (int i = 0; i < 500 && !(painted = AllOrNone(display, area, kCover, false)); ++i)
        Pause(20);
    XDestroyWindow(display, cover);
    XSync(display, False);
    return painted;
}

// The screen as this test's own connection sees it.
std::optional<Surface> Grab(Display* display, int top = 0, int bottom = kScreenHeight)
{
    return GrabScreen(display, top, bottom);
}

// Waits up to `seconds` for some pixel of `area` on the screen to differ
// from `before`.
bool AreaChanges(Display* display, const std::optional<Surface>& before, const platform::Rect& area, int seconds)
{
    for (int i = 0; i < seconds * 20; ++i) {
        const auto now = Grab(display);
        for (int y = area.top; now && before && y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (now->GetPixel(x, y) != before->GetPixel(x, y))
                    return true;
        Pause(50);
    }
    return false;
}

void Screenshot(Display* display, const std::string& name) { ScreenshotTo(display, name); }

// The map's left part in a battle window at `window`, beside its boxes and
// its chat: a rotated, scrolled or redrawn map shows there.
platform::Rect MapPart(const platform::Rect& window)
{
    return { window.left + 20, window.top + 80, window.left + 440, window.top + 900 };
}

// How many points of `area` differ between two grabs of the screen.
int ChangedPoints(const Surface& before, const Surface& after, const platform::Rect& area)
{
    int changed = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            changed += before.GetPixel(x, y) != after.GetPixel(x, y) ? 1 : 0;
    return changed;
}

// The width of the last two words of the status bar's title text (the
// control suffix, "(Local Control)" or "(Remote Control)"): the text is
// centred, so its columns are found by colour, words split at gaps of four
// columns or more. 0 when there is no such text.
int TitleSuffixWidth(Display* display)
{
    constexpr int top = 994;
    constexpr int bottom = 1018;
    const auto screen = Grab(display, top, bottom);
    if (!screen)
        return 0;
    const auto background = screen->GetPixel(300, 2);
    std::vector<bool> ink(kScreenWidth, false);
    for (int x = 300; x < 1150; ++x)
        for (int y = 0; y < bottom - top; ++y) {
            using namespace platform::gfx;
            const auto p = screen->GetPixel(x, y);
            ink[x] = ink[x]
                || std::abs(RedOf(p) - RedOf(background)) + std::abs(GreenOf(p) - GreenOf(background))
                        + std::abs(BlueOf(p) - BlueOf(background))
                    > 150;
        }
    int right = 1149;
    while (right >= 300 && !ink[right])
        --right;
    if (right < 300)
        return 0;
    int x = right;
    int start = right;
    for (int word = 0; word < 2; ++word) {
        while (x >= 300 && !ink[x])
            --x;
        for (int gap = 0; x >= 300 && gap < 4; --x) {
            if (ink[x]) {
                start = x;
                gap = 0;
            } else {
                ++gap;
            }
        }
    }
    return x < 300 ? 0 : right - start + 1;
}

// What a run of the peer helper printed; it gets half a minute.
std::string RunPeer(const std::string& arguments)
{
    std::string out;
    if (FILE* pipe = popen(("timeout 30 " + std::string(VL_NET_PEER) + " " + arguments + " 2>&1").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

bool SameWidth(int a, int b) { return std::abs(a - b) <= 2; }

// Waits up to `seconds` for a line of that file to be `line`, doing `each`
// at every look.
bool FileHasLine(const fs::path& path, const std::string& line, int seconds, const std::function<void()>& each = {})
{
    for (int i = 0;; ++i) {
        if (each)
            each();
        std::ifstream in(path);
        for (std::string read; std::getline(in, read);)
            if (read == line)
                return true;
        if (i >= seconds * 20)
            return false;
        Pause(50);
    }
}

// What the caller said, by the lines the peer printed of its chat.
std::vector<std::string> ChatLines(const fs::path& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    const std::string said = "chat Caller: ";
    for (std::string read; std::getline(in, read);)
        if (read.rfind(said, 0) == 0)
            out.push_back(read.substr(said.size()));
    return out;
}

// A field of the process's status in kB ("VmRSS", "VmHWM"); 0 when unread.
long StatusKb(pid_t pid, const std::string& field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

class NetworkProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        port = FreePort();
        fs::create_directories(bin);
        // The launcher vl starts again when it ends: a stub that does nothing.
        std::ofstream(bin / "Velmora") << "#!/bin/sh\nexit 0\n";
        fs::permissions(bin / "Velmora", fs::perms::owner_all);
        fs::copy_file(VL_PROGRAM, bin / "vl");
        LinkedDataFolder(data, VL_DATA_DIR);
    }

    void TearDown() override
    {
        for (const pid_t pid : pids) {
            int status = 0;
            if (!WaitForExit(pid, status, 0)) {
                kill(pid, SIGKILL);
                WaitForExit(pid, status, 5);
            }
        }
        if (display)
            XCloseDisplay(display);
        // What the programs told the console, for a failed run.
        if (HasFailure())
            for (const auto& entry : fs::directory_iterator(dir.Path("")))
                if (entry.path().extension() == ".stderr")
                    std::cerr << entry.path().filename() << ":\n" << ReadFileText(entry.path()) << "\n";
    }

    // A `vl` with a fresh profile: 2D map, no prompts, menu bar shown, no
    // save at each phase end, this test's port and address.
    // `network`: more lines of its [Network] section.
    pid_t Start(const std::string& name, const std::vector<std::string>& args, const std::string& network = "")
    {
        const fs::path profile = dir.Path(name);
        fs::create_directories(profile);
        std::ofstream(profile / "vl.ini") << "[Video]\nbits=24\n[Options]\nprompt=0\ninitial=1\nmenu=1\nsave=0\n"
                                          << "[Network]\nport=" << port << "\naddress=127.0.0.1:" << port << "\n"
                                          << network;
        const pid_t pid = SpawnIn(data, (bin / "vl").string(), args,
            { "VL_CONFIG_DIR=" + profile.string(), "PATH=" + bin.string() + ":" + std::getenv("PATH") },
            dir.Path(name + ".stderr"));
        if (pid)
            pids.push_back(pid);
        return pid;
    }

    // Closes the windows of that program a battle's phase opens with (the
    // HQ report, the phase's box, boxes) that are shown now: kClosed when
    // there was one, with kPhaseBox when the phase's box was among them.
    static constexpr int kClosed = 1;
    static constexpr int kPhaseBox = 2;
    int Sweep(pid_t pid)
    {
        int closed = 0;
        for (const TopWindow& w : TopWindows(display))
            if (w.pid == pid && (w.name == "Command Report" || w.name == "Scenario Information")) {
                Keys(w.id, "Escape");
                closed |= kClosed | (w.name == "Scenario Information" ? kPhaseBox : 0);
            } else if (w.pid == pid && w.name == "Velmora") {
                Keys(w.id, "Return");
                closed |= kClosed;
            }
        return closed;
    }

    // Waits up to a minute for the phase's box on that program (its side
    // moves now), closing it and what comes with it; false when none came.
    bool PhaseBoxCloses(pid_t pid)
    {
        for (int i = 0; i < 1200; ++i) {
            if (Sweep(pid) & kPhaseBox) {
                Settle(pid);
                return true;
            }
            Pause(50);
        }
        return false;
    }

    // The battle window shown and its boxes closed until none is left (each
    // box comes from the one before it closing, within a few polls).
    void Settle(pid_t pid)
    {
        MainWindow(display, pid);
        for (int quiet = 0, rounds = 0; quiet < 4 && rounds < 400; ++rounds) {
            quiet = Sweep(pid) != 0 ? 0 : quiet + 1;
            Pause(50);
        }
    }

    bool IsShown(::Window window)
    {
        for (const TopWindow& w : TopWindows(display))
            if (w.id == window)
                return true;
        return false;
    }

    // Does `act` on the window until it goes (a slow build maps a window
    // before it takes keys and clicks); false when there was none or it
    // stayed.
    bool ActUntilGone(::Window window, const std::function<void()>& act)
    {
        for (int tries = 0; window && tries < 10; ++tries) {
            act();
            for (int i = 0; i < 40; ++i) {
                if (!IsShown(window))
                    return true;
                Pause(50);
            }
        }
        return false;
    }

    // Waits up to `seconds` for the window of that title, then presses
    // Escape in it until it goes; false when it did not come or did not go.
    bool Dismiss(pid_t pid, const std::string& title, int seconds)
    {
        const ::Window window = WaitForTitle(display, pid, title, seconds);
        return ActUntilGone(window, [&] { Keys(window, "Escape"); });
    }

    pid_t StartHost()
    {
        const pid_t pid = Start("host", { "-h", "demo.scn" });
        if (!pid)
            return 0;
        // The player's name ("Host"), then the one connection type.
        EXPECT_TRUE(Keys(WaitForTitle(display, pid, "Player Dialog"), "Return"));
        EXPECT_TRUE(Keys(WaitForTitle(display, pid, "Connection Dialog"), "Return"));
        // The new battle's settings: the host plays the first side; Enter
        // there selects the side, so OK is clicked.
        const ::Window settings = WaitForTitle(display, pid, "New Scenario");
        EXPECT_TRUE(ActUntilGone(settings, [&] { ClickIn(settings, 49, 247); }))
            << "the new battle's settings stayed open";
        // The battle opens with its HQ report, then the phase's box, both
        // from the handler that set it up: until that handler ends, the
        // program keeps the network's messages waiting. A slow build shows
        // them seconds after the frame, later than Settle's quiet spell, so
        // each is waited for and closed.
        for (const char* title : { "Command Report", "Scenario Information" })
            EXPECT_TRUE(Dismiss(pid, title, 120)) << "the new battle's " << title << " did not come and go";
        Settle(pid);
        return pid;
    }

    // `joined`: run once the battle is there, before its boxes are closed.
    pid_t StartCaller(
        const std::string& name, const std::string& network = "", const std::function<void(pid_t)>& joined = {})
    {
        const pid_t caller = Start(name, { "-c" }, network);
        if (!caller)
            return 0;
        // "Caller" on the other side, TCP/IP, the profile's address, the
        // one session found there.
        for (const char* title : { "Player Dialog", "Connection Dialog", "Network Address", "Session Dialog" })
            EXPECT_TRUE(Keys(WaitForTitle(display, caller, title), "Return")) << name << ": " << title;
        // The host's catch-up brings the battle, then its boxes; a caller
        // built with the sanitizers takes long to read it and its pictures.
        EXPECT_NE(WaitFor(
                      display, caller, [](const TopWindow& w) { return w.name.rfind("Demo:", 0) == 0; }, 180),
            0u)
            << name << " got no battle";
        if (joined)
            joined(caller);
        Settle(caller);
        return caller;
    }

    // File, Save As..., the path typed over the proposed name; true when the
    // file came.
    bool SaveAs(pid_t pid, ::Window window, const fs::path& path)
    {
        if (!Keys(window, "alt+f a"))
            return false;
        // The file chooser, untitled, the one window of the program neither
        // its battle's nor its chat's.
        const ::Window chooser = WaitFor(
            display, pid,
            [](const TopWindow& w) {
                return w.width < kScreenWidth - 40 && w.name != "Comm Dialog" && w.name != "Velmora";
            },
            20);
        if (!chooser)
            return false;
        // A chooser mapped on a slow build may take its keys late: typed
        // again while it stays up without the file.
        for (int tries = 0; tries < 4 && !fs::exists(path) && IsShown(chooser); ++tries) {
            Keys(chooser, "ctrl+a");
            Type(chooser, path.string());
            Keys(chooser, "Return");
            for (int i = 0; i < 100 && !fs::exists(path); ++i)
                Pause(50);
        }
        for (int i = 0; i < 100 && !fs::exists(path); ++i)
            Pause(50);
        return fs::exists(path);
    }

    // The title suffix's width once it is `width` (a phase end takes its
    // time on a slow build), else the last one read within half a minute.
    int SuffixBecomes(pid_t pid, int width)
    {
        int now = 0;
        for (int i = 0; i < 40 && !SameWidth(now = TitleSuffixOf(pid), width); ++i)
            Settle(pid);
        return now;
    }

    // The host with its battle on screen, its title suffix read.
    void HostOnScreen()
    {
        host = StartHost();
        ASSERT_NE(host, 0);
        hostWindow = MainWindow(display, host);
        ASSERT_NE(hostWindow, 0u);
        local = TitleSuffixOf(host);
        ASSERT_GT(local, 0) << "no title text on the host's status bar";
    }

    // The program's message box, raised and shot once it shows; 0 when
    // none came.
    ::Window BoxShown(pid_t pid, const std::string& shot)
    {
        const ::Window box = WaitForTitle(display, pid, "Velmora", 90);
        if (box) {
            RaisePainted(display, box);
            Screenshot(display, shot);
        }
        return box;
    }

    // Whether a window of that program with that title is shown now.
    bool ShownNow(pid_t pid, const std::string& title)
    {
        for (const TopWindow& w : TopWindows(display))
            if (w.pid == pid && w.name == title)
                return true;
        return false;
    }

    // Where a program tells its player news without a box: its chat's
    // conversation and its status bar's message, raised, painted and shot
    // as they are before the news.
    struct NewsView {
        ::Window main = 0;
        ::Window chat = 0;
        platform::Rect conversation;
        std::optional<Surface> before;
    };
    static constexpr platform::Rect kStatusMessage { 300, 994, 1150, 1018 };
    // The conversation box's height in the chat, from its top.
    static constexpr int kConversationHeight = 100;

    NewsView News(pid_t pid)
    {
        NewsView view;
        view.main = MainWindow(display, pid);
        view.chat = WaitForTitle(display, pid, "Comm Dialog", 10);
        RaiseNews(view);
        view.before = Grab(display);
        return view;
    }

    void RaiseNews(NewsView& view)
    {
        RaisePainted(display, view.main, kStatusMessage);
        RaisePainted(display, view.chat);
        const platform::Rect chat = WindowRect(display, view.chat);
        view.conversation = { chat.left, chat.top, chat.right, chat.top + kConversationHeight };
    }

    // The news shown in the chat and, unless it may repeat the message
    // shown there, on the status bar, the view raised again first (another
    // program's windows may have covered it); false when one stayed as it
    // was for `seconds`.
    bool NewsArrives(NewsView& view, int seconds = 90, bool onStatusBar = true)
    {
        if (!view.main || !view.chat || !view.before)
            return false;
        RaiseNews(view);
        return AreaChanges(display, view.before, view.conversation, seconds)
            && (!onStatusBar || AreaChanges(display, view.before, kStatusMessage, seconds));
    }

    // Whether the X input focus is on that window (or a window in it)
    // within `seconds`.
    bool HasKeyboard(::Window window, int seconds)
    {
        for (int i = 0; i < seconds * 20; ++i) {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            for (::Window w = focus; w != 0 && w != DefaultRootWindow(display);) {
                if (w == window)
                    return true;
                ::Window root = 0, up = 0;
                ::Window* children = nullptr;
                unsigned count = 0;
                if (!XQueryTree(display, w, &root, &up, &children, &count))
                    break;
                if (children)
                    XFree(children);
                w = up;
            }
            Pause(50);
        }
        return false;
    }

    // The join as a player typing at once sees it: the chat opens with the
    // keyboard, then the box telling the caller it commands its side comes
    // over it and takes the keyboard, and the player's next key, a space,
    // presses its OK. The rest of the line, typed to whatever has the
    // keyboard then, with the pointer resting on the map, goes to the chat
    // and is sent whole with Enter; none of its letters runs a battle
    // command (S opens the Schedule dialog).
    void TypeThroughTheCommandersBox(pid_t caller, const std::string& line)
    {
        const ::Window chat = WaitForTitle(display, caller, "Comm Dialog", 90);
        ASSERT_NE(chat, 0u) << "the chat did not open on joining";
        const ::Window box = WaitForTitle(display, caller, "Velmora", 90);
        ASSERT_NE(box, 0u) << "no box told the caller it commands its side";
        const platform::Rect window = WindowRect(display, MainWindow(display, caller, 10));
        ASSERT_TRUE(
            Xdo("mousemove --sync " + std::to_string(window.left + 60) + " " + std::to_string(window.top + 300)));
        const platform::Rect map = MapPart(window);
        const auto before = Grab(display);
        EXPECT_TRUE(ActUntilGone(box, [&] { Keys(box, "space"); })) << "the space did not press the box's OK";
        EXPECT_TRUE(HasKeyboard(chat, 5)) << "the keyboard did not go back to the chat";
        EXPECT_TRUE(Xdo("type --delay 10 '" + line + "'"));
        NewsView own = News(caller);
        // Once the chat is painted again with the line, after its keys.
        const auto after = Grab(display);
        ASSERT_TRUE(before && after);
        EXPECT_EQ(ChangedPoints(*before, *after, map), 0) << "a letter of the line moved the map";
        Screenshot(display, "vl-chat-line-kept.png");
        EXPECT_TRUE(Xdo("key Return"));
        EXPECT_TRUE(NewsArrives(own, 20, false)) << "the line typed after the box was not sent";
        EXPECT_FALSE(ShownNow(caller, "Schedule Dialog")) << "a letter of the line ran a battle command";
    }

    // The windows of that program other than its battle window and its
    // chat: its boxes and dialogs.
    std::vector<TopWindow> BoxesOf(pid_t pid)
    {
        std::vector<TopWindow> out;
        for (const TopWindow& w : TopWindows(display))
            if (w.pid == pid && w.name != "Comm Dialog" && w.width < kScreenWidth - 40)
                out.push_back(w);
        return out;
    }

    // Closes a box of a join as the player would: a key on it, or a click on
    // its button (the phase box takes a click anywhere, the headquarters
    // report on its close button at the top right). False when it stayed.
    bool CloseBox(const TopWindow& box, bool byClick)
    {
        if (!byClick) {
            // The key goes where the keyboard is: the box must hold it.
            return HasKeyboard(box.id, 10) && ActUntilGone(box.id, [&] { Xdo("key Return"); });
        }
        const platform::Rect place = WindowRect(display, box.id);
        int x = place.Width() / 2;
        int y = place.Height() / 2;
        if (box.name == "Velmora")
            y = place.Height() - 20;
        else if (box.name == "Command Report")
            x = place.Width() - 15, y = 14;
        return ActUntilGone(box.id, [&] { ClickIn(box.id, x, y); });
    }

    int TitleSuffixOf(pid_t pid)
    {
        RaisePainted(display, MainWindow(display, pid), { 0, 994, kScreenWidth, 1018 });
        return TitleSuffixWidth(display);
    }

    TempDir dir;
    fs::path bin = dir.Path("bin");
    // The programs' own data folder: their marker files stay in it.
    fs::path data = dir.Path("data");
    Display* display = nullptr;
    std::uint16_t port = 0;
    std::vector<pid_t> pids;
    pid_t host = 0;
    ::Window hostWindow = 0;
    // The width of "(Local Control)" on the host's status bar.
    int local = 0;
};

TEST_F(NetworkProgramTest, HostAndTwoCallersShareControlChatAndSurviveAPlayerLeaving)
{
    ASSERT_NO_FATAL_FAILURE(HostOnScreen());
    Screenshot(display, "vl-net-host.png");

    // The first caller types a line into its chat at once as it joins.
    const pid_t first
        = StartCaller("caller1", "", [&](pid_t caller) { TypeThroughTheCommandersBox(caller, "Hold the bridges"); });
    ASSERT_NE(first, 0);
    const int remote = TitleSuffixOf(first);
    Screenshot(display, "vl-net-caller.png");
    // "(Remote Control)" is wider than "(Local Control)".
    EXPECT_GT(remote, local + 5) << "the caller is not told the other side has control";
    const pid_t second = StartCaller("caller2");
    ASSERT_NE(second, 0);
    EXPECT_PRED2(SameWidth, TitleSuffixOf(second), remote);

    // The host ends its phase: control goes to the callers' side on every copy.
    Settle(host);
    ASSERT_TRUE(Keys(hostWindow, "ctrl+n"));
    // The callers' side moves: each opens the phase with its boxes.
    for (const pid_t pid : { first, second })
        EXPECT_TRUE(PhaseBoxCloses(pid)) << "no phase box on a caller";
    Settle(host);
    EXPECT_PRED2(SameWidth, SuffixBecomes(host, remote), remote);
    EXPECT_PRED2(SameWidth, SuffixBecomes(first, local), local);
    EXPECT_PRED2(SameWidth, SuffixBecomes(second, local), local);

    // The host's Multi-Player dialog, from the Special menu by its keys.
    Raise(hostWindow);
    ASSERT_TRUE(Keys(hostWindow, "alt+p m"));
    const ::Window players = WaitForTitle(display, host, "Multi-Player Dialog", 20);
    EXPECT_NE(players, 0u);
    RaisePainted(display, players);
    Screenshot(display, "vl-net-multiplayer.png");
    EXPECT_TRUE(Dismiss(host, "Multi-Player Dialog", 5)) << "Escape did not close the Multi-Player dialog";

    // A line typed in the first caller's chat reaches the host's: the
    // host's conversation, raised again over the caller's chat that stands
    // in the same place, changes.
    const ::Window chat = WaitForTitle(display, first, "Comm Dialog", 10);
    ASSERT_NE(chat, 0u);
    NewsView hostChat = News(host);
    ASSERT_NE(hostChat.chat, 0u);
    EXPECT_TRUE(Type(chat, "Crossing at dawn"));
    EXPECT_TRUE(Keys(chat, "Return"));
    EXPECT_TRUE(NewsArrives(hostChat, 10, false)) << "the line did not reach the host's chat";
    Screenshot(display, "vl-net-chat.png");

    // The second caller vanishes in its side's phase: the host is told on
    // its status bar and in its chat, with no box to stop it, and can
    // still save.
    NewsView firstNews = News(first);
    NewsView hostNews = News(host);
    kill(second, SIGKILL);
    ASSERT_TRUE(NewsArrives(hostNews)) << "the host was not told the player left";
    Screenshot(display, "vl-net-left.png");
    EXPECT_FALSE(ShownNow(host, "Velmora")) << "the host stopped at a box for the player leaving";
    Settle(host);
    EXPECT_TRUE(SaveAs(host, hostWindow, dir.Path("host-saved.btx"))) << "the host did not save after the player left";
    Settle(host);

    // The first caller was told too; then it goes as well, leaving its
    // side to a newcomer, who joins the running phase and ends it.
    EXPECT_TRUE(NewsArrives(firstNews, 10)) << "the other caller was not told the player left";
    EXPECT_FALSE(ShownNow(first, "Velmora")) << "the other caller stopped at a box for the player leaving";
    // Both callers have the same name: the status bar may show the same
    // message again.
    hostNews = News(host);
    kill(first, SIGKILL);
    ASSERT_TRUE(NewsArrives(hostNews, 90, false)) << "the host was not told the first caller left";
    EXPECT_FALSE(ShownNow(host, "Velmora")) << "the host stopped at a box for the first caller leaving";
    Settle(host);
    const pid_t third = StartCaller("caller3");
    ASSERT_NE(third, 0);
    EXPECT_PRED2(SameWidth, TitleSuffixOf(third), local);
    ASSERT_TRUE(Keys(MainWindow(display, third), "ctrl+n"));
    // The host's side moves: it opens the phase with its boxes.
    EXPECT_TRUE(PhaseBoxCloses(host)) << "the newcomer's phase end did not reach the host";
    Settle(third);
    EXPECT_PRED2(SameWidth, SuffixBecomes(host, local), local) << "the newcomer's phase end did not reach the host";
    EXPECT_PRED2(SameWidth, SuffixBecomes(third, remote), remote);

    // The host goes: the caller is told, leaves network play and saves.
    kill(host, SIGKILL);
    const ::Window lost = BoxShown(third, "vl-net-lost.png");
    ASSERT_NE(lost, 0u) << "the caller was not told the host went";
    Keys(lost, "Return");
    Settle(third);
    const ::Window callerWindow = MainWindow(display, third);
    ASSERT_TRUE(Keys(callerWindow, "alt+p c"));
    Settle(third);
    const fs::path callerSave = dir.Path("caller-saved.btl");
    EXPECT_TRUE(SaveAs(third, callerWindow, callerSave)) << "the caller did not save after leaving network play";
}

// Under a window manager, as a player meets it: the chat that a join opens
// has the keyboard once the Session Dialog has gone, and each box the join
// brings gives it back to the chat, closed by a key on it or by a click.
// Each row: a line typed at once, while the host still holds the battle
// back (a dialog of its own up), then the join's boxes, then a line typed as
// soon as the last one has gone; both reach the chat whole and are sent (a
// peer on the host's side hears them), the map stays as it was and no
// dialog opens (F, A and S open dialogs, O, H and Z change the map's
// overlays, digits the view). Two callers, each joining and then joining
// again after leaving: one first plays the host's side, which moves (the
// phase's box), then the side that waits (the box telling it it commands
// its side); the other the other way round.
TEST_F(NetworkProgramTest, UnderAWindowManagerTheChatKeepsTheKeyboardAsACallerJoins)
{
    if (!std::getenv("VL_WINDOW_MANAGER"))
        GTEST_SKIP() << "runs under a window manager (tools/run-gui-test.sh --wm)";
    host = StartHost();
    ASSERT_NE(host, 0);
    hostWindow = MainWindow(display, host);
    ASSERT_NE(hostWindow, 0u);
    const std::string listed = RunPeer("list " + std::to_string(port));
    ASSERT_EQ(listed.rfind("session ", 0), 0u) << listed;
    const std::string instance = listed.substr(8, listed.find('\n') - 8);
    const fs::path heard = dir.Path("listener.out");
    const pid_t listener = SpawnIn(dir.Path(""), "/bin/sh",
        { "-c",
            "exec " + std::string(VL_NET_PEER) + " join " + std::to_string(port) + " " + instance
                + " Listener 'B%id 0 Listener' >&2" },
        {}, heard);
    ASSERT_NE(listener, 0);
    pids.push_back(listener);

    const struct {
        const char* name;
        bool rejoin;
        bool hostSide; // its side moves: the phase's box; else the Commander's box
        bool byClick;
    } rows[] = {
        // Every pair of a join, a side and a way of closing comes once.
        { "first join, its side to move, its box closed by a key", false, true, false },
        { "rejoin, its side waiting, its box closed by a key", true, false, false },
        { "first join, its side waiting, its box closed by a click", false, false, true },
        { "rejoin, its side to move, its box closed by a click", true, true, true },
    };
    pid_t caller = 0;
    int lines = 0;
    // Up to the join's Session Dialog: a new caller for a first join (the
    // last one leaves its side to it), else Leave and Join again; the
    // host's side taken, or the other.
    const auto OpenJoin = [&](bool rejoin, bool hostSide) -> testing::AssertionResult {
        if (!rejoin) {
            if (caller)
                kill(caller, SIGKILL);
            caller = Start("caller" + std::to_string(lines), { "-c" });
            if (!caller)
                return testing::AssertionFailure() << "the caller did not start";
        } else {
            const ::Window battle = MainWindow(display, caller, 10);
            if (!Keys(battle, "alt+p c"))
                return testing::AssertionFailure() << "no Leave";
            for (int i = 0; i < 200 && ShownNow(caller, "Comm Dialog"); ++i)
                Pause(50);
            if (ShownNow(caller, "Comm Dialog"))
                return testing::AssertionFailure() << "the caller did not leave";
            if (!Keys(battle, "alt+p c"))
                return testing::AssertionFailure() << "no Join";
        }
        for (const std::string title : { "Player Dialog", "Connection Dialog", "Network Address" }) {
            const ::Window dialog = WaitForTitle(display, caller, title);
            if (!dialog)
                return testing::AssertionFailure() << "no " << title;
            if (!Keys(dialog, hostSide && title == "Player Dialog" ? "Tab space Return" : "Return")
                || !ActUntilGone(dialog, [] {}))
                return testing::AssertionFailure() << title << " stayed";
        }
        return testing::AssertionSuccess();
    };
    // Each side's map as a join shows it, from the rows below.
    std::map<bool, Surface> joinedMap;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The host holds the battle back while a dialog of its own is up,
        // opened from its battle window: a click on its status bar gives that
        // window the keyboard, so that the dialog gives it back there.
        ASSERT_TRUE(ClickIn(hostWindow, 600, 1006));
        ASSERT_TRUE(Keys(hostWindow, "alt+s v"));
        const ::Window held = WaitForTitle(display, host, "Victory Conditions", 20);
        if (!held)
            Screenshot(display, "vl-net-wm-no-dialog.png");
        ASSERT_NE(held, 0u) << "the host's dialog did not open";
        ASSERT_TRUE(OpenJoin(row.rejoin, row.hostSide));
        const ::Window session = WaitForTitle(display, caller, "Session Dialog");
        ASSERT_NE(session, 0u);
        ASSERT_TRUE(Keys(session, "Return"));
        ASSERT_TRUE(ActUntilGone(session, [] {})) << "the Session Dialog stayed";
        const ::Window chat = WaitForTitle(display, caller, "Comm Dialog", 30);
        ASSERT_NE(chat, 0u) << "the chat did not open on joining";

        // At once: typed to whatever has the keyboard.
        const std::string atOnce = "hold fast at zone " + std::to_string(++lines);
        EXPECT_TRUE(Xdo("type --delay 10 '" + atOnce + "'"));
        EXPECT_TRUE(Xdo("key Return"));
        EXPECT_TRUE(FileHasLine(heard, "chat Caller: " + atOnce, 20)) << "the line typed at once was not sent whole";

        // The host lets the battle go: its dialog closed by the desktop's
        // close, the keyboard left where it is.
        SendDeleteRequest(display, held);
        for (int i = 0; i < 200 && IsShown(held); ++i)
            Pause(50);
        EXPECT_FALSE(IsShown(held)) << "the host's dialog stayed";

        // The join's boxes, each closed as it comes, until the last.
        const std::vector<std::string> expected = row.hostSide ? std::vector<std::string> { "Scenario Information" }
                                                               : std::vector<std::string> { "Velmora" };
        std::vector<std::string> seen;
        while (seen.size() < expected.size()) {
            std::vector<TopWindow> boxes;
            for (int i = 0; i < 2400 && (boxes = BoxesOf(caller)).empty(); ++i)
                Pause(50);
            if (boxes.empty())
                break;
            Screenshot(display, "vl-net-wm-box-" + std::to_string(lines) + "-" + std::to_string(seen.size()) + ".png");
            seen.push_back(boxes.front().name);
            EXPECT_TRUE(CloseBox(boxes.front(), row.byClick)) << boxes.front().name << " stayed";
        }
        ASSERT_EQ(seen, expected);
        const ::Window battle = MainWindow(display, caller, 10);
        const platform::Rect map = MapPart(WindowRect(display, battle));
        const auto before = Grab(display);
        const std::string after = "hold fast at zone " + std::to_string(++lines);
        EXPECT_TRUE(Xdo("type --delay 10 '" + after + "'"));
        EXPECT_TRUE(Xdo("key Return"));
        EXPECT_TRUE(FileHasLine(heard, "chat Caller: " + after, 20))
            << "the line typed after the boxes was not sent whole";
        const auto now = Grab(display);
        ASSERT_TRUE(before && now);
        EXPECT_EQ(ChangedPoints(*before, *now, map), 0) << "a letter of a line changed the map";
        for (const TopWindow& w : BoxesOf(caller))
            ADD_FAILURE() << "a letter of a line opened \"" << w.name << "\"";
        Screenshot(display, "vl-net-wm-row-" + std::to_string(lines / 2) + ".png");
        joinedMap[row.hostSide] = *now;
    }

    // Typing that begins with the join, the host letting the battle go at
    // once: as the Session Dialog's OK is pressed, or as the chat shows.
    // What the peer hears, with the keys a box took while it was up, is
    // what was typed; the chat stays on the screen, and the map is as the
    // rows above left it for that side.
    const struct {
        const char* name;
        bool rejoin;
        bool hostSide;
        bool atOk; // else as the chat shows
    } typing[] = {
        // Each join with each side and each start of the typing.
        { "first join, its side to move, typed as OK is pressed", false, true, true },
        { "rejoin, its side waiting, typed as OK is pressed", true, false, true },
        { "first join, its side waiting, typed as the chat shows", false, false, false },
        { "rejoin, its side to move, typed as the chat shows", true, true, false },
        { "first join, its side waiting, typed as OK is pressed", false, false, true },
        { "rejoin, its side to move, typed as OK is pressed", true, true, true },
        { "first join, its side to move, typed as the chat shows", false, true, false },
        { "rejoin, its side waiting, typed as the chat shows", true, false, false },
    };
    const std::string line = "fold 3 at ridge 5 then hold 1 wait for 2";
    for (const auto& row : typing) {
        SCOPED_TRACE(row.name);
        ++lines;
        ASSERT_TRUE(OpenJoin(row.rejoin, row.hostSide));
        const ::Window session = WaitForTitle(display, caller, "Session Dialog");
        ASSERT_NE(session, 0u);
        ASSERT_TRUE(Xdo("windowfocus --sync " + std::to_string(session)));
        const std::size_t heardBefore = ChatLines(heard).size();
        ProgramWatch watch(caller);
        std::vector<Clock::time_point> sent;
        if (row.atOk) {
            sent = TypeKeys(display, "\n" + line, 10);
            sent.erase(sent.begin());
        } else {
            TypeKeys(display, "\n", 0);
            for (int i = 0; i < 60000 && !watch.ChatSeen(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_TRUE(watch.ChatSeen()) << "the chat did not open on joining";
            sent = TypeKeys(display, line, 10);
        }
        // The join's boxes that stand once the line is typed, closed by a key
        // each, until the join's last one has come and gone.
        const std::string last = row.hostSide ? "Scenario Information" : "Velmora";
        for (int i = 0; i < 2400 && !(watch.SawBox(last) && BoxesOf(caller).empty()); ++i) {
            const std::vector<TopWindow> boxes = BoxesOf(caller);
            if (boxes.empty()) {
                Pause(50);
                continue;
            }
            Screenshot(display, "vl-net-wm-typed-box-" + std::to_string(lines) + ".png");
            EXPECT_TRUE(CloseBox(boxes.front(), false)) << boxes.front().name << " stayed";
        }
        EXPECT_TRUE(watch.SawBox(last)) << "no \"" << last << "\" came";
        const ::Window chat = WaitForTitle(display, caller, "Comm Dialog", 10);
        EXPECT_TRUE(HasKeyboard(chat, 10)) << "the chat did not have the keyboard after the join";
        Screenshot(display, "vl-net-wm-typed-" + std::to_string(lines) + ".png");
        TypeKeys(display, "\n", 0);
        std::vector<std::string> said;
        for (int i = 0; i < 400 && (said = ChatLines(heard)).size() <= heardBefore; ++i)
            Pause(50);
        watch.Stop();
        const std::string got = said.size() > heardBefore ? said[heardBefore] : std::string("(nothing)");
        std::string boxes;
        const auto sinceFirst = [&](Clock::time_point when) {
            return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(when - sent.front()).count());
        };
        for (const ProgramWatch::Box& box : watch.Boxes())
            boxes += " \"" + box.name + "\" "
                + (box.from > box.to ? std::string("(heard by its keys)")
                                     : sinceFirst(box.from) + ".."
                            + (box.to == Clock::time_point::max() ? std::string("") : sinceFirst(box.to)) + " ms");
        // The line's keys as delivered: after the Session Dialog's Return,
        // before the boxes' and the final one.
        std::vector<ProgramWatch::Key> delivered = watch.Keys();
        std::string log;
        for (const ProgramWatch::Key& key : delivered)
            log += std::string(" ") + XKeysymToString(XkbKeycodeToKeysym(display, key.code, 0, 0))
                + (key.toBox ? "*" : "") + "[" + key.window + "]";
        // The log's keys of the line: those after the Session Dialog's Return
        // and before the boxes' and the final one, the line's end (a window
        // made during the join is heard from when the watch saw it made).
        const KeyCode enter = XKeysymToKeycode(display, XStringToKeysym("Return"));
        delivered.erase(std::remove_if(delivered.begin(), delivered.end(),
                            [&](const ProgramWatch::Key& key) { return key.code == enter; }),
            delivered.end());
        const std::size_t from = line.size() >= delivered.size() ? line.size() - delivered.size() : 0;
        for (std::size_t i = from; i < line.size(); ++i) {
            const std::string name = line[i] == ' ' ? std::string("space") : std::string(1, line[i]);
            if (delivered.size() != line.size() - from
                || delivered[i - from].code != XKeysymToKeycode(display, XStringToKeysym(name.c_str()))) {
                delivered.clear();
                break;
            }
        }
        delivered.insert(delivered.begin(), delivered.empty() ? 0 : from, ProgramWatch::Key {});
        // A key the X server gave a box was the box's, however briefly the
        // box stood; a key between looks of the watch may have been too.
        const auto tookIt
            = [&](std::size_t i) { return watch.BoxUpAt(sent[i]) || (i < delivered.size() && delivered[i].toBox); };
        EXPECT_TRUE(IsTypedLessAllowed(line, got, tookIt))
            << "typed \"" << line << "\", the peer heard \"" << got << "\"; boxes (from the first key):" << boxes
            << " first key at "
            << std::chrono::duration_cast<std::chrono::milliseconds>(sent.front().time_since_epoch()).count()
            << "; delivered (* to a box):" << log;
        EXPECT_EQ(watch.ChatGone(), 0) << "the chat went from the screen during the join";
        const ::Window battle = MainWindow(display, caller, 10);
        const auto now = Grab(display);
        ASSERT_TRUE(now);
        if (joinedMap.count(row.hostSide)) {
            EXPECT_EQ(ChangedPoints(joinedMap.at(row.hostSide), *now, MapPart(WindowRect(display, battle))), 0)
                << "a key of the line changed the map";
        }
        for (const TopWindow& w : BoxesOf(caller))
            ADD_FAILURE() << "a key of the line opened \"" << w.name << "\"";
    }

    // A click on the battle window, beside the map, gives it the keyboard as
    // usual: its next key is the battle's (1 changes the map's view).
    const ::Window battle = MainWindow(display, caller, 10);
    const platform::Rect window = WindowRect(display, battle);
    const platform::Rect map = MapPart(window);
    ASSERT_TRUE(Xdo("mousemove --sync " + std::to_string(window.left + 1150) + " " + std::to_string(window.top + 300)
        + " click 1"));
    EXPECT_TRUE(HasKeyboard(battle, 10)) << "the click did not give the battle window the keyboard";
    const auto before = Grab(display);
    EXPECT_TRUE(Xdo("key 1"));
    EXPECT_TRUE(AreaChanges(display, before, map, 10)) << "the key after the click did not reach the battle";
    Screenshot(display, "vl-net-wm-battle-keys.png");
    // Special > Communication Dialog, by its keys, gives the chat the
    // keyboard again.
    EXPECT_TRUE(Xdo("key --delay 60 alt+p d"));
    const ::Window chat = WaitForTitle(display, caller, "Comm Dialog", 10);
    EXPECT_TRUE(HasKeyboard(chat, 10)) << "the chat's command did not give it the keyboard";
    const std::string again = "hold fast at zone " + std::to_string(++lines);
    EXPECT_TRUE(Xdo("type --delay 10 '" + again + "'"));
    EXPECT_TRUE(Xdo("key Return"));
    EXPECT_TRUE(FileHasLine(heard, "chat Caller: " + again, 20))
        << "the line typed after the chat's command was not sent whole";
}

TEST_F(NetworkProgramTest, PeersBreakingTheRulesAreCutOffAndTheGameGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(HostOnScreen());
    const std::string listed = RunPeer("list " + std::to_string(port));
    ASSERT_EQ(listed.rfind("session ", 0), 0u) << listed;
    const std::string instance = listed.substr(8, listed.find('\n') - 8);

    // Another version's search is answered with this version, which its
    // list leaves out (the transport's tests show the list's side), so it
    // never lists the game.
    EXPECT_EQ(RunPeer("raw " + std::to_string(port) + " " + instance + " enum-version"), "reply version 1\nclosed\n");
    // Another version is closed before it joins: the host shows nothing.
    EXPECT_EQ(RunPeer("raw " + std::to_string(port) + " " + instance + " hello-version"), "closed\n");
    EXPECT_EQ(WaitForTitle(display, host, "Velmora", 2), 0u) << "the host reported the other version";
    EXPECT_PRED2(SameWidth, TitleSuffixOf(host), local) << "the host reported the other version";
    // A frame over the cap, and one cut short, close that peer: it joined,
    // so the host tells of it leaving.
    for (const char* mode : { "over-cap", "cut-short" }) {
        NewsView news = News(host);
        const std::string printed = RunPeer("raw " + std::to_string(port) + " " + instance + " " + mode);
        EXPECT_NE(printed.find("closed"), std::string::npos) << mode << ": " << printed;
        // The second peer has the first one's name: the status bar may
        // show the same message again.
        EXPECT_TRUE(NewsArrives(news, 90, mode == std::string("over-cap"))) << mode << ": the host saw no player leave";
        Screenshot(display, std::string("vl-net-peer-") + mode + ".png");
        EXPECT_FALSE(ShownNow(host, "Velmora")) << mode << ": the host stopped at a box for the player leaving";
        Settle(host);
    }

    // A real caller still joins and the phases go on.
    const pid_t caller = StartCaller("caller");
    ASSERT_NE(caller, 0);
    EXPECT_GT(TitleSuffixOf(caller), local + 5);
    Settle(host);
    ASSERT_TRUE(Keys(hostWindow, "ctrl+n"));
    EXPECT_TRUE(PhaseBoxCloses(caller)) << "the host's phase end did not reach the caller";
    Settle(host);
    EXPECT_PRED2(SameWidth, SuffixBecomes(caller, local), local);
    RaisePainted(display, hostWindow);
    Screenshot(display, "vl-net-peers.png");
}

TEST_F(NetworkProgramTest, AFloodWithABoxUpOnTheHostOrACallerWaitsAndPlayGoesOnAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(HostOnScreen());
    // The caller lets little wait for its program, so that a flood reaches
    // its bound soon.
    constexpr long kCallerQueueBytes = 8L << 20;
    const pid_t caller = StartCaller("caller", "callerQueueBytes=" + std::to_string(kCallerQueueBytes) + "\n");
    ASSERT_NE(caller, 0);
    const std::string listed = RunPeer("list " + std::to_string(port));
    ASSERT_EQ(listed.rfind("session ", 0), 0u) << listed;
    const std::string instance = listed.substr(8, listed.find('\n') - 8);

    // The host's phase, then the caller's: the host opens its phase with
    // its boxes, which its program waits on until they are closed.
    Settle(host);
    ASSERT_TRUE(Keys(hostWindow, "ctrl+n"));
    ASSERT_TRUE(PhaseBoxCloses(caller)) << "the host's phase end did not reach the caller";
    ASSERT_TRUE(Keys(MainWindow(display, caller), "ctrl+n"));
    const ::Window box = WaitFor(
        display, host,
        [](const TopWindow& w) { return w.name == "Command Report" || w.name == "Scenario Information"; }, 90);
    ASSERT_NE(box, 0u) << "the caller's phase end raised no box on the host";

    // A peer joins the host's side, then sends messages of the longest
    // length, far past what the host reads for its program meanwhile.
    constexpr int kFrames = 3;
    const fs::path said = dir.Path("flood.out");
    const pid_t flood = SpawnIn(dir.Path(""), "/bin/sh",
        { "-c",
            "exec " + std::string(VL_NET_PEER) + " raw " + std::to_string(port) + " " + instance + " flood "
                + std::to_string(kFrames) + " >&2" },
        {}, said);
    ASSERT_NE(flood, 0);
    pids.push_back(flood);
    ASSERT_TRUE(FileHasLine(said, "frame 1", 90)) << "the flood did not begin";
    RaisePainted(display, box);
    Screenshot(display, "vl-net-flood.png");
    // The box is up: the host holds the peer back, its flood unfinished.
    EXPECT_FALSE(FileHasLine(said, "flooded", 0)) << "the host read the whole flood with its box up";

    // The boxes close: the host takes the flood and reads the rest of it.
    Settle(host);
    EXPECT_TRUE(FileHasLine(said, "flooded", 120)) << "the host did not read the rest of the flood";

    // The caller's play goes on: the host's phase end reaches it, and it
    // opens its phase with its boxes.
    Settle(host);
    ASSERT_TRUE(Keys(hostWindow, "ctrl+n"));
    const ::Window callerBox = WaitFor(
        display, caller,
        [](const TopWindow& w) { return w.name == "Command Report" || w.name == "Scenario Information"; }, 90);
    ASSERT_NE(callerBox, 0u) << "the host's phase end did not reach the caller after the flood";

    // Another peer sends the caller, through the host, far more than the
    // caller lets wait and the host keeps for it: the caller stops reading,
    // the host holds the peer back, and the caller's memory stays bounded.
    constexpr int kCallerFrames = 48;
    constexpr long kCallerFrameBytes = 4L << 20;
    // What the host keeps for a caller before it holds the sender back.
    constexpr long kHostKeeps = 128L << 20;
    const long residentBefore = StatusKb(caller, "VmRSS");
    const long peakBefore = StatusKb(caller, "VmHWM");
    ASSERT_GT(residentBefore, 0);
    const fs::path toCaller = dir.Path("flood-caller.out");
    const pid_t callerFlood = SpawnIn(dir.Path(""), "/bin/sh",
        { "-c",
            "exec " + std::string(VL_NET_PEER) + " raw " + std::to_string(port) + " " + instance + " flood "
                + std::to_string(kCallerFrames) + " " + std::to_string(kCallerFrameBytes) + " Caller >&2" },
        {}, toCaller);
    ASSERT_NE(callerFlood, 0);
    pids.push_back(callerFlood);
    long resident = residentBefore;
    const auto look = [&] { resident = std::max(resident, StatusKb(caller, "VmRSS")); };
    // The peer gets as far as what the host keeps for the caller.
    const std::string kept = "frame " + std::to_string(kHostKeeps / kCallerFrameBytes);
    EXPECT_TRUE(FileHasLine(toCaller, kept, 120, look)) << "the flood to the caller did not get far";
    RaisePainted(display, callerBox);
    Screenshot(display, "vl-net-caller-flood.png");
    look();
    EXPECT_FALSE(FileHasLine(toCaller, "flooded", 0)) << "the caller read the whole flood with its box up";
    EXPECT_TRUE(ShownNow(caller, "Command Report") || ShownNow(caller, "Scenario Information"))
        << "the caller's box went";
    // Its bound, a message read past it and one coming in, and room for the
    // rest of the program's own.
    constexpr long kGrowthKb = (48L << 20) / 1024;
    EXPECT_LE(resident - residentBefore, kGrowthKb)
        << "the caller grew from " << residentBefore << " kB to " << resident << " kB";
    EXPECT_LE(StatusKb(caller, "VmHWM"), std::max(peakBefore, residentBefore + kGrowthKb));

    // Its boxes close: the caller takes the flood, reads the rest of it,
    // and is still in the game: its phase end reaches the host.
    ASSERT_TRUE(PhaseBoxCloses(caller)) << "the caller's boxes did not close";
    EXPECT_TRUE(FileHasLine(toCaller, "flooded", 120)) << "the caller did not read the rest of the flood";
    Settle(caller);
    ASSERT_TRUE(Keys(MainWindow(display, caller), "ctrl+n"));
    EXPECT_TRUE(PhaseBoxCloses(host)) << "the caller's phase end did not reach the host after the flood";
    EXPECT_PRED2(SameWidth, SuffixBecomes(host, local), local);
}

} // namespace
