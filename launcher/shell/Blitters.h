#pragma once
// The launcher's copies, in its own terms: columns and rows from a corner of
// an image, to a corner of the target (the back buffer, or a dialog's own
// surface) or of another image, colours in 16 bits. Both rectangles are
// clipped; an image without pixels draws nothing; keyed copies leave the
// destination alone where the source is 0.

#include "launcher/shell/Colour16.h"
#include "launcher/shell/Image16.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Surface.h"

namespace launcher_blit {

inline platform::Rect Cut(int sx, int sy, int columns, int rows) { return { sx, sy, sx + columns, sy + rows }; }

} // namespace launcher_blit

inline void BlitToTarget(
    platform::gfx::Surface& target, int dx, int dy, const Image16& src, int sx, int sy, int columns, int rows)
{
    platform::gfx::Blit(target, { dx, dy }, src.Surface(), launcher_blit::Cut(sx, sy, columns, rows));
}

inline void BlitKeyedToTarget(
    platform::gfx::Surface& target, int dx, int dy, const Image16& src, int sx, int sy, int columns, int rows)
{
    platform::gfx::Blit(target, { dx, dy }, src.Surface(), launcher_blit::Cut(sx, sy, columns, rows), { true });
}

inline void BlitRecolourToTarget(platform::gfx::Surface& target, int dx, int dy, const Image16& src, int sx, int sy,
    int columns, int rows, Colour16 colour)
{
    platform::gfx::BlitRecolour(
        target, { dx, dy }, src.Surface(), launcher_blit::Cut(sx, sy, columns, rows), Widen16(colour));
}

inline void BlitImage(Image16& dst, int dx, int dy, const Image16& src, int sx, int sy, int columns, int rows)
{
    BlitToTarget(dst.Surface(), dx, dy, src, sx, sy, columns, rows);
}

inline void BlitImageKeyed(Image16& dst, int dx, int dy, const Image16& src, int sx, int sy, int columns, int rows)
{
    BlitKeyedToTarget(dst.Surface(), dx, dy, src, sx, sy, columns, rows);
}

// Clipped to the target; a count of 0 or less fills nothing.
inline void FillTargetRect(platform::gfx::Surface& target, int x, int y, int columns, int rows, Colour16 colour)
{
    if (columns > 0 && rows > 0)
        target.Fill(launcher_blit::Cut(x, y, columns, rows), Widen16(colour));
}
