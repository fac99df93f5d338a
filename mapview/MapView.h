#pragma once
// The map view: the top of the chain of ten layers the frame creates once
// with the game object. Over what the layers below painted it draws the
// marked hex (the line-of-sight blocking hex), the fire trace's target and
// line, and the arrows of the move trail.

#include <cstdint>
#include <utility>
#include <vector>

#include "mapview/EffectsView.h"
#include "platform/gfx/Canvas.h"

class CMapView : public CEffectsView {
public:
    // Cells of the view's icon sheet.
    static constexpr int kCellMarked2D = 10;
    static constexpr int kCellMarked3D = 21;
    static constexpr int kCellTraceTarget = 13;
    static constexpr int kCellFirstArrow = 15; // N; then NE, SE, S, SW, NW
    // The trace line's pen: orange, 2 pixels.
    static constexpr platform::gfx::Pixel kTraceColour = 0xF5A000;
    static constexpr int kTraceWidth = 2;

    explicit CMapView(CGame* game);
    ~CMapView() override = default;

    // The display layer's paint, then the markers and the move trail.
    void PaintRect(const platform::Rect& mapRect) override;
    // The marked hex (cell 10 in the 2D views, 21 in the others), and in the
    // 2D views the fire trace's target (cell 13) and line.
    void DrawMarkers();
    // The entry arrow of each hex the moves of this step passed, in the 2D
    // views, for the hexes the side to move can see.
    void DrawMoveTrail();
    // DrawMarkers (in the 2D views the hot spot outline again over them),
    // then presents the client when something is marked.
    void RefreshMarkers();
    // Map hexes: repaints the trace line's rectangle, when the line between
    // them is one that is drawn, and the rectangle of a line still on the
    // map from before (a fire trace whose line is no longer drawn).
    void RepaintSpan(int column1, int row1, int column2, int row2);
    // View hexes: the trace line joins them (two hexes, the first on the
    // map with enemy contact exactly 1, a 2D view).
    bool ShouldDrawTraceLine(HexPos firer, HexPos target) const;

    // The marks the battle may set or drop without a repaint of their hexes
    // (the strike marks of air strikes and plotted fire, the marked hex, the
    // fire trace's target and line, the pending opportunity firer, which
    // turned toward its target, the 2D move trail's arrows): each that
    // differs from what the picture last took up is repainted, so that the
    // window shows what a full repaint draws. The frame calls it after the
    // battle changed.
    void RepaintChangedMarks();
    // The full redraw, after which the picture holds the marks as they are.
    void Redraw() override;

    const platform::gfx::Pen& GetTraceLinePen() const { return m_traceLinePen; }

private:
    struct Marks {
        std::vector<HexPos> strikes; // map hexes, columns then rows
        HexPos blocking { -1, -1 };
        HexPos traceFirer { -1, -1 };
        HexPos traceTarget { -1, -1 };
        HexPos pendingFirer { -1, -1 };
        // Map hexes of the move trail, each with its arrow's side.
        std::vector<std::pair<HexPos, std::uint32_t>> trail;
        friend bool operator==(const Marks&, const Marks&) = default;
    };
    Marks CurrentMarks() const;

    static bool IsSet(HexPos hex) { return hex.column != -1 && hex.row != -1; }
    void DrawEntryArrow(HexPos mapHex);
    // The map rectangle a trace line between two view hexes covers.
    platform::Rect TraceLineRect(HexPos firer, HexPos target) const;

    CGame* m_game;
    platform::gfx::Pen m_traceLinePen { kTraceColour, kTraceWidth };
    // Where trace lines were drawn since a paint last covered them all.
    platform::Rect m_drawnTrace;
    // The marks as the picture last took them up.
    Marks m_shownMarks;
};
