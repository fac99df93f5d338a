/*
 * Builds buttons from a controls sheet: MakeButton sizes a button and copies its two faces out of
 * the sheet, and Draw later blits whichever face the caller's state selects.
 */
#include "launcher/shell/ImageButton.h"

#include "launcher/shell/Blitters.h"

ImageButton::ImageButton(int x, int y, int w, int h)
    : m_x(x)
    , m_y(y)
    , m_w(w)
    , m_h(h)
    , m_faces { Image16(w, h), Image16(w, h) }
{
}

void ImageButton::CopyFace(int state, const Image16& sheet, int sx, int sy)
{
    if (state == 0 || state == 1)
        BlitImage(m_faces[state], 0, 0, sheet, sx, sy, m_w, m_h);
}

void ImageButton::Draw(platform::gfx::Surface& target) const
{
    // Any state other than 0 or 1 draws nothing.
    if (m_state == 0 || m_state == 1)
        BlitKeyedToTarget(target, m_x, m_y, m_faces[m_state], 0, 0, m_w - 1, m_h - 1);
}

ImageButton MakeButton(const ButtonSpec& spec, const Image16& sheet)
{
    ImageButton button(spec.x, spec.y, spec.w, spec.h);
    button.CopyFace(0, sheet, spec.normalX, spec.normalY);
    button.CopyFace(1, sheet, spec.litX, spec.litY);
    return button;
}
