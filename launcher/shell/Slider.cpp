/*
 * Draws the bar in proportion to the value and takes a value back from a point. Both go through
 * Scale, which gives the pixels per unit along the slider's long side.
 */
#include "launcher/shell/Slider.h"

#include <cmath>

#include "launcher/shell/Blitters.h"

Slider::Slider(int x, int y, int w, int h)
    : m_x(x)
    , m_y(y)
    , m_w(w)
    , m_h(h)
{
}

float Slider::Scale() const
{
    // An empty range gives 0 instead of dividing by zero.
    if (m_max == m_min)
        return 0.0f;
    // For example, a horizontal slider 200 pixels wide with range 0..100 has a scale of 2.0.
    return static_cast<float>(IsHorizontal() ? m_w : m_h) / static_cast<float>(m_max - m_min);
}

namespace {

// Truncated toward zero, kept within int (a wild value draws nothing sane
// either way, but must not overflow).
int Truncate(float value)
{
    if (!std::isfinite(value))
        return 0;
    if (value > 1e9f)
        return 1000000000;
    if (value < -1e9f)
        return -1000000000;
    return static_cast<int>(value);
}

} // namespace

void Slider::Draw(platform::gfx::Surface& target) const
{
    // At value 50 and scale 2 the bar is 100 pixels long.
    const int length = Truncate(static_cast<float>(m_value) * Scale());
    FillTargetRect(target, m_x, m_y, m_w, m_h, m_back);
    if (IsHorizontal())
        FillTargetRect(target, m_x, m_y, length, m_h, m_bar);
    else
        FillTargetRect(target, m_x, m_y + m_h - length, m_w, length, m_bar);
}

void Slider::SetFromPoint(int x, int y)
{
    const float scale = Scale();
    // A zero scale leaves the value unchanged.
    if (scale == 0.0f)
        return;
    if (IsHorizontal())
        m_value = Truncate(static_cast<float>(x - m_x) / scale);
    else
        m_value = Truncate(static_cast<float>(m_h - (y - m_y)) / scale);
}
