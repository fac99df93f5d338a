/*
 * Builds sprites that take their colour from a shared sheet and their shape from a one-bit mask,
 * and makes scaled copies by sampling the mask pixel by pixel. Draw passes the sheet, the mask and
 * the sprite size to the canvas's masked draw, so the sheet must outlive every sprite that uses
 * it.
 */
#include "mapview/graphics/MaskSprite.h"

using platform::Point;
using platform::gfx::Canvas;
using platform::gfx::MonoMask;

MaskSprite::MaskSprite(const platform::gfx::Surface* sheet, const DibFile& mask, int width, int height)
    : m_sheet(sheet)
    , m_mask(mask.IsEmpty() ? MonoMask() : MonoMask::FromPicture(mask.Picture()))
    , m_width(width > 0 ? width : 0)
    , m_height(height > 0 ? height : 0)
{
}

MaskSprite::MaskSprite(const MaskSprite& source, int num, int den, int /*stretchMode*/)
    : m_sheet(source.m_sheet)
{
    if (num < 1 || den < 1 || source.IsEmpty())
        return;
    // The products are taken in long long so that a large num does not overflow int; num 3 and den
    // 2 on a 10-pixel mask give 15.
    const int w = static_cast<int>(static_cast<long long>(num) * source.m_mask.Width() / den);
    const int h = static_cast<int>(static_cast<long long>(num) * source.m_mask.Height() / den);
    if (w < 1 || h < 1)
        return;
    m_mask = MonoMask(w, h, true);
    for (int y = 0; y < h; ++y) {
        // Sampling rounds down: with h 15 over 10 source rows, row 14 reads row 140/15 = 9, so the
        // index stays inside the source.
        const int sy = static_cast<int>(static_cast<long long>(y) * source.m_mask.Height() / h);
        for (int x = 0; x < w; ++x)
            m_mask.SetTransparent(x, y,
                source.m_mask.IsTransparent(
                    static_cast<int>(static_cast<long long>(x) * source.m_mask.Width() / w), sy));
    }
    m_width = static_cast<int>(static_cast<long long>(num) * source.m_width / den);
    m_height = static_cast<int>(static_cast<long long>(num) * source.m_height / den);
}

void MaskSprite::Draw(Canvas& dst, Point dstPoint, Point sheetPoint, Point maskPoint) const
{
    if (!m_sheet || IsEmpty())
        return;
    dst.MaskedDraw(dstPoint, { m_width, m_height }, *m_sheet, sheetPoint, m_mask, maskPoint);
}
