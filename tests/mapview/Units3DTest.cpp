// The 3D unit sprites, their slots, outlines, thermometers and markers, the
// unit picture tables, the fire of burning wrecks and the 3D hit test, with
// the diagnostic art (each cell one colour naming its sheet and cell).

#include "tests/mapview/MapViewFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "model/Geometry.h"
#include "model/PlatoonType.h"
#include "platform/gfx/Bmp.h"

using platform::Point;
using platform::gfx::Pixel;

namespace {

constexpr int kSpriteW = 64; // a facing cell of the unit pictures
constexpr int kSpriteH = 48;

class Units3DTest : public MapViewTest {
protected:
    void SetUp() override
    {
        MakeMap(8, 8);
        // Nation 1 with its picture (graphic 0), nation 10 (graphic 1), a
        // carrier with its second picture (graphic 2).
        SetType(0, 1200, "de_grenadier", 0);
        SetType(1, 10200, "us_rifle", 1);
        SetType(2, 1700, "de_sdkfz251", 2);
        m_types[2].m_carryFlags = 0x8;
        for (auto& t : m_types)
            t.m_fullStrength = 8;
    }
    void SetType(int i, std::uint32_t id, const char* picture, int graphic)
    {
        m_types[i].m_id = id;
        m_types[i].m_pictureName = String(picture);
        m_types[i].m_pictureIndex = graphic;
    }
    PlacedUnit& AddUnit(
        int x, int y, int type, HexSide position, HexSide facing = HexSide::North, std::uint32_t status = 0)
    {
        PlacedUnit unit;
        unit.m_type = &m_types[type];
        unit.m_strength = 4;
        unit.m_secondFacing = position;
        unit.m_facing = facing;
        unit.m_status = status;
        return m_game.m_stacks.At(x, y).Append(unit)->value;
    }
    CMapView& View() { return *m_view; }
    // A client that shows the whole 8 x 8 map in mode 0.
    void Show3D(int mode, bool rotated = false) { Show(mode, rotated, { 1700, 1100 }); }
    void SetWrecks(int x, int y, int count) { m_game.m_wrecks.At(x, y) = count; }
    // The slot point of a view hex's position (0 N .. 5 NW).
    Point Slot(int column, int row, int slot) const
    {
        return m_view->Geometry().GetUnitBasePolygon(column, row)[std::size_t(slot)];
    }
    // A pixel inside a slot's sprite, by the scale's sprite size: a little
    // above the foot point.
    ProbedCell SpriteAt(int column, int row, int slot, int dx = 0, int dy = -8) const
    {
        const Point p = Slot(column, row, slot);
        return CellAt({ p.x + dx, p.y + dy });
    }
    static ProbedCell Picture(const char* file, int facing) { return { file, facing, 0 }; }
    static ProbedCell Colours(int strip) { return { "colors.bmp", strip / 100, 0 }; }

    PlatoonType m_types[3];
};

TEST_F(Units3DTest, SlotsTakeTheTopmostUnitPerPositionInStackOrder)
{
    // Seven at S: only the topmost shows; a carried unit and one with no
    // position take no slot of their own, the unpositioned one the first
    // free slot (N).
    AddUnit(3, 3, 0, HexSide::None, HexSide::SouthEast); // index 0: N
    AddUnit(3, 3, 1, HexSide::South, HexSide::NorthEast, 0x10); // index 1: never drawn
    for (int i = 0; i < 7; ++i)
        AddUnit(3, 3, i == 0 ? 1 : 0, HexSide::South, HexSide::South); // indices 2..8
    AddUnit(3, 3, 0, HexSide::NorthWest, HexSide::NorthWest); // index 9
    Show3D(0);
    const auto slots = View().GetStackSlots(3, 3);
    EXPECT_EQ(slots[0].stackIndex, 0);
    EXPECT_EQ(slots[3].stackIndex, 2);
    EXPECT_EQ(slots[5].stackIndex, 9);
    EXPECT_EQ(slots[1].unit, nullptr);
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Ude_grenadier.bmp", 2)) << "N slot, facing SE";
    EXPECT_EQ(SpriteAt(3, 3, 3), Picture("Uus_rifle.bmp", 3)) << "S slot: the topmost of seven";
    EXPECT_EQ(SpriteAt(3, 3, 5), Picture("Ude_grenadier.bmp", 5));
    // Six positions taken: an unpositioned unit finds no slot and is not drawn.
    for (HexSide s : { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South, HexSide::SouthWest,
             HexSide::NorthWest })
        AddUnit(5, 3, 0, s);
    AddUnit(5, 3, 1, HexSide::None);
    const auto full = View().GetStackSlots(5, 3);
    EXPECT_TRUE(std::none_of(full.begin(), full.end(), [](const auto& s) { return s.stackIndex == 6; }));
}

TEST_F(Units3DTest, SpriteRectangleAndFacingCellAlsoOnTheTurnedMapAndSmallerScales)
{
    AddUnit(3, 3, 0, HexSide::South, HexSide::NorthEast);
    Show3D(0);
    const Point s = Slot(3, 3, 3);
    // The foot stands a quarter of the height below the slot point.
    EXPECT_EQ(CellAt({ s.x - kSpriteW / 2, s.y - 3 * kSpriteH / 4 }), Picture("Ude_grenadier.bmp", 1));
    EXPECT_EQ(CellAt({ s.x + kSpriteW / 2 - 1, s.y + kSpriteH / 4 - 1 }), Picture("Ude_grenadier.bmp", 1));
    EXPECT_NE(CellAt({ s.x + kSpriteW / 2, s.y }).file, "Ude_grenadier.bmp");
    // Turned: the unit at map (3, 3) stands in another view hex, at the
    // view's N, facing the view's SW.
    Show3D(0, true);
    const HexPos v = View().RotateHex(3, 3);
    EXPECT_EQ(SpriteAt(v.column, v.row, 0), Picture("Ude_grenadier.bmp", 4));
    EXPECT_EQ(View().ScreenFacingIndex(HexSide(3)), 0) << "not one side: the N cell";
    for (int mode : { 3, 4 }) {
        Show3D(mode);
        EXPECT_EQ(SpriteAt(3, 3, 3, 0, -2), Picture("Ude_grenadier.bmp", 1)) << mode;
    }
}

TEST_F(Units3DTest, SecondAndThirdSheets)
{
    AddUnit(3, 3, 2, HexSide::North);
    AddUnit(3, 3, 2, HexSide::South, HexSide::North, 0x40);
    Show3D(0);
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Ude_sdkfz251.bmp", 0));
    EXPECT_EQ(SpriteAt(3, 3, 3), Picture("Mde_sdkfz251.bmp", 0)) << "status 0x40: the second picture";
    // Snow: types with move flag 0x100 take the second picture too.
    m_types[2].m_moveFlags = 0x100;
    m_game.m_terrain.surface = TerrainConditions::kSnow;
    Show3D(0);
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Mde_sdkfz251.bmp", 0));
}

TEST_F(Units3DTest, OutlinePrecedenceSelectedOverHighlighted)
{
    AddUnit(3, 3, 0, HexSide::North);
    AddUnit(3, 3, 0, HexSide::South, HexSide::North, 0x400);
    AddUnit(5, 3, 0, HexSide::South, HexSide::North, 0x400);
    Show3D(0);
    EXPECT_EQ(SpriteAt(3, 3, 3), Picture("Ude_grenadier.bmp", 0)) << "no outline";
    View().SetHighlightMode(CDisplayView::kHighlightMoved);
    EXPECT_EQ(SpriteAt(3, 3, 3), Colours(400));
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Ude_grenadier.bmp", 0)) << "not moved: no outline";
    const int indices[] = { 1, 0 };
    View().SetHotSpotWithUnits(3, 3, indices, 2);
    View().Redraw();
    EXPECT_EQ(SpriteAt(3, 3, 3), Colours(200)) << "selected wins";
    EXPECT_EQ(SpriteAt(3, 3, 0), Colours(200));
    EXPECT_EQ(SpriteAt(5, 3, 3), Colours(400)) << "selection counts in the hot spot's hex only";
    // Moving the hot spot clears the marks.
    View().SetHotSpot(5, 3);
    View().Redraw();
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Ude_grenadier.bmp", 0));
    // Indices outside 0..7 are ignored.
    const int outside[] = { -1, 8, 12 };
    View().SetSelectedStackUnits(outside, 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(View().IsStackUnitSelected(i));
}

TEST_F(Units3DTest, TheUnitUnderThePointerIsOutlinedBySide)
{
    AddUnit(3, 3, 0, HexSide::South);
    AddUnit(5, 3, 1, HexSide::South);
    Show3D(0);
    View().ToggleCursorFollow();
    const Point origin = View().ScrollOrigin();
    auto hover = [&](int column) {
        const Point p = Slot(column, 3, 3);
        platform::MouseEvent move;
        move.kind = platform::MouseKind::Move;
        move.point = { p.x - origin.x, p.y - 8 - origin.y };
        View().OnMouse(move);
    };
    const int toMove = m_game.m_map.GetSide();
    hover(3);
    ASSERT_EQ(View().GetCursorFollowHex(), (HexPos { 3, 3 }));
    EXPECT_EQ(View().GetCursorFollowStackIndex(), 0);
    EXPECT_EQ(SpriteAt(3, 3, 3), Colours(m_types[0].GetSide() == toMove ? 100 : 700));
    hover(5);
    EXPECT_EQ(SpriteAt(5, 3, 3), Colours(m_types[1].GetSide() == toMove ? 100 : 700));
    EXPECT_NE(m_types[0].GetSide(), m_types[1].GetSide());
    EXPECT_EQ(SpriteAt(3, 3, 3), Picture("Ude_grenadier.bmp", 0)) << "the hex it left is repainted";
}

TEST_F(Units3DTest, HiddenUnitsShowAsSilhouettesAndBasesByNation)
{
    AddUnit(3, 3, 0, HexSide::North);
    AddUnit(5, 3, 1, HexSide::North);
    Show3D(0);
    EXPECT_NE(SpriteAt(3, 3, 0, -40, 0).file, "icons3d.bmp") << "no bases until asked";
    View().ToggleUnitBases();
    // The base shows beside the sprite: its cell is wider.
    EXPECT_EQ(SpriteAt(3, 3, 0, -40, 0), (ProbedCell { "icons3d.bmp", 0, 1 })) << "nation 1: cell 12";
    EXPECT_EQ(SpriteAt(5, 3, 0, -40, 0), (ProbedCell { "bases3d10.bmp", 0, 0 })) << "nation 10's own sheet";
    const int first[] = { 0 };
    View().SetHotSpotWithUnits(5, 3, first, 1);
    View().Redraw();
    EXPECT_EQ(SpriteAt(5, 3, 0, -40, 0), (ProbedCell { "bases3d10.bmp", 2, 0 })) << "selected";
    View().ToggleUnitsOff();
    EXPECT_EQ(SpriteAt(3, 3, 0), Colours(0)) << "the silhouette";
}

TEST_F(Units3DTest, ThermometerPercentagesPerModeWithZeroDivisors)
{
    PlacedUnit& unit = AddUnit(3, 3, 0, HexSide::North);
    Show3D(0);
    struct Case {
        int mode;
        int actionPoints, strength, full, rating;
        bool node;
        int percent;
    };
    OrgNode node;
    node.m_rating = 4;
    const Case cases[] = {
        { 1, 60, 0, 8, 0, false, 60 },
        { 1, 140, 0, 8, 0, false, 100 },
        { 1, -5, 0, 8, 0, false, 0 },
        { 2, 0, 4, 8, 0, false, 50 },
        { 2, 0, 4, 0, 0, false, 0 },
        { 2, 0, 4, -3, 0, false, 0 },
        { 3, 0, 0, 8, 3, false, 50 },
        { 3, 0, 0, 8, 3, true, 75 },
        { 3, 0, 0, 8, 9, true, 100 },
    };
    for (const Case& c : cases) {
        while (View().GetThermometerMode() != c.mode)
            View().SetThermometerMode(c.mode == 0 ? View().GetThermometerMode() : c.mode);
        unit.m_actionPoints = c.actionPoints;
        unit.m_strength = c.strength;
        m_types[0].m_fullStrength = c.full;
        unit.m_rating = c.rating;
        unit.m_node = c.node ? &node : nullptr;
        EXPECT_EQ(View().ThermometerPercent(unit), c.percent) << c.mode << " " << c.actionPoints;
    }
    unit.m_node = nullptr;
    // The same mode again switches them off.
    View().SetThermometerMode(3);
    EXPECT_EQ(View().GetThermometerMode(), 0);
    // Drawn under the sprite in the bar's colour; not for a hidden side.
    m_types[0].m_fullStrength = 8;
    unit.m_strength = 8;
    View().SetThermometerMode(2);
    const Point s = Slot(3, 3, 0);
    const Point bar { s.x - 7 + 5, s.y + kSpriteH / 4 - 2 + 2 };
    EXPECT_EQ(At(bar), Pixel(0x00FF00));
    m_game.m_hidden[1] = true;
    m_game.m_hidden[0] = true;
    View().Redraw();
    EXPECT_NE(At(bar), Pixel(0x00FF00));
}

TEST_F(Units3DTest, MarkersInOrderAndObjectiveValues)
{
    SetTerrain(2, 2, kTerrainOpen);
    SetWrecks(2, 2, 1);
    SetWrecks(4, 2, 7);
    m_game.m_objectives.At(6, 2) = { 5, 1 };
    Show3D(0);
    // Beside the fire that stands on the hex's middle.
    EXPECT_EQ(CellAtHex(2, 2, -50, 10), (ProbedCell { "icons3d.bmp", 7, 1 })) << "wreck 19 at even parity";
    EXPECT_EQ(CellAtHex(4, 2, -50, 10), (ProbedCell { "icons3d.bmp", 8, 2 })) << "more than five: 32";
    View().ToggleObjectives();
    // The objective's cell shows at its corner, the value over its middle.
    EXPECT_EQ(CellAtHex(6, 2, -60, -60), (ProbedCell { "icons3d.bmp", 11, 0 }));
    EXPECT_EQ(View().ObjectiveText(-4, 1), "3");
    // The assault marker is on from the start.
    EXPECT_TRUE(View().IsAssaultMarkerOn());
}

TEST_F(Units3DTest, NightShadesUnlitHexesUnderTheirUnits)
{
    // Soil sheets whose cells name themselves: the block at a hex's centre
    // tells the shading cell (x / 200, y / 62).
    LeaveOutArt({});
    WriteNamedCellSheet(m_art / "Brown3d.bmp", 6, 20, 200, 62, 1);
    WriteNamedCellSheet(m_art / "Brown4d.bmp", 6, 20, 200, 62, 2);
    WriteNamedCellSheet(m_art / "Brown5d.bmp", 6, 20, 200, 62, 4);
    AddUnit(3, 3, 0, HexSide::North);
    AddUnit(5, 4, 0, HexSide::North);
    // A starshell lights its hex and its neighbours: (5, 4) is lit.
    m_game.SetStarshell(0, 5, 5);
    struct Case {
        int mode;
        bool night;
        HexPos shade; // the night cell of the mode
        int spriteDy;
    };
    const Case cases[] = {
        { 0, true, { 4, 14 }, -8 },
        { 3, true, { 5, 14 }, -2 },
        { 4, true, { 0, 18 }, -2 },
        { 0, false, { 4, 14 }, -8 },
    };
    for (const Case& c : cases) {
        m_game.m_night = c.night ? 1 : 0;
        Show3D(c.mode);
        auto block = [&](int x, int y) { return NamedCellOf(At(View().Geometry().GetHexCentre(x, y))); };
        EXPECT_EQ(block(3, 3) == c.shade, c.night) << "mode " << c.mode << ": an unlit hex with a unit";
        EXPECT_EQ(block(1, 1) == c.shade, c.night) << "mode " << c.mode << ": an unlit hex without units";
        EXPECT_NE(block(5, 4), c.shade) << "mode " << c.mode << ": a lit hex";
        // The units stand over the shading.
        EXPECT_EQ(SpriteAt(3, 3, 0, 0, c.spriteDy), Picture("Ude_grenadier.bmp", 0)) << "mode " << c.mode;
        EXPECT_EQ(SpriteAt(5, 4, 0, 0, c.spriteDy), Picture("Ude_grenadier.bmp", 0)) << "mode " << c.mode;
    }
}

TEST_F(Units3DTest, FrontSlotsDrawThroughTheHexClipWithinThePaints)
{
    // Units of (3, 3) in front slots, each facing its position (so the
    // facing cell names the slot), a neighbour in front raised: no pixel of
    // their sprites shows outside the hex's clip, though their rectangles
    // reach past it.
    struct Case {
        const char* what;
        int southLevel;
        int southEastLevel;
        std::vector<HexSide> positions;
    };
    const Case cases[] = {
        { "S raised, S taken", 1, 0, { HexSide::South } },
        { "S raised, S and SE taken: every front slot", 1, 0, { HexSide::South, HexSide::SouthEast } },
        { "SE raised, SE taken", 0, 1, { HexSide::SouthEast } },
        { "S two levels up, SE and SW taken", 2, 0, { HexSide::SouthEast, HexSide::SouthWest } },
    };
    constexpr Pixel kMarker = 0x123456;
    for (const Case& c : cases) {
        MakeMap(8, 8);
        HexPos south, southEast;
        Show3D(0);
        ASSERT_TRUE(View().GetViewNeighbour(3, 3, HexSide::South, south));
        ASSERT_TRUE(View().GetViewNeighbour(3, 3, HexSide::SouthEast, southEast));
        SetLevel(south.column, south.row, c.southLevel);
        SetLevel(southEast.column, southEast.row, c.southEastLevel);
        for (HexSide side : c.positions)
            AddUnit(3, 3, 0, side, side);
        Show3D(0);
        const platform::gfx::Region hex = View().GetHexClipRegion(3, 3);
        int reach = 0;
        int outside = 0;
        for (HexSide side : c.positions) {
            const int slot = HexSideIndex(side);
            const Point s = Slot(3, 3, slot);
            const platform::Rect rect { s.x - kSpriteW / 2, s.y - 3 * kSpriteH / 4, s.x + kSpriteW / 2,
                s.y + kSpriteH / 4 };
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (!hex.Contains({ x, y })) {
                        ++reach;
                        outside += CellAt({ x, y }) == Picture("Ude_grenadier.bmp", slot) ? 1 : 0;
                    }
            // A paint of the sprite's lower half draws nothing above it.
            View().BackBuffer().Fill(kMarker);
            const int mid = (rect.top + rect.bottom) / 2;
            View().PaintMapRect({ rect.left, mid, rect.right, rect.bottom });
            int changed = 0;
            for (int y = rect.top - 20; y < mid; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    changed += platform::gfx::SameColour(At({ x, y }), kMarker) ? 0 : 1;
            EXPECT_EQ(changed, 0) << c.what << ": slot " << slot;
            EXPECT_EQ(CellAt({ s.x, mid + 1 }), Picture("Ude_grenadier.bmp", slot)) << c.what;
            View().Redraw();
        }
        EXPECT_GT(reach, 0) << c.what;
        EXPECT_EQ(outside, 0) << c.what;
        m_game.m_stacks.At(3, 3).Free();
    }
}

TEST_F(Units3DTest, ObjectiveValuesInTheMarkerFontAndAQuestionMarkWhenHidden)
{
    m_game.m_objectives.At(3, 3) = { 5, 1 };
    m_game.m_objectives.At(5, 3) = { -4, 1 }; // a penalty of 3
    AddUnit(5, 3, 0, HexSide::North);
    Show3D(0);
    View().ToggleObjectives();
    const int size = View().GetUnitCellSize();
    // The text over the icon cell (one colour) matches the marker font's
    // drawing of the expected text in the icon rectangle moved up by 3; its
    // top rows lie outside the cell, and no glyph reaches them.
    auto matches = [&](int x, int y, const char* text) {
        const Point c = View().Geometry().GetHexCentre(x, y);
        const Point corner { c.x - size / 2, c.y - size / 2 - 3 };
        const Pixel cell = At({ corner.x + 1, corner.y + size - 2 });
        platform::gfx::Surface reference(size, size, cell);
        platform::gfx::Canvas canvas(reference);
        canvas.SetFont(&View().GetLabelFont());
        canvas.SetTextColour(0);
        canvas.SetTransparentText(true);
        canvas.DrawText(platform::Rect { 0, 0, size, size }, text,
            platform::gfx::kTextCentre | platform::gfx::kTextVCentre | platform::gfx::kTextSingleLine);
        int glyph = 0;
        int differing = 0;
        for (int dy = 3; dy < size; ++dy)
            for (int dx = 0; dx < size; ++dx) {
                const Pixel want = reference.GetPixel(dx, dy);
                glyph += platform::gfx::SameColour(want, cell) ? 0 : 1;
                differing += platform::gfx::SameColour(At({ corner.x + dx, corner.y + dy }), want) ? 0 : 1;
            }
        EXPECT_GT(glyph, 5) << text;
        return differing == 0;
    };
    struct Case {
        const char* what;
        bool hidden;
        bool unitsOff;
        int x;
        const char* text;
    };
    const Case cases[] = {
        { "a value", false, false, 3, "5" },
        { "a penalty", false, false, 5, "3" },
        { "a penalty of a hidden holder", true, false, 5, "?" },
        { "a value of a hidden holder", true, false, 3, "5" },
        { "units hidden", false, true, 5, "3" },
    };
    for (const Case& c : cases) {
        m_game.m_infoHidden = c.hidden ? 1 : 0;
        m_game.m_hidden[DefaultSideOfNation(1)] = c.hidden;
        if (View().AreUnitsShown() == c.unitsOff)
            View().ToggleUnitsOff();
        View().Redraw();
        EXPECT_TRUE(matches(c.x, 3, c.text)) << c.what;
    }
}

TEST_F(Units3DTest, SmokeAndArrivalMarksByCellAndOrder)
{
    Show3D(0);
    // The arrival mark's cell by kind, and its value set.
    struct Mark {
        int kind;
        bool flag;
        int cell;
    };
    const Mark marks[] = { { 0, false, 4 }, { 1, false, 0 }, { 9, false, 3 }, { 9, true, 2 }, { 10, false, 1 },
        { 5, false, 0 }, { 5, true, 0 } };
    for (const Mark& m : marks) {
        m_game.SetArrivalMark(2, 2, m.kind, m.flag);
        View().Redraw();
        EXPECT_EQ(CellAtHex(2, 2), (ProbedCell { "gwreck3d.bmp", m.cell, 0 })) << m.kind << " " << m.flag;
    }
    m_game.SetArrivalMark(2, 2, -1, false);
    View().Redraw();
    EXPECT_NE(CellAtHex(2, 2).file, "gwreck3d.bmp") << "kind -1: none";
    // Smoke, its second row with hex flag 0x1000, over an arrival mark.
    m_game.SetSmoke(0, 2, 2, false);
    m_game.SetArrivalMark(2, 2, 0, false);
    m_game.SetSmoke(0, 4, 2, true);
    // Units: the arrival mark between the back and the front slots, smoke
    // over the front ones.
    AddUnit(6, 2, 0, HexSide::North);
    AddUnit(6, 2, 0, HexSide::South);
    m_game.SetArrivalMark(6, 2, 1, false);
    AddUnit(2, 4, 0, HexSide::South);
    m_game.SetSmoke(0, 2, 4, false);
    View().Redraw();
    EXPECT_EQ(CellAtHex(2, 2), (ProbedCell { "smoke3d.bmp", 0, 0 }));
    EXPECT_EQ(CellAtHex(2, 2, 0, 55), (ProbedCell { "gwreck3d.bmp", 4, 0 })) << "below the smoke";
    EXPECT_EQ(CellAtHex(4, 2), (ProbedCell { "smoke3d.bmp", 0, 1 }));
    EXPECT_EQ(CellAtHex(6, 2, 0, -20), (ProbedCell { "gwreck3d.bmp", 0, 0 })) << "over the N unit";
    EXPECT_EQ(SpriteAt(6, 2, 3), Picture("Ude_grenadier.bmp", 0)) << "the S unit over the mark";
    EXPECT_EQ(SpriteAt(2, 4, 3), (ProbedCell { "smoke3d.bmp", 0, 0 })) << "smoke over the S unit";
    // The sheets of the smaller views.
    Show3D(3);
    EXPECT_EQ(CellAtHex(2, 2), (ProbedCell { "smoke4d.bmp", 0, 0 }));
    EXPECT_EQ(CellAtHex(2, 2, 0, 28), (ProbedCell { "gwreck4d.bmp", 4, 0 }));
    // With units hidden neither shows.
    Show3D(0);
    View().ToggleUnitsOff();
    EXPECT_NE(CellAtHex(2, 2).file, "smoke3d.bmp");
    EXPECT_NE(CellAtHex(2, 2, 0, 55).file, "gwreck3d.bmp");
}

// ---- picture tables ----

TEST_F(Units3DTest, TablesGrowForHigherGraphicNumbersAndReadEachFileOnce)
{
    LeaveOutArt({});
    AddUnit(3, 3, 0, HexSide::North);
    Show3D(0);
    EXPECT_NE(View().GetUnitGraphic(0), nullptr);
    // A second battle brings a type with a higher graphic number.
    m_game.m_stacks.At(3, 3).Free();
    SetType(1, 10200, "us_rifle", 40);
    AddUnit(3, 3, 1, HexSide::North);
    Show3D(0);
    ASSERT_GE(View().GetGraphicCount(), 41);
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Uus_rifle.bmp", 0));
    // Every attach after that reads nothing again: with the files gone the
    // pictures still show.
    std::filesystem::remove(m_artCopy->Path("Uus_rifle.bmp"));
    std::filesystem::remove(m_artCopy->Path("Ous_rifle.bit"));
    Show3D(0);
    EXPECT_EQ(SpriteAt(3, 3, 0), Picture("Uus_rifle.bmp", 0));
    // A missing picture is reported once, however often the battle attaches.
    SetType(0, 1200, "nosuchpicture", 3);
    AddUnit(5, 3, 0, HexSide::North);
    const std::size_t before = m_services->reports.size();
    Show3D(0);
    Show3D(0);
    View().AttachBattle(m_game.m_terrain, true);
    EXPECT_EQ(m_services->reports.size(), before + 2) << "its U and O files, once each";
}

TEST_F(Units3DTest, SecondPictureWithoutItsMaskAndThirdMaskWithoutItsPicture)
{
    LeaveOutArt({ "Mde_sdkfz251.bit" });
    std::filesystem::copy_file(m_artCopy->Path("Ode_sdkfz251.bit"), m_artCopy->Path("Xde_sdkfz251.bit"));
    AddUnit(3, 3, 2, HexSide::North);
    Show3D(0);
    const auto* g = View().GetUnitGraphic(2);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->second[0] && g->second[0]->IsLoaded());
    EXPECT_EQ(g->secondFacing[0], nullptr);
    EXPECT_EQ(g->third[0], nullptr);
    EXPECT_NE(g->thirdFacing[0], nullptr);
    EXPECT_NE(g->thirdFacing[2], nullptr);
}

// ---- the hit test ----

TEST_F(Units3DTest, HitTestPrefersTheFrontHexOpaqueSpritePixel)
{
    // A picture whose cells are opaque only in their left half.
    LeaveOutArt({});
    platform::gfx::Surface picture(6 * kSpriteW, kSpriteH, 0xFF00FF);
    for (int f = 0; f < 6; ++f)
        picture.Fill({ f * kSpriteW, 0, f * kSpriteW + kSpriteW / 2, kSpriteH }, 0x102030);
    picture.SetPixel(0, 0, 0xFF00FF);
    ASSERT_TRUE(platform::gfx::WriteBmpFile(m_artCopy->Path("Uhalf.bmp"), picture));
    SetType(1, 10200, "half", 5);
    AddUnit(3, 3, 0, HexSide::North);
    AddUnit(3, 3, 0, HexSide::South);
    AddUnit(3, 4, 0, HexSide::South); // index 0 of the hex in front
    AddUnit(3, 4, 1, HexSide::North); // index 1: transparent on its right
    Show3D(0);
    const Point origin = View().ScrollOrigin();
    auto hit = [&](Point p, int& index) { return View().HitTest(p.x - origin.x, p.y - origin.y, index); };
    // The N sprite of (3, 4) reaches up into (3, 3).
    const Point n = Slot(3, 4, 0);
    const Point opaque { n.x - 10, n.y - 30 };
    const Point clear { n.x + 10, n.y - 30 };
    int index = -9;
    ASSERT_EQ(View().CHexMapWnd::HitTest(opaque.x - origin.x, opaque.y - origin.y, index), (HexPos { 3, 3 }));
    ASSERT_EQ(View().CHexMapWnd::HitTest(clear.x - origin.x, clear.y - origin.y, index), (HexPos { 3, 3 }));
    EXPECT_EQ(hit(opaque, index), (HexPos { 3, 4 }));
    EXPECT_EQ(index, 1);
    // Its transparent pixel falls through to the hex behind.
    EXPECT_EQ(hit(clear, index), (HexPos { 3, 3 }));
    EXPECT_NE(index, 1);
    // Within the hex itself: the S unit of (3, 3), stack index 1.
    const Point s = Slot(3, 3, 3);
    EXPECT_EQ(hit({ s.x, s.y - 8 }, index), (HexPos { 3, 3 }));
    EXPECT_EQ(index, 1);
    // The mouse layer keeps the stack index of a click.
    platform::MouseEvent down;
    down.kind = platform::MouseKind::LeftDown;
    down.point = { opaque.x - origin.x, opaque.y - origin.y };
    View().OnMouse(down);
    EXPECT_EQ(View().GetLastStackIndex(), 1);
    EXPECT_EQ(View().GetHotSpot(), (HexPos { 3, 4 })) << "the front hex is the one clicked";
}

// ---- fire ----

TEST_F(Units3DTest, FireEffectsWhichHexesTheCapAndTheSheet)
{
    m_game.m_burningThreshold = 6;
    SetWrecks(1, 1, 2);
    SetWrecks(2, 1, 6);
    Show3D(1);
    EXPECT_TRUE(View().GetFireEffects().empty()) << "2D views build none";
    Show3D(0);
    View().SetViewMode(0);
    ASSERT_EQ(View().GetFireEffects().size(), 2u);
    EXPECT_EQ(View().GetFireEffects().front().sheet, 0);
    EXPECT_EQ(View().GetFireEffects().back().sheet, 1) << "at the threshold: the large fire";
    // Thirty burning hexes: every second one (step (30 + 25) / 25).
    for (int x = 0; x < 8; ++x)
        for (int y = 3; y < 7; ++y)
            SetWrecks(x, y, 1);
    View().SetViewMode(0);
    EXPECT_EQ(View().GetFireEffects().size(), 17u);
    // Added one by one, only the 25 newest stay.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            if (m_game.GetWreckValue(x, y) == 0) {
                SetWrecks(x, y, 9);
                View().UpdateHexFireEffect(x, y);
            }
    EXPECT_EQ(View().GetFireEffects().size(), 25u);
    EXPECT_EQ(View().GetFireEffects().back().column, View().RotateHex(7, 7).column);
}

TEST_F(Units3DTest, FireStepsLoopAndPauseWhileLabelsShow)
{
    SetWrecks(3, 3, 2);
    Show3D(0);
    View().SetViewMode(0);
    ASSERT_EQ(View().GetFireEffects().size(), 1u);
    const SpriteAnimation& a = *View().GetFireEffects().front().animation;
    const int first = a.GetFrame();
    View().OnTimer(CAnimationView::kFireTimer);
    EXPECT_EQ(a.GetFrame(), first + 1);
    View().ShowLabels(true);
    View().OnTimer(CAnimationView::kFireTimer);
    EXPECT_EQ(a.GetFrame(), first + 1);
    View().ShowLabels(false);
    for (int i = 0; i < 40; ++i)
        View().OnTimer(CAnimationView::kFireTimer);
    EXPECT_EQ(View().GetFireEffects().size(), 1u) << "burning loops";
}

TEST_F(Units3DTest, AfterPartialRepaintsReplacementAndCapTheStepLeavesTheFullRepaintPicture)
{
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 4; ++y)
            SetWrecks(x, y, 1);
    Show3D(0);
    View().SetViewMode(0);
    ASSERT_EQ(View().GetFireEffects().size(), 24u);
    SetWrecks(6, 0, 2);
    View().UpdateHexFireEffect(6, 0);
    View().RepaintHex(6, 0);
    View().OnTimer(CAnimationView::kFireTimer);
    // A partial repaint, a replacement (the large fire) and one more fire
    // that pushes the oldest out.
    View().RepaintHexRect(1, 1);
    SetWrecks(2, 2, 8);
    View().UpdateHexFireEffect(2, 2);
    View().RepaintHex(2, 2);
    SetWrecks(6, 1, 3);
    View().UpdateHexFireEffect(6, 1);
    // The caller repaints what the fire changed; a wreck marker comes with it.
    View().RepaintHex(6, 1);
    View().RepaintHexRect(2, 1);
    View().OnTimer(CAnimationView::kFireTimer);
    const platform::gfx::Surface stepped = View().BackBuffer();
    View().Redraw();
    const platform::gfx::Surface& full = View().BackBuffer();
    int differing = 0;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            if (stepped.GetPixel(x, y) != full.GetPixel(x, y)) {
                if (differing < 5)
                    ADD_FAILURE() << x << "," << y << " " << Decode(stepped.GetPixel(x, y)) << " vs "
                                  << Decode(full.GetPixel(x, y)) << std::hex << stepped.GetPixel(x, y) << " "
                                  << full.GetPixel(x, y);
                ++differing;
            }
    EXPECT_EQ(differing, 0);
}

TEST_F(Units3DTest, RotationModeChangeAndAttachRebuildTheFireAndRedraw)
{
    m_game.m_burningThreshold = 6;
    SetWrecks(1, 2, 2);
    SetWrecks(5, 1, 7);
    AddUnit(3, 3, 0, HexSide::North);
    Show3D(0);
    View().SetViewMode(0);
    struct Case {
        const char* what;
        std::function<void()> call;
        bool rotated;
        int mode;
        std::vector<HexPos> burning; // map hexes, in the list's order
    };
    const Case cases[] = {
        { "rotation", [&] { View().RotateMap(); }, true, 0, { { 5, 1 }, { 1, 2 } } },
        { "rotation back", [&] { View().RotateMap(); }, false, 0, { { 1, 2 }, { 5, 1 } } },
        { "mode 3", [&] { View().SetViewMode(3); }, false, 3, { { 1, 2 }, { 5, 1 } } },
        { "a 2D mode", [&] { View().SetViewMode(1); }, false, 1, {} },
        { "mode 4", [&] { View().SetViewMode(4); }, false, 4, { { 1, 2 }, { 5, 1 } } },
        { "attach with a new wreck",
            [&] {
                SetWrecks(6, 6, 3);
                View().AttachBattle();
            },
            false, 4, { { 1, 2 }, { 5, 1 }, { 6, 6 } } },
    };
    constexpr Pixel kMarker = 0x123456;
    for (const Case& c : cases) {
        View().BackBuffer().Fill(kMarker);
        c.call();
        ASSERT_EQ(View().IsRotated(), c.rotated) << c.what;
        ASSERT_EQ(View().GetViewMode(), c.mode) << c.what;
        const auto& effects = View().GetFireEffects();
        ASSERT_EQ(effects.size(), c.burning.size()) << c.what;
        auto effect = effects.begin();
        for (const HexPos& m : c.burning) {
            const HexPos v = View().RotateHex(m.column, m.row);
            EXPECT_EQ((HexPos { effect->column, effect->row }), v) << c.what;
            EXPECT_EQ(effect->sheet, m_game.GetWreckValue(m.column, m.row) >= 6 ? 1 : 0) << c.what;
            const CMaskedBitmap* strip = View().GetBurningImage(effect->sheet, View().GetUnitScale());
            EXPECT_EQ(effect->animation->GetRect().Width(), strip->Width() / CAnimationView::kBurningFrames) << c.what;
            ++effect;
        }
        // Redrawn whole, the fire shown as a full repaint draws it.
        const platform::gfx::Surface after = View().BackBuffer();
        EXPECT_EQ(
            std::ranges::count_if(after.Pixels(), [&](Pixel p) { return platform::gfx::SameColour(p, kMarker); }), 0)
            << c.what;
        View().Redraw();
        EXPECT_TRUE(std::ranges::equal(after.Pixels(), View().BackBuffer().Pixels(), platform::gfx::SameColour))
            << c.what;
    }
}

TEST_F(Units3DTest, JumpMapDotsBySide)
{
    AddUnit(1, 1, 0, HexSide::North);
    AddUnit(6, 6, 1, HexSide::North);
    Show3D(0);
    platform::gfx::Surface mini(200, 200);
    platform::gfx::Canvas canvas(mini);
    View().DrawJumpMap(canvas, 200, 200);
    const auto& g = View().Geometry();
    auto dot = [&](int x, int y) {
        const Point c = g.GetHexCentre(x, y);
        return mini.GetPixel(c.x * 200 / g.GetMapPixelWidth(), c.y * 200 / g.GetMapPixelHeight());
    };
    EXPECT_EQ(dot(1, 1), Pixel(m_game.SideInHex(1, 1) == 0 ? 0x6699FF : 0xFF0000));
    EXPECT_EQ(dot(6, 6), Pixel(m_game.SideInHex(6, 6) == 0 ? 0x6699FF : 0xFF0000));
    EXPECT_NE(dot(1, 1), dot(6, 6));
}

} // namespace
