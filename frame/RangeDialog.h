#pragma once
// The Range chart ("RangeDialog") of the unit handbook: a platoon type's
// fire value over range against hard targets (red) and soft targets
// (blue), as staircases under its nominal firepower, with its title, the
// axes' names and a legend; a click closes it.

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
    // The chart's title, the axes' names and the legend, in the margins
    // around the plot (20, 20)-(220, 120).
    static constexpr const char* kTitle = "Fire Value by Range";
    static constexpr platform::Point kTitleAt { 125, 3 };
    static constexpr const char* kValueLabel = "Value";
    static constexpr platform::Point kValueLabelAt { 2, 6 };
    static constexpr const char* kRangeLabel = "Range (hexes)";
    static constexpr platform::Point kRangeLabelAt { 160, 134 };
    struct LegendEntry {
        const char* text;
        platform::gfx::Pixel colour;
        platform::Point at;
    };
    static constexpr LegendEntry kLegend[2] { { "Hard", kHardColour, { 4, 134 } },
        { "Soft", kSoftColour, { 54, 134 } } };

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
