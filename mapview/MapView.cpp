#include "mapview/MapView.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "ai/Game.h"

using platform::Point;
using platform::Rect;

CMapView::CMapView(CGame* game)
    : CEffectsView(game)
    , m_game(game)
{
}

void CMapView::PaintRect(const Rect& mapRect)
{
    CEffectsView::PaintRect(mapRect);
    // A paint over the whole of the line drawn before has erased it; the
    // markers draw it again when it still is to be drawn.
    if (m_drawnTrace.Intersect(mapRect) == m_drawnTrace)
        m_drawnTrace = {};
    DrawMarkers();
    DrawMoveTrail();
}

Rect CMapView::TraceLineRect(HexPos firer, HexPos target) const
{
    const Point from = GetLaunchPoint(firer.column, firer.row);
    const Point to = GetImpactPoint(target.column, target.row);
    return { std::min(from.x, to.x) - kTraceWidth, std::min(from.y, to.y) - kTraceWidth,
        std::max(from.x, to.x) + kTraceWidth, std::max(from.y, to.y) + kTraceWidth };
}

void CMapView::DrawMarkers()
{
    if (!m_game)
        return;
    const bool flat = Is2D();
    // Unset hexes are tested before turning: a turned -1 is a real number.
    if (IsSet(m_game->m_blockingHex)) {
        const HexPos marked = RotateHex(m_game->m_blockingHex);
        DrawIconCell(GetIconSheet(), flat ? kCellMarked2D : kCellMarked3D, marked.column, marked.row);
    }
    const HexPos firer = m_game->m_traceFirerHex;
    const HexPos target = m_game->m_traceTargetHex;
    if (!IsSet(target))
        return;
    const HexPos to = RotateHex(target);
    if (flat)
        DrawIconCell(GetIconSheet(), kCellTraceTarget, to.column, to.row);
    if (!IsSet(firer))
        return;
    const HexPos from = RotateHex(firer);
    if (!ShouldDrawTraceLine(from, to))
        return;
    auto canvas = GetSurfaceCanvas();
    canvas.SetPen(m_traceLinePen);
    canvas.MoveTo(GetLaunchPoint(from.column, from.row));
    canvas.LineTo(GetImpactPoint(to.column, to.row));
    m_drawnTrace = m_drawnTrace.Union(TraceLineRect(from, to));
}

bool CMapView::ShouldDrawTraceLine(HexPos firer, HexPos target) const
{
    if (!m_game || firer == target || !Is2D())
        return false;
    const HexPos m = RotateHex(firer);
    return m_game->m_map.IsOnMap(m.column, m.row) && m_game->GetEnemyContact(m.column, m.row) == 1;
}

void CMapView::DrawMoveTrail()
{
    if (!m_game || !Is2D())
        return;
    HexList hexes;
    m_game->CollectUndoHexes(hexes);
    for (const HexListNode* node = hexes.Head(); node; node = node->next)
        DrawEntryArrow(node->value);
}

void CMapView::DrawEntryArrow(HexPos mapHex)
{
    if (!m_game->m_entrySides.Contains(mapHex.column, mapHex.row))
        return;
    // Under hidden information a trail must not show where the enemy went.
    if (!m_game->IsHexVisibleToMover(mapHex.column, mapHex.row))
        return;
    const HexSide side = Geometry().RotateHexSide(m_game->m_entrySides.At(mapHex.column, mapHex.row));
    if (!side.IsSingleSide())
        return;
    const HexPos view = RotateHex(mapHex);
    DrawIconCell(GetIconSheet(), kCellFirstArrow + HexSideIndex(side), view.column, view.row);
}

void CMapView::RefreshMarkers()
{
    DrawMarkers();
    if (!m_game || !(IsSet(m_game->m_blockingHex) || IsSet(m_game->m_traceFirerHex) || IsSet(m_game->m_traceTargetHex)))
        return;
    // The 2D views' hot spot outline lies over the marks, as a paint draws
    // it: a mark drawn over it would stay until the hex is painted again.
    if (Is2D() && IsBlinkOn() && HasMap())
        DrawHotSpotOutline();
    PresentClient();
}

void CMapView::RepaintSpan(int column1, int row1, int column2, int row2)
{
    // A line drawn before goes too: a fire's result may have changed the
    // contact that let it be drawn, and a line half covered by the repaint
    // of its two hexes would stay behind.
    Rect span = m_drawnTrace;
    if (column1 != -1 && row1 != -1 && column2 != -1 && row2 != -1) {
        const HexPos a = RotateHex(column1, row1);
        const HexPos b = RotateHex(column2, row2);
        if (ShouldDrawTraceLine(a, b))
            span = span.Union(TraceLineRect(a, b));
    }
    if (span.IsEmpty())
        return;
    PaintMapRect(span);
    PresentClient();
}

void CMapView::Redraw()
{
    CEffectsView::Redraw();
    m_shownMarks = CurrentMarks();
}

CMapView::Marks CMapView::CurrentMarks() const
{
    Marks marks;
    if (!m_game)
        return marks;
    const CGame& g = *m_game;
    const int width = g.m_map.GetWidth();
    const int height = g.m_map.GetHeight();
    std::vector<bool> seen(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)));
    const auto add = [&](int x, int y) {
        if (!g.m_map.IsOnMap(x, y) || seen[static_cast<std::size_t>(x * height + y)] || !IsStrikeVisible(x, y))
            return;
        seen[static_cast<std::size_t>(x * height + y)] = true;
        marks.strikes.push_back({ x, y });
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (g.m_airStrikeValue.Contains(x, y) && g.m_airStrikeValue.At(x, y) != 0)
                add(x, y);
    for (const auto* node = g.m_pendingFire.Head(); node; node = node->next)
        add(node->value.targetColumn, node->value.targetRow);
    std::sort(marks.strikes.begin(), marks.strikes.end(),
        [](HexPos a, HexPos b) { return a.column < b.column || (a.column == b.column && a.row < b.row); });
    marks.blocking = g.m_blockingHex;
    marks.traceFirer = g.m_traceFirerHex;
    marks.traceTarget = g.m_traceTargetHex;
    if (g.IsFirePending())
        marks.pendingFirer = g.m_opFirerHex;
    if (Is2D()) {
        HexList hexes;
        g.CollectUndoHexes(hexes);
        for (const HexListNode* node = hexes.Head(); node; node = node->next) {
            const HexPos hex = node->value;
            const HexSide side
                = g.m_entrySides.Contains(hex.column, hex.row) ? g.m_entrySides.At(hex.column, hex.row) : HexSide::None;
            marks.trail.emplace_back(hex, side.Value());
        }
    }
    return marks;
}

void CMapView::RepaintChangedMarks()
{
    if (!m_game)
        return;
    Marks now = CurrentMarks();
    if (now == m_shownMarks)
        return;
    const Marks before = std::exchange(m_shownMarks, now);
    std::vector<HexPos> hexes;
    std::set_symmetric_difference(before.strikes.begin(), before.strikes.end(), now.strikes.begin(), now.strikes.end(),
        std::back_inserter(hexes),
        [](HexPos a, HexPos b) { return a.column < b.column || (a.column == b.column && a.row < b.row); });
    if (before.blocking != now.blocking)
        hexes.insert(hexes.end(), { before.blocking, now.blocking });
    if (before.pendingFirer != now.pendingFirer)
        hexes.insert(hexes.end(), { before.pendingFirer, now.pendingFirer });
    // An arrow that went (a result takes back no move, so the trail is
    // dropped) or turned.
    const auto inOneOnly = [&](const auto& one, const auto& other) {
        for (const auto& entry : one)
            if (std::find(other.begin(), other.end(), entry) == other.end())
                hexes.push_back(entry.first);
    };
    inOneOnly(before.trail, now.trail);
    inOneOnly(now.trail, before.trail);
    const bool traceChanged = before.traceFirer != now.traceFirer || before.traceTarget != now.traceTarget;
    if (traceChanged)
        hexes.insert(hexes.end(), { before.traceTarget, now.traceTarget });
    for (const HexPos hex : hexes)
        if (IsSet(hex) && m_game->m_map.IsOnMap(hex.column, hex.row))
            RepaintHex(hex.column, hex.row);
    // The line drawn before goes, the new one (when it is drawn) comes.
    if (traceChanged)
        RepaintSpan(now.traceFirer.column, now.traceFirer.row, now.traceTarget.column, now.traceTarget.row);
}
