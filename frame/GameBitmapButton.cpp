/*
 * Draw paints the face that IsDrawnPressed chooses. OnMouse turns a press, the moves after it and
 * the release into tracking state and a click.
 */
#include "frame/GameBitmapButton.h"

#include "mapview/BitmapSurface.h"

using namespace platform;

CGameBitmapButton::CGameBitmapButton(int id)
    : m_id(id)
{
}

CGameBitmapButton::~CGameBitmapButton() = default;

bool CGameBitmapButton::AutoLoad(AssetFiles& assets, const std::string& picture)
{
    auto faces = std::make_unique<BitmapSurface>(assets, picture);
    // A picture narrower than two pixels cannot hold two faces, so it is dropped and the button
    // goes back to the plain 18 by 18 face.
    if (!faces->IsLoaded() || faces->Width() < 2) {
        m_faces.reset();
        m_size = { kDefaultSize, kDefaultSize };
        return false;
    }
    // Each face is half the picture: a 40 by 20 picture gives 20 by 20 faces, with the pressed
    // face read from x = 20.
    m_size = { faces->Width() / 2, faces->Height() };
    m_faces = std::move(faces);
    return true;
}

void CGameBitmapButton::Draw(gfx::Canvas& canvas) const
{
    const Rect r = GetRect();
    const bool pressed = IsDrawnPressed();
    if (m_faces) {
        canvas.DrawSurface(
            r.TopLeft(), m_faces->Surface(), Rect::FromPointSize({ pressed ? m_size.width : 0, 0 }, m_size), false);
        return;
    }
    // The plain face is a grey fill with one-pixel top and bottom edges whose light and dark swap
    // when pressed.
    canvas.FillRect(r, pressed ? 0x606060 : 0xC0C0C0);
    canvas.FillRect({ r.left, r.top, r.right, r.top + 1 }, pressed ? 0x202020 : 0xFFFFFF);
    canvas.FillRect({ r.left, r.bottom - 1, r.right, r.bottom }, pressed ? 0xFFFFFF : 0x202020);
}

bool CGameBitmapButton::OnMouse(const MouseEvent& event, bool& clicked)
{
    clicked = false;
    const bool inside = GetRect().Contains(event.point);
    switch (event.kind) {
    case MouseKind::LeftDown:
    case MouseKind::LeftDouble:
        if (!inside)
            return false;
        m_tracking = true;
        m_pointerInside = true;
        return true;
    case MouseKind::Move:
        if (!m_tracking)
            return false;
        m_pointerInside = inside;
        return true;
    case MouseKind::LeftUp:
        if (!m_tracking)
            return false;
        m_tracking = false;
        m_pointerInside = false;
        // A release counts as a click only when the pointer is on the button; dragging off before
        // releasing cancels it.
        clicked = inside;
        return true;
    default:
        return false;
    }
}
