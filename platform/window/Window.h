#pragma once
// A window's logic: a plain object bound at run time to a host (wx or
// headless), which calls these handlers. The logic never learns which host
// it has. Layers derived from a window call their base's handlers first.

#include <functional>
#include <utility>

#include "platform/core/Size.h"
#include "platform/core/Timers.h"
#include "platform/window/Events.h"
#include "platform/window/IWindowHost.h"

namespace platform {

class Window {
public:
    virtual ~Window() = default;

    // Null until a host creates the window and after it is destroyed.
    IWindowHost* Host() const { return m_host; }
    // Called by hosts only. A window that goes loses the input it kept.
    void AttachHost(IWindowHost* host)
    {
        if (m_host && host != m_host)
            m_host->GetServices().inputHold.Forget(this);
        m_host = host;
    }

    // -1 fails the creation.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() { }
    virtual void OnSize(Size /*client*/) { }
    virtual void OnTimer(int /*id*/) { }
    virtual void OnMouse(const MouseEvent& /*event*/) { }
    virtual void OnKey(const KeyEvent& /*event*/) { }
    virtual void OnScroll(Axis /*axis*/, ScrollCode /*code*/, int /*position*/) { }

    // ---- the hosts' entries ----
    // While a picture plays on the map the input waits, in order, until it
    // ended (InputHold); a size is then taken as the window stands, and a
    // timer's tick is skipped.
    void DeliverMouse(const MouseEvent& event)
    {
        Deliver(event.kind == MouseKind::Move ? kKeptMove : 0, [this, event] { OnMouse(event); });
    }
    void DeliverKey(const KeyEvent& event)
    {
        Deliver(0, [this, event] { OnKey(event); });
    }
    void DeliverScroll(Axis axis, ScrollCode code, int position)
    {
        Deliver(0, [this, axis, code, position] { OnScroll(axis, code, position); });
    }
    void DeliverSize(Size client)
    {
        if (!IsInputHeld()) {
            OnSize(client);
            return;
        }
        Deliver(kKeptSize, [this] {
            if (m_host)
                OnSize(m_host->ClientSize());
        });
    }
    void DeliverTimer(int id)
    {
        if (!IsInputHeld())
            OnTimer(id);
    }

private:
    static constexpr int kKeptMove = 1;
    static constexpr int kKeptSize = 2;

    bool IsInputHeld() const { return m_host && m_host->GetServices().inputHold.IsHeld(); }
    void Deliver(int kind, std::function<void()> input)
    {
        if (m_host)
            m_host->GetServices().inputHold.Deliver(this, kind, std::move(input));
        else
            input();
    }

    IWindowHost* m_host = nullptr;
};

// What every host does when its window goes: the logic's OnDestroy, its
// timers stopped, the host detached.
inline void EndWindow(Window& window, Timers& timers)
{
    window.OnDestroy();
    timers.StopAll(window);
    window.AttachHost(nullptr);
}

} // namespace platform
