#pragma once
// A sprite cut from a picture sheet through a separate one-bit mask picture
// (set bits transparent): the unit outlines take their colour from the
// colour table's sheet and their shape from a unit's six-cell mask.

#include "mapview/graphics/DibFile.h"
#include "platform/core/Point.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/MonoMask.h"
#include "platform/gfx/Surface.h"

class MaskSprite {
public:
    // The sheet is not owned. The mask from the picture (light pixels
    // transparent); width by height is the size of one drawn sprite.
    MaskSprite(const platform::gfx::Surface* sheet, const DibFile& mask, int width, int height);
    // A scaled copy: same sheet, the mask num/den of the source's size
    // (sampled), the sprite size scaled likewise. Sizes below 1 give an
    // empty copy. The stretch mode is kept for the callers' sake: sampling
    // is the one way this layer stretches.
    MaskSprite(const MaskSprite& source, int num, int den, int stretchMode);

    bool IsEmpty() const { return m_mask.IsEmpty(); }
    const platform::gfx::MonoMask& Mask() const { return m_mask; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int MaskWidth() const { return m_mask.Width(); }

    // The sprite-sized block of the sheet at sheetPoint, where the mask at
    // maskPoint is clear, onto dst at dstPoint; the rest of dst untouched.
    void Draw(platform::gfx::Canvas& dst, platform::Point dstPoint, platform::Point sheetPoint,
        platform::Point maskPoint) const;

private:
    const platform::gfx::Surface* m_sheet;
    platform::gfx::MonoMask m_mask;
    int m_width = 0;
    int m_height = 0;
};
