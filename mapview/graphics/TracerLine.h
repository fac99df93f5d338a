#pragma once
// A shot's tracer: four dashes, with gaps as long as themselves, running
// along the line from the firer to the target one step a call, then taken
// away one dash a call. Each dash's pixels are saved before it is drawn.

#include <array>

#include "mapview/graphics/SaveUnderDC.h"
#include "platform/core/Point.h"
#include "platform/core/Rect.h"
#include "platform/gfx/Canvas.h"

class TracerLine {
public:
    static constexpr int kMaxStep = 12;
    static constexpr int kSlots = 4;
    static constexpr int kBoxSize = 14;

    TracerLine();

    // A step above 12 counts as 12 (a dash box holds 14 pixels), one below
    // 1 as 1 (a step of 0 would never reach the end).
    void Start(int x0, int y0, int x1, int y1, int step);
    // True while dashes remain on screen.
    bool Step(platform::gfx::Canvas& dc);

    platform::Point PointAt(int i) const;
    platform::Point NextPoint(platform::Point p) const;
    bool IsBeforeEnd(platform::Point p) const;
    // The box a dash from p to q touches.
    static platform::Rect DashBox(platform::Point p, platform::Point q);

    int GetStep() const { return m_step; }
    int GetDrawn() const { return m_drawn; }
    int GetErased() const { return m_erased; }
    static platform::gfx::Pixel PenColour(int slot);

private:
    int m_x0 = 0;
    int m_y0 = 0;
    int m_x1 = 0;
    int m_y1 = 0;
    int m_step = 1;
    std::array<SaveUnderDC, kSlots> m_saves;
    bool m_xMajor = true;
    bool m_finishing = false;
    int m_drawn = 0;
    int m_erased = 0;
};
