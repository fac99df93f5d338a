#pragma once
// A bar that shows a value and takes one from a point: horizontal when it is
// no taller than wide (the bar grows from the left), else vertical (from the
// bottom). Values are neither offset by the minimum nor held to the range:
// the screens keep points inside (HitTest) and ranges from 0.

#include "launcher/shell/Colour16.h"
#include "platform/gfx/Surface.h"

class Slider {
public:
    Slider(int x, int y, int w, int h);

    void SetRange(int minimum, int maximum)
    {
        m_min = minimum;
        m_max = maximum;
    }
    // Edges included.
    bool HitTest(int x, int y) const { return x >= m_x && x <= m_x + m_w && y >= m_y && y <= m_y + m_h; }
    // Back colour over the whole slider, then the bar; clipped to the target.
    void Draw(platform::gfx::Surface& target) const;
    void SetFromPoint(int x, int y);

    int Value() const { return m_value; }
    void SetValue(int value) { m_value = value; }
    bool IsTracking() const { return m_tracking; }
    void SetTracking(bool tracking) { m_tracking = tracking; }
    bool IsHorizontal() const { return m_h <= m_w; }

private:
    // Pixels a unit of value; 0 for an empty range or side.
    float Scale() const;

    bool m_tracking = true;
    int m_x, m_y, m_w, m_h;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    Colour16 m_back = MakeColour16(0, 0, 64);
    Colour16 m_bar = MakeColour16(200, 200, 0);
};
