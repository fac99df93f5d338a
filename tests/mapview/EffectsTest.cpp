// The blocking effect sequences of the map view, seen frame by frame through
// the headless host's present hook on virtual time: what each present shows
// at the effect's point, when it came, that it came inside the blocking
// scope, that the fast bytes drop the waits and nothing else, and that the
// map is as before once the sequence ends. The effect sheets are drawn by
// the test, every cell one colour that names its file and cell.

#include "tests/mapview/MapViewFixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "model/Geometry.h"
#include "model/PlatoonType.h"
#include "model/Random.h"
#include "platform/gfx/Bmp.h"
#include "rules/GameSpotting.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Pixel;
using platform::gfx::Surface;

// Each sheet tag is a multiple of four between 0xA0 and 0xC0. DecodeCell accepts only such tags,
// so no other colour on screen can pass for a cell.
enum Sheet : int {
    kAnimate = 0xA0,
    kFiring = 0xA4,
    kRunning = 0xA8,
    kLeader = 0xAC,
    kPara = 0xB0,
    kStar = 0xB4,
    kUp801 = 0xB8,
    kUp802 = 0xBC,
    kPlane = 0xC0,
};

// Packs the sheet into bits 16 to 23, the row into bits 8 to 15 and the column into bits 2 to 7,
// and sets bit 0 so that no cell colour is black. For example, sheet 0xA0, column 3, row 2 gives
// 0xA00000 | 0x200 | 0xC | 1 = 0xA0020D.
Pixel CellColour(int sheet, int column, int row)
{
    return static_cast<Pixel>((sheet << 16) | (row << 8) | (column << 2) | 1);
}

// A decoded cell. A zero sheet means the pixel showed nothing of the test's sheets. The defaulted
// equality lets whole vectors of cells be compared in one EXPECT_EQ, and the stream operator
// prints the sheet in hex in failure messages.
struct Cell {
    int sheet = 0; // 0: no cell of the test's sheets
    int column = 0;
    int row = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Cell& c)
    {
        return out << std::hex << c.sheet << std::dec << " [" << c.column << ", " << c.row << "]";
    }
};

// Reverses CellColour. Any pixel whose low two bits are not 01, or whose sheet byte is out of
// range or not a multiple of four, gives the empty cell. Example: 0xA0020D gives sheet 0xA0,
// column (0x280083 & 0x3F) = 3 and row 2. The magenta pixel and black both decode to the empty
// cell.
Cell DecodeCell(Pixel p)
{
    const int sheet = static_cast<int>(p >> 16) & 0xFF;
    if ((p & 3) != 1 || sheet < kAnimate || sheet > kPlane || (sheet & 3) != 0)
        return {};
    return { sheet, static_cast<int>(p >> 2) & 0x3F, static_cast<int>(p >> 8) & 0xFF };
}

// Draws a sheet of columns by rows cells, each width by height pixels and filled with its own
// CellColour. It then overwrites the top-left pixel with magenta, so cell [0, 0] is not one colour
// at that one pixel. A failed write ends only this helper, as gtest does with fatal assertions
// outside the test body.
void WriteCells(const std::filesystem::path& path, int sheet, int columns, int rows, int width, int height)
{
    Surface s(columns * width, rows * height);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            s.Fill({ c * width, r * height, (c + 1) * width, (r + 1) * height }, CellColour(sheet, c, r));
    s.SetPixel(0, 0, 0xFF00FF);
    ASSERT_TRUE(platform::gfx::WriteBmpFile(path, s));
}

// Writes an all-black mask. The masks written in SetUp are as wide as their sheet and half as
// tall.
void WriteBlackMask(const std::filesystem::path& path, int width, int height)
{
    ASSERT_TRUE(platform::gfx::WriteBmpFile(path, Surface(width, height, 0)));
}

// Pixel-by-pixel comparison through SameColour. Surfaces with different pixel counts compare
// unequal.
bool SamePicture(const Surface& a, const Surface& b)
{
    return std::ranges::equal(a.Pixels(), b.Pixels(), platform::gfx::SameColour);
}

// One probe's record of one present: the virtual time, the decoded cell, whether the host was
// inside a blocking scope, and the raw pixel. The raw pixel is kept for the shadow check, which
// sees colours that are not cells.
struct Frame {
    std::int64_t ms = 0;
    Cell cell;
    bool blocking = false;
    Pixel pixel = 0;
};

class EffectsTest : public MapViewTest {
protected:
    // Writes every sheet into the art folder before any Show, so each view these tests create
    // loads the test's own cells. The sizes fix the cell grids the tests expect: twelve columns by
    // fourteen rows on the effect sheet, seven by six on the firing sheet, and eight by twelve on
    // the running sheets.
    void SetUp() override
    {
        MakeMap(10, 10);
        // Nation 10's own running sheets would stand in for the shared ones.
        LeaveOutArt({ "running3d10.bmp", "running13d10.bmp" });
        WriteCells(m_art / "animate3d.bmp", kAnimate, 12, 14, 64, 64);
        WriteCells(m_art / "firing0.bmp", kFiring, 7, 6, 32, 32);
        WriteCells(m_art / "running3d.bmp", kRunning, 8, 12, 48, 48);
        WriteCells(m_art / "running13d.bmp", kLeader, 8, 12, 48, 48);
        WriteCells(m_art / "paratrooper.bmp", kPara, 12, 1, 64, 64);
        WriteCells(m_art / "starshell.bmp", kStar, 12, 1, 64, 64);
        WriteCells(m_art / "UP10801.bmp", kUp801, 6, 1, 96, 64);
        WriteBlackMask(m_art / "SP10801.bit", 6 * 96, 32);
        WriteCells(m_art / "UP10802.bmp", kUp802, 6, 1, 96, 64);
        WriteBlackMask(m_art / "SP10802.bit", 6 * 96, 32);
        WriteCells(m_art / "Uplane.bmp", kPlane, 6, 1, 96, 64);
        WriteBlackMask(m_art / "Splane.bit", 6 * 96, 32);
        // A full strength of 8 is twice the strength of 4 that AddUnit gives.
        for (auto& t : m_types)
            t.m_fullStrength = 8;
        // Type 2 becomes the hard target that the direct-impact case places under the trace.
        m_types[2].m_id = 1100;
        m_types[2].m_targetFlags = kTargetHard;
        m_types[0].m_id = 10200; // nation 10
        m_types[0].m_pictureName = String("rifle");
        m_types[1].m_id = 1500; // nation 1, an aircraft
        m_types[1].m_pictureName = String("plane");
        m_types[1].m_pictureIndex = 1;
    }

    // A fixed 1200 by 900 client area keeps the probe points in client coordinates.
    void Show3D(int mode = 0, bool rotated = false) { Show(mode, rotated, { 1200, 900 }); }
    CMapView& View() { return *m_view; }
    const HexGeometry& Geo() const { return m_view->Geometry(); }
    // Rotates the hex first, so on a turned map the point follows where the hex is drawn.
    Point Centre(int x, int y) const
    {
        const HexPos v = Geo().RotateHex(x, y);
        return Geo().GetHexCentre(v.column, v.row);
    }
    // Records what each present shows at the probes (client points: the
    // view is not scrolled).
    void Watch(std::vector<Point> probes)
    {
        // One empty list per probe. Because every present appends to every list, index i in each
        // list is the same present.
        m_frames.assign(probes.size(), {});
        // The new hook replaces any earlier one. It copies the probes and reads the clock and
        // blocking depth at each present.
        m_host->SetPresentHook([this, probes](const Surface& screen) {
            for (std::size_t i = 0; i < probes.size(); ++i) {
                const Pixel p = screen.GetPixel(probes[i].x, probes[i].y);
                m_frames[i].push_back({ m_services->clock.NowMs(), DecodeCell(p), m_host->BlockingDepth() > 0, p });
            }
        });
    }
    // Runs a sequence; checks the blocking scope, the map afterwards and the
    // battle's generator; returns the virtual time it took.
    std::int64_t Run(const std::function<void()>& sequence)
    {
        // The back buffer, the battle's generator state, the edge-scroll pause and the clock are
        // taken before the sequence. Afterwards each must be restored, since effects draw their
        // randomness from the view's own generator, not from the battle's.
        const Surface before = m_view->BackBuffer();
        const std::uint32_t state = GlobalRandomGenerator().State();
        const bool paused = m_view->IsEdgeScrollPaused();
        const std::int64_t start = m_services->clock.NowMs();
        sequence();
        EXPECT_TRUE(SamePicture(before, m_view->BackBuffer())) << "the map is not as before";
        EXPECT_EQ(GlobalRandomGenerator().State(), state);
        EXPECT_EQ(m_view->IsEdgeScrollPaused(), paused);
        EXPECT_EQ(m_host->BlockingDepth(), 0);
        // Every present recorded by any probe must have come inside the blocking scope.
        for (const auto& probe : m_frames)
            for (const Frame& f : probe)
                EXPECT_TRUE(f.blocking) << "a present outside the blocking scope";
        // Elapsed virtual time. The fast cases expect 0, so a sequence that drops its waits spends
        // no virtual time.
        return m_services->clock.NowMs() - start;
    }
    static std::vector<Cell> Cells(const std::vector<Frame>& frames)
    {
        std::vector<Cell> cells;
        for (const Frame& f : frames)
            cells.push_back(f.cell);
        return cells;
    }
    // The times of the presents, relative to the first.
    static std::vector<std::int64_t> Times(const std::vector<Frame>& frames)
    {
        std::vector<std::int64_t> times;
        for (const Frame& f : frames)
            times.push_back(f.ms - frames.front().ms);
        return times;
    }
    // Paced(3, 100) gives {0, 100, 200}. A pace of 0 gives all zeros, which is what the fast byte
    // is expected to produce.
    static std::vector<std::int64_t> Paced(int count, int ms)
    {
        std::vector<std::int64_t> times;
        for (int i = 0; i < count; ++i)
            times.push_back(std::int64_t(i) * ms);
        return times;
    }
    // Appends to the stack at (x, y) and returns the stored unit, not the local copy, so callers
    // can change what the view will draw.
    PlacedUnit& AddUnit(int x, int y, int type, HexSide corner, HexSide facing = HexSide::North)
    {
        PlacedUnit unit;
        unit.m_type = &m_types[type];
        unit.m_strength = 4;
        unit.m_secondFacing = corner;
        unit.m_facing = facing;
        return m_game.m_stacks.At(x, y).Append(unit)->value;
    }
    // A little above where a unit moving from the N corner of (4, 5) to the
    // S corner of (5, 5) stands at each of the twenty steps.
    std::vector<Point> StepProbes() const
    {
        // Corner 0 of (4, 5) and corner 3 of (5, 5) are interpolated with integer division. Step
        // 10 lies exactly halfway, and step 20 lies on the destination corner, 8 pixels up.
        const Point from = Geo().GetHexPolygon(4, 5)[0];
        const Point to = Geo().GetHexPolygon(5, 5)[3];
        std::vector<Point> probes;
        for (int s = 1; s <= 20; ++s)
            probes.push_back({ from.x + (to.x - from.x) * s / 20, from.y + (to.y - from.y) * s / 20 - 8 });
        return probes;
    }
    void SetFast(bool side0, bool side1)
    {
        // The index is the side, so side0 and side1 set the bytes of sides 0 and 1.
        m_view->m_fastSide[0] = side0;
        m_view->m_fastSide[1] = side1;
    }

    // Units point into this array, so it outlives every view a test creates.
    PlatoonType m_types[3];
    // One list of frames per probe, in the order given to Watch.
    std::vector<std::vector<Frame>> m_frames;
};

// ---- effect rows ----

TEST_F(EffectsTest, EffectRowsPlayTwelveCellsAtTheirPointOnePresentPerHundredMs)
{
    // A case names its call, the effect row whose twelve cells should appear, and the probe
    // offset.
    struct Case {
        const char* what;
        int mode;
        bool rotated;
        std::function<void(CMapView&)> play;
        int row;
        // The point from the hex centre, in half column pitches and quarter
        // row pitches.
        int halfColumns;
        int quarterRows;
    };
    // The mine cases expect the NW side on the turned map to be drawn where SE is on the plain
    // map. Mode 3 is the zoom-out and mode 1 the 2D view.
    const Case cases[] = {
        { "mine on N", 0, false, [](CMapView& v) { v.PlayMineAnimation(4, 4, 1); }, 2, 0, -2 },
        { "mine on SE", 0, false, [](CMapView& v) { v.PlayMineAnimation(4, 4, 4); }, 2, 1, 1 },
        { "mine on NW, turned map: SE", 0, true, [](CMapView& v) { v.PlayMineAnimation(4, 4, 32); }, 2, 1, 1 },
        { "bomb", 0, false, [](CMapView& v) { v.PlayBombExplosion(4, 4); }, 3, 0, 0 },
        { "assault, zoom-out", 3, false, [](CMapView& v) { v.PlayAssaultAnimation(4, 4); }, 9, 0, 0 },
        { "row 5 on no side", 4, false, [](CMapView& v) { v.PlayEffectRow(5 * 12, 4, 4, 64); }, 5, 0, 0 },
        { "row in the 2D view, full cells", 1, false, [](CMapView& v) { v.PlayEffectRow(7 * 12, 4, 4, 64); }, 7, 0, 0 },
    };
    for (const Case& c : cases) {
        // Each case is shown afresh, then played with and without the fast byte of side 1.
        for (const bool fast : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (fast ? ", fast" : ""));
            Show3D(c.mode, c.rotated);
            SetFast(false, fast);
            const Point centre = Centre(4, 4);
            const int halfRow = Geo().GetRowPitch() / 2;
            // A quarterRows of -2 means a full half row up, and other values count quarter row
            // pitches. "mine on SE" lands half a column pitch right and a quarter row pitch down.
            const Point p { centre.x + c.halfColumns * (Geo().GetColumnPitch() / 2),
                centre.y + (c.quarterRows == -2 ? -halfRow : c.quarterRows * (halfRow / 2)) };
            Watch({ p });
            const std::int64_t took = Run([&] { c.play(View()); });
            std::vector<Cell> expected;
            // Columns 0 to 11 of the case's row in order, then a thirteenth present with no cell,
            // where the map has been repainted.
            for (int i = 0; i < 12; ++i)
                expected.push_back({ kAnimate, i, c.row });
            expected.push_back({});
            EXPECT_EQ(Cells(m_frames[0]), expected);
            // The wait follows every present, the last included, so thirteen presents take 13 ×
            // 100 = 1300 ms.
            EXPECT_EQ(Times(m_frames[0]), Paced(13, fast ? 0 : 100));
            EXPECT_EQ(took, fast ? 0 : 1300);
        }
    }
}

// ---- shots ----

TEST_F(EffectsTest, ShotFlashesFromTheMuzzleAndRunsItsTracerInFiftyMsHalfSteps)
{
    // Mode 3 halves the hex size, so the muzzle offsets halve with it.
    for (const int mode : { 0, 3 }) {
        for (const bool fast : { false, true }) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (fast ? ", fast" : ""));
            // The last pass's hook holds this scope's locals.
            if (m_host)
                m_host->SetPresentHook({});
            Show3D(mode);
            SetFast(fast, false);
            PlacedUnit firer;
            firer.m_type = &m_types[0];
            firer.m_facing = HexSide::NorthEast;
            firer.m_secondFacing = HexSide::SouthEast;
            // The SE corner, moved by the NE facing: 3E/4 right, E/2 up.
            const int e = 64 >> (mode == 3 ? 1 : 0);
            const Point corner = Geo().GetHexPolygon(2, 6)[2];
            const Point muzzle { corner.x + 3 * e / 4, corner.y - e / 2 };
            EXPECT_EQ(View().MuzzlePoint(firer, 2, 6), muzzle);
            Watch({ muzzle });
            const Point from = View().GetLaunchPoint(2, 6);
            const Point to = View().GetImpactPoint(7, 3);
            int tracerShown = 0;
            bool lastHasTracer = true;
            // Replaces Watch's hook but still fills m_frames[0], which Watch sized. It also scans
            // the launch-to-impact box, widened by two rows, for any of the four tracer pens.
            m_host->SetPresentHook([&](const Surface& screen) {
                m_frames[0].push_back({ m_services->clock.NowMs(), DecodeCell(screen.GetPixel(muzzle.x, muzzle.y)),
                    m_host->BlockingDepth() > 0 });
                bool tracer = false;
                for (int y = std::min(from.y, to.y) - 2; y <= std::max(from.y, to.y) + 2 && !tracer; ++y)
                    for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x) && !tracer; ++x)
                        for (int slot = 0; slot < 4; ++slot)
                            tracer |= screen.GetPixel(x, y) == TracerLine::PenColour(slot);
                tracerShown += tracer;
                lastHasTracer = tracer;
            });
            const std::int64_t took = Run([&] { View().AnimateShot(firer, 2, 6, 7, 3); });
            const auto& frames = m_frames[0];
            // Seven flash frames at two presents each need fourteen presents, and the case expects
            // at least sixteen.
            ASSERT_GE(frames.size(), 16u);
            for (std::size_t i = 0; i < frames.size(); ++i) {
                // The flash shows in the first half-step of each of its
                // seven frames' passes, on its facing's row.
                const Cell expected = i % 2 == 0 && i / 2 < 7 ? Cell { kFiring, int(i / 2), 1 } : Cell {};
                EXPECT_EQ(frames[i].cell, expected) << "present " << i;
            }
            EXPECT_EQ(Times(frames), Paced(int(frames.size()), fast ? 0 : 50));
            // Every present is followed by a 50 ms half-step wait.
            EXPECT_EQ(took, fast ? 0 : 50 * std::int64_t(frames.size()));
            // The tracer must show in more than four presents and be gone from the last, so it is
            // erased before the sequence returns.
            EXPECT_GT(tracerShown, 4);
            EXPECT_FALSE(lastHasTracer);
        }
    }
}

TEST_F(EffectsTest, ShotIn2DOrFromOffTheMapIsATwoSecondPause)
{
    struct Case {
        const char* what;
        int mode;
        int fromX;
    };
    // Mode 1 is the 2D view, and a column of -1 lies off the map.
    for (const Case& c : { Case { "2D view", 1, 2 }, Case { "off the map", 0, -1 } }) {
        for (const bool fast : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (fast ? ", fast" : ""));
            Show3D(c.mode);
            SetFast(false, fast);
            PlacedUnit firer;
            firer.m_type = &m_types[0];
            // The probe at (0, 0) serves only to count and time the presents.
            Watch({ { 0, 0 } });
            const std::int64_t took = Run([&] { View().AnimateShot(firer, c.fromX, 6, 7, 3); });
            // Twenty presents, 100 ms apart, make the two-second pause.
            EXPECT_EQ(Times(m_frames[0]), Paced(20, fast ? 0 : 100));
            EXPECT_EQ(took, fast ? 0 : 2000);
        }
    }
}

TEST_F(EffectsTest, LaunchAndImpactPointsAreTheTraceCornersRaisedIn3DAndCentresIn2D)
{
    // The trace sides choose the corners: NW is corner 5 at the firer and S is corner 3 at the
    // target.
    m_game.m_traceFirerSide = HexSide::NorthWest;
    m_game.m_traceTargetSide = HexSide::South;
    Show3D(0);
    auto poly = Geo().GetHexPolygon(2, 6);
    // In mode 0 the corner is raised 16 pixels, in mode 4 by 4 pixels, and in the 2D view the hex
    // centre is used instead.
    EXPECT_EQ(View().GetLaunchPoint(2, 6), (Point { poly[5].x, poly[5].y - 16 }));
    poly = Geo().GetHexPolygon(7, 3);
    EXPECT_EQ(View().GetImpactPoint(7, 3), (Point { poly[3].x, poly[3].y - 16 }));
    Show3D(4);
    poly = Geo().GetHexPolygon(7, 3);
    EXPECT_EQ(View().GetImpactPoint(7, 3), (Point { poly[3].x, poly[3].y - 4 }));
    Show3D(1);
    EXPECT_EQ(View().GetLaunchPoint(2, 6), Geo().GetHexCentre(2, 6));
}

// ---- impacts ----

TEST_F(EffectsTest, ExplosionRowsByTheTypesSmokeBitAndDirectImpactVariantsByClass)
{
    // A case gives the type's flags, its impact class word, whether the impact is an explosion,
    // whether a hard unit lies under the trace, and the exact set of rows 24 seeds must reach.
    struct Case {
        const char* what;
        std::uint32_t targetFlags;
        int impactClass;
        bool explosion;
        bool hardTrace;
        std::set<int> rows;
    };
    const Case cases[] = {
        { "explosion", 0, 0, true, false, { 0 } },
        { "explosion, bit 0x40", 0x40, 0, true, false, { 13 } },
        { "direct, class 0", 0, 0, false, false, { 4, 5 } },
        { "direct, class 1", 0, 1, false, false, { 6, 7, 8 } },
        { "direct, class word out of range", 0, 9, false, false, { 6, 7, 8 } },
        { "direct, negative class word", 0, -3, false, false, { 4, 5 } },
        { "direct, class 0 hitting a hard target", 0, 0, false, true, { 6, 7, 8 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the target hex so that a hard unit from an earlier case does not stay there.
        m_game.m_stacks.At(6, 3) = UnitList();
        m_types[0].m_targetFlags = c.targetFlags;
        m_types[0].m_value29 = c.impactClass;
        // Only the hard case points the trace at (6, 3). It then places type 2, which is marked
        // hard, on the S corner.
        m_game.m_traceTargetHex = c.hardTrace ? HexPos { 6, 3 } : HexPos { -1, -1 };
        m_game.m_traceTargetSide = HexSide::South;
        if (c.hardTrace)
            AddUnit(6, 3, 2, HexSide::South);
        Show3D(0);
        SetFast(true, true);
        // A direct impact strikes the trace's target corner, raised E/4.
        const Point corner = Geo().GetHexPolygon(6, 3)[3];
        // Explosions are probed at the centre and direct impacts at the raised target corner.
        const Point p = c.explosion ? Centre(6, 3) : Point { corner.x, corner.y - 16 };
        std::set<int> seen;
        // The union of the first-present rows over seeds 1 to 24 must equal the case's set. Every
        // listed row must appear, and no other.
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            Watch({ p });
            View().EffectsRandom().SetState(seed);
            Run([&] { View().PlayImpact(&m_types[0], 6, 3, c.explosion); });
            // Thirteen presents, as for any effect row.
            ASSERT_EQ(m_frames[0].size(), 13u);
            const int row = m_frames[0][0].cell.row;
            seen.insert(row);
            // The same seed repeats the same choice.
            Watch({ p });
            View().EffectsRandom().SetState(seed);
            View().PlayImpact(&m_types[0], 6, 3, c.explosion);
            EXPECT_EQ(m_frames[0][0].cell.row, row);
        }
        EXPECT_EQ(seen, c.rows);
    }
    // Impacts show only in the 3D views.
    Show3D(1);
    Watch({ { 0, 0 } });
    View().PlayImpact(&m_types[0], 6, 3, true);
    EXPECT_TRUE(m_frames[0].empty());
}

TEST_F(EffectsTest, IndirectBurstsOnLandAndWaterThreeRowsFourFramesApart)
{
    // The terrain and water condition of the burst hex, and the first of the three rows expected
    // there.
    struct Case {
        const char* what;
        int terrain;
        int water;
        int firstRow;
    };
    const Case cases[] = {
        { "land", kTerrainOpen, 0, 1 },
        { "open water", kTerrainWater, 0, 10 },
        { "shallow water", kTerrainShallowWater, 0, 10 },
        { "frozen water", kTerrainWater, TerrainConditions::kFrozen, 1 },
    };
    // Marks type 0 as indirect fire, so PlayImpact with false takes the burst path.
    m_types[0].m_targetFlags = kTargetIndirect;
    for (const Case& c : cases) {
        for (const bool fast : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (fast ? ", fast" : ""));
            SetTerrain(5, 5, c.terrain);
            m_game.m_terrain.water = c.water;
            Show3D(0);
            SetFast(fast, false);
            const Point centre = Centre(5, 5);
            // The three probes sit a quarter pitch left-up, right-up and below the centre, each 10
            // pixels higher.
            const int a = Geo().GetColumnPitch() / 4;
            const int b = Geo().GetRowPitch() / 4;
            const std::vector<Point> points { { centre.x - a, centre.y - b - 10 }, { centre.x + a, centre.y - b - 10 },
                { centre.x, centre.y + b - 10 } };
            Watch(points);
            // A fixed seed keeps each run the same. Only the row set and the start offsets are
            // checked.
            View().EffectsRandom().SetState(7);
            const std::int64_t took = Run([&] { View().PlayImpact(&m_types[0], 5, 5, false); });
            EXPECT_EQ(took, fast ? 0 : 2000);
            std::set<int> rows;
            std::vector<int> starts;
            for (const auto& frames : m_frames) {
                // All three probes see the same 23 presents, and the whole sequence takes 2000 ms.
                ASSERT_EQ(frames.size(), 23u);
                // Each point plays one row's twelve cells in order.
                std::vector<Cell> played;
                for (const Frame& f : frames)
                    if (f.cell.sheet == kAnimate && (played.empty() || !(played.back() == f.cell)))
                        played.push_back(f.cell);
                ASSERT_EQ(played.size(), 12u);
                for (int i = 0; i < 12; ++i)
                    EXPECT_EQ(played[std::size_t(i)], (Cell { kAnimate, i, played[0].row }));
                rows.insert(played[0].row);
                // The index of the first present that shows any cell at this probe.
                const auto first = std::ranges::find_if(frames, [](const Frame& f) { return f.cell.sheet != 0; });
                starts.push_back(int(first - frames.begin()));
            }
            // Land expects rows 1 to 3. Open and shallow water expect rows 10 to 12, while frozen
            // water counts as land.
            EXPECT_EQ(rows, (std::set<int> { c.firstRow, c.firstRow + 1, c.firstRow + 2 }));
            // Sorting removes the order of the probes. The bursts must begin four presents apart.
            std::ranges::sort(starts);
            EXPECT_EQ(starts, (std::vector<int> { 0, 4, 8 }));
        }
    }
}

// ---- starshell, drop, pictures, air strike ----

TEST_F(EffectsTest, StarshellDropAndFlightsPaceTheirFramesAndDropTheWaitsOnTheirSidesFastByte)
{
    // The sides whose fast byte should matter: nation 10's default side for the drop and the
    // pictures, and the aircraft's side for the air strike.
    const int side10 = DefaultSideOfNation(10);
    const int side1 = m_types[1].GetSide();
    struct Case {
        const char* what;
        std::function<void(CMapView&)> play;
        // The probe from the hex centre, the sheet there at the last
        // present showing one, and the count and pace of the presents.
        std::function<Point(CMapView&)> probe;
        Cell last;
        int presents;
        int ms;
        int side; // whose byte counts; -1 either
        bool waitUntil;
    };
    // The records differ only in the third field and the last word. The cases expect 0x1 to drop
    // paratroopers, 0 to fly the 801 sheet and 0x4 to fly the 802 sheet.
    PlacementRecord drop { 5, 5, 10, 0x1 };
    PlacementRecord fly801 { 5, 5, 10, 0 };
    PlacementRecord fly802 { 5, 5, 10, 0x4 };
    PlacementRecord flyOther { 5, 5, 20, 0 }; // nation 20 flies nation 10's pictures
    // k is the flight step and raise is how many pixels the probe is moved up. A raised probe
    // takes side 1's direction, otherwise the direction of nation 10's default side.
    auto flightProbe = [](int k, int raise) {
        return [k, raise](CMapView& v) {
            const int d = v.FlightDirection(raise ? 1 : DefaultSideOfNation(10));
            const Point p = v.FlightPoint(5, 5, d, k);
            return Point { p.x, p.y - raise };
        };
    };
    const Case cases[] = {
        { "starshell", [](CMapView& v) { v.AnimateStarshell(5, 5); },
            [](CMapView& v) { return v.Geometry().GetHexCentre(5, 5); }, { kStar, 11, 0 }, 13, 200, -1, false },
        { "drop", [&](CMapView& v) { v.AnimatePicture(drop); },
            [](CMapView& v) {
                const Point c = v.Geometry().GetHexCentre(5, 5);
                return Point { c.x, c.y - 12 };
            },
            { kPara, 11, 0 }, 24, 166, side10, true },
        { "picture 801", [&](CMapView& v) { v.AnimatePicture(fly801); }, flightProbe(1, 0), { kUp801, 0, 0 }, 48, 20,
            side10, false },
        { "picture 802", [&](CMapView& v) { v.AnimatePicture(fly802); }, flightProbe(1, 0), { kUp802, 0, 0 }, 48, 20,
            side10, false },
        { "picture of another nation", [&](CMapView& v) { v.AnimatePicture(flyOther); }, flightProbe(1, 0),
            { kUp801, 0, 0 }, 48, 20, side10, false },
        { "air strike", [&](CMapView& v) { v.AnimateAirStrike(&m_types[1], 5, 5); }, flightProbe(0, 60),
            { kPlane, 0, 0 }, 96, 16, side1, false },
    };
    for (const Case& c : cases) {
        // Each case is run with no fast byte, then with side 0's byte, then with side 1's byte.
        for (const int fastSide : { -1, 0, 1 }) {
            SCOPED_TRACE(testing::Message() << c.what << ", fast byte " << fastSide);
            Show3D(0);
            SetFast(fastSide == 0, fastSide == 1);
            const Point p = c.probe(View());
            Watch({ p });
            const std::int64_t took = Run([&] { c.play(View()); });
            // Starshells drop their waits for either side's byte. The others drop them only for
            // their own side's byte.
            const bool fast = fastSide >= 0 && (c.side < 0 || c.side == fastSide);
            // Cases tied to a side have one present beyond the paced ones. Its time is cut off
            // before the comparison that follows.
            ASSERT_EQ(m_frames[0].size(), std::size_t(c.presents) + (c.side >= 0 ? 1 : 0));
            // For example, the starshell takes 13 × 200 = 2600 ms, the drop 24 × 166 = 3984 ms,
            // each picture 48 × 20 = 960 ms and the air strike 96 × 16 = 1536 ms.
            EXPECT_EQ(took, fast ? 0 : std::int64_t(c.presents) * c.ms);
            std::vector<std::int64_t> times = Times(m_frames[0]);
            times.resize(std::size_t(c.presents));
            EXPECT_EQ(times, Paced(c.presents, fast ? 0 : c.ms));
            Cell last;
            for (const Frame& f : m_frames[0])
                if (f.cell.sheet != 0)
                    last = f.cell;
            // For flights the column follows the direction, so only the sheet is compared.
            if (c.last.sheet == kPlane || c.last.sheet == kUp801 || c.last.sheet == kUp802)
                EXPECT_EQ(last.sheet, c.last.sheet); // the cell is the direction's
            else
                EXPECT_EQ(last, c.last);
        }
    }
}

TEST_F(EffectsTest, FlightsComeFromTheSidesDirectionAndTheirShadowStandsLower)
{
    struct Case {
        int width;
        int height;
        int side;
        bool rotated;
        int direction;
    };
    // The expected direction depends on the map's size, the side and whether the map is turned.
    const Case cases[] = {
        { 10, 10, 0, false, 2 },
        { 10, 10, 1, false, 5 },
        { 10, 12, 1, false, 1 },
        { 10, 11, 0, false, 3 },
        { 10, 10, 0, true, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " side " << c.side);
        // A new map size needs a new Show before directions are read.
        MakeMap(c.width, c.height);
        Show3D(0, c.rotated);
        EXPECT_EQ(View().FlightDirection(c.side), c.direction);
    }
    MakeMap(10, 10);
    Show3D(0);
    const Point centre = Geo().GetHexCentre(5, 5);
    // N: straight up at half height; SE: right and down.
    EXPECT_EQ(View().FlightPoint(5, 5, 0, 10), (Point { centre.x, centre.y - 80 }));
    EXPECT_EQ(View().FlightPoint(5, 5, 2, 10), (Point { centre.x + 139, centre.y + 40 }));
    EXPECT_EQ(View().FlightPoint(5, 5, 2, -10), (Point { centre.x - 139, centre.y - 40 }));

    // The shadow at k = 0 lies on the hex centre, the aircraft 60 above it.
    const int d = View().FlightDirection(m_types[1].GetSide());
    SetFast(true, true);
    // The first probe watches the shadow at the centre and the second watches the aircraft 60
    // pixels above it.
    Watch({ centre, { centre.x, centre.y - 60 } });
    Run([&] { View().AnimateAirStrike(&m_types[1], 5, 5); });
    // Ninety-six paced presents plus one more.
    ASSERT_EQ(m_frames[1].size(), 97u);
    // Present 48 is where k is 0. There the aircraft cell's column equals the direction.
    EXPECT_EQ(m_frames[1][48].cell, (Cell { kPlane, d, 0 }));
    // The shadow mask is black, not a cell colour, so it is found by the raw pixel. The last
    // present, after the repaint, shows the bare ground, which matches the first present and
    // differs at present 48.
    const Pixel ground = m_frames[0].back().pixel;
    EXPECT_EQ(m_frames[0][0].pixel, ground);
    EXPECT_NE(m_frames[0][48].pixel, ground);
}

// ---- moves ----

TEST_F(EffectsTest, FigureChoiceByMovementWordSurfaceAndTheHexLeft)
{
    struct Case {
        std::uint32_t moveFlags;
        int surface;
        int terrainLeft;
        int water;
        bool running;
    };
    // Per the table, 0x2 runs even on snow and 0x102 does not. 0x100 runs without snow. 0x1000
    // runs unless the hex left is unfrozen water or shallow water. 0 and 0x80 never run.
    const Case cases[] = {
        { 0x2, 0, kTerrainOpen, 0, true },
        { 0x2, TerrainConditions::kSnow, kTerrainOpen, 0, true },
        { 0x102, TerrainConditions::kSnow, kTerrainOpen, 0, false },
        { 0x100, 0, kTerrainOpen, 0, true },
        { 0x1000, 0, kTerrainOpen, 0, true },
        { 0x1000, 0, kTerrainWater, 0, false },
        { 0x1000, 0, kTerrainShallowWater, 0, false },
        { 0x1000, 0, kTerrainWater, TerrainConditions::kFrozen, true },
        { 0x0, 0, kTerrainOpen, 0, false },
        { 0x80, 0, kTerrainOpen, 0, false },
    };
    Show3D(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.moveFlags << std::dec << " surface " << c.surface
                                        << " terrain " << c.terrainLeft << " water " << c.water);
        m_types[0].m_moveFlags = c.moveFlags;
        m_game.m_terrain.surface = c.surface;
        m_game.m_terrain.water = c.water;
        SetTerrain(4, 4, c.terrainLeft);
        EXPECT_EQ(View().MovesAsRunningFigure(m_types[0], 4, 4), c.running);
    }
}

TEST_F(EffectsTest, MoveStepsShowTheUnitsWhereTheMoverMaySeeThemBetweenTheirCorners)
{
    m_types[0].m_moveFlags = 0x2; // runs
    // The mover's side. Its units are hidden below, so the other side's contacts decide what
    // shows.
    const int side = m_types[0].GetSide();
    m_game.m_map.SetSide(side);
    PlacedUnit unit;
    unit.m_type = &m_types[0];
    LastMove step(4, 5, 5, 5, 1); // to the NE neighbour
    step.SetUnit(0, unit, HexSide::North);
    step.SetSecondSide(0, HexSide::South);
    struct Case {
        bool fromSeen;
        bool toSeen;
        // A step seen from both hexes shows throughout. Step 10 counts as seen from either hex.
        int firstShown; // steps 1..20; 0 none
        int lastShown;
    };
    const Case cases[]
        = { { false, false, 0, 0 }, { true, false, 1, 10 }, { false, true, 10, 20 }, { true, true, 1, 20 } };
    for (const Case& c : cases) {
        // Besides no fast byte, tries the mover's byte and then the other side's. Only the mover's
        // byte should drop the waits.
        for (const int fastSide : { -1, side, 1 - side }) {
            SCOPED_TRACE(testing::Message() << "from " << c.fromSeen << " to " << c.toSeen << " fast " << fastSide);
            m_game.m_hidden[side] = true;
            // An armed contact at a hex lets the mover be seen there.
            m_game.m_contact[1 - side].At(4, 5).kind = c.fromSeen ? CGameSpotting::kContactArmed : 0;
            m_game.m_contact[1 - side].At(5, 5).kind = c.toSeen ? CGameSpotting::kContactArmed : 0;
            Show3D(0);
            SetFast(fastSide == 0, fastSide == 1);
            Watch(StepProbes());
            const bool fast = fastSide == side;
            const std::int64_t took = Run([&] { View().AnimateMove(step); });
            // A move seen from neither hex makes no present at all and takes no time.
            if (c.firstShown == 0) {
                EXPECT_TRUE(m_frames[0].empty());
                EXPECT_EQ(took, 0);
                continue;
            }
            // Twenty steps at 83 ms make 1660 ms.
            EXPECT_EQ(took, fast ? 0 : 20 * 83);
            for (int s = 1; s <= 20; ++s) {
                // The present of step s shows the running figure (the
                // step's NE row, frame s - 1 of eight) at its point.
                const Frame& f = m_frames[std::size_t(s - 1)][std::size_t(s)];
                const bool shown = s >= c.firstShown && s <= c.lastShown;
                // Running rows for side 1 begin at 6, and NE is the next row after the base.
                const int sideRow = DefaultSideOfNation(10) == 1 ? 6 : 0;
                EXPECT_EQ(f.cell, (shown ? Cell { kRunning, (s - 1) % 8, sideRow + 1 } : Cell {})) << "step " << s;
                // Times are counted from present 1, the first step.
                EXPECT_EQ(f.ms - m_frames[0][1].ms, fast ? 0 : (s - 1) * 83);
            }
        }
    }
}

TEST_F(EffectsTest, MoveStepsLeaveOutUnitsNotDrawnAndRepaintTheHexes)
{
    m_types[0].m_moveFlags = 0x2;
    PlacedUnit hidden;
    hidden.m_type = &m_types[0];
    // A unit with this status is left out of every step.
    hidden.m_status = CEffectsView::kStatusNotDrawn;
    LastMove step(4, 5, 5, 5, 1);
    step.SetUnit(0, hidden, HexSide::North);
    step.SetSecondSide(0, HexSide::South);
    Show3D(0);
    SetFast(true, true);
    Watch(StepProbes());
    Run([&] { View().AnimateMove(step); });
    // The hexes are still repainted, so the present count does not change even though nothing is
    // drawn.
    ASSERT_EQ(m_frames[0].size(), 23u); // the from hex, twenty steps, the end, the to hex
    for (const auto& frames : m_frames)
        for (const Frame& f : frames)
            EXPECT_EQ(f.cell, Cell {});
}

TEST_F(EffectsTest, MissingPicturesAndAreasOutOfSightShowNothing)
{
    // A drop on a hex above the view, a move between two hexes above it.
    MakeMap(10, 40);
    Show(0, false, { 600, 400 });
    View().ScrollTo(0, 20);
    // The scroll must put hexes (5, 1) and (5, 2) wholly above the 600 by 400 view.
    ASSERT_GT(View().ScrollOrigin().y, Geo().GetHexCentreY(5, 2) + Geo().GetRowPitch());
    m_types[0].m_moveFlags = 0x2;
    PlacedUnit unit;
    unit.m_type = &m_types[0];
    LastMove step(5, 1, 5, 2, 1);
    step.SetUnit(0, unit, HexSide::North);
    step.SetSecondSide(0, HexSide::North);
    Watch({ { 0, 0 } });
    // Drops presents already recorded, such as those from the Show and the scroll.
    m_host->ClearPresents();
    Run([&] {
        View().AnimatePicture({ 5, 2, 10, 0x1 });
        View().AnimateMove(step);
    });
    EXPECT_TRUE(m_frames[0].empty());

    // Without their pictures the starshell and the drop do nothing, and say
    // nothing.
    LeaveOutArt({ "paratrooper.bmp", "starshell.bmp" });
    m_host.reset();
    m_view.reset();
    Show3D(0);
    // No report may be added for the missing sheets.
    const std::size_t reports = m_services->reports.size();
    Watch({ { 0, 0 } });
    Run([&] {
        View().AnimateStarshell(5, 5);
        View().AnimatePicture({ 5, 5, 10, 0x1 });
    });
    EXPECT_TRUE(m_frames[0].empty());
    EXPECT_EQ(m_services->reports.size(), reports);
}

TEST_F(EffectsTest, AShotFromOutOfSightEntersAtTheEdgeOfTheView)
{
    MakeMap(10, 40);
    Show(0, false, { 600, 400 });
    // The firer at (2, 30) lies more than 200 pixels below the view but within its width.
    ASSERT_GT(Geo().GetHexCentreY(2, 30), 400 + 200);
    ASSERT_LT(Geo().GetHexCentreX(2, 30), 600);
    SetFast(true, true);
    PlacedUnit firer;
    firer.m_type = &m_types[0];
    std::vector<int> lowestTracerRow;
    // Records, for each present, the lowest screen row holding any tracer pen, or -1 when there is
    // none.
    m_host->SetPresentHook([&](const Surface& screen) {
        int lowest = -1;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x)
                for (int slot = 0; slot < 4; ++slot)
                    if (screen.GetPixel(x, y) == TracerLine::PenColour(slot))
                        lowest = y;
        lowestTracerRow.push_back(lowest);
    });
    View().AnimateShot(firer, 2, 30, 2, 2);
    // The first dash is drawn at once, from the view's lower edge.
    ASSERT_FALSE(lowestTracerRow.empty());
    // The first dash starts within one step and two pixels of the bottom edge, not at the firer's
    // hidden point.
    EXPECT_GE(lowestTracerRow.front(), 400 - TracerLine::kMaxStep - 2);
}

} // namespace
