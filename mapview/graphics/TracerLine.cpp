/*
 * Draws a tracer as dashes along a line, each step pixels long on the major axis, because dash i
 * starts at 2*i*step. Each dash saves its background into slot i modulo four. Once four dashes are
 * up, or the end is passed, every call restores the oldest dash while drawing goes on to the end.
 * Start must come before Step.
 */
#include "mapview/graphics/TracerLine.h"

#include <algorithm>
#include <cstdlib>

using platform::Point;
using platform::Rect;
using platform::gfx::Canvas;

TracerLine::TracerLine()
    : m_saves { SaveUnderDC(kBoxSize, kBoxSize), SaveUnderDC(kBoxSize, kBoxSize), SaveUnderDC(kBoxSize, kBoxSize),
        SaveUnderDC(kBoxSize, kBoxSize) }
{
}

platform::gfx::Pixel TracerLine::PenColour(int slot)
{
    static constexpr platform::gfx::Pixel kColours[kSlots] = { 0xF5A000, 0xF5BE00, 0xF5B400, 0xF5AA00 };
    // The double modulo also maps negative slots into 0..3: slot -1 gives ((-1 % 4) + 4) % 4 = 3.
    return kColours[((slot % kSlots) + kSlots) % kSlots];
}

void TracerLine::Start(int x0, int y0, int x1, int y1, int step)
{
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_step = std::clamp(step, 1, kMaxStep);
    m_xMajor = std::abs(x0 - x1) >= std::abs(y0 - y1);
    m_finishing = false;
    m_drawn = 0;
    m_erased = 0;
}

namespace {

// a moved by the distance d (not negative) toward b.
int Toward(int a, int b, long long d) { return static_cast<int>(b < a ? a - d : a + d); }

} // namespace

Point TracerLine::PointAt(int i) const
{
    const long long d = 2LL * i * m_step;
    if (m_xMajor) {
        // The minor offset is the major distance times the slope, and Toward gives it its sign.
        // From (0,0) to (100,50) with step 10, dash 2 starts at x 40, y 40*50/100 = 20.
        const int y = m_x1 == m_x0 ? m_y0 : Toward(m_y0, m_y1, std::llabs(d * (m_y1 - m_y0) / (m_x1 - m_x0)));
        return { Toward(m_x0, m_x1, d), y };
    }
    const int x = m_y1 == m_y0 ? m_x0 : Toward(m_x0, m_x1, std::llabs(d * (m_x1 - m_x0) / (m_y1 - m_y0)));
    return { x, Toward(m_y0, m_y1, d) };
}

Point TracerLine::NextPoint(Point p) const
{
    const long long s = m_step;
    if (m_xMajor) {
        const int x = m_x1 >= m_x0 ? p.x + m_step : p.x - m_step;
        const int dy = m_x1 == m_x0 ? 0 : static_cast<int>(std::llabs(s * (m_y1 - m_y0) / (m_x1 - m_x0)));
        return { x, m_y1 < m_y0 ? p.y - dy : p.y + dy };
    }
    const int y = m_y1 >= m_y0 ? p.y + m_step : p.y - m_step;
    const int dx = m_y1 == m_y0 ? 0 : static_cast<int>(std::llabs(s * (m_x1 - m_x0) / (m_y1 - m_y0)));
    return { m_x1 < m_x0 ? p.x - dx : p.x + dx, y };
}

bool TracerLine::IsBeforeEnd(Point p) const
{
    if (m_xMajor)
        return m_x1 > m_x0 ? p.x < m_x1 : m_x1 < m_x0 ? p.x > m_x1 : false;
    return m_y1 > m_y0 ? p.y < m_y1 : m_y1 < m_y0 ? p.y > m_y1 : false;
}

Rect TracerLine::DashBox(Point p, Point q)
{
    const int left = std::min(p.x, q.x) - 1;
    const int top = std::min(p.y, q.y) - 1;
    return { left, top, left + std::abs(q.x - p.x) + 2, top + std::abs(q.y - p.y) + 2 };
}

bool TracerLine::Step(Canvas& dc)
{
    if (m_finishing && m_erased < m_drawn) {
        m_saves[static_cast<std::size_t>(m_erased % kSlots)].Restore(dc);
        ++m_erased;
    }
    // The group of four travels on while the first dashes are taken away.
    const Point p = PointAt(m_drawn);
    if (IsBeforeEnd(p)) {
        const Point q = NextPoint(p);
        // The step is clamped to 12 and the slope is at most 1, so a dash's box, two pixels larger
        // than its extent, fits the 14-square slot buffer.
        m_saves[static_cast<std::size_t>(m_drawn % kSlots)].Save(dc, DashBox(p, q));
        dc.Save();
        dc.SetPen({ PenColour(m_drawn), 1 });
        dc.MoveTo(p);
        dc.LineTo(q);
        dc.Restore();
        ++m_drawn;
    } else {
        m_finishing = true;
    }
    // Four dashes drawn and none erased starts the erasing; after that each call removes one dash
    // and may add one.
    if (m_drawn == m_erased + kSlots)
        m_finishing = true;
    // A zero-length line returns false on the first call, because nothing was drawn.
    return m_erased < m_drawn;
}
