#pragma once
// A small floating window above the map that shows one unit panel, drawn as
// the info box draws it: a unit of a hex's stack, or a unit record that is
// not on the map (one being moved or placed). The player drags it about the
// frame's client area, steps through the hex's units with the right button
// and selects units in it as in the info box. Its place is in frame-client
// points; the frame lays it out and shows it.

#include <functional>
#include <vector>

#include "mapview/DirectDrawWnd.h"
#include "model/PlacedUnit.h"
#include "platform/core/Rect.h"

class CInfoBoxWnd;
class CMapView;

class CStackWnd : public CDirectDrawWnd {
public:
    static constexpr platform::gfx::Pixel kOpaqueGrey = 0x808080;

    CStackWnd(CMapView* view, CInfoBoxWnd* infoBox);
    ~CStackWnd() override;

    // How the window reaches its owner: a new place (frame-client points)
    // and whether it is shown.
    using Placer = std::function<void(platform::Rect place, bool shown)>;
    void SetPlacer(Placer placer) { m_placer = std::move(placer); }
    // How a click gives the keyboard back to the owner, whose keys the
    // window has none of.
    void SetFocusReturn(std::function<void()> giveBack) { m_giveFocusBack = std::move(giveBack); }
    // The frame's client area, which the window stays inside while dragged.
    void SetBounds(platform::Rect bounds) { m_bounds = bounds; }

    int OnCreate() override;
    void OnSize(platform::Size client) override;
    void OnMouse(const platform::MouseEvent& event) override;

    // The window's size becomes the info box's panel size.
    void FitToPanel();
    // Centred at (3/4, 1/4) of the bounds.
    void PlaceAtStart();
    // Shown or hidden; a hidden window stays so through updates until a new
    // entry, selection or record comes.
    void ShowStackWindow(bool show);
    void SetStackEntry(int column, int row, int index);
    void SetFromSelection(int column, int row, const std::vector<int>& indices);
    void ShowUnitRecord(const PlacedUnit& unit, int column, int row);
    void UpdateStackWindow();
    // Right edge at x, top at y, in frame-client points.
    void MoveTopRightTo(int x, int y);
    void SetOpaque(bool opaque);
    void Repaint();

    // Whether the unit at stack position index + 1 of the hex may be shown.
    bool IsUnitShown(int index) const;

    int GetStackIndex() const { return m_index; }
    HexPos GetHex() const { return { m_column, m_row }; }
    const PlacedUnit& GetUnitRecord() const { return m_unit; }
    bool IsHidden() const { return m_hidden; }
    bool IsShown() const { return m_shown; }
    bool IsOpaque() const { return m_opaque; }
    const platform::Rect& Place() const { return m_place; }

private:
    // The first shown unit from `index` on, once round the stack; -1 when none.
    int NextShown(int index, int count) const;
    int StackCount() const;
    void SetShown(bool shown);
    void MoveBy(int dx, int dy);

    CMapView* m_view;
    CInfoBoxWnd* m_infoBox;
    int m_index = 0;
    int m_column = 0;
    int m_row = 0;
    PlacedUnit m_unit;
    platform::Point m_dragAnchor { -1, -1 };
    bool m_hidden = false;
    bool m_opaque = false;
    bool m_shown = false;
    platform::Rect m_place;
    std::function<void()> m_giveFocusBack;
    platform::Rect m_bounds;
    Placer m_placer;
};
