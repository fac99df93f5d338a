#pragma once
// Where a fixed-size picture stands on a screen: scaled by the largest whole
// factor that fits (at least 1) and centred. Screen points map back to
// picture points by floor((p - origin) / factor), so a point outside the
// picture gives coordinates below 0 or past its size.

#include <algorithm>

#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/core/Size.h"

namespace platform {

struct PictureLayout {
    int factor = 1;
    Point origin;
    Size picture;

    static PictureLayout For(Size screen, Size picture)
    {
        PictureLayout layout;
        layout.picture = picture;
        if (picture.width > 0 && picture.height > 0) {
            const int across = screen.width / picture.width;
            const int down = screen.height / picture.height;
            layout.factor = std::max(1, std::min(across, down));
        }
        layout.origin = { (screen.width - picture.width * layout.factor) / 2,
            (screen.height - picture.height * layout.factor) / 2 };
        return layout;
    }

    // The picture's rectangle on the screen.
    Rect Shown() const { return Rect::FromPointSize(origin, { picture.width * factor, picture.height * factor }); }

    Point ToPicture(Point screen) const { return { FloorDiv(screen.x - origin.x), FloorDiv(screen.y - origin.y) }; }

private:
    int FloorDiv(int value) const
    {
        const int q = value / factor;
        return (value % factor != 0 && value < 0) ? q - 1 : q;
    }
};

} // namespace platform
