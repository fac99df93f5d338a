/*
 * Runs the toolkit's application object, starts wx outside its main loop for sessions, and drives
 * the event loop from code that waits without returning to it. A termination signal is only stored
 * in an atomic by the handler; a repeating wxTimer polls it every 50 ms on the loop's thread, runs
 * the program's callback and then ends the process by that same signal. ToolkitSession prepares
 * the environment, installs App and starts wx; its destructor calls OnExit, which drops the signal
 * timer, before wx cleans up. DispatchPendingEvents and DispatchUntil note a nested loop for
 * KeyState and make sure an event loop is active while they dispatch.
 */
#include "platform/wx/App.h"

#include "platform/core/KeyState.h"
#include "platform/core/SessionBus.h"
#include "platform/wx/FocusReturn.h"

#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace platform::wx {

namespace {

    // Written by the signal handler, read by the event loop.
    std::atomic<int> g_caughtSignal { 0 };
    // The handler may only touch a lock-free atomic for the store to be usable inside a signal
    // handler.
    static_assert(std::atomic<int>::is_always_lock_free);
    std::function<void(int)> g_onSignal;
    // Owned here, stopped in App::OnExit while the toolkit still stands.
    std::unique_ptr<wxTimer> g_signalTimer;
    constexpr int kSignalPollMs = 50;

    // Only records the signal; the callback runs later, on the event loop.
    extern "C" void NoteSignal(int signal) { g_caughtSignal.store(signal, std::memory_order_relaxed); }

    class SignalTimer final : public wxTimer {
    public:
        void Notify() override { HandleCaughtSignal(); }
    };

} // namespace

void App::OnEventLoopEnter(wxEventLoopBase* loop)
{
    // A modal box or dialog runs a loop of its own.
    KeyState::NoteNestedLoop();
    wxApp::OnEventLoopEnter(loop);
}

int App::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Only button presses count, not releases or moves.
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN)
        PlayerClicked();
    return wxApp::FilterEvent(event);
}

int App::OnExit()
{
    g_signalTimer.reset();
    return wxApp::OnExit();
}

void CatchTerminationSignals(std::function<void(int)> onSignal)
{
    g_onSignal = std::move(onSignal);
    // Zero-initialised, so sa_flags is 0; the empty mask blocks no other signal while the handler
    // runs.
    struct sigaction action { };
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
    // A second call replaces the earlier timer and callback.
    g_signalTimer = std::make_unique<SignalTimer>();
    g_signalTimer->Start(kSignalPollMs);
}

void HandleCaughtSignal()
{
    // Reading and clearing in one step hands each caught signal over once; 0 means none was
    // caught.
    const int signal = g_caughtSignal.exchange(0, std::memory_order_relaxed);
    if (signal == 0)
        return;
    if (g_onSignal)
        g_onSignal(signal);
    // Runs even without a callback and does not return.
    EndBySignal(signal);
}

void EndBySignal(int signal)
{
    // With the default action restored, the raise ends the process by that signal; _Exit only runs
    // if the process survives it, giving status 143 for SIGTERM (15).
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

void App::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg)
{
    wxLogDebug("wx assert %s:%d %s: %s %s", file, line, func, cond, msg);
}

void PrepareToolkitEnvironment()
{
    // Overwrites any GDK_BACKEND already set, while the 0 for NO_AT_BRIDGE keeps a value the user
    // set.
    setenv("GDK_BACKEND", "x11", 1);
    setenv("NO_AT_BRIDGE", "1", 0);
    // Classic scroll bars beside the map: GTK's overlay indicators would
    // cover the edge of the picture the game drew.
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    // Without a desktop session bus the file dialogs' settings store would
    // fill the terminal with its failures to start one.
    platform::KeepToolkitSettingsInMemoryWithoutSessionBus();
}

ToolkitSession::ToolkitSession(int& argc, char** argv)
{
    PrepareToolkitEnvironment();
    wxApp::SetInstance(new App);
    // The `&&` skips CallOnInit when wxEntryStart fails; either failure leaves m_ok false.
    m_ok = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

ToolkitSession::~ToolkitSession()
{
    // No main loop ran, so OnExit is called here to stop the signal timer before wxEntryCleanup.
    if (wxTheApp)
        wxTheApp->OnExit();
    wxEntryCleanup();
}

void ToolkitSession::ProcessPending() { DispatchPendingEvents(50); }

namespace {

    // The running event loop, or a temporary one outside any (start-up,
    // tests), for the scope's life.
    class ActiveLoop {
    public:
        // Installs the temporary loop only when none is active, and the destructor clears only
        // what it installed, so a running loop is left untouched.
        ActiveLoop()
            : m_before(wxEventLoopBase::GetActive())
        {
            if (!m_before)
                wxEventLoopBase::SetActive(&m_temporary);
        }
        ~ActiveLoop()
        {
            if (!m_before)
                wxEventLoopBase::SetActive(nullptr);
        }
        ActiveLoop(const ActiveLoop&) = delete;
        ActiveLoop& operator=(const ActiveLoop&) = delete;
        wxEventLoopBase& Get() const { return *wxEventLoopBase::GetActive(); }

    private:
        wxEventLoopBase* m_before;
        wxEventLoop m_temporary;
    };

} // namespace

void DispatchPendingEvents(int rounds)
{
    if (!wxTheApp)
        return;
    KeyState::NoteNestedLoop();
    const ActiveLoop active;
    wxEventLoopBase& loop = active.Get();
    // A round dispatches every queued native event, then pending handlers and idle handlers; the
    // first round that finds no work ends the loop, otherwise it stops after `rounds`.
    for (int round = 0; round < rounds; ++round) {
        bool any = false;
        while (loop.Pending()) {
            loop.Dispatch();
            any = true;
        }
        wxTheApp->ProcessPendingEvents();
        // ProcessIdle comes first so that it runs even when `any` is already true.
        any = wxTheApp->ProcessIdle() || any;
        if (!any)
            break;
    }
}

void DispatchUntil(const std::function<bool()>& done, int ms)
{
    if (!wxTheApp)
        return;
    KeyState::NoteNestedLoop();
    const ActiveLoop active;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        // Waits at most 50 ms per turn, so `done` is checked again at least that often; with 120
        // ms left the turn waits 50 ms.
        active.Get().DispatchTimeout(static_cast<unsigned long>(std::min<long long>(left, 50)));
        wxTheApp->ProcessPendingEvents();
    }
}

} // namespace platform::wx
