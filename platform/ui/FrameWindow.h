#pragma once
// The main window's logic: commands, their menu state, close requests,
// activation, size and the first show, bound at run time to a host (the wx
// frame or a headless one). Child windows (map, bars, panels) are window
// logic objects the host creates and places in the frame's client area.

#include <string>

#include "platform/core/Rect.h"
#include "platform/core/Services.h"
#include "platform/core/Size.h"
#include "platform/ui/CommandTable.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/window/Events.h"
#include "platform/window/Window.h"

namespace platform::ui {

class Accelerators;
class MenuModel;

// Where a child sits: the client area, or the frame's bars (a bar keeps the
// whole width of the frame; the host gives it the height asked for), or
// floating in the client area above the other children, never keeping the
// keyboard (a small window the player drags about).
enum class ChildDock { Client, Top, Bottom, Floating };

class IFrameHost {
public:
    virtual ~IFrameHost() = default;
    virtual Size ClientSize() const = 0; // between the docked bars
    virtual Services& GetServices() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // The menu bar is the frame's MenuModel, attached or not; the host
    // rebuilds it when the model's revision changed.
    virtual void ShowMenuBar(bool shown) = 0;
    virtual void MenuChanged() = 0;
    // With a title bar: decorated, screen-sized; without: undecorated, full screen.
    virtual void SetDecorated(bool decorated) = 0;
    // A child window (logic) created in the frame: false when its OnCreate failed.
    virtual bool CreateChild(Window& child, ChildDock dock, Rect place, bool shown) = 0;
    virtual void PlaceChild(Window& child, Rect place, bool shown) = 0;
    virtual void SetToolTip(Window& child, const std::string& text) = 0;
    // The window's icon, a picture of the asset folder.
    virtual void SetIcon(const std::string& pictureFile) = 0;
    // Asks the frame to close, later, as the close box does.
    virtual void PostClose() = 0;
    // Closes for good: OnDestroy runs, then the host goes.
    virtual void DestroyFrame() = 0;
    virtual void Beep() = 0;
    // The keyboard back to the frame's client area (from a tool dialog).
    virtual void TakeFocus() = 0;
};

class FrameWindow {
public:
    virtual ~FrameWindow() = default;

    IFrameHost* Host() const { return m_host; }
    // A frame that goes loses the input it kept.
    void AttachHost(IFrameHost* host)
    {
        if (m_host && host != m_host)
            m_host->GetServices().inputHold.Forget(this);
        m_host = host;
    }

    // Layers call their base first; -1 stops the creation.
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() { }
    virtual void OnSize(Size /*client*/) { }
    virtual void OnActivate(bool /*active*/) { }
    // Once, after the first show, through the dispatcher.
    virtual void OnFirstShow() { }
    // The close box or a posted close: the base destroys the window.
    virtual void OnCloseRequest()
    {
        if (m_host)
            m_host->DestroyFrame();
    }
    // A command from the menu, a key or a button; false when no layer has it.
    virtual bool OnCommand(int /*id*/) { return false; }
    // Fills the state of a command; false (shown disabled) when no layer has it.
    virtual bool OnUpdateCommand(CmdUI& /*ui*/) { return false; }
    // The pointer rests on a menu item (0: the menu closed).
    virtual void OnMenuHelp(int /*id*/) { }
    // A key down (with its repeat flag) or up that no accelerator took,
    // whichever child has the keyboard.
    virtual void OnKey(const KeyEvent& /*event*/) { }
    // A frame timer fell due (it keeps running until stopped).
    virtual void OnTimer(int /*id*/) { }

    virtual const MenuModel* GetMenu() const { return nullptr; }
    virtual const Accelerators* GetAccelerators() const { return nullptr; }

    // ---- the hosts' entries ----
    // Handlers run inside a scope of the frame's guard (when a layer set
    // one); a close request and a top-level command asked for inside
    // another handler wait until it ended.
    static constexpr int kCloseRequestKind = -1;

    // A command as a menu, a key or a button gives it; true when some layer
    // has it (a top-level one that waits counts as had, as does one kept
    // while a picture plays: it runs when the picture ended).
    bool ExecuteCommand(int id)
    {
        if (m_host && !IsTopLevelCommand(id) && !AnswersWhileInputHeld(id)) {
            InputHold& hold = m_host->GetServices().inputHold;
            if (hold.IsHeld()) {
                hold.Deliver(this, 0, [this, id] {
                    if (QueryCommand(id).enabled)
                        ExecuteCommand(id);
                });
                return true;
            }
        }
        if (!m_guard)
            return OnCommand(id);
        if (IsTopLevelCommand(id)) {
            m_guard->RunTopLevel(id, [this, id] {
                if (QueryCommand(id).enabled)
                    OnCommand(id);
            });
            return true;
        }
        HandlerScope scope(m_guard);
        return OnCommand(id);
    }
    // The close box, a desktop's close or a posted close.
    void RequestClose()
    {
        if (m_guard)
            m_guard->RunTopLevel(kCloseRequestKind, [this] { OnCloseRequest(); });
        else
            OnCloseRequest();
    }
    // A key no accelerator took, and the client area's new size: kept while
    // a picture plays, as the children's input is (the size then taken as
    // the frame stands).
    void DeliverKey(const KeyEvent& event)
    {
        if (!m_host) {
            OnKey(event);
            return;
        }
        m_host->GetServices().inputHold.Deliver(this, 0, [this, event] { OnKey(event); });
    }
    void DeliverSize(Size client)
    {
        if (!m_host || !m_host->GetServices().inputHold.IsHeld()) {
            OnSize(client);
            return;
        }
        m_host->GetServices().inputHold.Deliver(this, kKeptSize, [this] {
            if (m_host)
                OnSize(m_host->ClientSize());
        });
    }
    // The first show's posted task.
    void RunFirstShow()
    {
        HandlerScope scope(m_guard);
        OnFirstShow();
    }

    // ---- frame timers, on the platform's timers ----
    // Each expiry runs OnTimer(id) as an exclusive entry: at once when no
    // handler runs, else once when the outermost one ended, and not at all
    // should the timer have been stopped by then. Nothing runs without a host.
    void StartTimer(int id, int ms)
    {
        if (m_host)
            m_host->GetServices().timers.Start(m_timerTarget, id, ms);
    }
    void StopTimer(int id)
    {
        if (m_host)
            m_host->GetServices().timers.Stop(m_timerTarget, id);
    }
    bool IsTimerRunning(int id) const { return m_host && m_host->GetServices().timers.IsRunning(m_timerTarget, id); }
    // The hosts' entries: an expiry, and the frame going (before it lets go
    // of the host).
    void RunTimer(int id)
    {
        if (!m_guard) {
            OnTimer(id);
            return;
        }
        m_guard->RunExclusive(TimerKind(id), [this, id] {
            if (IsTimerRunning(id))
                OnTimer(id);
        });
    }
    void StopTimers()
    {
        if (m_host)
            m_host->GetServices().timers.StopAll(m_timerTarget);
    }
    // The guard's kind of a frame timer's entries.
    static constexpr int TimerKind(int id) { return -1000 - id; }

    void SetHandlerGuard(HandlerGuard* guard) { m_guard = guard; }
    HandlerGuard* GetHandlerGuard() const { return m_guard; }
    // Commands that replace the battle or end the program.
    virtual bool IsTopLevelCommand(int /*id*/) const { return false; }
    // Commands that touch neither the battle nor the map (help, the menu
    // bar): they run at once while a picture plays.
    virtual bool AnswersWhileInputHeld(int /*id*/) const { return false; }

    // The state a menu item or button shows.
    CmdUI QueryCommand(int id)
    {
        CmdUI ui;
        ui.id = id;
        if (!OnUpdateCommand(ui))
            ui.enabled = false;
        return ui;
    }

private:
    static constexpr int kKeptSize = 2;

    // What the platform's timers call: a window that has no host of its own.
    class TimerTarget final : public Window {
    public:
        explicit TimerTarget(FrameWindow& frame)
            : m_frame(frame)
        {
        }
        void OnTimer(int id) override { m_frame.RunTimer(id); }

    private:
        FrameWindow& m_frame;
    };

    IFrameHost* m_host = nullptr;
    HandlerGuard* m_guard = nullptr;
    TimerTarget m_timerTarget { *this };
};

} // namespace platform::ui
