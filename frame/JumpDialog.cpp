/*
 * Sizes, paints and hit-tests the miniature map. OnInitDialog asks FitToMap for a client size from
 * the map's column and row counts, cancels when there is no map, and paints the view's jump map
 * once into m_picture. A left click scales the point from client pixels to whole-map pixels and
 * ends the dialog as OK.
 */
#include "frame/JumpDialog.h"

#include <algorithm>

#include "mapview/MapView.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

Size CJumpDialog::FitToMap(int columns, int rows)
{
    if (columns <= 0 || rows <= 0)
        return { 0, 0 };
    int width = 480;
    int height = 480 * rows / columns;
    // A tall map overflows the height cap: 20 x 40 gives 960 high, so the height becomes 320 and
    // the width 320 * 20 / 40 = 160.
    if (height > 320) {
        height = 320;
        width = 320 * columns / rows;
    }
    // Halved only when the map is small both ways: a long, narrow map keeps
    // its full width (100 x 20 gives 480 x 96, 40 x 20 gives 240 x 120).
    if (columns < 48 && rows < 32) {
        width /= 2;
        height /= 2;
    }
    // The result is kept at least 1 each way, so a very lopsided map never gives a zero side.
    return { std::max(width, 1), std::max(height, 1) };
}

void CJumpDialog::OnInitDialog()
{
    const HexGeometry& geometry = m_view->Geometry();
    m_client = FitToMap(geometry.GetMapWidth(), geometry.GetMapHeight());
    if (m_client.width <= 0) {
        OnCancel();
        return;
    }
    Controls()->SetClientSize(m_client);
    Controls()->Centre(true);
    Paint();
}

void CJumpDialog::Paint()
{
    m_picture = gfx::Surface(m_client.width, m_client.height, 0);
    gfx::Canvas canvas(m_picture);
    m_view->DrawJumpMap(canvas, m_client.width, m_client.height);
    Controls()->ShowSurface(kArea, m_picture);
}

void CJumpDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind != MouseKind::LeftDown || m_client.width <= 0 || m_client.height <= 0)
        return;
    const HexGeometry& geometry = m_view->Geometry();
    // Proportional scaling: a click at x 120 in a 240-wide client over a 4800-pixel-wide map gives
    // x 2400.
    m_point = { geometry.GetMapPixelWidth() * event.point.x / m_client.width,
        geometry.GetMapPixelHeight() * event.point.y / m_client.height };
    OnOk();
}
