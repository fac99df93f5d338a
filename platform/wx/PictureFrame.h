#pragma once
// The launcher's frame: one undecorated window over the whole screen, black,
// showing a fixed-size picture scaled by the largest whole factor that fits
// and centred. Presents copy into the kept picture and repaint its scaled
// place; the paint handler only paints the front surface (cairo, RGB24).
// Mouse points reach the logic in picture coordinates; the desktop's close
// reaches the logic, which closes the frame (Close) or not.

#include <wx/frame.h>

#include <memory>
#include <string>

#include "platform/core/PictureLayout.h"
#include "platform/gfx/Surface.h"
#include "platform/window/PictureWindow.h"

namespace platform::wx {

class PictureFrame final : public wxFrame, public IPictureHost {
public:
    PictureFrame(PictureWindow& window, Services& services, Size picture);
    ~PictureFrame() override;

    // Creates the frame over the screen, binds the logic and runs OnCreate,
    // then OnSize; false (frame destroyed) when OnCreate gives -1.
    bool CreateFrame(const std::string& title);
    // The frame's icon from a picture of the data folder (keyed on black).
    void SetIconPicture(const std::string& pictureFile);

    // Where the picture sits and its scale (not Layout(): the toolkit's
    // window has one of its own).
    const PictureLayout& CurrentLayout() const { return m_layout; }

    // IPictureHost
    Size ClientSize() const override { return m_layout.picture; }
    Point ClientToScreen(Point client) const override;
    bool IsParentMinimised() const override { return IsIconized(); }
    void Present(const gfx::Surface& back, Rect client) override;
    void ScrollClient(int, int) override { }
    void Update() override { wxFrame::Update(); }
    void SetScrollBar(Axis, int, int, bool) override { }
    void SetCursorKind(int) override { }
    Services& GetServices() override { return m_services; }
    void BeginBlockingPresents() override { ++m_blocking; }
    void EndBlockingPresents() override
    {
        if (m_blocking > 0)
            --m_blocking;
    }
    void Close() override;

private:
    void OnPaintEvent(wxPaintEvent& event);
    void OnSizeEvent(wxSizeEvent& event);
    void OnMouseEvent(wxMouseEvent& event);
    void OnKeyEvent(wxKeyEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void Relayout();
    void Unbind();

    PictureWindow& m_window;
    Services& m_services;
    PictureLayout m_layout;
    gfx::Surface m_picture;
    gfx::Surface m_front;
    bool m_bound = false;
    bool m_closing = false;
    int m_blocking = 0;
};

} // namespace platform::wx
