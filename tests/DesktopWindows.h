#pragma once
// Programs started by the gui tests on the test display: spawned in a folder
// with their own environment, their top-level windows found by title and
// closed as a desktop closes them, their end waited for.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/LinkedDataFolder.h"

extern char** environ;

// Starts `program` in `folder` with `args`; the environment is ours with
// each "NAME=value" of `overrides` in place of that name's entry; its error
// stream goes to `standardError` when one is named. The process id, or 0
// when it could not start.
inline pid_t SpawnIn(const std::filesystem::path& folder, const std::string& program,
    const std::vector<std::string>& args, const std::vector<std::string>& overrides,
    const std::filesystem::path& standardError = {})
{
    std::vector<std::string> environment = overrides;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& o : overrides)
            replaced = replaced || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words { program };
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!standardError.empty())
        posix_spawn_file_actions_addopen(&actions, 2, standardError.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int result = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(before);
    return result == 0 ? pid : 0;
}

// The top-level window of that title, searched through the whole tree.
inline Window FindWindow(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// The process of a window, from the property the toolkit sets; 0 when none.
inline pid_t WindowProcess(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", True), 0, 1, False, XA_CARDINAL, &type,
            &format, &count, &after, &data)
            == Success
        && data && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// Waits up to a minute (or `seconds`) for a window of that title: a
// sanitizer build of a program that opens in a 3D view takes its time.
inline Window WaitForWindow(Display* display, const std::string& title, int seconds = 60)
{
    Window window = 0;
    for (int i = 0; i < seconds * 20 && !window; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window = FindWindow(display, DefaultRootWindow(display), title);
    }
    return window;
}

// The delete request a window manager sends when the close box is clicked.
inline void SendDeleteRequest(Display* display, Window window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

inline bool WaitForExit(pid_t pid, int& status, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Sends the window the desktop's close and waits up to 15 seconds for the
// program to end (killing it when it does not); false when it did not end.
inline bool CloseAndWait(Display* display, Window window, pid_t pid, int& status)
{
    SendDeleteRequest(display, window);
    const bool ended = WaitForExit(pid, status, 15);
    if (!ended) {
        kill(pid, SIGKILL);
        WaitForExit(pid, status, 5);
    }
    return ended;
}

// The toolkit's complaints among what a program told its terminal, one a
// line (ours, such as "Direct Draw Message: ...", are not among them).
inline std::string ToolkitComplaints(const std::filesystem::path& console)
{
    std::string out;
    std::ifstream lines(console);
    for (std::string line; std::getline(lines, line);)
        for (const char* toolkit : { "Debug:", "Warning:", "Gtk-", "GLib-", "Gdk-", "dconf-", "-WARNING", "-CRITICAL" })
            if (line.find(toolkit) != std::string::npos) {
                out += line + "\n";
                break;
            }
    return out;
}
