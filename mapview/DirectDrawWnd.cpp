/*
 * Keeps an off-screen back buffer that layers draw into in picture coordinates, and shows client
 * rectangles of it through the host. Drawing positions are shifted by the scroll origin.
 * PresentRect shows the buffer itself, or a black surface while veiled. A stack of clip regions in
 * buffer coordinates clips canvas drawing; with clipBlits, its top also becomes the blit clip, and
 * that clip is cached as a rectangle when it is one. Scrolling shifts the buffer's pixels in
 * place, after which the uncovered strip is presented.
 */
#include "mapview/DirectDrawWnd.h"

#include <algorithm>

#include "mapview/BitmapSurface.h"
#include "platform/gfx/Blit.h"

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::gfx::Region;

namespace {
constexpr platform::gfx::Pixel kWhite = 0xFFFFFF;
}

CDirectDrawWnd::CDirectDrawWnd(int width, int height)
    : m_requestedWidth(width)
    , m_requestedHeight(height)
{
}

int CDirectDrawWnd::OnCreate()
{
    // A base failure returns -1 before the buffer is made, so m_back stays as constructed.
    if (CScrollWnd::OnCreate() == -1)
        return -1;
    MakeBackBuffer();
    return 0;
}

Size CDirectDrawWnd::ClientSize() const { return Host() ? Host()->ClientSize() : Size {}; }

void CDirectDrawWnd::MakeBackBuffer()
{
    Size screen { 0, 0 };
    if (Host())
        screen = Host()->GetServices().screen.GetSize();
    const Size client = ClientSize();
    // A requested size of 0 falls back to the screen, and the client is a floor: requesting 0 with
    // a 1920 screen and an 800 client gives 1920, while requesting 600 with an 800 client gives
    // 800.
    const int width = std::max(m_requestedWidth > 0 ? m_requestedWidth : screen.width, client.width);
    const int height = std::max(m_requestedHeight > 0 ? m_requestedHeight : screen.height, client.height);
    m_back = platform::gfx::Surface(width, height, kWhite);
}

void CDirectDrawWnd::OnSize(Size client)
{
    CScrollWnd::OnSize(client);
    // The buffer only grows. The old pixels are copied to the top-left of the new one and the rest
    // is white; a smaller client keeps the larger buffer.
    if (client.width > m_back.Width() || client.height > m_back.Height()) {
        platform::gfx::Surface grown(
            std::max(client.width, m_back.Width()), std::max(client.height, m_back.Height()), kWhite);
        platform::gfx::Blit(grown, {}, m_back, m_back.Bounds());
        m_back = std::move(grown);
    }
}

void CDirectDrawWnd::ResizeBackBuffer(int width, int height)
{
    m_requestedWidth = width;
    m_requestedHeight = height;
    MakeBackBuffer();
}

void CDirectDrawWnd::PresentClient() { PresentRect(Rect::FromSize(ClientSize())); }

void CDirectDrawWnd::PresentRect(const Rect& client)
{
    if (!Host())
        return;
    // The rectangle is clipped to both the client and the buffer, so a later test against m_back's
    // size covers it.
    const Rect r = client.Intersect(Rect::FromSize(ClientSize())).Intersect(m_back.Bounds());
    if (r.IsEmpty())
        return;
    if (!m_veiled) {
        Host()->Present(m_back, r);
        return;
    }
    // The black surface is made lazily and grown to at least the back buffer's size. Because r
    // lies inside the back buffer, the grown surface covers r.
    if (m_black.Width() < r.right || m_black.Height() < r.bottom)
        m_black = platform::gfx::Surface(
            std::max(m_black.Width(), m_back.Width()), std::max(m_black.Height(), m_back.Height()), 0);
    Host()->Present(m_black, r);
}

void CDirectDrawWnd::SetVeiled(bool veiled)
{
    // Setting the same state does nothing. A change presents the whole client so the veil appears
    // or lifts at once.
    if (veiled == m_veiled)
        return;
    m_veiled = veiled;
    PresentClient();
}

void CDirectDrawWnd::BlitFromSurface(
    const Rect& dst, const platform::gfx::Surface& src, const Rect& srcRect, bool keyed)
{
    const Point origin = ScrollOrigin();
    // The destination decides the size; a shorter source rectangle cuts it.
    const int width = std::min(dst.Width(), srcRect.Width());
    const int height = std::min(dst.Height(), srcRect.Height());
    if (width <= 0 || height <= 0)
        return;
    const Rect from { srcRect.left, srcRect.top, srcRect.left + width, srcRect.top + height };
    // Picture to buffer coordinates: with an origin of (64, 32), a dst.left of 100 lands at buffer
    // x 36.
    const Point at { dst.left - origin.x, dst.top - origin.y };
    // The general region blit is used only when the clip is not a single rectangle. Otherwise the
    // cell blit clips by that rectangle, or by the whole buffer when nothing clips.
    if (m_blitClip && !m_blitClipRect) {
        platform::gfx::BlitOptions options;
        options.keyed = keyed;
        options.clip = &*m_blitClip;
        platform::gfx::Blit(m_back, at, src, from, options);
        return;
    }
    // Pictures are drawn from fixed cells of their sheets: the cell blit
    // keeps each cell's opaque pieces.
    platform::gfx::BlitCell(m_back, at, src, from, m_blitClipRect ? *m_blitClipRect : m_back.Bounds(), keyed);
}

void CDirectDrawWnd::DrawSurface(const Rect& dst, const BitmapSurface& src, Point srcPoint)
{
    if (!src.IsLoaded())
        return;
    BlitFromSurface(dst, src.Surface(), Rect::FromPointSize(srcPoint, dst.GetSize()), src.IsKeyed());
}

void CDirectDrawWnd::PushClipRegion(Region region, bool clipBlits)
{
    const Point origin = ScrollOrigin();
    // Regions are stored in buffer coordinates, matching the canvas origin set in
    // GetSurfaceCanvas.
    region.Offset(-origin.x, -origin.y);
    m_clipRegions.push_back(std::move(region));
    ApplyBlitClip(clipBlits);
}

void CDirectDrawWnd::PushClipRegionIntersect(Region region, bool clipBlits)
{
    const Point origin = ScrollOrigin();
    region.Offset(-origin.x, -origin.y);
    // The top is already in buffer coordinates. On an empty stack the region stands alone.
    if (!m_clipRegions.empty())
        region.And(m_clipRegions.back());
    m_clipRegions.push_back(std::move(region));
    ApplyBlitClip(clipBlits);
}

void CDirectDrawWnd::PopClipRegion(bool clipBlits)
{
    // Popping an empty stack still reapplies the blit clip.
    if (!m_clipRegions.empty())
        m_clipRegions.pop_back();
    ApplyBlitClip(clipBlits);
}

void CDirectDrawWnd::ApplyBlitClip(bool clipBlits)
{
    // Without clipBlits the blit clip keeps its old value, so blits and canvas drawing may clip
    // differently.
    if (!clipBlits)
        return;
    m_blitClipRect.reset();
    if (m_clipRegions.empty()) {
        m_blitClip.reset();
        return;
    }
    m_blitClip = m_clipRegions.back();
    const auto& bands = m_blitClip->Bands();
    // One band holding one span is exactly its bounds. A region with no bands gets a default Rect,
    // so it also takes the rectangle path.
    if (bands.size() == 1 && bands.front().spans.size() == 1)
        m_blitClipRect = m_blitClip->Bounds();
    else if (bands.empty())
        m_blitClipRect = Rect {};
}

platform::gfx::Canvas CDirectDrawWnd::GetSurfaceCanvas()
{
    platform::gfx::Canvas canvas(m_back);
    const Point origin = ScrollOrigin();
    canvas.SetOrigin({ -origin.x, -origin.y });
    if (!m_clipRegions.empty())
        canvas.SetClip(&m_clipRegions.back());
    return canvas;
}

void CDirectDrawWnd::ScrollPictureX(int dx)
{
    const Size c = ClientSize();
    // A zero scroll, or one of at least the client's width, moves nothing; the whole client is
    // then the uncovered strip.
    if (dx == 0 || std::abs(dx) >= c.width)
        return;
    // A negative dx moves content left: with width 800 and dx -16, columns 16 to 800 go to 0.
    if (dx < 0)
        platform::gfx::Blit(m_back, { 0, 0 }, m_back, { -dx, 0, c.width, c.height });
    else
        platform::gfx::Blit(m_back, { dx, 0 }, m_back, { 0, 0, c.width - dx, c.height });
}

void CDirectDrawWnd::ScrollPictureY(int dy)
{
    const Size c = ClientSize();
    if (dy == 0 || std::abs(dy) >= c.height)
        return;
    if (dy < 0)
        platform::gfx::Blit(m_back, { 0, 0 }, m_back, { 0, -dy, c.width, c.height });
    else
        platform::gfx::Blit(m_back, { 0, dy }, m_back, { 0, 0, c.width, c.height - dy });
}

Rect CDirectDrawWnd::UncoveredStripX(int dx) const
{
    const Size c = ClientSize();
    // With width 800, a dx of -16 gives {784, 0, 800, h} and a dx of 16 gives {0, 0, 16, h}; a dx
    // of -900 clamps left to 0, giving the whole width.
    Rect r = dx <= 0 ? Rect { c.width + dx, 0, c.width, c.height } : Rect { 0, 0, dx, c.height };
    r.left = std::clamp(r.left, 0, c.width);
    r.right = std::clamp(r.right, 0, c.width);
    return r;
}

Rect CDirectDrawWnd::UncoveredStripY(int dy) const
{
    const Size c = ClientSize();
    Rect r = dy <= 0 ? Rect { 0, c.height + dy, c.width, c.height } : Rect { 0, 0, c.width, dy };
    r.top = std::clamp(r.top, 0, c.height);
    r.bottom = std::clamp(r.bottom, 0, c.height);
    return r;
}

void CDirectDrawWnd::PresentScrolledStripX(int dx) { PresentRect(UncoveredStripX(dx)); }

void CDirectDrawWnd::PresentScrolledStripY(int dy) { PresentRect(UncoveredStripY(dy)); }
