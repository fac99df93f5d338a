/*
 * Acts as a display host for a picture window with no display behind it. It binds the window, runs
 * its create and size callbacks, and draws each present scaled onto an owned screen surface
 * through the picture layout. Test mouse events come in screen coordinates and are mapped into the
 * picture before the window sees them. Close and the destructor end the window at most once, and
 * input sent after that is dropped.
 */
#include "platform/testing/HeadlessPictureHost.h"

#include "platform/gfx/PictureScale.h"

namespace platform::testing {

HeadlessPictureHost::HeadlessPictureHost(PictureWindow& window, Services& services, Size picture, Size screen)
    : m_window(window)
    , m_services(services)
    , m_layout(PictureLayout::For(screen, picture))
    , m_screen(screen.width, screen.height, 0)
{
}

HeadlessPictureHost::~HeadlessPictureHost() { Close(); }

bool HeadlessPictureHost::Create()
{
    m_window.AttachHost(this);
    // Set before OnCreate so that a Close reached during OnCreate is not skipped; on -1 both the
    // flag and the binding are undone.
    m_created = true;
    if (m_window.OnCreate() == -1) {
        m_created = false;
        m_window.AttachHost(nullptr);
        return false;
    }
    m_window.OnSize(m_layout.picture);
    return true;
}

void HeadlessPictureHost::Close()
{
    if (!m_created)
        return;
    // Cleared before EndWindow so that a second Close, such as the destructor's, does nothing.
    m_created = false;
    EndWindow(m_window, m_services.timers);
}

Point HeadlessPictureHost::ClientToScreen(Point client) const
{
    // Scales by the layout factor, then offsets: with factor 2 and origin (40, 0), client (10, 5)
    // lands at (60, 10).
    return { m_layout.origin.x + client.x * m_layout.factor, m_layout.origin.y + client.y * m_layout.factor };
}

void HeadlessPictureHost::Present(const gfx::Surface& back, Rect client)
{
    ++m_presents;
    gfx::ShowScaled(m_screen, m_layout, back, client);
}

void HeadlessPictureHost::SendMouse(MouseEvent event)
{
    if (!m_created)
        return;
    // The layout maps the screen point back into picture coordinates before the window sees it.
    event.point = m_layout.ToPicture(event.point);
    m_window.OnMouse(event);
}

void HeadlessPictureHost::Click(Point screen)
{
    MouseEvent event;
    event.kind = MouseKind::LeftDown;
    event.point = screen;
    event.buttons = kMouseLeft;
    SendMouse(event);
    event.kind = MouseKind::LeftUp;
    event.buttons = 0;
    SendMouse(event);
}

void HeadlessPictureHost::SendKey(const KeyEvent& event)
{
    if (m_created)
        m_window.OnKey(event);
}

void HeadlessPictureHost::RequestClose()
{
    if (m_created)
        m_window.OnClose();
}

} // namespace platform::testing
