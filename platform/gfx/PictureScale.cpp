/*
 * Copies a rectangle of a picture to the screen at a whole-number factor. The area is clamped to
 * the picture, and its scaled place is clipped to the screen. Each screen row either repeats the
 * row above or is built from one source row.
 */
#include "platform/gfx/PictureScale.h"

#include <algorithm>
#include <cstring>

namespace platform::gfx {

Rect ShowScaled(Surface& screen, const PictureLayout& layout, const Surface& picture, Rect area)
{
    // Clamped both to the surface and to the layout's picture size.
    area = area.Intersect(picture.Bounds()).Intersect(Rect::FromSize(layout.picture));
    const int f = layout.factor;
    // Picture coordinates scale about the layout origin: with factor 3 and origin x 10, a left
    // edge of 2 lands at 16.
    const Rect wanted = Rect { layout.origin.x + area.left * f, layout.origin.y + area.top * f,
        layout.origin.x + area.right * f, layout.origin.y + area.bottom * f };
    const Rect to = wanted.Intersect(screen.Bounds());
    if (area.IsEmpty() || to.IsEmpty())
        return {};
    Pixel* const pixels = screen.Pixels().data();
    const std::size_t stride = std::size_t(screen.Width());
    for (int y = to.top; y < to.bottom; ++y) {
        Pixel* row = pixels + std::size_t(y) * stride;
        const int py = (y - layout.origin.y) / f;
        // Rows repeat: copy the one above when it came from the same source row.
        if (y > to.top && (y - 1 - layout.origin.y) / f == py) {
            std::memcpy(row + to.left, row - stride + to.left, std::size_t(to.Width()) * sizeof(Pixel));
            continue;
        }
        const Pixel* src = picture.Row(py);
        if (f == 1) {
            std::memcpy(row + to.left, src + (to.left - layout.origin.x), std::size_t(to.Width()) * sizeof(Pixel));
            continue;
        }
        int x = to.left;
        int px = (x - layout.origin.x) / f;
        // When clipping starts mid-block, the first source pixel covers fewer screen pixels. With
        // f 3 and x - origin 7, px is 2 and left is 3 - 1 = 2.
        int left = f - (x - layout.origin.x) % f; // screen pixels left of this source pixel
        while (x < to.right) {
            const int n = std::min(left, to.right - x);
            std::fill_n(row + x, n, src[px]);
            x += n;
            ++px;
            left = f;
        }
    }
    return to;
}

} // namespace platform::gfx
