/*
 * Draws the range chart into a 250 x 150 grey picture: axes, the firepower and maximum range at
 * their ends, the labels and legend, then one staircase per target kind from the fire values at
 * ranges 1 up to the maximum. Staircase maps value onto y and range onto x inside the plot (20,
 * 20)-(220, 120). Without a type, firepower and range are 0 and no curve is drawn.
 */
#include "frame/RangeDialog.h"

#include <algorithm>
#include <string>

#include "mapview/graphics/FontObjects.h"
#include "model/GameWeapons.h"
#include "platform/gfx/Canvas.h"

using namespace platform;

std::vector<Point> CRangeDialog::Staircase(const std::vector<int>& values, int firepower)
{
    if (firepower == 0)
        return {};
    const int ranges = int(values.size());
    std::vector<Point> points { { 20, 120 } };
    for (int r = 1; r <= ranges; ++r) {
        const int v = std::max(0, values[std::size_t(r - 1)]);
        // A value of F is y 20 and 0 is the axis at 120: firepower 10 and value 4 give y 20 + 6 *
        // 100 / 10 = 80. With 4 ranges, range 2 spans x 70 to 120.
        const int y = 20 + (firepower - v) * 100 / firepower;
        points.push_back({ 20 + (r - 1) * 200 / ranges, y });
        points.push_back({ 20 + r * 200 / ranges, y });
    }
    points.push_back({ 220, 120 });
    return points;
}

void CRangeDialog::OnInitDialog()
{
    Controls()->SetClientSize({ 250, 150 });
    Controls()->Centre(true);
    Paint();
}

void CRangeDialog::Paint()
{
    m_picture = gfx::Surface(250, 150, gfx::Rgb(192, 192, 192));
    gfx::Canvas canvas(m_picture);
    canvas.SetPen({ 0x000000, 1 });
    const Point axes[3] = { { 20, 20 }, { 20, 120 }, { 220, 120 } };
    canvas.Polyline(axes);
    const int firepower = m_type ? CGameWeapons::GetNominalFirepower(m_type) : 0;
    const int range = m_type ? CGameWeapons::GetMaximumRange(m_type) : 0;
    const auto font = CreateFontObject("MS Sans Serif", 12, 700);
    canvas.SetFont(font.get());
    canvas.SetTransparentText(true);
    canvas.SetTextColour(0x000000);
    canvas.SetTextAlign(gfx::HAlign::Right, gfx::VAlign::Top);
    // Right-aligned, the firepower ends at the top of the value axis and the range at the right
    // end of the range axis.
    canvas.TextOut({ 20, 20 }, std::to_string(firepower));
    canvas.TextOut({ 220, 120 }, std::to_string(range));
    // What the chart shows: its title and the axes' names over the plot,
    // the range's under it, and which line is which beside that.
    canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Top);
    canvas.TextOut(kTitleAt, kTitle);
    canvas.TextOut(kRangeLabelAt, kRangeLabel);
    canvas.SetTextAlign(gfx::HAlign::Left, gfx::VAlign::Top);
    canvas.TextOut(kValueLabelAt, kValueLabel);
    for (const LegendEntry& entry : kLegend) {
        canvas.FillRect({ entry.at.x, entry.at.y + 5, entry.at.x + 10, entry.at.y + 7 }, entry.colour);
        canvas.TextOut({ entry.at.x + 13, entry.at.y }, entry.text);
    }
    std::vector<int> hard, soft;
    // A range of 0 leaves both lists empty, so with firepower each curve runs flat along the axis.
    for (int r = 1; r <= range; ++r) {
        hard.push_back(CGameWeapons::GetFireValueVsHard(m_type, r));
        soft.push_back(CGameWeapons::GetFireValueVsSoft(m_type, r));
    }
    canvas.SetPen({ kHardColour, 1 });
    canvas.Polyline(Staircase(hard, firepower));
    canvas.SetPen({ kSoftColour, 1 });
    canvas.Polyline(Staircase(soft, firepower));
    Controls()->ShowSurface(kArea, m_picture);
}

void CRangeDialog::OnSurfaceMouse(int /*id*/, const MouseEvent& event)
{
    if (event.kind == MouseKind::LeftDown)
        OnOk();
}
