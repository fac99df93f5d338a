/*
 * Runs one wx timer per window and id pair and forwards each tick to that window's DeliverTimer. A
 * stopped timer is not destroyed at once: it is retired to a list that a CallAfter frees later, so
 * the timer object outlives the call that stopped it. A shared flag tells that deferred cleanup
 * whether this object still exists.
 */
#include "platform/wx/WxTimers.h"

#include <wx/app.h>
#include <wx/timer.h>

#include "platform/window/Window.h"

namespace platform::wx {

class WxTimers::Timer final : public wxTimer {
public:
    Timer(Window& window, int id)
        : m_window(window)
        , m_id(id)
    {
    }
    void Notify() override { m_window.DeliverTimer(m_id); }

private:
    Window& m_window;
    int m_id;
};

WxTimers::WxTimers()
    : m_alive(std::make_shared<bool>(true))
{
}

WxTimers::~WxTimers()
{
    *m_alive = false;
    for (auto& [key, timer] : m_timers)
        timer->Stop();
}

void WxTimers::Start(Window& window, int id, int ms)
{
    // Starting a pair that already runs replaces its timer; an interval of 0 or below runs at 1
    // ms.
    Stop(window, id);
    auto timer = std::make_unique<Timer>(window, id);
    timer->Start(ms > 0 ? ms : 1);
    m_timers[{ &window, id }] = std::move(timer);
}

void WxTimers::Stop(Window& window, int id)
{
    auto it = m_timers.find({ &window, id });
    if (it == m_timers.end())
        return;
    Retire(std::move(it->second));
    m_timers.erase(it);
}

void WxTimers::StopAll(Window& window)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->first.first == &window) {
            Retire(std::move(it->second));
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

bool WxTimers::IsRunning(const Window& window, int id) const { return m_timers.count({ &window, id }) != 0; }

void WxTimers::Retire(std::unique_ptr<wxTimer> timer)
{
    timer->Stop();
    m_retired.push_back(std::move(timer));
    // Only one cleanup is queued at a time; with no wx app nothing is queued and retired timers
    // stay until destruction.
    if (m_cleanupPosted || !wxTheApp)
        return;
    m_cleanupPosted = true;
    std::weak_ptr<bool> alive = m_alive;
    wxTheApp->CallAfter([this, alive] {
        // An expired or false flag means the timers object is gone, so this is not used.
        if (alive.expired() || !*alive.lock())
            return;
        m_retired.clear();
        m_cleanupPosted = false;
    });
}

} // namespace platform::wx
