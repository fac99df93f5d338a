// The terrain layer's overlays: map labels and the compass, hex outlines
// and contours, the hot spot and its blink on fake timers, and the 3D clip
// regions, probed on small hand-made maps.

#include "tests/mapview/MapViewFixture.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/Font.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Pixel;

// Label boxes are white with a black border, and in 3D the outlines are black; several tests fill
// the back buffer with white so that only what a pass draws shows up.
constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
// The colour of hex outlines in the 2D views.
constexpr Pixel kGrey = 0x636363;
// The colour of contours, the edges where a hex's level differs from its neighbour's.
constexpr Pixel kBrown = 0x734A00;
// The colour of the hot spot's outline.
constexpr Pixel kRed = 0xFF0000;
// A sentinel that only PutMarker writes: finding it again at the same point means nothing painted
// over that pixel.
constexpr Pixel kMarker = 0x123456;
// A client that shows the whole 8 by 8 map in the 3D normal view.
constexpr platform::Size kWide { 1400, 1000 };

// A fixture of the map view that adds label, marker and pixel-search helpers to MapViewTest; the
// hex indices used below assume its 8 by 8 map.
class OverlayTest : public MapViewTest {
protected:
    // Every test starts from a fresh 8 by 8 map, so hexes 0..7 in each direction exist and 7 is
    // the edge.
    void SetUp() override { MakeMap(8, 8); }

    // Appends a copy to the map's label list and returns the stored element, so later edits reach
    // the label the view draws.
    MapLabel& AddLabel(double x, double y, int size, int alignment, int colour, const char* text)
    {
        MapLabel label;
        label.x = x;
        label.y = y;
        label.size = size;
        label.alignment = alignment;
        label.colour = colour;
        label.text = String(text);
        return m_game.m_map.EditLabels().Append(label)->value;
    }
    // The number of rectangles the host has presented since the last ClearPresents; the tests read
    // it as the number of repaints.
    int Presents() const { return static_cast<int>(m_host->Presents().size()); }
    // A pixel the next full repaint overwrites: its survival tells that
    // nothing was repainted.
    void PutMarker(Point picture)
    {
        // The marker is given in picture coordinates, as At reads them; subtracting the scroll
        // origin turns it into back-buffer coordinates.
        const Point o = m_view->ScrollOrigin();
        m_view->BackBuffer().SetPixel(picture.x - o.x, picture.y - o.y, kMarker);
    }
    // Returns true as soon as any pixel in the half-open rectangle (right and bottom excluded) has
    // the colour; an empty rectangle gives false.
    bool CountIn(Rect r, Pixel colour) const
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (At({ x, y }) == colour)
                    return true;
        return false;
    }
    // Gives a known background before a drawing pass, so the pixels that differ afterwards are the
    // ones the pass drew.
    void FillBack(Pixel colour) { m_view->BackBuffer().Fill(colour); }
};

// ---- labels ----

TEST_F(OverlayTest, LabelFontBySizeAndMode)
{
    Show();
    struct Case {
        int mode;
        int size;
        int index;
    };
    // Size 3 outside modes 2 and 4 takes the largest font.
    const Case cases[]
        = { { 1, 0, 1 }, { 1, 2, 3 }, { 1, 3, 3 }, { 0, 1, 2 }, { 3, 3, 3 }, { 2, 0, 0 }, { 2, 3, 3 }, { 4, 2, 2 } };
    // The font index depends on both mode and size: modes 2 and 4 use the size itself (mode 2,
    // size 0 gives 0), while the other modes add one and stop at 3 (mode 1: 0 gives 1, 2 gives 3).
    for (const Case& c : cases) {
        m_view->SetViewMode(c.mode, 0, 0);
        EXPECT_EQ(m_view->GetLabelFontIndex(c.size), c.index) << "mode " << c.mode << " size " << c.size;
    }
    EXPECT_EQ(m_view->GetFont(0).Spec().height, 10);
    EXPECT_EQ(m_view->GetFont(3).Spec().height, 24);
    EXPECT_EQ(m_view->GetFont(3).Spec().face, "Times Roman");
    // 700 is the bold weight on the usual 100 to 900 font scale.
    EXPECT_GE(m_view->GetFont(3).Spec().weight, 700);
    // The view's own label font: 24, 14, 10, 18, 14 for modes 0..4.
    const int heights[5] = { 24, 14, 10, 18, 14 };
    // Unlike GetLabelFontIndex, the view's own label font depends on the mode only.
    for (int mode = 0; mode < 5; ++mode) {
        m_view->SetViewMode(mode, 0, 0);
        EXPECT_EQ(m_view->GetViewLabelFont().Spec().height, heights[mode]) << "mode " << mode;
    }
}

// One placement per alignment, on a plain map and on a turned one; the expected box position is
// worked out from `shown` and `shift`.
struct LabelCase {
    int alignment;
    bool rotated;
    const char* shown; // the text as drawn, with the anchor's "+"
    int shift; // 0: box from the anchor, 1: half the text to the left, 2: the whole text
};
// Lets gtest name the failing parameter; the text and the shift follow from these two fields.
std::ostream& operator<<(std::ostream& out, const LabelCase& c)
{
    return out << "alignment " << c.alignment << (c.rotated ? " turned" : "");
}

class LabelPlacementTest : public OverlayTest, public ::testing::WithParamInterface<LabelCase> { };

TEST_P(LabelPlacementTest, AnchorAlignmentMarkerAndBox)
{
    const LabelCase c = GetParam();
    // Size 0 in mode 1 selects font 1, which is why the extent below is measured with GetFont(1).
    AddLabel(3.5, 4.25, 0, c.alignment, 0, "Ab");
    Show(1, c.rotated);
    m_view->ShowLabels(true);
    const auto& g = m_view->Geometry();
    double fx = 3.5;
    double fy = 4.25;
    // A turned map mirrors positions about the 8 by 8 map: (3.5, 4.25) is drawn at (4.5, 3.75).
    if (c.rotated) {
        fx = 8 - fx;
        fy = 8 - fy;
    }
    const Point anchor { g.GetLabelX(fx), g.GetLabelY(fx, fy) };
    const platform::Size extent = m_view->GetFont(1).Extent(c.shown);
    ASSERT_GT(extent.width, 0);
    // The box is 5 pixels wider than the text on each side; for example, with a text 20 wide and
    // shift 1, left is anchor.x - 15 and right is anchor.x + 15, centred on the anchor.
    const int left = anchor.x - 5 - (c.shift == 1 ? extent.width / 2 : c.shift == 2 ? extent.width : 0);
    // The text sits on the anchor's line, and bottom = top + 1.5 * height puts the box's lower
    // edge half a text height below the anchor.
    const int top = anchor.y - extent.height;
    const int right = left + extent.width + 10;
    const int bottom = top + extent.height + extent.height / 2;
    // A black border inside the box, white inside it, the map outside.
    EXPECT_EQ(At({ left, anchor.y }), kBlack);
    EXPECT_EQ(At({ right - 1, anchor.y }), kBlack);
    EXPECT_EQ(At({ (left + right) / 2, top }), kBlack);
    EXPECT_EQ(At({ (left + right) / 2, bottom - 1 }), kBlack);
    // The pixels just outside the border prove the box is no wider than computed.
    EXPECT_NE(At({ left - 1, anchor.y }), kBlack);
    EXPECT_NE(At({ right, anchor.y }), kBlack);
    EXPECT_EQ(At({ left + 2, bottom - 2 }), kWhite);
    // The text is black, within the box, beside the anchor as aligned.
    EXPECT_TRUE(CountIn({ left + 1, top + 1, right - 1, anchor.y }, kBlack));
}

// Turning the map swaps alignments 0 and 2, since their anchor "+" changes side; centred text (1)
// keeps its shift.
INSTANTIATE_TEST_SUITE_P(Labels, LabelPlacementTest,
    ::testing::Values(LabelCase { 0, false, "+ Ab", 0 }, LabelCase { 1, false, "Ab", 1 },
        LabelCase { 2, false, "Ab +", 2 }, LabelCase { 0, true, "Ab +", 2 }, LabelCase { 2, true, "+ Ab", 0 },
        LabelCase { 1, true, "Ab", 1 }));

TEST_F(OverlayTest, LabelColours)
{
    // Colours 0, 1, 2 and an unknown 7 (black), far apart.
    AddLabel(1.0, 1.5, 2, 1, 0, "Wmw");
    // Labels are 4 map units apart, so the 80 by 24 search boxes below cannot catch a neighbour's
    // text.
    AddLabel(5.0, 1.5, 2, 1, 1, "Wmw");
    AddLabel(1.0, 5.5, 2, 1, 2, "Wmw");
    AddLabel(5.0, 5.5, 2, 1, 7, "Wmw");
    Show();
    m_view->ShowLabels(true);
    const auto& g = m_view->Geometry();
    // The search box spans 40 pixels either side of the anchor and 24 above it, enough for a
    // size-2 "Wmw".
    auto box = [&](double x, double y) {
        const Point a { g.GetLabelX(x), g.GetLabelY(x, y) };
        return Rect { a.x - 40, a.y - 24, a.x + 40, a.y };
    };
    EXPECT_TRUE(CountIn(box(1.0, 1.5), kBlack));
    EXPECT_TRUE(CountIn(box(5.0, 1.5), 0x0000FF));
    EXPECT_TRUE(CountIn(box(1.0, 5.5), 0x006600));
    EXPECT_TRUE(CountIn(box(5.0, 5.5), kBlack));
    // An unknown colour falls back to black, so neither blue nor green may appear.
    EXPECT_FALSE(CountIn(box(5.0, 5.5), 0x0000FF));
    EXPECT_FALSE(CountIn(box(5.0, 5.5), 0x006600));
}

TEST_F(OverlayTest, LabelsOnDrawAtOnceAndOffRepaints)
{
    AddLabel(3.0, 3.5, 1, 1, 0, "Wood");
    Show();
    const auto& g = m_view->Geometry();
    const Point anchor { g.GetLabelX(3.0), g.GetLabelY(3.0, 3.5) };
    // Hex (6, 6) lies well away from the label, so the marker there tells a full repaint from
    // drawing on top.
    const Point away = g.GetHexCentre(6, 6);
    PutMarker(away);
    m_host->ClearPresents();
    m_view->ShowLabels(true);
    EXPECT_TRUE(m_view->AreLabelsShown());
    // Turning labels on gives one present, for drawing them over the current picture.
    EXPECT_EQ(Presents(), 1);
    EXPECT_EQ(At(away), kMarker) << "labels are drawn over the picture, not repainted";
    EXPECT_TRUE(CountIn({ anchor.x - 20, anchor.y - 18, anchor.x + 20, anchor.y }, kBlack));
    // A hex repaint under a label draws the label again, whole.
    m_view->RepaintHexRect(3, 3);
    EXPECT_TRUE(CountIn({ anchor.x - 20, anchor.y - 18, anchor.x + 20, anchor.y }, kBlack));
    // Turning labels off instead repaints everything: the marker is overwritten and the label's
    // black pixels go.
    m_view->ShowLabels(false);
    EXPECT_NE(At(away), kMarker) << "off repaints everything";
    EXPECT_FALSE(CountIn({ anchor.x - 20, anchor.y - 18, anchor.x + 20, anchor.y }, kBlack));
}

// ---- the compass ----

struct CompassCase {
    HexPos hex; // a map hex
    // Passed to SetCompass unchanged; the cases give, for each index, which label each side shows.
    int index;
    bool rotated;
    // The label of each side N, NE, SE, S, SW, NW; null where no neighbour is.
    const char* labels[6];
};
// Names the failing parameter for gtest; the labels are left out.
std::ostream& operator<<(std::ostream& out, const CompassCase& c)
{
    return out << "hex " << c.hex.column << ", " << c.hex.row << " index " << c.index << (c.rotated ? " turned" : "");
}

class CompassTest : public OverlayTest, public ::testing::WithParamInterface<CompassCase> { };

TEST_P(CompassTest, LabelsByIndexOnlyWhereNeighboursAre)
{
    const CompassCase c = GetParam();
    m_game.m_map.SetCompass(c.hex, c.index);
    Show(1, c.rotated);
    m_view->ShowLabels(true);
    const auto& g = m_view->Geometry();
    // The compass is set on a map hex, but the icon and labels are probed at the hex where the
    // view shows it, which differs on a turned map.
    const HexPos v = m_view->RotateHex(c.hex);
    // Cell 206 of a sheet 12 cells across: column 206 % 12 = 2, row 206 / 12 = 17.
    EXPECT_EQ(CellAtHex(v.column, v.row), (ProbedCell { "Icons2d.bmp", 206 % 12, 206 / 12 }));
    const HexSide sides[6] = { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South,
        HexSide::SouthWest, HexSide::NorthWest };
    const platform::gfx::Font& font = m_view->GetViewLabelFont();
    for (int i = 0; i < 6; ++i) {
        HexPos n;
        // GetNeighbour reports false past the map's edge, and a case must list null exactly there,
        // so edge handling is checked as well as labels.
        const bool exists = m_game.m_map.GetNeighbour(sides[i], v.column, v.row, n);
        ASSERT_EQ(exists, c.labels[i] != nullptr) << "side " << i;
        if (!exists)
            continue;
        const platform::Size e = font.Extent(c.labels[i]);
        const Point centre = g.GetHexCentre(n.column, n.row);
        // Each label box is the text's extent plus 2 pixels on each side, centred on the
        // neighbour's hex; probes one row below the top find the border at left and right - 1 and
        // white just inside.
        const int left = centre.x - e.width / 2 - 2;
        const int top = centre.y - e.height / 2;
        const int right = left + e.width + 4;
        EXPECT_EQ(At({ left, top + 1 }), kBlack) << c.labels[i];
        EXPECT_EQ(At({ right - 1, top + 1 }), kBlack) << c.labels[i];
        EXPECT_NE(At({ left - 1, top + 1 }), kBlack) << c.labels[i];
        EXPECT_NE(At({ right, top + 1 }), kBlack) << c.labels[i];
        EXPECT_EQ(At({ left + 1, top + 1 }), kWhite) << c.labels[i];
    }
}

// Hexes (0, 3) and (7, 7) lie on the map's edge, so some sides have no neighbour and draw no
// label.
INSTANTIATE_TEST_SUITE_P(Compass, CompassTest,
    ::testing::Values(CompassCase { { 3, 3 }, 0, false, { "N", "NE", "SE", "S", "SW", "NW" } },
        CompassCase { { 4, 4 }, 2, false, { "E", "SE", "SW", "W", "NW", "NE" } },
        CompassCase { { 0, 3 }, 0, false, { "N", "NE", "SE", "S", nullptr, nullptr } },
        CompassCase { { 7, 7 }, 9, false, { "NE", nullptr, nullptr, nullptr, "W", "N" } },
        // Turned: the view's N points to the map's S; map hex (7, 4) shows at (0, 3).
        CompassCase { { 4, 4 }, 0, true, { "S", "SW", "NW", "N", "NE", "SE" } },
        CompassCase { { 7, 4 }, 0, true, { "S", "SW", "NW", "N", nullptr, nullptr } }));

TEST_F(OverlayTest, CompassOnlyInTheNormal2DView)
{
    m_game.m_map.SetCompass({ 3, 3 }, 0);
    Show(2);
    m_view->ShowLabels(true);
    // In mode 2 neither the icon nor the white label boxes appear.
    EXPECT_NE(CellAtHex(3, 3), (ProbedCell { "Icons1d.bmp", 206 % 12, 206 / 12 }));
    HexPos n;
    ASSERT_TRUE(m_game.m_map.GetNeighbour(HexSide::South, 3, 3, n));
    EXPECT_FALSE(CountIn(Rect::FromPointSize(m_view->Geometry().GetHexCentre(n.column, n.row), { 4, 4 }), kWhite));
    // Off the map: nothing, and no fault.
    m_game.m_map.SetCompass({ -1, -1 }, 0);
    // A compass set off the map, at (-1, -1), must draw nothing and fail nowhere once mode 1 is
    // shown again.
    m_view->SetViewMode(1, 0, 0);
    m_view->ShowLabels(true);
    EXPECT_NE(CellAtHex(3, 3), (ProbedCell { "Icons2d.bmp", 206 % 12, 206 / 12 }));
}

// ---- outlines and contours ----

TEST_F(OverlayTest, OutlinesAndContoursIn2D)
{
    // One raised hex, so that contours have edges to draw around it.
    SetLevel(3, 3, 2);
    Show();
    const auto& g = m_view->Geometry();
    // Points on a hex's top and bottom edges, half a row from its centre.
    auto north = [&](int c, int r) { return Point { g.GetHexCentreX(c, r), g.GetHexCentreY(c, r) - g.GetHalfRow() }; };
    auto south = [&](int c, int r) { return Point { g.GetHexCentreX(c, r), g.GetHexCentreY(c, r) + g.GetHalfRow() }; };
    const Point away = g.GetHexCentre(6, 2);

    PutMarker(away);
    m_host->ClearPresents();
    m_view->ToggleHexOutlines();
    // Turning outlines on presents once and draws over the picture: the marker survives.
    EXPECT_EQ(Presents(), 1);
    EXPECT_EQ(At(away), kMarker) << "outlines are drawn over the picture";
    EXPECT_EQ(At(north(5, 5)), kGrey);
    EXPECT_EQ(At(north(3, 3)), kGrey);
    // The bottom row's south edges are drawn as well, although no hex lies below them.
    EXPECT_EQ(At(south(5, 7)), kGrey) << "the map's bottom edge";

    // Contours while outlines are on: a full repaint, and contours win.
    m_view->ToggleContours();
    // The marker is gone, which shows turning contours on while outlines are on repaints the whole
    // picture.
    EXPECT_NE(At(away), kMarker);
    EXPECT_EQ(At(north(3, 3)), kBrown) << "a level edge";
    EXPECT_NE(At(north(5, 5)), kGrey);
    EXPECT_NE(At(north(5, 5)), kBrown) << "contours draw flagged segments only";
    EXPECT_NE(At(south(5, 7)), kBrown) << "no bottom edge without a lower neighbour";
    // The raised hex's S side is the N side of its lower neighbour.
    EXPECT_EQ(At(north(3, 4)), kBrown);

    // Outlines off: a repaint, contours stay.
    m_view->ToggleHexOutlines();
    EXPECT_EQ(At(north(3, 3)), kBrown);
    // Contours off, then on while outlines are off: drawn without a repaint.
    m_view->ToggleContours();
    EXPECT_NE(At(north(3, 3)), kBrown);
    // With outlines off, contours are drawn on top: the marker survives.
    PutMarker(away);
    m_view->ToggleContours();
    EXPECT_EQ(At(away), kMarker);
    EXPECT_EQ(At(north(3, 3)), kBrown);
}

TEST_F(OverlayTest, OutlinesAndContoursIn3D)
{
    // Hex (3, 4) stands above its S neighbour and level with the rest.
    SetLevel(3, 4, 2);
    SetLevel(3, 5, 0);
    // Mode 0 is the 3D normal view; kWide fits the whole map in it.
    Show(0, false, kWide);
    const auto& g = m_view->Geometry();
    auto bottom = [&](int c, int r) { return Point { g.GetHexCentreX(c, r), g.GetHexCentreY(c, r) + g.GetHalfRow() }; };
    auto top = [&](int c, int r) { return Point { g.GetHexCentreX(c, r), g.GetHexCentreY(c, r) - g.GetHalfRow() }; };
    // The 3D painters come later: the outlines are probed on a white picture.
    FillBack(kWhite);
    m_view->ToggleHexOutlines();
    EXPECT_EQ(At(top(5, 5)), kBlack) << "black outlines in 3D";
    EXPECT_EQ(At(bottom(3, 4)), kBlack) << "the bottom edge above a lower neighbour";
    EXPECT_EQ(At(bottom(5, 7)), kBlack) << "the bottom edge at the map's edge";
    // Repainting white between the two toggles keeps outline pixels from being read as contours.
    m_view->ToggleHexOutlines();
    FillBack(kWhite);
    m_view->ToggleContours();
    // The S neighbour's own N edge is no contour (its neighbour is higher):
    // this is the raised hex's bottom edge.
    EXPECT_EQ(At(bottom(3, 4)), kBrown) << "a lower S neighbour's edge is a contour";
    EXPECT_EQ(At(top(5, 5)), kWhite);
    EXPECT_EQ(At(bottom(5, 7)), kWhite) << "the map's edge is no contour";
}

// The outline pass draws the dots a per-hex outline with its neighbours
// looked up draws, the map's edge hexes included, with every overlay on,
// levels that differ, in both 2D views and on a turned map; contours go
// the per-hex way and are the control.
struct OutlinePassCase {
    // The view mode: 1 and 2 are the two 2D views here.
    int mode;
    bool rotated;
    // When set, contours are turned on too and the per-hex draw uses the contour pen.
    bool contours;
};

class OutlinePassTest : public OverlayTest, public ::testing::WithParamInterface<OutlinePassCase> { };

// Draws the whole map once with the outline pass and once hex by hex with DrawHexOutline, each on
// white, and expects identical pixels.
TEST_P(OutlinePassTest, DrawsWhatEachHexOutlineDraws)
{
    const OutlinePassCase& c = GetParam();
    // Levels that differ, some on the map's edge, so neighbour look-ups and edges matter.
    SetLevel(3, 3, 2);
    SetLevel(0, 4, 5);
    SetLevel(7, 2, 1);
    SetLevel(4, 7, 3);
    AddLabel(2.5, 2.5, 1, 1, 0, "Hill");
    Show(c.mode, c.rotated, kWide);
    m_view->SetHotSpot(3, 3);
    m_view->ShowLabels(true);
    m_view->ShowVisibleHexes(true);
    m_view->ToggleHexOutlines();
    if (c.contours)
        m_view->ToggleContours();

    FillBack(kWhite);
    m_view->DrawOutlinesAndContours(m_view->GetVisibleMapRect());
    // Copied out because the back buffer is refilled below, and `each` reads the same buffer.
    const std::vector<Pixel> pass(m_view->BackBuffer().Pixels().begin(), m_view->BackBuffer().Pixels().end());

    FillBack(kWhite);
    {
        auto canvas = m_view->GetSurfaceCanvas();
        // A brown pen 2 wide for contours and a grey pen 1 wide for outlines, the pens the pass is
        // held to.
        canvas.SetPen({ c.contours ? kBrown : kGrey, c.contours ? 2 : 1 });
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                m_view->DrawHexOutline(canvas, x, y);
    }
    const auto& each = m_view->BackBuffer().Pixels();
    ASSERT_EQ(pass.size(), each.size());
    // Over 100 drawn pixels keeps the comparison from passing on two blank pictures.
    EXPECT_GT(std::count(each.begin(), each.end(), c.contours ? kBrown : kGrey), 100);
    std::size_t differing = 0;
    // Counts every differing pixel rather than stopping at the first, so a failure reports how
    // much differs.
    for (std::size_t i = 0; i < pass.size(); ++i)
        differing += pass[i] != each[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Views, OutlinePassTest,
    ::testing::Values(OutlinePassCase { 1, false, false }, OutlinePassCase { 1, true, false },
        OutlinePassCase { 2, false, false }, OutlinePassCase { 2, true, false }, OutlinePassCase { 1, false, true }));

// ---- the hot spot ----

TEST_F(OverlayTest, SettingTheHotSpotRepaintsItsHexes)
{
    Show();
    // Setting the hot spot a second time on the same hex presents once; moving it presents twice.
    m_view->SetHotSpot(2, 2);
    m_host->ClearPresents();
    m_view->SetHotSpot(2, 2);
    ASSERT_EQ(Presents(), 1) << "the same hex: repainted once";
    m_host->ClearPresents();
    // The old hex is presented first, then the new one, as the checks on indexes 0 and 1 require.
    m_view->SetHotSpot(5, 4);
    ASSERT_EQ(Presents(), 2) << "another hex: both";
    const auto& g = m_view->Geometry();
    EXPECT_TRUE(m_host->Presents()[0].Contains(g.GetHexCentre(2, 2)));
    EXPECT_TRUE(m_host->Presents()[1].Contains(g.GetHexCentre(5, 4)));
    // The probe 12 pixels above the centre is red only on the hex that now holds the hot spot.
    EXPECT_EQ(At({ g.GetHexCentreX(5, 4), g.GetHexCentreY(5, 4) - 12 }), kRed);
    EXPECT_NE(At({ g.GetHexCentreX(2, 2), g.GetHexCentreY(2, 2) - 12 }), kRed);
}

TEST_F(OverlayTest, BlinkFlipsIn2DAndHoldsWhileLabelsShow)
{
    Show();
    m_view->SetHotSpot(3, 3);
    const auto& g = m_view->Geometry();
    const Point edge { g.GetHexCentreX(3, 3), g.GetHexCentreY(3, 3) - 12 };
    // Blinking starts in the on phase, and every 500 ms of fake time flips it with one repaint.
    ASSERT_TRUE(m_view->IsBlinkOn());
    m_host->ClearPresents();
    m_services->AdvanceMs(500);
    EXPECT_FALSE(m_view->IsBlinkOn());
    EXPECT_EQ(Presents(), 1);
    EXPECT_NE(At(edge), kRed);
    m_services->AdvanceMs(500);
    EXPECT_TRUE(m_view->IsBlinkOn());
    EXPECT_EQ(At(edge), kRed);
    // Labels shown: an off phase comes back on once, then holds.
    m_services->AdvanceMs(500);
    // Labels are shown during an off phase; the next tick brings the blink back on, and from then
    // on it holds with no repaints.
    m_view->ShowLabels(true);
    m_services->AdvanceMs(500);
    EXPECT_TRUE(m_view->IsBlinkOn());
    m_host->ClearPresents();
    m_services->AdvanceMs(1500);
    EXPECT_TRUE(m_view->IsBlinkOn());
    EXPECT_EQ(Presents(), 0);
    m_view->ShowLabels(false);

    // In 3D the timer changes nothing.
    m_view->SetViewMode(0, 3, 3);
    // In mode 0, the 3D view, a tick neither flips the blink nor presents.
    m_host->ClearPresents();
    m_services->AdvanceMs(1000);
    EXPECT_TRUE(m_view->IsBlinkOn());
    EXPECT_EQ(Presents(), 0);
}

TEST_F(OverlayTest, BlinkingOffLeavesTheOutlineOn)
{
    Show();
    m_view->SetHotSpot(3, 3);
    const auto& g = m_view->Geometry();
    const Point edge { g.GetHexCentreX(3, 3), g.GetHexCentreY(3, 3) - 12 };
    m_services->AdvanceMs(500);
    ASSERT_FALSE(m_view->IsBlinkOn());
    // Turning blinking off during an off phase stops the timer and turns the outline back on, red,
    // for as long as blinking stays off.
    m_view->ToggleHotSpotBlink();
    EXPECT_FALSE(m_view->IsBlinkEnabled());
    EXPECT_FALSE(m_services->timers.IsRunning(*m_view, CTerrainView::kBlinkTimer));
    EXPECT_TRUE(m_view->IsBlinkOn());
    EXPECT_EQ(At(edge), kRed);
    m_services->AdvanceMs(2000);
    EXPECT_EQ(At(edge), kRed);
    // Turning it on again restarts the timer, and the first 500 ms tick goes to the off phase.
    m_view->ToggleHotSpotBlink();
    EXPECT_TRUE(m_view->IsBlinkEnabled());
    EXPECT_TRUE(m_services->timers.IsRunning(*m_view, CTerrainView::kBlinkTimer));
    m_services->AdvanceMs(500);
    EXPECT_FALSE(m_view->IsBlinkOn());
}

TEST_F(OverlayTest, Hiding3DHotSpot)
{
    Show(0, false, kWide);
    m_view->SetHotSpot(3, 3);
    const auto& g = m_view->Geometry();
    // One pixel inside the hex's top edge, where the 3D hot-spot outline is drawn.
    const Point edge { g.GetHexCentreX(3, 3), g.GetHexCentreY(3, 3) - g.GetHalfRow() + 1 };
    FillBack(kWhite);
    m_host->ClearPresents();
    // Hiding repaints the hex once, replacing the white fill, and leaves out the red outline.
    m_view->ToggleHide3DHotSpot();
    EXPECT_TRUE(m_view->IsHide3DHotSpot());
    EXPECT_EQ(Presents(), 1) << "the hex repainted";
    EXPECT_NE(At(edge), kWhite) << "the hex repainted";
    EXPECT_NE(At(edge), kRed) << "without the outline";
    m_view->ToggleHide3DHotSpot();
    EXPECT_EQ(At(edge), kRed) << "shown again at once";
    // In 2D the flag changes nothing at once.
    m_view->SetViewMode(1, 3, 3);
    // In 2D the toggle presents nothing; the flag only matters in 3D.
    m_host->ClearPresents();
    m_view->ToggleHide3DHotSpot();
    EXPECT_EQ(Presents(), 0);
}

// A view whose units are squares of one colour over each hex's centre.
class CSquareUnitsView : public CMapView {
public:
    using CMapView::CMapView;
    // Fills a green square of half-side GetHalfRow() + 4 over each hex in the requested block, so
    // the square reaches past the hex's top edge and covers the 3D hot-spot outline.
    void DrawUnits(int firstColumn, int firstRow, int columns, int rows) override
    {
        auto canvas = GetSurfaceCanvas();
        for (int c = firstColumn; c < firstColumn + columns; ++c)
            for (int r = firstRow; r < firstRow + rows; ++r) {
                const Point p = Geometry().GetHexCentre(c, r);
                const int s = Geometry().GetHalfRow() + 4;
                canvas.FillRect({ p.x - s, p.y - s, p.x + s, p.y + s }, 0x00FF00);
            }
    }
};

// The fixture's services, view and host are rebuilt around the square-units view; the host takes
// the view and the services, so both are created before it.
TEST_F(OverlayTest, HotSpotOverTheCountersIn2DUnderTheUnitsIn3D)
{
    m_services = std::make_unique<platform::testing::HeadlessServices>(m_art);
    m_view = std::make_unique<CSquareUnitsView>(&m_game);
    m_host = std::make_unique<platform::testing::HeadlessWindowHost>(*m_view, m_services->Get(), kWide);
    ASSERT_TRUE(m_host->Create());
    Show(1);
    m_view->SetHotSpot(3, 3);
    const auto& g = m_view->Geometry();
    // In 2D the hot spot is drawn over the green squares.
    EXPECT_EQ(At({ g.GetHexCentreX(3, 3), g.GetHexCentreY(3, 3) - 12 }), kRed);
    m_view->SetViewMode(0, 3, 3);
    // In 3D the same kind of point stays green: the units are drawn over the hot spot.
    const Point edge { g.GetHexCentreX(3, 3), g.GetHexCentreY(3, 3) - g.GetHalfRow() + 1 };
    EXPECT_EQ(At(edge), 0x00FF00) << "the units cover it";
}

// ---- clip regions ----

struct ClipCase {
    // Which neighbour of hex (3, 3) is tested.
    HexSide side;
    int level; // the neighbour's
    // Whether the neighbour's raised picture cuts the probe point out of hex (3, 3)'s clip
    // regions.
    bool cut;
};
std::ostream& operator<<(std::ostream& out, const ClipCase& c)
{
    return out << "side " << c.side.Value() << " level " << c.level;
}

class ClipTest : public OverlayTest, public ::testing::WithParamInterface<ClipCase> { };

// Finds a point of hex (3, 3) under the skirt of a raised neighbour, then checks that the point is
// cut out of the clip regions only when that neighbour stands in front and higher.
TEST_P(ClipTest, RaisedFrontNeighbourSkirtIsCutIn3DOnly)
{
    const ClipCase c = GetParam();
    HexPos n;
    ASSERT_TRUE(m_game.m_map.GetNeighbour(c.side, 3, 3, n));
    // Hex level 1 against neighbour level 3, only so that the polygons overlap and a probe point
    // can be found; the case's level is set afterwards.
    SetLevel(3, 3, 1);
    SetLevel(n.column, n.row, 3);
    Show(0);
    const auto& g = m_view->Geometry();
    using platform::gfx::Region;
    const Region hex = Region::FromPolygon(g.GetHexPolygon(3, 3));
    const Region skirt = Region::FromPolygon(g.GetHexSkirtPolygon(n.column, n.row));
    // A point of the hex that the neighbour's raised picture covers.
    Point probe { -1, -1 };
    const Rect b = hex.Bounds();
    // The first point, scanning row by row, in both the hex and the skirt; `probe.x < 0` ends the
    // outer loop once the inner loop has found one.
    for (int y = b.top; y < b.bottom && probe.x < 0; ++y)
        for (int x = b.left; x < b.right; ++x)
            if (hex.Contains({ x, y }) && skirt.Contains({ x, y })) {
                probe = { x, y };
                break;
            }
    ASSERT_GE(probe.x, 0) << "the skirts overlap";
    // Cases: a front neighbour at 3 cuts; one at level 1, equal to the hex, or at 0, below it,
    // does not.
    SetLevel(n.column, n.row, c.level);
    const Point inside = g.GetHexCentre(3, 3);
    EXPECT_EQ(!m_view->GetHexClipRegion(3, 3).Contains(probe), c.cut);
    EXPECT_EQ(!m_view->GetUnitPictureClipRegion(3, 3).Contains(probe), c.cut);
    EXPECT_TRUE(m_view->GetHexClipRegion(3, 3).Contains(inside));
    EXPECT_TRUE(m_view->GetUnitPictureClipRegion(3, 3).Contains(inside));
    // Pushed as the clip, and popped again.
    const int depth = m_view->ClipDepth();
    m_view->ClipToHex(3, 3);
    m_view->ClipToUnitPicture(3, 3);
    m_view->ClipToHexIntersect(3, 3);
    EXPECT_EQ(m_view->ClipDepth(), depth + 3);
    for (int i = 0; i < 3; ++i)
        m_view->PopClipRegion(true);

    // Nothing is cut in 2D: the square whole.
    m_view->SetViewMode(1, 0, 0);
    // GetHighlightPolygon reports how many points it filled: 5 here in 2D and 7 in the 3D test
    // below, and the clip region is exactly that polygon.
    std::array<Point, 7> square {};
    ASSERT_EQ(g.GetHighlightPolygon(square, 3, 3), 5);
    EXPECT_EQ(
        m_view->GetHexClipRegion(3, 3), platform::gfx::Region::FromPolygon(std::span<const Point>(square.data(), 5)));
}

INSTANTIATE_TEST_SUITE_P(Clip, ClipTest,
    ::testing::Values(ClipCase { HexSide::SouthWest, 3, true }, ClipCase { HexSide::South, 3, true },
        ClipCase { HexSide::SouthEast, 3, true }, ClipCase { HexSide::SouthEast, 1, false },
        ClipCase { HexSide::SouthWest, 1, false }, ClipCase { HexSide::South, 0, false }));

// A neighbour behind, north at level 5, leaves the hex's clip region its whole highlight polygon.
TEST_F(OverlayTest, RaisedBackNeighbourCutsNothing)
{
    SetLevel(3, 2, 5);
    Show(0);
    const auto& g = m_view->Geometry();
    std::array<Point, 7> hexagon {};
    ASSERT_EQ(g.GetHighlightPolygon(hexagon, 3, 3), 7);
    EXPECT_EQ(m_view->GetHexClipRegion(3, 3), platform::gfx::Region::FromPolygon(hexagon));
}

TEST_F(OverlayTest, WaterwayPieceOffsetsScaleWithTheView)
{
    Show(0);
    int x = 10;
    int y = 20;
    // The offset is added to x and y in place.
    m_view->GetWaterwayPieceOffset(x, y, 4);
    // Anchor (266, 49), column 1, row 1.
    EXPECT_EQ(x, 10 + 266 - 120 - 60);
    EXPECT_EQ(y, 20 + 49 - 46 - 23);
    m_view->SetViewMode(4, 0, 0);
    x = 0;
    y = 0;
    m_view->GetWaterwayPieceOffset(x, y, 25);
    // In mode 4 the same kind of offset is divided by 4 with C++ integer division, which truncates
    // toward zero: (162 - 180) / 4 = -4 and (430 - 368 - 23) / 4 = 9.
    EXPECT_EQ(x, (162 - 120 - 60) / 4);
    EXPECT_EQ(y, (430 - 8 * 46 - 23) / 4);
    // x is not reset, so an unchanged x shows that piece 26 adds nothing.
    m_view->GetWaterwayPieceOffset(x, y, 26);
    EXPECT_EQ(x, (162 - 120 - 60) / 4) << "no piece 26";
}

} // namespace
