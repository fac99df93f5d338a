/*
 * Saves and restores the pixels under a rectangle through one buffer whose size is fixed at
 * construction. Save moves the rectangle by the canvas origin into surface pixels and copies it to
 * the buffer's top-left corner. Restore draws that block back at the remembered rectangle.
 */
#include "mapview/graphics/SaveUnderDC.h"

#include "platform/gfx/Blit.h"
#include "platform/gfx/Region.h"

using platform::Rect;
using platform::gfx::Canvas;

SaveUnderDC::SaveUnderDC(int width, int height)
    : m_buffer(width > 0 ? width : 0, height > 0 ? height : 0)
{
}

void SaveUnderDC::Save(Canvas& src, const Rect& rect)
{
    m_rect = rect;
    const platform::Point o = src.Origin();
    const Rect from = rect.Offset(o.x, o.y);
    if (const platform::gfx::Region* clip = src.Clip()) {
        // The clip is in the canvas surface's pixels; moved into the buffer's.
        platform::gfx::Region inBuffer = *clip;
        // Shifting by the rectangle's corner puts the clip into buffer pixels: a clip point at
        // (from.left, from.top) lands on (0, 0).
        inBuffer.Offset(-from.left, -from.top);
        platform::gfx::Blit(m_buffer, { 0, 0 }, src.Target(), from, { false, &inBuffer });
    } else {
        platform::gfx::Blit(m_buffer, { 0, 0 }, src.Target(), from);
    }
    m_saved = true;
}

void SaveUnderDC::Restore(Canvas& dst) const
{
    if (!m_saved)
        return;
    dst.DrawSurface(m_rect.TopLeft(), m_buffer, Rect { 0, 0, m_rect.Width(), m_rect.Height() });
}
