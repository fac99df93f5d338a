#pragma once
// The animation layer: unit sprites of the 3D views and the burning and
// smoke animation, which come with the 3D views. In the 2D views it draws
// the counters of the display layer.

#include <array>

#include "mapview/DisplayView.h"

class CAnimationView : public CDisplayView {
public:
    explicit CAnimationView(CGame* game)
        : CDisplayView(game)
    {
    }
    ~CAnimationView() override = default;

    // The visible hexes are seen from the hot spot: moving it changes the
    // shading of the whole map.
    // The selected-unit marks cover the first eight units of the hot spot's
    // stack and go when the hot spot moves.
    void SetHotSpot(int column, int row) override
    {
        ClearSelectedStackUnits();
        CDisplayView::SetHotSpot(column, row);
        if (AreVisibleHexesShown())
            Redraw();
    }

    static constexpr int kMarkedUnits = 8;
    // Marks the given stack indices (0 up; 8 and up ignored) selected.
    void SetSelectedStackUnits(const int* indices, int count)
    {
        for (int i = 0; i < count; ++i)
            if (indices[i] >= 0 && indices[i] < kMarkedUnits)
                m_selectedUnits[std::size_t(indices[i])] = true;
    }
    void ClearSelectedStackUnits() { m_selectedUnits.fill(false); }
    bool IsStackUnitSelected(int index) const
    {
        return index >= 0 && index < kMarkedUnits && m_selectedUnits[std::size_t(index)];
    }
    // A map hex made the hot spot with those units marked.
    void SelectHexAndUnits(int mapColumn, int mapRow, const int* indices, int count)
    {
        const HexPos v = RotateHex(HexPos { mapColumn, mapRow });
        SetHotSpot(v.column, v.row);
        SetSelectedStackUnits(indices, count);
    }
    // The bases under the 3D views' unit pictures; the pictures come with
    // the 3D units.
    void ToggleUnitBases() { m_unitBases = !m_unitBases; }
    bool AreUnitBasesShown() const { return m_unitBases; }
    // The on-map thermometers: 0 off, 1 action, 2 strength, 3 morale; drawn
    // with the 3D units.
    void SetThermometerMode(int mode) { m_thermometerMode = mode; }
    int GetThermometerMode() const { return m_thermometerMode; }

    // After fire and combat: the burning and smoke of the 3D views.
    void UpdateHexFireEffect(int /*mapColumn*/, int /*mapRow*/) { }

    // 2D: the display layer's counters. 3D: the hexes in the terrain's
    // order (rows top to bottom, odd columns before even ones, so a lower
    // hex in front comes after the ones behind it), each followed by its
    // hex overlay; the unit sprites come with the 3D views.
    void DrawUnits(int firstColumn, int firstRow, int columns, int rows) override
    {
        if (Is2D()) {
            CDisplayView::DrawUnits(firstColumn, firstRow, columns, rows);
            return;
        }
        for (int r = firstRow; r < firstRow + rows; ++r)
            for (int parity : { 1, 0 })
                for (int c = firstColumn; c < firstColumn + columns; ++c)
                    if ((c & 1) == parity)
                        DrawHexOverlay(c, r);
    }

private:
    std::array<bool, kMarkedUnits> m_selectedUnits {};
    bool m_unitBases = true;
    int m_thermometerMode = 0;
};
