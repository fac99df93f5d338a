#pragma once
// Small integer drawing helpers the art recipes share: the per-sheet
// generator, shading, lines, discs and filled shapes.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Point.h"
#include "platform/gfx/Canvas.h"

namespace art {

// One generator per sheet, seeded from the file name: the same bytes on
// every machine.
class SheetRandom {
public:
    explicit SheetRandom(const std::string& name)
    {
        std::uint32_t h = 2166136261u;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        m_state = h ? h : 1;
    }
    // 0..n-1 (0 for n below 1).
    int Next(int n)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return n > 0 ? static_cast<int>(m_state % static_cast<std::uint32_t>(n)) : 0;
    }

private:
    std::uint32_t m_state;
};

inline platform::gfx::Pixel Shade(platform::gfx::Pixel c, int delta)
{
    auto ch = [&](int v) { return std::clamp(v + delta, 0, 250); };
    return platform::gfx::Rgb(ch(platform::gfx::RedOf(c)), ch(platform::gfx::GreenOf(c)), ch(platform::gfx::BlueOf(c)));
}

inline void Line(
    platform::gfx::Canvas& canvas, platform::Point a, platform::Point b, platform::gfx::Pixel colour, int width)
{
    canvas.SetPen(platform::gfx::Pen { colour, width });
    canvas.MoveTo(a);
    canvas.LineTo(b);
}

inline void Disc(platform::gfx::Canvas& canvas, platform::Point c, int r, platform::gfx::Pixel colour)
{
    canvas.SetPen(platform::gfx::Pen { colour, 1 });
    canvas.SetBrush(platform::gfx::Brush { colour });
    canvas.Ellipse(platform::Rect { c.x - r, c.y - r, c.x + r + 1, c.y + r + 1 });
}

inline void Shape(platform::gfx::Canvas& canvas, std::span<const platform::Point> points, platform::gfx::Pixel fill)
{
    canvas.SetPen(platform::gfx::Pen::None());
    canvas.SetBrush(platform::gfx::Brush { fill });
    canvas.Polygon(points);
}

// Squared distance of p from the segment a-b, in whole pixels.
inline long DistanceToSegment2(platform::Point p, platform::Point a, platform::Point b)
{
    const long dx = b.x - a.x;
    const long dy = b.y - a.y;
    const long len2 = dx * dx + dy * dy;
    long t = len2 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) * 1000 / len2 : 0;
    t = std::clamp(t, 0L, 1000L);
    const long qx = a.x * 1000 + t * dx - p.x * 1000;
    const long qy = a.y * 1000 + t * dy - p.y * 1000;
    return (qx * qx + qy * qy) / 1000000;
}

} // namespace art
