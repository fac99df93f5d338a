#pragma once
// The wx host of the main window's logic: a top-level wxFrame that forwards
// commands, menu-open updates, close requests, activation, size and the
// first show; builds its menu bar from the logic's MenuModel; looks keys up
// in the logic's accelerator table before the focused window sees them.
// Children are window logic objects on WindowHosts: the status bar is a
// wxStatusBar (menu help goes to the logic) whose face a child paints, the
// tool bar a child docked at the top.

#include <wx/frame.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/FrameWindow.h"

class wxStatusBar;

namespace platform::wx {

class DesktopCloseWatch;
class WindowHost;

class FrameHost final : public wxFrame, public ui::IFrameHost {
public:
    FrameHost(ui::FrameWindow& logic, Services& services);
    ~FrameHost() override;

    // Creates the frame, binds the logic and runs OnCreate; false (window
    // destroyed) when it gives -1. Decorated, it fills the work area with its
    // title bar; undecorated, it is shown full screen.
    bool CreateFrame(const std::string& title, bool decorated);
    bool Show(bool show = true) override;
    // The first show; maximized for a battle opened as saved.
    void ShowAtStart(bool maximized);

    ui::FrameWindow& Logic() { return m_logic; }
    WindowHost* ChildHost(const Window& child) const;
    bool IsDecorated() const { return m_decorated; }

    // IFrameHost
    Size ClientSize() const override;
    Services& GetServices() override { return m_services; }
    void SetTitle(const std::string& title) override;
    using wxFrame::SetTitle;
    void ShowMenuBar(bool shown) override;
    void MenuChanged() override;
    void SetDecorated(bool decorated) override;
    bool CreateChild(Window& child, ui::ChildDock dock, Rect place, bool shown) override;
    void PlaceChild(Window& child, Rect place, bool shown) override;
    void SetToolTip(Window& child, const std::string& text) override;
    void SetIcon(const std::string& pictureFile) override;
    void PostClose() override;
    void DestroyFrame() override;
    void Beep() override;
    void TakeFocus() override;
    // The window TakeFocus focuses: the client child that takes keys (the
    // map), the frame itself when none.
    wxWindow* KeyboardTarget();

    void DoGiveHelp(const wxString& text, bool show) override;

private:
    struct Child {
        Window* logic;
        WindowHost* host;
        ui::ChildDock dock;
        Rect place;
        bool shown;
    };
    void OnMenuEvent(wxCommandEvent& event);
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnMenuHighlight(wxMenuEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void OnActivateEvent(wxActivateEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnKeyUpEvent(wxKeyEvent& event);
    void OnStatusBarSize(wxSizeEvent& event);
    void TakeNormalSize();
    // The work area as the frame's normal size, then maximized.
    void MaximizeAtNormalSize();
    void LayoutChildren();
    void RebuildMenuBar();
    void UpdateMenu(wxMenu* menu);
    int TopHeight() const;
    Child* Find(const Window& child);

    ui::FrameWindow& m_logic;
    Services& m_services;
    std::vector<Child> m_children;
    wxStatusBar* m_statusBar = nullptr;
    bool m_bound = false;
    bool m_decorated = false;
    bool m_menuShown = false;
    // Shown once at a real size (the menu bar waits for it).
    bool m_placed = false;
    bool m_destroying = false;
    bool m_enteringFullScreen = false;
    // Title bar turned on: the window manager's answer to the end of full
    // screen is awaited, told by a client area other than full screen's.
    bool m_awaitingNormalSize = false;
    wxSize m_fullScreenClient;
    // Maximized under full screen: as asked at the start, or as it was when
    // the title bar was turned off. On leaving full screen the window
    // manager's word that it still is may come after the size it gives, or
    // not at all under full screen.
    bool m_maximizedUnderFullScreen = false;
    // Un-maximized for its normal size: the window manager's answer is
    // awaited, told by a client area other than the maximized one.
    bool m_leavingMaximized = false;
    wxSize m_maximizedClient;
    // Shown with a title bar and asked maximized: maximized once placed.
    bool m_maximizeWhenPlaced = false;
    int m_menuRevision = -1;
    std::set<int> m_keysDown;
    std::shared_ptr<bool> m_alive;
    std::unique_ptr<DesktopCloseWatch> m_closeWatch;
};

} // namespace platform::wx
