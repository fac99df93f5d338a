#pragma once
// A picture host without a display: the picture is shown scaled onto a
// "screen" surface of the given size (black around it); the test sends mouse
// events in screen coordinates and a desktop close, and reads the screen.

#include <vector>

#include "platform/gfx/Surface.h"
#include "platform/core/PictureLayout.h"
#include "platform/window/PictureWindow.h"

namespace platform::testing {

class HeadlessPictureHost final : public IPictureHost {
public:
    HeadlessPictureHost(PictureWindow& window, Services& services, Size picture, Size screen);
    ~HeadlessPictureHost() override;
    HeadlessPictureHost(const HeadlessPictureHost&) = delete;
    HeadlessPictureHost& operator=(const HeadlessPictureHost&) = delete;

    // Binds the window and runs OnCreate, then OnSize; false (unbound) when
    // OnCreate gives -1.
    bool Create();
    bool IsOpen() const { return m_created; }

    // Test side.
    void SendMouse(MouseEvent event); // screen coordinates
    void Click(Point screen); // left down and up
    void SendKey(const KeyEvent& event);
    void RequestClose(); // the desktop's close

    const PictureLayout& Layout() const { return m_layout; }
    const gfx::Surface& ScreenSurface() const { return m_screen; }
    int PresentCount() const { return m_presents; }
    int UpdateCount() const { return m_updates; }

    // IPictureHost
    Size ClientSize() const override { return m_layout.picture; }
    Point ClientToScreen(Point client) const override;
    bool IsParentMinimised() const override { return false; }
    void Present(const gfx::Surface& back, Rect client) override;
    void ScrollClient(int, int) override { }
    void Update() override { ++m_updates; }
    void SetScrollBar(Axis, int, int, bool) override { }
    void SetCursorKind(int) override { }
    Services& GetServices() override { return m_services; }
    void BeginBlockingPresents() override { }
    void EndBlockingPresents() override { }
    void Close() override;

private:
    PictureWindow& m_window;
    Services& m_services;
    PictureLayout m_layout;
    gfx::Surface m_screen;
    bool m_created = false;
    int m_presents = 0;
    int m_updates = 0;
};

} // namespace platform::testing
