// Generated battles read by the main program: the battle with its map and
// organisation, every unit of it, written back and read again unchanged;
// the same seed gives the same files; failures leave no partial file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "GeneratedBattleSupport.h"
#include "tests/Golden.h"
#include "model/Geometry.h"
#include "model/HexMap.h"
#include "model/OrgTree.h"
#include "model/PlatoonType.h"

namespace fs = std::filesystem;

namespace {

// Reads the battle, writes it back, reads that and writes it again: the
// same text both times.
void ExpectRoundTrip(const fs::path& folder, const std::string& name)
{
    // ReadsBack and the Again.btl stream below use bare file names, so both depend on this object
    // making the battle folder the current directory for the rest of the function.
    ScopedCurrentDir inFolder(folder);
    CGame game;
    ASSERT_TRUE(ReadsBack(game, name));
    // The first write is the reference, not the generated file itself: the check is that a
    // read-write cycle is stable. Any text the first write normalises may differ from the
    // generator's output, but it must not change again on the second pass.
    const std::string written = WrittenBack(game);
    std::ofstream("Again.btl", std::ios::binary) << written;
    CGame again;
    // An ASSERT inside this void helper leaves only the helper, not the calling test, which is why
    // the loop below checks HasFatalFailure after each call.
    ASSERT_TRUE(ReadsBack(again, "Again.btl"));
    EXPECT_EQ(WrittenBack(again), written);
}

TEST(GeneratedBattleTest, ReadsBackInTheGameObject)
{
    GeneratedBattleFolder battle;
    GeneratedBattleSpec spec;
    // A default spec is enough here. Generate returns false on any failed write, and the files it
    // produces are named after its default base name, Generated.
    ASSERT_TRUE(battle.Generate(spec));
    ExpectRoundTrip(battle.folder.Path(), "Generated.scn");

    // The map and organisation read through the model's own readers too.
    std::ifstream mapFile(battle.folder.Path("Generated.MAP"), std::ios::binary);
    HexMap map;
    // The map and org files are read with plain streams, independent of the game object, so a file
    // that only the game's reader tolerates still fails here.
    EXPECT_TRUE(map.ReadMapFile(mapFile));
    std::ifstream orgFile(battle.folder.Path("Generated.ORG"), std::ios::binary);
    OrgTree tree;
    EXPECT_TRUE(tree.Read(orgFile));
}

TEST(GeneratedBattleTest, ManyBattlesOfEveryKindReadBack)
{
    GeneratedBattleFolder battle;
    int battles = 0;
    // The loop counts battles rather than seeds. Each pass either increments battles or leaves the
    // test, so the seeds run from 1 to 500.
    for (std::int64_t seed = 1; battles < 500; ++seed) {
        GeneratedBattleSpec spec;
        // Each field takes a different slice of the seed so that all combinations turn up. For
        // seed 12: mission 12 % 11 + 1 = 2, side 12 / 11 % 2 = 1, command level 12 / 3 % 5 + 1 =
        // 5, AI level 0, visibility 10 because 12 % 3 == 0, letters GDNN, description 1, and the
        // formation is set because the seed is even.
        spec.seed = seed * 7919;
        spec.missionType = static_cast<std::int16_t>(seed % 11 + 1);
        // seed / 11 flips the side only once every eleven seeds, so each side meets every mission
        // type from 1 to 11.
        spec.attacker = static_cast<int>(seed / 11 % 2);
        spec.commandLevel = static_cast<int>(seed / 3 % 5 + 1);
        spec.aiLevel = static_cast<int>(seed % 4);
        spec.visibility = seed % 3 == 0 ? 10 : 25;
        spec.letters = seed % 2 == 0 ? "GDNN" : "BSFP";
        spec.description = static_cast<int>(seed % 4 + 1);
        if (seed % 2 == 0)
            spec.formationId = "C1012001"; // a type digit that crosses rivers
        // The trace tags every failure inside the helper with the spec that produced it.
        SCOPED_TRACE(testing::Message() << "seed " << spec.seed << " mission " << spec.missionType << " level "
                                        << spec.commandLevel << " attacker " << spec.attacker);
        ASSERT_TRUE(battle.Generate(spec));
        ExpectRoundTrip(battle.folder.Path(), "Generated.scn");
        // Without this check, a failed read would leave the loop generating the other battles over
        // a broken folder and reporting a cascade of failures.
        if (HasFatalFailure())
            return;
        ++battles;
    }
}

// Every nation our data has platoons for: the boat and air-support types of
// its tables are in its platoon file, and a battle on its side with air
// strikes (a river crossing it attacks, with boats where it has a force)
// reads back. Nation 9 has platoons but no order of battle: its side is
// empty, its strikes are not.
TEST(GeneratedBattleTest, EveryNationWithPlatoonsGetsItsAirStrikesAndBoatsInABattleTheGameReads)
{
    GeneratedBattleFolder battle;
    PlatoonTypeList types;
    // LoadAll reports its problems as text, so an empty string means every platoon file loaded.
    ASSERT_EQ(types.LoadAll(battle.folder.Path()).str(), "");
    std::vector<int> nations;
    // The scan covers nations 0 to 28 and keeps those whose platoon file is in the folder. The
    // expectation after it pins that set, so a data file added or removed shows up here.
    for (int nation = 0; nation <= 28; ++nation)
        if (fs::exists(battle.folder.Path(FormatPlatoonFileName(PlatoonTypeList::kFilePattern, nation))))
            nations.push_back(nation);
    EXPECT_EQ(nations, (std::vector<int> { 1, 9, 10 }));
    for (const int nation : nations) {
        SCOPED_TRACE(testing::Message() << "nation " << nation);
        std::vector<std::int32_t> support;
        // Zero entries in the air-support table are skipped and are not looked up as platoon
        // types.
        for (const std::int32_t type : AirSupportTypesOf(nation))
            if (type != 0)
                support.push_back(type);
        for (const std::int32_t type : support)
            EXPECT_NE(types.FindById(static_cast<std::uint32_t>(type)), nullptr) << "air support " << type;
        EXPECT_NE(types.FindById(static_cast<std::uint32_t>(BoatTypeOf(nation))), nullptr) << "boats";

        GeneratedBattleSpec spec;
        spec.nation = nation;
        // The enemy is always a different nation that has platoons: 10 against 1, and 1 against
        // both 9 and 10.
        spec.enemyNation = nation == 1 ? 10 : 1;
        // Mission 6 with a formation that can cross keeps the crossing. Without that formation it
        // would become mission 7, as the bridgehead test shows.
        spec.missionType = 6;
        spec.attacker = DefaultSideOfNation(nation);
        spec.formationId = "C1012001";
        spec.visibility = 25;
        const std::string strikes = "Air support of nation " + std::to_string(nation) + " = ";
        std::string log;
        // Seeds 1 to 19 are tried until the log names this nation's air support. The log is reread
        // after each generation, so it always belongs to the files now on disk.
        for (spec.seed = 1; spec.seed < 20 && log.find(strikes) == std::string::npos; ++spec.seed) {
            ASSERT_TRUE(battle.Generate(spec));
            log = battle.Text("campaign.log");
        }
        ASSERT_NE(log.find(strikes), std::string::npos) << "a seed that gives the nation air strikes";
        // Any "not on file" line in the log means a type from the tables had no platoon entry.
        EXPECT_EQ(log.find("not on file"), std::string::npos) << log;
        const std::string scenario = battle.Text("Generated.scn");
        int lines = 0;
        // Counts every line reading 19 followed by a support type. The search restarts one
        // character past each match, so two such lines in a row are both counted, because the
        // second uses the first one's closing newline as its opening one.
        for (const std::int32_t type : support)
            for (std::size_t at = scenario.find("\n19 " + std::to_string(type) + "\n"); at != std::string::npos;
                 at = scenario.find("\n19 " + std::to_string(type) + "\n", at + 1))
                ++lines;
        EXPECT_GT(lines, 0) << "the nation's air strikes";
        // Nation 9 has no order of battle, so its side has no formation that could carry boats.
        if (nation != 9) {
            EXPECT_NE(battle.Text("Generated.ORG").find("Boats"), std::string::npos) << "the crossing's boats";
        }
        ExpectRoundTrip(battle.folder.Path(), "Generated.scn");
    }
}

TEST(GeneratedBattleTest, SameSeedSameFilesOtherSeedOthers)
{
    // Two separate folders ensure that equal output comes from the seed, not from files left over
    // in one folder.
    GeneratedBattleFolder first;
    GeneratedBattleFolder second;
    GeneratedBattleSpec spec;
    spec.missionType = 6;
    spec.formationId = "C1012001";
    spec.seed = 42;
    ASSERT_TRUE(first.Generate(spec));
    ASSERT_TRUE(second.Generate(spec));
    // missionWritten shows that the crossing survived as mission 6 because the formation can
    // cross.
    EXPECT_EQ(first.missionWritten, 6);
    for (const char* name : { "Generated.scn", "Generated.ORG", "Generated.MAP", "campaign.log" })
        EXPECT_EQ(first.Text(name), second.Text(name)) << name;
    EXPECT_NE(first.Text("Generated.ORG").find("Boats"), std::string::npos);
    // Only the second folder is regenerated, so the first still holds seed 42's files for the
    // comparison.
    spec.seed = 43;
    ASSERT_TRUE(second.Generate(spec));
    EXPECT_NE(first.Text("Generated.scn"), second.Text("Generated.scn"));
    EXPECT_NE(first.Text("Generated.MAP"), second.Text("Generated.MAP"));
}

TEST(GeneratedBattleTest, ClosingLinesCarryTheDateOfTheBattleDay)
{
    GeneratedBattleFolder battle;
    GeneratedBattleSpec spec;
    // dayOffset moves the date on the last line. The whole tail is compared, so any change to the
    // lines before the date fails as well.
    spec.dayOffset = 3;
    ASSERT_TRUE(battle.Generate(spec));
    const std::string text = battle.Text("Generated.scn");
    const std::string closing = "\n-1\n0 -1\n1 \n\nMar 4 1943 \n";
    // This guard keeps substr from being called with a start position past the end, which would
    // throw, when the file is shorter than the expected tail.
    ASSERT_GE(text.size(), closing.size());
    EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
}

TEST(GeneratedBattleTest, ACrossingWithoutAFormationThatCanCrossIsABridgehead)
{
    GeneratedBattleFolder battle;
    GeneratedBattleSpec spec;
    spec.missionType = 6;
    ASSERT_TRUE(battle.Generate(spec));
    // Line index 1 of the scenario holds the mission's name, so both the number written and the
    // text must reflect the change to a bridgehead.
    EXPECT_EQ(battle.missionWritten, 7);
    EXPECT_EQ(SplitLines(battle.Text("Generated.scn"))[1], "Bridgehead");
}

TEST(GeneratedBattleTest, GoldenBattles)
{
    struct Golden {
        const char* name;
        GeneratedBattleSpec spec;
    };
    GeneratedBattleSpec river;
    river.missionType = 6;
    river.formationId = "C1012001";
    river.seed = 1001;
    river.visibility = 25;
    GeneratedBattleSpec meeting;
    meeting.missionType = 1;
    meeting.attacker = 1;
    meeting.seed = 1002;
    // The names are golden file stems, and .scn or .org is appended to each.
    const Golden goldens[] = { { "generated-river", river }, { "generated-meeting", meeting } };
    for (const Golden& golden : goldens) {
        SCOPED_TRACE(golden.name);
        GeneratedBattleFolder battle;
        // The second argument replaces Generated as the base name of every written file.
        ASSERT_TRUE(battle.Generate(golden.spec, "Golden"));
        const std::string scn = battle.Text("Golden.scn");
        const std::string org = battle.Text("Golden.ORG");
        EXPECT_TRUE(MatchesGolden(std::string(golden.name) + ".scn", scn));
        EXPECT_TRUE(MatchesGolden(std::string(golden.name) + ".org", org));
    }
}

TEST(GeneratedBattleTest, FailuresLeaveNoPartialFile)
{
    // Beside the data only the files named (whole ones) or the folders the
    // test made: no temporary file is left behind.
    const auto onlyData = [](const GeneratedBattleFolder& battle, std::vector<std::string> allowed) {
        for (const fs::directory_entry& entry : fs::directory_iterator(battle.folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_directory() || fs::exists(DemoDataFolder() / name) || name == "campaign.log")
                continue;
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
                return ::testing::AssertionFailure() << name;
        }
        return ::testing::AssertionSuccess();
    };
    GeneratedBattleSpec spec;
    {
        // The map cannot be written: nothing else is.
        GeneratedBattleFolder battle;
        // A directory under the map's name makes the write of that file fail.
        fs::create_directory(battle.folder.Path("Generated.MAP"));
        EXPECT_FALSE(battle.Generate(spec));
        EXPECT_FALSE(fs::exists(battle.folder.Path("Generated.scn")));
        EXPECT_FALSE(fs::exists(battle.folder.Path("Generated.ORG")));
        EXPECT_TRUE(onlyData(battle, {}));
    }
    {
        // The organisation cannot be written: no battle names it.
        GeneratedBattleFolder battle;
        fs::create_directory(battle.folder.Path("Generated.ORG"));
        EXPECT_FALSE(battle.Generate(spec));
        EXPECT_FALSE(fs::exists(battle.folder.Path("Generated.scn")));
        // The map is written before the organisation, so it may stay. The scenario must not exist,
        // because it would name an organisation that is missing.
        EXPECT_TRUE(onlyData(battle, { "Generated.MAP" }));
    }
    {
        // The battle file cannot be written.
        GeneratedBattleFolder battle;
        fs::create_directory(battle.folder.Path("Generated.scn"));
        EXPECT_FALSE(battle.Generate(spec));
        // The map and organisation are written whole before the scenario fails. Any temporary file
        // from the failed write would appear here as an extra name.
        EXPECT_TRUE(onlyData(battle, { "Generated.MAP", "Generated.ORG" }));
    }
    {
        // A folder that is not there.
        GeneratedBattleFolder battle;
        LauncherRandom random;
        // The campaign points at a folder that does not exist, and the failed write must not
        // create it.
        CampaignContext campaign(battle.folder.Path("missing"), random);
        BattleGeneratorContext context(campaign);
        BattleGenerator generator(context, 10, 1, nullptr, nullptr, 430301, 0, 1, 3, "");
        EXPECT_FALSE(generator.WriteScenario("Generated", ".scn"));
        EXPECT_FALSE(fs::exists(battle.folder.Path("missing")));
    }
    {
        // A campaign name that is no plain file name: nothing anywhere.
        GeneratedBattleFolder battle;
        fs::create_directory(battle.folder.Path("inside"));
        LauncherRandom random;
        CampaignContext campaign(battle.folder.Path("inside"), random);
        BattleGeneratorContext context(campaign);
        BattleGenerator generator(context, 10, 1, nullptr, nullptr, 430301, 0, 1, 3, "");
        // Parent references, absolute paths, subpaths and the empty name are all refused, and no
        // file is written above or below the folder.
        for (const char* name : { "../Escaped", "/tmp/Escaped", "sub/Escaped", "..", "" })
            EXPECT_FALSE(generator.WriteScenario(name, ".scn")) << name;
        // Every entry left in the inner folder must be campaign.log. An empty folder also passes
        // this loop.
        for (const fs::directory_entry& entry : fs::directory_iterator(battle.folder.Path("inside")))
            EXPECT_EQ(entry.path().filename(), "campaign.log");
        EXPECT_TRUE(onlyData(battle, {}));
    }
}

TEST(GeneratedBattleTest, TheToolWritesABattleTheModelReads)
{
    GeneratedBattleFolder battle;
    // The cd makes the tool write into the test folder. Its normal output is discarded, and its
    // exit status is all the test reads.
    const std::string command = "cd '" + battle.folder.Path().string() + "' && '" + VL_RANDMAP_TOOL
        + "' battle --seed 77 --name Tool 10 1 430301 1 2 5 1 GLNN 20 2 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(battle.folder.Path("campaign.log")));
    ExpectRoundTrip(battle.folder.Path(), "Tool.scn");
    const std::string bad = "cd '" + battle.folder.Path().string() + "' && '" + VL_RANDMAP_TOOL
        + "' battle 10 1 430301 1 2 12 1 GLNN 20 2 2> /dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

// --set changes a map parameter after the description line: the same
// battle in another region's pictures; a parameter it does not know, or a
// value out of its range, stops the tool.
TEST(GeneratedBattleTest, TheToolSetsAMapParameterAfterTheDescription)
{
    GeneratedBattleFolder battle;
    // Every run uses the same arguments apart from the options and writes Desert.MAP into the same
    // folder.
    const auto run = [&](const std::string& options) {
        const std::string command = "cd '" + battle.folder.Path().string() + "' && '" + VL_RANDMAP_TOOL
            + "' battle --seed 77 --name Desert " + options + " 10 1 430301 1 2 5 1 GLNN 20 1 > /dev/null 2>&1";
        return std::system(command.c_str());
    };
    // Theme=2 is applied after the description has set its parameters, and the map file reads back
    // with region 2.
    ASSERT_EQ(run("--set Theme=2"), 0);
    std::ifstream mapFile(battle.folder.Path("Desert.MAP"), std::ios::binary);
    HexMap map;
    ASSERT_TRUE(map.ReadMapFile(mapFile));
    EXPECT_EQ(map.GetRegion(), 2) << "line 1 is north-west Europe's";
    // An unknown name, an out-of-range value, and --set with no argument must each make the tool
    // fail.
    EXPECT_NE(run("--set Nonsense=2"), 0);
    EXPECT_NE(run("--set Theme=99"), 0);
    EXPECT_NE(run("--set"), 0);
}

} // namespace
