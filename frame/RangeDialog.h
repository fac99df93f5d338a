#pragma once
// The Range chart ("RangeDialog") of the unit handbook: a platoon type's
// fire value over range against hard targets (red) and soft targets
// (blue), as staircases under its nominal firepower; a click closes it.

#include <vector>

#include "platform/core/Point.h"
#include "platform/gfx/Surface.h"
#include "platform/ui/Dialog.h"

class PlatoonType;

class CRangeDialog : public platform::ui::Dialog {
public:
    static constexpr int kArea = 1000;
    static constexpr platform::gfx::Pixel kHardColour = 0xFF0000;
    static constexpr platform::gfx::Pixel kSoftColour = 0x0000FF;

    explicit CRangeDialog(const PlatoonType* type)
        : Dialog("RangeDialog")
        , m_type(type)
    {
    }

    // One curve: from (20, 120) a step per range 1..R of the values (below
    // 0 taken as 0) scaled under the firepower F, then to (220, 120).
    // Without firepower there is no curve.
    static std::vector<platform::Point> Staircase(const std::vector<int>& values, int firepower);

    void OnInitDialog() override;
    void OnSurfaceMouse(int id, const platform::MouseEvent& event) override;
    const platform::gfx::Surface& Picture() const { return m_picture; }

private:
    void Paint();
    const PlatoonType* m_type;
    platform::gfx::Surface m_picture;
};
