// The water, town, road and feature passes case by case, on small maps with
// fixed seeds, and single walks driven by scripted draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "launcher/generator/RandomMap.h"
#include "model/HexMap.h"

namespace {

// random is declared before map so that it is constructed first: the map is built with a reference
// to it.
struct Generator {
    LauncherRandom random;
    RandomMap map { random };
    TempDir dir;

    Generator(int width, int height, std::int64_t seconds = 2024)
    {
        // A fixed clock makes the generator's seed come from this value, so each seed passed to a
        // Generator gives the same map every run.
        random.SetTimeSource([seconds] { return seconds; });
        // The size must be set before Generate or Allocate, since both build the cells from these
        // fields.
        map.m_mapWidth = static_cast<std::int16_t>(width);
        map.m_mapHeight = static_cast<std::int16_t>(height);
    }
    // GenerateRandomMap returns an error text. An empty string means success, and the map is
    // written to a file in the temporary folder.
    void Generate() { ASSERT_EQ(map.GenerateRandomMap(dir.Path("m.map")), ""); }
    // A flat grid at level 0, nothing drawn yet but the cells' own values.
    void Allocate() { ASSERT_TRUE(map.AllocateMapCells()); }

    // Both overloads convert a column and row to the cell index through the map's geometry, the
    // same way the generator does.
    const MapCell& At(int x, int y) const { return map.Cell(map.Geometry().CellIndex(x, y)); }
    MapCell& At(int x, int y) { return map.Cell(map.Geometry().CellIndex(x, y)); }
    int Index(int x, int y) const { return map.Geometry().CellIndex(x, y); }
    int Count(const std::function<bool(const MapCell&)>& test) const
    {
        return static_cast<int>(std::count_if(map.Cells().begin(), map.Cells().end(), test));
    }
    int Water() const
    {
        // Both terrain letters tested here count as water throughout these tests.
        return Count([](const MapCell& c) { return c.terrain == 'w' || c.terrain == 'h'; });
    }
    // Draws that keep every walk straight and every chance failing.
    void ScriptHigh(int count) { random.ScriptValues(std::vector<int>(static_cast<std::size_t>(count), 32767)); }
};

// ORs together the DirectionBit of each direction, so Bits({ 2, 3 }) holds the bits for sides 2
// and 3, and an empty list gives 0.
std::uint8_t Bits(std::initializer_list<int> directions)
{
    std::uint8_t bits = 0;
    for (const int d : directions)
        bits = static_cast<std::uint8_t>(bits | DirectionBit(d));
    return bits;
}

// Each case pairs a trace label with a lambda, so a single test runs them all and reports failures
// under the case's name.
struct Case {
    const char* name;
    std::function<void()> run;
};

} // namespace

TEST(RandomMapPassesTest, Behaviour)
{
    const Case cases[] = {
        { "no toggles and zero percentages give no water",
            [] {
                // Several seeds show that no water appears whatever the draws, even with hills and
                // forest turned up.
                for (const std::int64_t seed : { 1, 2, 3 }) {
                    Generator g(30, 20, seed);
                    g.map.m_mapHills = 60;
                    g.map.m_mapForest = 40;
                    g.Generate();
                    EXPECT_EQ(g.Water(), 0);
                    EXPECT_TRUE(g.map.RiverLabels().empty());
                }
            } },
        { "zero town parameters still start W x H / 800 towns",
            [] {
                // 80 * 50 = 4000 hexes, and 4000 / 800 = 5 towns, even though the town parameter
                // is zero.
                Generator g(80, 50);
                g.Generate();
                EXPECT_EQ(g.map.TownLabels().size(), 5u);
                // Towns / 4 is 0: no villages, no roads.
                EXPECT_EQ(g.Count([](const MapCell& c) { return c.terrain == 'v'; }), 0);
            } },
        { "villages grow only when towns / 4 > 0",
            [] {
                // Integer division makes the difference: 3 / 4 = 0 gives no villages, and 4 / 4 =
                // 1 grows some.
                for (const int towns : { 3, 4 }) {
                    Generator g(60, 60, 99);
                    g.map.m_mapTowns = static_cast<std::int8_t>(towns);
                    g.Generate();
                    const int villages = g.Count([](const MapCell& c) { return c.terrain == 'v'; });
                    if (towns == 3)
                        EXPECT_EQ(villages, 0);
                    else
                        EXPECT_GT(villages, 0);
                }
            } },
        { "a crossing takes a fifth off the river width, gullies and streams",
            [] {
                // The cut is an integer fifth: width 19 - 19 / 5 = 16, gullies 50 - 10 = 40,
                // streams 33 - 6 = 27. The river percentage is left unchanged, and the crossing
                // adds exactly one river label.
                for (const int crossing : { 0, 1 }) {
                    Generator g(20, 12);
                    g.map.m_mapRiverCrossing = static_cast<std::int8_t>(crossing);
                    g.map.m_mapMajorRiverWidth = 19;
                    g.map.m_mapGullies = 50;
                    g.map.m_mapStreams = 33;
                    g.map.m_mapRivers = 33;
                    g.Generate();
                    EXPECT_EQ(g.map.m_mapMajorRiverWidth, crossing ? 16 : 19);
                    EXPECT_EQ(g.map.m_mapGullies, crossing ? 40 : 50);
                    EXPECT_EQ(g.map.m_mapStreams, crossing ? 27 : 33);
                    EXPECT_EQ(g.map.m_mapRivers, 33);
                    EXPECT_EQ(g.map.RiverLabels().size(), static_cast<std::size_t>(crossing));
                }
            } },
        { "a major river below width 20 is one hex wide",
            [] {
                // The walk draws the same whatever its width: widths 0, 10 and
                // 19 (one hex) give one map, 60 (a block of 3) more water.
                std::vector<std::string> maps;
                std::vector<int> water;
                // The widths are compared at one seed and one size, so any difference between maps
                // comes from the width alone.
                for (const int width : { 0, 10, 19, 29, 60 }) {
                    Generator g(40, 30, 31);
                    g.map.m_mapRiverCrossing = 1;
                    g.map.m_mapMajorRiverWidth = static_cast<std::int8_t>(width);
                    g.Generate();
                    std::string terrain;
                    for (const MapCell& c : g.map.Cells())
                        terrain += c.terrain;
                    maps.push_back(terrain);
                    water.push_back(g.Water());
                    // It starts on the west edge, H / 2 - 1..6 rows down.
                    ASSERT_EQ(g.map.RiverLabels().size(), 1u);
                    EXPECT_EQ(g.map.RiverLabels()[0].column, 0);
                    // On 30 rows, H / 2 = 15, so the river starts between row 15 - 6 = 9 and row
                    // 15 - 1 = 14.
                    EXPECT_GE(g.map.RiverLabels()[0].row, 9);
                    EXPECT_LE(g.map.RiverLabels()[0].row, 14);
                }
                EXPECT_EQ(maps[1], maps[0]);
                EXPECT_EQ(maps[2], maps[0]);
                EXPECT_EQ(maps[3], maps[0]); // 29 - 5 = 24: still one hex
                // The widest river must cover more than twice the water of the one-hex river.
                EXPECT_GT(water[4], 2 * water[0]);
            } },
        { "the coast's lake on fewer than 400 hexes fills one block",
            [] {
                // 10 * 10 = 100 hexes, well under 400. Four seeds vary where the lake falls.
                for (const std::int64_t seed : { 5, 6, 7, 8 }) {
                    Generator g(10, 10, seed);
                    g.map.m_mapLakeFlag = 1;
                    g.map.m_mapCoastFlag = 1;
                    g.Generate();
                    // The coast takes at most H / 4 = 2 rows and its beach
                    // the row below; the lake lies from row 4 down.
                    int left = 10, right = -1, upper = 10, lower = -1, count = 0;
                    for (int x = 0; x < 10; ++x) {
                        // The scan starts at row 3, below the coast and its beach, so every water
                        // hex it finds belongs to the lake.
                        for (int y = 3; y < 10; ++y) {
                            if (g.At(x, y).terrain != 'w')
                                continue;
                            ++count;
                            left = std::min(left, x);
                            right = std::max(right, x);
                            upper = std::min(upper, y);
                            lower = std::max(lower, y);
                        }
                    }
                    ASSERT_GT(count, 0) << seed;
                    // A count equal to the bounding box's area means the lake is a solid
                    // rectangle, and the next two checks keep it to at most 4 by 4.
                    EXPECT_EQ(count, (right - left + 1) * (lower - upper + 1)) << seed;
                    EXPECT_LE(right - left, 3);
                    EXPECT_LE(lower - upper, 3);
                }
            } },
        { "a crossing with roads has Road on the north side of (W / 2, 0)",
            [] {
                int land = 0;
                for (const std::int64_t seed : { 11, 12, 13, 14, 15, 16 }) {
                    Generator g(24, 16, seed);
                    g.map.m_mapRiverCrossing = 1;
                    g.map.m_mapMajorRiverWidth = 10;
                    g.map.m_mapRoads = 30;
                    g.Generate();
                    // W / 2 = 12 on this 24-wide map. Seeds where the river covers that hex are
                    // skipped, and land makes sure at least one seed is checked.
                    const MapCell& top = g.At(12, 0);
                    if (top.terrain == 'w' || top.terrain == 'h')
                        continue;
                    ++land;
                    EXPECT_NE(top.layers[kLayerRoad] & DirectionBit(1), 0) << seed;
                }
                EXPECT_GT(land, 0);
            } },
        { "a river meeting a stream runs on beside it, a stream meeting a stream ends",
            [] {
                // The same setup runs once with a stream and once with a river as the moving
                // course, and only the layer it draws on differs.
                for (const int layer : { kLayerStream, kLayerRiver }) {
                    Generator g(12, 10);
                    g.Allocate();
                    // A stream down column 6; the course comes from the west
                    // along direction 3.
                    for (int y = 0; y < 10; ++y)
                        g.map.SetHexside(g.Index(6, y), 3, kLayerStream);
                    // 400 high draws keep the course straight along row 2, so it reaches the
                    // stream at column 6.
                    g.ScriptHigh(400);
                    if (layer == kLayerStream)
                        g.map.TraceStream(0, 2, 3);
                    else
                        g.map.TraceRiver(0, 2, 3);
                    int beyond = 0;
                    // Columns 8 to 11 lie past the stream. Any mark there on the course's layer
                    // means the course went on past the meeting point.
                    for (int x = 8; x < 12; ++x) {
                        for (int y = 0; y < 10; ++y)
                            beyond += g.At(x, y).layers[static_cast<std::size_t>(layer)] != 0;
                    }
                    // Columns 0..5 carry the course either way.
                    EXPECT_NE(g.At(4, 4).layers[static_cast<std::size_t>(layer)], 0) << layer;
                    if (layer == kLayerStream)
                        EXPECT_EQ(beyond, 0);
                    else
                        EXPECT_GT(beyond, 0);
                }
            } },
        { "watercourses on water vanish in the tidy-up; River wins over Stream and Gully",
            [] {
                // On a 6 by 6 grid, cell (2, 2) is turned to water and given a river and a gully
                // on all six sides. Cell (4, 4) stays land with two courses on each of sides 1 and
                // 2.
                Generator g(6, 6);
                g.Allocate();
                const int water = g.Index(2, 2);
                g.map.Cell(water).terrain = 'w';
                for (int d = 1; d <= 6; ++d) {
                    g.map.SetHexside(water, d, kLayerRiver);
                    g.map.SetHexside(water, d, kLayerGully);
                }
                const int land = g.Index(4, 4);
                g.map.SetHexside(land, 1, kLayerRiver);
                g.map.SetHexside(land, 1, kLayerStream);
                g.map.SetHexside(land, 2, kLayerStream);
                g.map.SetHexside(land, 2, kLayerGully);
                g.map.SetHexside(land, 3, kLayerGully);
                // After the tidy-up, every cell except the land cell and its three marked
                // neighbours must be back to default layers. This includes the water cell and all
                // the neighbours that shared its sides.
                g.map.ResolveWatercoursePriorities();
                for (int i = 0; i < 36; ++i) {
                    if (i == land || i == g.Index(4, 3) || i == g.Index(5, 4) || i == g.Index(5, 5))
                        continue;
                    EXPECT_EQ(g.map.Cell(i).layers, MapCell {}.layers) << i;
                }
                const auto& l = g.map.Cell(land).layers;
                // Where two courses share a side, only the higher-priority one stays: river over
                // stream on side 1, stream over gully on side 2. Gully survives alone on side 3.
                EXPECT_EQ(l[kLayerRiver], Bits({ 1 }));
                EXPECT_EQ(l[kLayerStream], Bits({ 2 }));
                EXPECT_EQ(l[kLayerGully], Bits({ 3 }));
                // The neighbours agree (N, NE and SE of an even column).
                EXPECT_EQ(g.At(4, 3).layers[kLayerStream], 0);
                // The neighbours hold the opposite side, direction d + 3 wrapped to 1..6, so N of
                // (4, 4) is side 4 of (4, 3).
                EXPECT_EQ(g.At(4, 3).layers[kLayerRiver], Bits({ 4 }));
                EXPECT_EQ(g.At(5, 4).layers[kLayerGully], 0);
                EXPECT_EQ(g.At(5, 4).layers[kLayerStream], Bits({ 5 }));
                EXPECT_EQ(g.At(5, 5).layers[kLayerGully], Bits({ 6 }));
            } },
        { "a hill-top loses one level a visit, a pit rises, neighbours never rise",
            [] {
                // On an 8 by 8 grid at level 3, three spots are set: a lone top, a pit, and a pair
                // of 5s that each have one neighbour as high.
                Generator g(8, 8);
                g.Allocate();
                g.map.m_mapHills = 100; // no neighbour two levels up comes down
                for (MapCell& c : g.map.Cells())
                    c.elevation = 3;
                g.At(2, 3).elevation = 5; // a top two levels up
                g.At(5, 4).elevation = 2; // a pit
                g.At(5, 1).elevation = 5; // two levels up, one neighbour as high
                g.At(6, 1).elevation = 5;
                g.map.SmoothSlopes();
                // The lone 5 has all six neighbours lower, so each visit takes one level off: 5,
                // then 4, then 3. The pit has all six higher and rises to 3.
                EXPECT_EQ(g.At(2, 3).elevation, 3);
                EXPECT_EQ(g.At(5, 4).elevation, 3);
                // Each 5 in the pair has only five lower neighbours, so neither is lowered. The 3s
                // beside them see a rise of 2, which hills 100 never lowers, so 64 - 2 = 62 cells
                // stay at 3.
                EXPECT_EQ(g.At(5, 1).elevation, 5);
                EXPECT_EQ(g.At(6, 1).elevation, 5);
                EXPECT_EQ(g.Count([](const MapCell& c) { return c.elevation == 3; }), 62);
                // A lone peak on the flat: its neighbours pull it down to three
                // levels above them, then it loses a level a visit to the flat.
                Generator steep(6, 6);
                steep.Allocate();
                steep.At(2, 2).elevation = 8;
                steep.map.m_mapHills = 100;
                steep.map.SmoothSlopes();
                EXPECT_EQ(steep.Count([](const MapCell& c) { return c.elevation == 0; }), 36);
                // Zero limit hits means the walk settled within its cap on changes and did not
                // stop early.
                EXPECT_EQ(steep.map.WalkLimitHits(), 0);
            } },
        { "Rail bridges are heavy, Path bridges medium, Road and Unpaved by their draws",
            [] {
                struct Bridge {
                    int layer;
                    // -1 means no draw is scripted for this layer.
                    int value; // the RollRandom(10) draw, when the layer draws
                    int bridge;
                };
                const Bridge bridges[] = {
                    { kLayerRail, -1, kLayerHeavyBridge },
                    { kLayerPath, -1, kLayerMediumBridge },
                    { kLayerRoad, 0, kLayerHeavyBridge }, // 1 < 3
                    { kLayerRoad, 32767, kLayerMediumBridge }, // 10
                    { kLayerUnpaved, 0, kLayerHeavyBridge }, // 1 < 8
                    { kLayerUnpaved, 32767, kLayerLightBridge },
                };
                // Each bridge rule is checked under a stream, a river and a gully, and the outcome
                // must not depend on which course lies there.
                for (const Bridge& b : bridges) {
                    for (const int course : { kLayerStream, kLayerRiver, kLayerGully }) {
                        Generator g(6, 6);
                        g.Allocate();
                        const int i = g.Index(2, 2);
                        g.map.SetHexside(i, 3, course);
                        if (b.value >= 0)
                            g.random.ScriptValues({ b.value });
                        // 1234 sits after any scripted draw. Reading it back after both
                        // SetRoadSide calls proves the roads consumed exactly the scripted draw,
                        // or none at all.
                        g.random.ScriptValues({ 1234 });
                        g.map.SetRoadSide(i, 3, b.layer);
                        g.map.SetRoadSide(i, 4, b.layer); // no watercourse: no bridge, no draw
                        EXPECT_EQ(g.random.NextValue(), 1234);
                        // (3, 3) is the SE neighbour of (2, 2) in an even column, so the bridge
                        // appears there on side 6.
                        const int n = g.Index(3, 3);
                        for (const int bridge : { kLayerHeavyBridge, kLayerMediumBridge, kLayerLightBridge }) {
                            const std::uint8_t expected = bridge == b.bridge ? Bits({ 3 }) : 0;
                            EXPECT_EQ(g.map.Cell(i).layers[static_cast<std::size_t>(bridge)], expected) << b.layer;
                            EXPECT_EQ(g.map.Cell(n).layers[static_cast<std::size_t>(bridge)],
                                bridge == b.bridge ? Bits({ 6 }) : 0);
                        }
                        // The road layer keeps both sides whether or not a bridge was added.
                        EXPECT_EQ(g.map.Cell(i).layers[static_cast<std::size_t>(b.layer)], Bits({ 3, 4 }));
                    }
                }
            } },
        { "a city railway quarters the railways",
            [] {
                // A city hex at the centre of a 12 by 12 grid is grown at size 1.
                Generator g(12, 12);
                g.Allocate();
                g.At(6, 6).terrain = 'c';
                g.map.m_mapRailways = 100;
                g.map.GrowTown(6, 6, 1);
                // Growing from a city cuts the railway percentage to a quarter, 100 to 25, while
                // still laying rail on the city hex.
                EXPECT_EQ(g.map.m_mapRailways, 25);
                EXPECT_NE(g.At(6, 6).layers[kLayerRail], 0);
            } },
    };
    // The cases run in table order, and each builds its own Generator, so none depends on
    // another's state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

TEST(RandomMapPassesTest, StraightCoursesMarkOneBank)
{
    // South down column 3 (odd, half a hex up): each hex marks its NE and SE
    // sides, so column 4 gets NW and SW; the first hex's NE side lies off the
    // map and stays on hex (3, 0) alone.
    {
        Generator g(8, 6);
        g.Allocate();
        g.ScriptHigh(200);
        // Direction 4 sends the stream south from the top row, and the high draws keep it from
        // turning.
        g.map.TraceStream(3, 0, 4);
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(g.At(3, y).layers[kLayerStream], Bits({ 2, 3 })) << y;
        EXPECT_EQ(g.At(4, 0).layers[kLayerStream], Bits({ 5, 6 }));
        EXPECT_EQ(g.At(4, 3).layers[kLayerStream], Bits({ 5, 6 }));
        EXPECT_EQ(g.At(4, 5).layers[kLayerStream], Bits({ 6 })); // (3, 6) is off the map
        EXPECT_EQ(g.At(2, 3).layers[kLayerStream], 0);
        EXPECT_EQ(g.At(5, 3).layers[kLayerStream], 0);
    }
    // North up column 2 (even): each hex marks SW and NW; column 1 gets NE
    // and SE, but (1, 0) has no (2, -1) to its NE.
    {
        Generator g(8, 6);
        g.Allocate();
        g.ScriptHigh(200);
        // Direction 1 sends the river north from the bottom row of column 2.
        g.map.TraceRiver(2, 5, 1);
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(g.At(2, y).layers[kLayerRiver], Bits({ 5, 6 })) << y;
        EXPECT_EQ(g.At(1, 0).layers[kLayerRiver], Bits({ 3 }));
        EXPECT_EQ(g.At(1, 4).layers[kLayerRiver], Bits({ 2, 3 }));
        EXPECT_EQ(g.At(1, 5).layers[kLayerRiver], Bits({ 2, 3 }));
        EXPECT_EQ(g.At(3, 2).layers[kLayerRiver], 0);
    }
    // A course started with direction 0 marks nothing in its first hex.
    {
        Generator g(8, 6);
        g.Allocate();
        g.ScriptHigh(200);
        // Direction 0 is not a side, so the first hex marks nothing until the walk picks a real
        // direction.
        g.map.TraceStream(3, 5, 0);
        EXPECT_EQ(g.At(3, 5).layers[kLayerStream], 0);
        // It turned to 6 and marks from (2, 4) on, going north-west.
        EXPECT_EQ(g.At(2, 4).layers[kLayerStream], Bits({ 4, 5 }));
    }
}

namespace {

// The slope walk as its rule reads, hex by hex from the first: every hex
// visited, a rewind of two rows and two hexes after each change.
void PlainSlopeWalk(Generator& g)
{
    // This loop reimplements the rule separately from SmoothSlopes, so any divergence in order,
    // levels or draws shows up as a mismatch.
    const MapGeometry& geometry = g.map.Geometry();
    const int count = geometry.CellCount();
    // After a change the walk restarts two rows and two hexes back: on a 12-wide map, a change at
    // cell 30 resumes at cell 4.
    const int rewind = 2 * geometry.Width() + 2;
    int changes = 0;
    for (int i = 0; i < count;) {
        const int e = g.map.Cell(i).elevation;
        int up = 0;
        int down = 0;
        bool changed = false;
        for (int d = 1; d <= 6; ++d) {
            const int column = geometry.NeighbourColumn(i, d);
            const int row = geometry.NeighbourRow(i, d);
            // Neighbours with a negative column or row are skipped, and no draw is made for them.
            if (column < 0 || row < 0)
                continue;
            std::int8_t& level = g.map.Cell(geometry.CellIndex(column, row)).elevation;
            const int diff = level - e;
            up += diff > 0;
            down += diff < 0;
            // A rise of more than 3 always lowers the neighbour. A rise of exactly 2 or 3 lowers
            // it only when the hills roll, or half of it, fails. A rise of 1 or less never does.
            bool lower = diff > 3;
            if (diff == 2)
                lower = !g.random.RollPercent(g.map.m_mapHills);
            else if (diff == 3)
                lower = !g.random.RollPercent(static_cast<std::int8_t>(g.map.m_mapHills / 2));
            if (lower) {
                --level;
                changed = true;
            }
        }
        std::int8_t& own = g.map.Cell(i).elevation;
        // The cell moves only when more than 5 counted neighbours are all higher or all lower. A
        // cell with a skipped neighbour can never reach six.
        if (up > 5) {
            ++own;
            changed = true;
        } else if (down > 5) {
            --own;
            changed = true;
        }
        if (!changed) {
            ++i;
            continue;
        }
        // The walk gives up after 8 * count changes, so a board that keeps changing still ends. On
        // 12 by 10, that is 960 changes.
        if (++changes >= 8 * count)
            return;
        i = std::max(i - rewind, 0);
    }
}

} // namespace

TEST(RandomMapPassesTest, TheSlopeWalkLeavesTheLevelsAndDrawsOfThePlainWalk)
{
    struct SlopeCase {
        int width;
        int height;
        int hills;
        int top; // levels 0..top at random
        std::vector<int> script; // values drawn first
    };
    // Hills at 100 and above make visits that only draw: the walk skips
    // them; below 100 every roll may lower.
    const SlopeCase cases[] = {
        { 12, 10, 100, 12, {} },
        { 40, 30, 100, 4, {} },
        { 40, 30, 127, 12, {} },
        { 40, 30, 60, 12, {} },
        { 40, 30, 0, 6, {} },
        { 2, 2, 100, 12, {} },
        { 30, 40, 100, 12, { 0, 32767, 16384, 5, 32000 } },
    };
    for (const SlopeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " hills " << c.hills << " top " << c.top);
        Generator walked(c.width, c.height, 77);
        Generator plain(c.width, c.height, 77);
        // The level generator is seeded from width and hills, for example 40 * 1000 + 60 = 40060,
        // so each case gets its own repeatable levels.
        std::minstd_rand levels(static_cast<unsigned>(c.width * 1000 + c.hills));
        // Both copies get the same size, hills and scripted draws, so any difference comes from
        // the two walks alone.
        for (Generator* g : { &walked, &plain }) {
            g->Allocate();
            g->map.m_mapHills = static_cast<std::int8_t>(c.hills);
            g->random.ScriptValues(c.script);
        }
        for (std::size_t i = 0; i < walked.map.Cells().size(); ++i) {
            // The remainder limits each level to 0 through top, so top 4 gives levels 0 to 4.
            const auto level = static_cast<std::int8_t>(levels() % static_cast<unsigned>(c.top + 1));
            walked.map.Cells()[i].elevation = level;
            plain.map.Cells()[i].elevation = level;
        }
        walked.map.SmoothSlopes();
        PlainSlopeWalk(plain);
        // Equal cells and an equal random state show that both walks made the same changes and the
        // same number of draws.
        EXPECT_TRUE(walked.map.Cells() == plain.map.Cells());
        EXPECT_EQ(walked.random.State(), plain.random.State());
        // The next value also comes out equal whether it is taken from the rest of the script or
        // from the generator, since both copies used the script alike.
        EXPECT_EQ(walked.random.NextValue(), plain.random.NextValue()); // the script used alike
        EXPECT_EQ(walked.map.WalkLimitHits(), 0);
    }
}
