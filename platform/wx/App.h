#pragma once
// The toolkit's application object and its start-up. The programs start wx
// through App::Run; tests and tools that need real windows hold a
// ToolkitSession instead. Both select X11 first (GDK_BACKEND=x11): window
// placement and synchronous painting need it; and classic scroll bars, which
// take their room beside a window's picture instead of covering it.

#include <wx/app.h>

#include <functional>

namespace platform::wx {

class App : public wxApp {
public:
    bool OnInit() override { return true; }
    // Every loop entered, modal ones included: the keys of the event that
    // started it count no longer.
    void OnEventLoopEnter(wxEventLoopBase* loop) override;
    // A click anywhere: the keyboard goes where the player clicked.
    int FilterEvent(wxEvent& event) override;
    // Stops the signal watch before the toolkit goes.
    int OnExit() override;
    // Asserts of the toolkit are the toolkit's business: log, don't stop.
    void OnAssertFailure(
        const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg) override;
};

// Makes a program's application object when wxEntry starts, registered as
//   const wxAppInitializer g_appMaker(platform::wx::MakeApp<ProgramApp>);
// what wxIMPLEMENT_APP_NO_MAIN does, without the wxGetApp it also defines:
// our programs keep their App class to their main file and never call it.
template <class T> wxAppConsole* MakeApp()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "program");
    return new T;
}

// wx initialised for the scope's life, without running the main loop;
// Ok() is false when there is no display.
class ToolkitSession {
public:
    ToolkitSession(int& argc, char** argv);
    ~ToolkitSession();
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;
    bool Ok() const { return m_ok; }

    // Dispatches pending events until none is left (and idle handlers ran).
    static void ProcessPending();

private:
    bool m_ok = false;
};

// Dispatches the pending events, then the pending and idle handlers, for up
// to `rounds` rounds while a round found work. Outside a running loop (start-
// up, tests) a temporary one dispatches.
void DispatchPendingEvents(int rounds);

// Runs the event loop until `done` holds, waiting for events, for at most
// `ms` (only a failure reaches it): a window that must stand drawn on the
// screen before a caller goes on without the loop (the computer's turn).
void DispatchUntil(const std::function<bool()>& done, int ms);

// SIGTERM, SIGINT and SIGHUP end the program at once. The handler only notes
// the signal; a timer of the event loop (modal loops included) and the
// effects' waits find it and call `onSignal`, which tidies up and ends the
// process through EndBySignal. Call once, early in OnInit, before the sound
// output starts.
void CatchTerminationSignals(std::function<void(int)> onSignal);
// Calls the program's callback when a signal was caught; nothing else.
void HandleCaughtSignal();
// Ends the process as the signal does by default, so that whoever sent it
// sees it end by that signal.
[[noreturn]] void EndBySignal(int signal);

// Sets the environment the toolkit needs before it starts.
void PrepareToolkitEnvironment();

} // namespace platform::wx
