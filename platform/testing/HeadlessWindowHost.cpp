/*
 * Records what a window asks of a display host when there is no display. Presents are copied onto
 * a screen surface of the client's size, scrolls shift that surface onto itself, and scroll bar
 * settings are kept per axis. Create binds and sizes the window, Destroy ends it at most once, and
 * Resize keeps the overlapping part of the old surface.
 */
#include "platform/testing/HeadlessWindowHost.h"

#include "platform/gfx/Blit.h"

namespace platform::testing {

HeadlessWindowHost::HeadlessWindowHost(Window& window, Services& services, Size client, Point screenOrigin)
    : m_window(window)
    , m_services(services)
    , m_client(client)
    , m_origin(screenOrigin)
    , m_screen(client.width, client.height)
{
}

HeadlessWindowHost::~HeadlessWindowHost() { Destroy(); }

bool HeadlessWindowHost::Create()
{
    m_window.AttachHost(this);
    // The created flag is set only after OnCreate succeeds, so a Destroy reached during OnCreate
    // does nothing.
    if (m_window.OnCreate() == -1) {
        m_window.AttachHost(nullptr);
        return false;
    }
    m_created = true;
    m_window.OnSize(m_client);
    return true;
}

void HeadlessWindowHost::Destroy()
{
    if (!m_created)
        return;
    m_created = false;
    EndWindow(m_window, m_services.timers);
}

void HeadlessWindowHost::Resize(Size client)
{
    gfx::Surface screen(client.width, client.height);
    // Copies the old surface in at the origin; what fits is kept, so shrinking from 200x100 to
    // 100x50 keeps the top-left quarter.
    gfx::Blit(screen, { 0, 0 }, m_screen, m_screen.Bounds());
    m_screen = std::move(screen);
    m_client = client;
    if (m_created)
        m_window.DeliverSize(client);
}

void HeadlessWindowHost::Present(const gfx::Surface& back, Rect client)
{
    // Clips to both the client and the back surface, so a rectangle reaching past a 100-wide
    // client keeps only its part up to x 100; one wholly outside is neither copied nor recorded.
    const Rect area = client.Intersect(Rect::FromSize(m_client)).Intersect(back.Bounds());
    if (area.IsEmpty())
        return;
    gfx::Blit(m_screen, area.TopLeft(), back, area);
    m_presents.push_back(area);
    // While presents are blocked, each present also counts as an update.
    if (m_blocking > 0)
        Update();
    if (m_presentHook)
        m_presentHook(m_screen);
}

void HeadlessWindowHost::ScrollClient(int dx, int dy)
{
    // Shifts the screen surface onto itself by (dx, dy) and records the shift for the test.
    gfx::Blit(m_screen, { dx, dy }, m_screen, m_screen.Bounds());
    m_scrolls.push_back({ dx, dy });
}

void HeadlessWindowHost::SetScrollBar(Axis axis, int maximum, int position, bool shown)
{
    // Index 0 holds the horizontal bar and index 1 the vertical, matching Bar().
    m_bars[axis == Axis::Horizontal ? 0 : 1] = { maximum, position, shown };
}

} // namespace platform::testing
