#include "platform/wx/WxEventPump.h"

#include "platform/wx/App.h"
#include "platform/wx/WindowPlacement.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>

namespace platform::wx {

namespace {

    // Menus of the program shown now (a submenu counts on its own).
    int g_openMenus = 0;

    // Whether the pointer is over the main window's menu bar.
    bool PointerOverMenuBar()
    {
        auto* frame = dynamic_cast<wxFrame*>(TopWindow());
        wxMenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
        // A frame shown but not yet mapped has no bar on the screen to ask.
        return bar && bar->IsShownOnScreen() && IsOnScreen(*bar) && bar->GetScreenRect().Contains(wxGetMousePosition());
    }

} // namespace

void WxEventPump::NoteMenu(bool open) { g_openMenus = std::max(0, g_openMenus + (open ? 1 : -1)); }

bool WxEventPump::IsMenuOpen() { return g_openMenus > 0; }

void WxEventPump::ForgetMenus() { g_openMenus = 0; }

// The pending events until none is left, then one idle pass.
void WxEventPump::PumpPending()
{
    DispatchPendingEvents(1);
    // A click on the menu bar opens its menu only after a few rounds of the
    // toolkit's loop that come once nothing is pending: with the pointer
    // over the bar, the loop runs on until it has been quiet a moment.
    if (PointerOverMenuBar())
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            for (int round = 0; round < kMenuSettleRounds && loop->DispatchTimeout(kMenuSettleMs) == 1; ++round)
                wxTheApp->ProcessPendingEvents();
    while (g_openMenus > 0 && !IsInterrupted()) {
        HandleCaughtSignal();
        DispatchUntil([] { return g_openMenus == 0; }, kMenuSliceMs);
    }
}

bool WxEventPump::WaitFor(int ms)
{
    // The toolkit's loop runs for the whole wait, so a click, a key or a
    // menu is handled as it comes; a close (a top-level request) interrupts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (IsInterrupted())
            return false;
        // A long wait must not hold off a signal that ends the program.
        HandleCaughtSignal();
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        DispatchUntil([this] { return IsInterrupted(); }, static_cast<int>(std::min<long long>(left, kMenuSliceMs)));
    }
    // A menu opened during the wait holds the computer, as between its steps.
    while (g_openMenus > 0 && !IsInterrupted()) {
        HandleCaughtSignal();
        DispatchUntil([this] { return g_openMenus == 0 || IsInterrupted(); }, kMenuSliceMs);
    }
    return !IsInterrupted();
}

} // namespace platform::wx
