#pragma once
// Jump Map ("JumpDialog"): the whole map in miniature, shaped like the map;
// a click ends it with the clicked point in whole-map pixels of the view.

#include "platform/core/Point.h"
#include "platform/core/Size.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class CMapView;

class CJumpDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;

    explicit CJumpDialog(CMapView* view)
        : Dialog("JumpDialog")
        , m_view(view)
    {
    }

    // The miniature's size for a map: 480 wide, 320 high at most, halved
    // for a map under 48 columns and 32 rows; nothing without a map.
    static platform::Size FitToMap(int columns, int rows);

    void OnInitDialog() override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;

    platform::Point GetPoint() const { return m_point; }
    const platform::gfx::Surface& Picture() const { return m_picture; }

private:
    void Paint();

    CMapView* m_view;
    platform::Size m_client;
    platform::Point m_point { 0, 0 };
    platform::gfx::Surface m_picture;
};
