// The counter pictures: each platoon type's kind of unit, the error when two
// kinds would share an icon, and the built icon sheets drawing every icon the
// demo's types use as the picture of their kind.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "platform/gfx/Bmp.h"
#include "tests/TempDir.h"
#include "tests/tools/art/ArtToolRun.h"
#include "tools/art/ArtLayout.h"
#include "tools/art/ArtPainter.h"
#include "tools/art/UnitKinds.h"
#include "tools/art/UnitPictures.h"

namespace {

namespace fs = std::filesystem;
using art::UnitKind;
using platform::gfx::Surface;

// A platoon line of the demo's form with the fields the kind is read from.
std::string Line(int id, char letter, int symbol, int speed, int move, int carry, int target, int icon = 0)
{
    // Builds the record with fixed filler fields around the parameters, in the order id, speed,
    // class letter, symbol, icon, move, carry and target; Line(10200, 'I', 0, 5, 2, 131, 0) gives
    // "P10200 4 1 3 40 20 15 5 0 0 I 0 0 0 0 0 0 0 x_pic 10 2 131 0 0 0 42 1 45 8 3 3 3 Name,
    // Short, Third".
    std::ostringstream line;
    line << 'P' << id << " 4 1 3 40 20 15 " << speed << " 0 0 " << letter << " 0 0 0 " << symbol << ' ' << icon
         << " 0 0 x_pic 10 " << move << ' ' << carry << ' ' << target << " 0 0 42 1 45 8 3 3 3 Name, Short, Third";
    return line.str();
}

// A line that fails to read is reported as a test failure, but the type is still returned so the
// calling test runs on and reports every bad line.
PlatoonType Type(const std::string& line)
{
    PlatoonType type;
    EXPECT_TRUE(type.ReadRecord(line)) << line;
    return type;
}

// Each case changes one of class letter, symbol, speed, move, carry or target against a
// neighbouring case, so every rule of the classifier is met on both sides of its boundary.
TEST(UnitKindTest, TheKindFollowsCategoryClassSymbolAndFlags)
{
    struct Case {
        const char* what;
        std::string line;
        UnitKind kind;
    };
    const Case cases[] = {
        { "rifle platoon", Line(10200, 'I', 0, 5, 2, 131, 0), UnitKind::Rifle },
        { "foot type of no class", Line(10201, 'X', 0, 5, 2, 131, 0), UnitKind::Rifle },
        { "engineers by class", Line(10202, 'E', 1, 5, 2, 131, 0), UnitKind::Engineer },
        { "engineers by symbol", Line(10203, 'I', 1, 5, 2, 131, 0), UnitKind::Engineer },
        { "machine gun", Line(10100, 'W', 2, 4, 2, 131, 4), UnitKind::MachineGun },
        { "support weapon of no symbol", Line(10104, 'W', 0, 4, 2, 131, 0), UnitKind::MachineGun },
        { "mortar by symbol", Line(10101, 'W', 3, 4, 2, 131, 24), UnitKind::Mortar },
        { "foot-moving indirect fire", Line(10105, 'W', 0, 4, 2, 131, 8), UnitKind::Mortar },
        { "towed anti-tank gun", Line(10102, 'G', 4, 0, 0, 4, 0), UnitKind::AntiTankGun },
        { "towed gun without symbol", Line(10106, 'X', 0, 0, 0, 4100, 1), UnitKind::AntiTankGun },
        { "off-map howitzer", Line(10300, 'F', 10, 0, 0, 0, 24), UnitKind::FieldGun },
        { "towed howitzer", Line(10302, 'G', 10, 0, 0, 4100, 24), UnitKind::FieldGun },
        { "self-propelled howitzer", Line(10303, 'F', 10, 30, 8, 0, 25), UnitKind::AssaultGun },
        { "tank", Line(10000, 'A', 5, 40, 40, 0, 5), UnitKind::Tank },
        { "armour class, no symbol", Line(10003, 'A', 0, 40, 8, 0, 1), UnitKind::Tank },
        { "tank destroyer", Line(10001, 'A', 6, 40, 40, 0, 5), UnitKind::AssaultGun },
        { "armoured car", Line(10002, 'R', 8, 55, 1, 0, 5), UnitKind::ArmouredCar },
        { "tracked reconnaissance", Line(10004, 'R', 8, 50, 8, 0, 5), UnitKind::Tank },
        { "half-tracked reconnaissance", Line(10005, 'R', 8, 50, 4, 0, 5), UnitKind::HalfTrack },
        { "half-track carrier", Line(10700, 'T', 7, 45, 4, 24, 5), UnitKind::HalfTrack },
        { "tracked carrier", Line(9700, 'T', 7, 48, 8, 24, 5), UnitKind::TrackedCarrier },
        { "wheeled armoured carrier", Line(10703, 'T', 7, 55, 1, 24, 5), UnitKind::ArmouredCar },
        { "half-tracked tractor", Line(1701, 'T', 9, 45, 4, 64, 0), UnitKind::PrimeMover },
        { "tracked tractor", Line(1703, 'T', 9, 30, 8, 32, 0), UnitKind::PrimeMover },
        { "lorry that tows", Line(10701, 'T', 9, 50, 1, 32, 0), UnitKind::Truck },
        { "slow lorry for men", Line(10704, 'T', 9, 50, 1, 16, 0), UnitKind::Truck },
        { "car", Line(10702, 'T', 9, 60, 1, 16, 0), UnitKind::Car },
        { "vehicle of no class", Line(10705, 'X', 0, 70, 1, 0, 0), UnitKind::Car },
        { "leader", Line(10401, 'H', 13, 5, 2, 3, 0), UnitKind::Leader },
        { "leader whatever its class", Line(10402, 'A', 5, 40, 8, 0, 1), UnitKind::Leader },
        { "headquarters", Line(10301, 'H', 13, 5, 2, 3, 0), UnitKind::Headquarters },
        { "headquarters by symbol", Line(10304, 'X', 13, 5, 2, 3, 0), UnitKind::Headquarters },
        { "boat", Line(10600, 'B', 11, 4, 4096, 65536, 0), UnitKind::Boat },
        { "boat by category", Line(10601, 'X', 0, 4, 0, 0, 0), UnitKind::Boat },
        { "boat by movement", Line(10706, 'T', 9, 4, 4096, 0, 0), UnitKind::Boat },
        { "aircraft", Line(10500, 'P', 12, 0, 0, 0, 0), UnitKind::Aircraft },
        { "aircraft by category", Line(10501, 'X', 0, 0, 0, 0, 0), UnitKind::Aircraft },
    };
    // Each case is checked on its own; a failure prints its description and the whole record.
    for (const Case& c : cases)
        EXPECT_EQ(art::KindOfPlatoonType(Type(c.line)), c.kind) << c.what << ": " << c.line;
}

// One IconKinds gathers entries across AddPlatoonText calls, and by these expectations P10200
// counts for nation 10 and P1100 for nation 1.
TEST(UnitKindTest, TwoKindsOnOneIconOfANationAreRefused)
{
    art::IconKinds kinds;
    std::string error;
    // Same kind on one icon, and one icon number in two nations: fine.
    const std::string fine = Line(10200, 'I', 0, 5, 2, 131, 0, 2) + "\n" + Line(10203, 'I', 0, 5, 2, 131, 0, 2) + "\n\n"
        + Line(1100, 'W', 2, 4, 2, 131, 4, 2) + "\n";
    // The empty line between the records is passed over rather than refused.
    ASSERT_TRUE(kinds.AddPlatoonText(fine, "fine.txt", error)) << error;
    EXPECT_EQ(kinds.KindOf(10, 2), UnitKind::Rifle);
    EXPECT_EQ(kinds.KindOf(1, 2), UnitKind::MachineGun);
    // An icon that no type uses reports UnitKind::None.
    EXPECT_EQ(kinds.KindOf(10, 3), UnitKind::None);

    // A tank and a tank destroyer, which classify as Tank and AssaultGun, both on icon 7 of nation
    // 10.
    const std::string clash = Line(10000, 'A', 5, 40, 40, 0, 5, 7) + "\n" + Line(10001, 'A', 6, 40, 40, 0, 5, 7);
    // The error names the second record, the first one whose kind disagrees with the icon.
    EXPECT_FALSE(kinds.AddPlatoonText(clash, "clash.txt", error));
    EXPECT_EQ(error,
        "clash.txt line 2: icon 7 of nation 10 is used by P10000 (tank) and P10001 (assault gun): give one of them "
        "another icon");
    // The refusal leaves the kind recorded by the clash's first line in place.
    EXPECT_EQ(kinds.KindOf(10, 7), UnitKind::Tank);

    // Icons outside a nation's range, and lines that are no platoon type.
    for (const std::string& bad : { Line(10200, 'I', 0, 5, 2, 131, 0, 36), Line(10200, 'I', 0, 5, 2, 131, 0, -1),
             std::string("no type here"), std::string(2000, '1') }) {
        // A fresh instance for each bad text, so only that text can cause the refusal: icons 36
        // and -1 lie outside the nation's range.
        art::IconKinds fresh;
        EXPECT_FALSE(fresh.AddPlatoonText(bad, "bad.txt", error)) << bad.substr(0, 40);
        // rfind with position 0 can only match at the start, so this asserts the error begins with
        // the file name and line number.
        EXPECT_EQ(error.rfind("bad.txt line 1", 0), 0u) << error;
    }
    art::IconKinds none;
    // An unreadable path fails with a "cannot read" error instead of being treated as an empty
    // file.
    EXPECT_FALSE(none.AddPlatoonFile("/nonexistent/platoon.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(UnitKindTest, EveryKindHasAPictureOfItsOwnAtBothSizes)
{
    for (int scale : { 1, 2 }) {
        // Keyed by every pixel of a picture, so two kinds drawn identically at one scale collide
        // on insert.
        std::map<std::vector<platform::gfx::Pixel>, int> seen;
        for (int k = 0; k < art::kUnitKindCount; ++k) {
            const UnitKind kind = static_cast<UnitKind>(k);
            const Surface picture = art::UnitPicture(kind, scale);
            ASSERT_EQ(picture.Width(), art::kIconCell);
            ASSERT_EQ(picture.Height(), art::kIconCell);
            int inked = 0;
            for (platform::gfx::Pixel p : picture.Pixels())
                inked += p != art::kKey;
            // The None kind's picture must be all key colour, which the sheets rely on to leave
            // unused cells empty.
            if (kind == UnitKind::None) {
                EXPECT_EQ(inked, 0);
                continue;
            }
            // Legible: a silhouette of some size, within the counter's face.
            EXPECT_GT(inked, 60 / (scale * scale)) << art::UnitKindName(kind) << " at scale " << scale;
            // 2x - 31 is twice the offset of x from 15.5, the middle of a 32-pixel span; the bound
            // 22 keeps ink within x 5 to 26 at scale 1, and the bound 11 keeps it within x 10 to
            // 21 at scale 2.
            for (int y = 0; y < art::kIconCell; ++y)
                for (int x = 0; x < art::kIconCell; ++x)
                    if (picture.GetPixel(x, y) != art::kKey) {
                        EXPECT_LE(std::abs(2 * x - 31), 22 / scale) << art::UnitKindName(kind);
                        EXPECT_LE(std::abs(2 * y - 31), 22 / scale) << art::UnitKindName(kind);
                    }
            // When the same pixels are already present, emplace returns the earlier entry, whose
            // value names the kind this one duplicates.
            const auto [it, added] = seen.emplace(std::vector(picture.Pixels().begin(), picture.Pixels().end()), k);
            EXPECT_TRUE(added) << art::UnitKindName(kind) << " looks like "
                               << art::UnitKindName(static_cast<UnitKind>(it->second));
        }
    }
}

// Each type of the demo's platoon files, and the kind its counter must show.
const std::map<std::uint32_t, UnitKind>& DemoKinds()
{
    // Built once by an immediately invoked lambda and shared by every test that asks for it.
    static const std::map<std::uint32_t, UnitKind> kinds = [] {
        std::map<std::uint32_t, UnitKind> m {
            { 1401, UnitKind::Leader },
            { 1400, UnitKind::Leader },
            { 1200, UnitKind::Rifle },
            { 1201, UnitKind::Engineer },
            { 1100, UnitKind::MachineGun },
            { 1101, UnitKind::Mortar },
            { 1102, UnitKind::AntiTankGun },
            { 1000, UnitKind::Tank },
            { 1001, UnitKind::AssaultGun },
            { 1002, UnitKind::ArmouredCar },
            { 1700, UnitKind::HalfTrack },
            { 1701, UnitKind::PrimeMover },
            { 1702, UnitKind::Car },
            { 1600, UnitKind::Boat },
            { 1300, UnitKind::FieldGun },
            { 1301, UnitKind::Headquarters },
            { 1073, UnitKind::Boat },
            { 9400, UnitKind::Leader },
            { 9200, UnitKind::Rifle },
            { 9000, UnitKind::Tank },
            { 9700, UnitKind::TrackedCarrier },
            { 9096, UnitKind::Boat },
            { 10401, UnitKind::Leader },
            { 10400, UnitKind::Leader },
            { 10200, UnitKind::Rifle },
            { 10201, UnitKind::Engineer },
            { 10100, UnitKind::MachineGun },
            { 10101, UnitKind::Mortar },
            { 10102, UnitKind::AntiTankGun },
            { 10000, UnitKind::Tank },
            { 10001, UnitKind::AssaultGun },
            { 10002, UnitKind::ArmouredCar },
            { 10700, UnitKind::HalfTrack },
            { 10701, UnitKind::Truck },
            { 10702, UnitKind::Car },
            { 10600, UnitKind::Boat },
            { 10300, UnitKind::FieldGun },
            { 10301, UnitKind::Headquarters },
            { 10037, UnitKind::Boat },
        };
        // The higher commanders, and the aircraft flights.
        for (std::uint32_t id : { 1402, 1403, 1404, 1405, 1406, 10402, 10403, 10404, 10405, 10406 })
            m.emplace(id, UnitKind::Leader);
        // emplace never overwrites, so an id already listed above would keep its first kind.
        for (std::uint32_t id : { 1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 9501, 9502, 9503, 9504, 9505,
                 9506, 9507, 9508, 10500, 10501, 10502, 10503, 10504, 10505 })
            m.emplace(id, UnitKind::Aircraft);
        return m;
    }();
    return kinds;
}

// Every type of the layout's platoon sources.
std::vector<PlatoonType> DemoTypes(const ArtLayout& layout)
{
    // Platoon file names in the layout are resolved against the folder that holds the layout file.
    std::vector<PlatoonType> types;
    for (const std::string& file : layout.platoonFiles) {
        const std::string text = ReadAll(fs::path(VL_ART_LAYOUT).parent_path() / file);
        EXPECT_FALSE(text.empty()) << file;
        std::size_t start = 0;
        while (start < text.size()) {
            // find gives npos when no newline follows, and min clamps that to the text's end, so a
            // last line without a newline is still read.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            // Empty lines, such as the one after a final newline, are skipped rather than read as
            // records.
            if (!line.empty())
                types.push_back(Type(line));
            // Moves past the newline; after the last line start becomes size + 1, which ends the
            // loop.
            start = end + 1;
        }
    }
    return types;
}

// The cell of picture icon p of a nation: the sheet and cell number.
struct IconCell {
    std::string sheet;
    int cell;
};
// Scale 1 uses the "2d" sheets and scale 2 the "1d" sheets; nations 0 and 1 share Icons sheets at
// offsets 336 and 216, and any other nation has its own sheet, so nation 10, icon 2, scale 1 gives
// "icons2d10.bmp" cell 38.
IconCell CellOf(int nation, int icon, int scale)
{
    const std::string size = scale == 1 ? "2d" : "1d";
    if (nation == 0)
        return { "Icons" + size + ".bmp", 336 + icon };
    if (nation == 1)
        return { "Icons" + size + ".bmp", 216 + icon };
    char name[32];
    // %02d pads the nation to two digits, as in icons2d09.bmp.
    std::snprintf(name, sizeof name, "icons%s%02d.bmp", size.c_str(), nation);
    return { name, 36 + icon };
}

TEST(CounterPicturesTest, EveryDemoTypesCounterShowsItsKind)
{
    const ArtLayout layout = DemoLayout();
    // The demo layout is expected to name exactly three platoon files.
    ASSERT_EQ(layout.platoonFiles.size(), 3u);
    const std::vector<PlatoonType> types = DemoTypes(layout);
    ASSERT_EQ(types.size(), DemoKinds().size()) << "a type without its expected kind, or one gone";

    // Reads the sheets the build already wrote instead of running the tool again.
    ASSERT_EQ(DemoArt().status, 0);
    const ArtFolder& folder = DemoArt().folder;
    std::map<std::string, Surface> sheets;
    // Each sheet is read from disk once and kept; std::map leaves existing nodes in place on
    // insert, so references returned earlier stay valid.
    auto sheet = [&](const std::string& file) -> const Surface& {
        auto it = sheets.find(file);
        if (it == sheets.end()) {
            Surface s;
            // A sheet that fails to read is reported and then cached empty, so the later pixel
            // comparisons for it fail as well.
            EXPECT_EQ(platform::gfx::ReadBmpFile(folder.Path(file), s), platform::gfx::BmpError::None) << file;
            it = sheets.emplace(file, std::move(s)).first;
        }
        return it->second;
    };
    for (const PlatoonType& type : types) {
        const auto expected = DemoKinds().find(type.m_id);
        ASSERT_NE(expected, DemoKinds().end()) << type.m_id;
        SCOPED_TRACE(testing::Message() << 'P' << type.m_id);
        EXPECT_EQ(art::KindOfPlatoonType(type), expected->second);
        for (int scale : { 1, 2 }) {
            // The expected picture is the one for the table's kind, so a wrong classification and
            // a wrong drawing both show up here.
            const IconCell at = CellOf(type.GetNation(), type.IconIndex(), scale);
            const Surface& s = sheet(at.sheet);
            const Surface picture = art::UnitPicture(expected->second, scale);
            // Sheets hold 12 cells per row, so cell 38 lies in column 2 and row 3.
            const int left = (at.cell % 12) * art::kIconCell;
            const int top = (at.cell / 12) * art::kIconCell;
            int differing = 0;
            for (int y = 0; y < art::kIconCell; ++y)
                for (int x = 0; x < art::kIconCell; ++x)
                    differing += s.GetPixel(left + x, top + y) != picture.GetPixel(x, y);
            // The drawn cell must match the picture pixel for pixel, with no tolerance.
            EXPECT_EQ(differing, 0) << at.sheet << " cell " << at.cell;
        }
    }
}

TEST(CounterPicturesTest, IconsNoTypeUsesStayEmpty)
{
    ASSERT_EQ(DemoArt().status, 0);
    const ArtFolder& folder = DemoArt().folder;
    // Marks each (nation, icon) pair that some demo type draws on.
    std::map<std::pair<int, int>, bool> used;
    for (const PlatoonType& type : DemoTypes(DemoLayout()))
        used[{ type.GetNation(), type.IconIndex() }] = true;
    int empty = 0;
    // Checks only the demo's four nations, at both scales, over every icon number of each nation.
    for (int nation : { 0, 1, 9, 10 })
        for (int scale : { 1, 2 })
            for (int icon = 0; icon < art::kIconsPerNation; ++icon) {
                if (used.count({ nation, icon }))
                    continue;
                const IconCell at = CellOf(nation, icon, scale);
                Surface s;
                // The sheet is read again for every unused icon, with no cache.
                ASSERT_EQ(platform::gfx::ReadBmpFile(folder.Path(at.sheet), s), platform::gfx::BmpError::None);
                for (int y = 0; y < art::kIconCell; ++y)
                    for (int x = 0; x < art::kIconCell; ++x)
                        ASSERT_EQ(s.GetPixel((at.cell % 12) * 32 + x, (at.cell / 12) * 32 + y), art::kKey)
                            << at.sheet << " cell " << at.cell;
                ++empty;
            }
    // Requires more than 100 empty cells in total across the four nations and both scales.
    EXPECT_GT(empty, 100);
}

TEST(CounterPicturesTest, TheToolRefusesClashesAndNationsWithoutSheets)
{
    TempDir folder;
    // A one-sheet layout; each case adds a platoons line to it.
    const std::string sheets = "Icons2d.bmp 384 1024 32 32 icons 1\n";
    struct Case {
        const char* what;
        std::string layout;
        std::string platoons;
        std::string message;
    };
    const Case cases[] = {
        { "two kinds on one icon", sheets + "platoons p.txt\n",
            Line(1200, 'I', 0, 5, 2, 131, 0, 4) + "\n" + Line(1100, 'W', 2, 4, 2, 131, 4, 4) + "\n",
            "icon 4 of nation 1 is used by P1200 (rifle platoon) and P1100 (machine gun)" },
        { "a nation without its sheets", sheets + "platoons p.txt\n", Line(12200, 'I', 0, 5, 2, 131, 0, 4) + "\n",
            "nation 12 has platoon types but no icon sheets" },
        { "a missing platoon file", sheets + "platoons none.txt\n", "", "cannot read" },
    };
    // Every case must fail, report its message and leave Icons2d.bmp unwritten.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // p.txt is rewritten before each case; the missing-file case names none.txt, so its empty
        // p.txt is never read.
        folder.Write("p.txt", c.platoons);
        // Write returns the written file's path, which is passed on as the layout.
        ExpectArtToolRefuses(folder, folder.Write("layout.txt", c.layout), c.message, "Icons2d.bmp");
    }
    // The same kind twice on one icon draws.
    const fs::path layout = folder.Write("layout.txt", sheets + "platoons p.txt\n");
    // Both records classify as Rifle (class I, symbol 0) and share icon 4, which must not count as
    // a clash.
    folder.Write("p.txt", Line(1200, 'I', 0, 5, 2, 131, 0, 4) + "\n" + Line(1201, 'I', 0, 5, 2, 131, 0, 4) + "\n");
    // Success is judged by the exit status alone.
    EXPECT_EQ(RunArtTool("", layout, folder.Path("out")), 0);
}

TEST(CounterPicturesTest, TheLayoutNamesThePlatoonSources)
{
    std::string error;
    // Platoons lines add up across the layout, one line may name several files, and names are kept
    // as written, relative parts included.
    const auto layout = ParseArtLayout("A.bmp 10 10 5 5 soil\nplatoons a.txt ../b.txt\nplatoons c.txt\n", error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->platoonFiles, (std::vector<std::string> { "a.txt", "../b.txt", "c.txt" }));
    // Platoons lines add no entry, so only the A.bmp line counts.
    EXPECT_EQ(layout->entries.size(), 1u);
    // A platoons line that names no file is refused as not understood.
    EXPECT_FALSE(ParseArtLayout("platoons\n", error));
    EXPECT_EQ(error, "layout line 1 is not understood");
}

} // namespace
