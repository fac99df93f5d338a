#pragma once
// A button of a launcher screen: a rectangle with two faces (normal and lit)
// cut from a controls sheet. Press lights the button under the point,
// release acts on a lit one and puts it back.

#include <cstdint>

#include "launcher/shell/Image16.h"

class ImageButton {
public:
    ImageButton(int x, int y, int w, int h);

    // Copies the w x h cell at (sx, sy) of the sheet into the face of
    // `state` (0 normal, 1 lit); other states do nothing.
    void CopyFace(int state, const Image16& sheet, int sx, int sy);
    // Right and bottom edges lie outside.
    bool HitTest(int x, int y) const { return x >= m_x && x < m_x + m_w && y >= m_y && y < m_y + m_h; }
    // The current face, keyed, without its last column and row (the sheets'
    // cells carry a one-pixel gutter there).
    void Draw(platform::gfx::Surface& target) const;
    void SetState(int state) { m_state = state; }
    int State() const { return m_state; }

private:
    int m_x, m_y, m_w, m_h;
    int m_state = 0;
    Image16 m_faces[2];
};

// A row of a screen's button table: the rectangle, then the top-left corners
// of the normal and the lit face on the sheet.
struct ButtonSpec {
    int x, y, w, h;
    int normalX, normalY;
    int litX, litY;
};

// The button of the row, both faces cut from the sheet.
ImageButton MakeButton(const ButtonSpec& spec, const Image16& sheet);
