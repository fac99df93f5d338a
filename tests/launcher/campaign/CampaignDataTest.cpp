// The demo's campaign data: both nations' corps load whole over the whole
// campaign, every platoon has its type and every firing type its weapon, and
// the weather and parameter tables keep to their layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "CampaignTestSupport.h"
#include "TestFiles.h"
#include "launcher/campaign/CampaignParameters.h"
#include "launcher/campaign/CampaignTables.h"
#include "launcher/campaign/OrderOfBattle.h"
#include "launcher/campaign/Weather.h"
#include "model/GameWeapons.h"
#include "model/PlatoonType.h"
#include "tests/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Tunisia to the end of the Sicily landings.
constexpr std::int32_t kFirstDay = 430115;
// Both ends of the span are loaded: every corps must load whole on each day, and the tank-company
// test expects a company present on the first day to be replaced by the last.
constexpr std::int32_t kLastDay = 430817;
// The nations whose corps are walked. CheckFormation and CheckPlatoon require every unit id below
// a corps to name the nation it was loaded for.
constexpr int kNations[] = { 10, 1 };

// A platoon type that needs no weapon entry: a leader, or a carrier whose target flags lack
// kTargetHard. A carrier with that flag set is still expected to fire.
bool IsUnarmed(const PlatoonType& type)
{
    // Any other type must have a weapon under its own type id in CheckPlatoon.
    return type.IsLeader() || (type.CanCarryPassengers() && (type.m_targetFlags & kTargetHard) == 0);
}

// Each test loads the demo data's platoon types and weapons and fixes the random time source.
// Every message the campaign code would show goes into `messages`, so a test can require that none
// was shown.
class CampaignDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops here when the folder is missing, rather than failing every lookup below.
        ASSERT_TRUE(fs::is_directory(folder)) << "the build makes the demo data folder " << folder;
        // LoadAll returns the problems it met; an empty list means every type read.
        ASSERT_TRUE(types.LoadAll(folder).IsEmpty());
        // LoadWeapons is given no path, so it reads from the current directory; the guard makes
        // that the data folder for the rest of SetUp.
        ScopedCurrentDir inData(folder);
        weapons.LoadWeapons();
        // Without a non-empty weapon table the weapon checks in CheckPlatoon would have nothing to
        // find.
        ASSERT_GT(weapons.m_weapons.Count(), 0u);
        // A fixed time source, so whatever the campaign code draws does not change from run to
        // run.
        random.SetTimeSource([] { return std::int64_t { 1700000000 }; });
        // Messages are recorded instead of shown; the corps test ends by requiring the list empty.
        context.showMessage = [this](std::string_view text, std::string_view caption) {
            messages.push_back({ std::string(text), std::string(caption) });
        };
    }

    // Every rule the data keeps, checked node by node below a formation.
    void CheckFormation(const UnitRecord& formation, int nation)
    {
        // Every failure below is reported with the id and name of the unit being checked.
        SCOPED_TRACE(formation.m_id + " " + formation.m_name);
        EXPECT_EQ(GetUnitIdNation(formation.m_id), nation);
        // Each formation must begin with a level-4 platoon, its commander; an empty formation
        // stops the walk of this branch.
        const UnitRecord* first = formation.m_firstChild.get();
        ASSERT_NE(first, nullptr) << "a formation with no subunits";
        EXPECT_EQ(first->m_id.front(), 'P');
        EXPECT_EQ(GetUnitIdLevel(first->m_id), 4) << "the block's commander first";
        // A formation whose id starts with one of these letters must carry the matching word in
        // its name. For example, an id starting with 'B' needs "Bat" somewhere in the name.
        static constexpr std::pair<char, const char*> kWords[]
            = { { 'B', "Bat" }, { 'R', "Reg" }, { 'G', "Bri" }, { 'D', "Div" } };
        for (const auto& [letter, word] : kWords) {
            if (formation.m_id.front() == letter) {
                EXPECT_NE(formation.m_name.find(word), std::string::npos) << "the organisation dialog stops here";
            }
        }
        EXPECT_EQ(formation.m_name.find_first_of("$@#&"), std::string::npos);
        // The children's sizes are summed as they are walked. Each child formation is checked the
        // same way, so sizes add up exactly at every level.
        std::int64_t size = 0;
        for (const UnitRecord* child = first; child; child = child->m_nextSibling.get()) {
            size += child->m_size;
            if (formation.m_id.front() == 'C') {
                EXPECT_EQ(child->m_id.front(), 'P') << "companies hold platoons only";
            }
            // The first letter of the id picks the check: 'P' ends the descent, any other letter
            // recurses.
            if (child->m_id.front() == 'P')
                CheckPlatoon(*child, nation);
            else
                CheckFormation(*child, nation);
        }
        EXPECT_EQ(formation.m_size, size);
    }

    void CheckPlatoon(const UnitRecord& platoon, int nation)
    {
        SCOPED_TRACE(platoon.m_id + " " + platoon.m_name);
        EXPECT_EQ(GetUnitIdNation(platoon.m_id), nation);
        // The platoon type is looked up by the number carried in the platoon's id.
        const PlatoonType* type = types.FindById(*PlatoonTypeNumber(platoon.m_id));
        ASSERT_NE(type, nullptr) << "no platoon type";
        // Strength and size must equal the values of the platoon file.
        EXPECT_EQ(platoon.m_fullStrength, type->m_fullStrength) << "refreshed from the platoon file";
        EXPECT_EQ(platoon.m_size, type->m_unitValue);
        EXPECT_FALSE(platoon.m_leader.empty());
        if (!IsUnarmed(*type)) {
            // The weapon is found under the same number as the platoon type.
            EXPECT_NE(weapons.FindWeapon(static_cast<std::int32_t>(type->m_id)), nullptr) << "fires without a weapon";
        }
        // Counts every platoon checked across all loads in one test.
        ++platoons;
    }

    const fs::path folder = DemoDataFolder();
    PlatoonTypeList types;
    CGameWeapons weapons;
    LauncherRandom random;
    // Built from `folder` and `random`, which are declared above it and so are initialised first.
    CampaignContext context { folder, random };
    std::vector<ShownMessage> messages;
    int platoons = 0;
};

TEST_F(CampaignDataTest, EveryCorpsLoadsWholeOverTheWholeCampaign)
{
    for (const int nation : kNations) {
        // Type digits 2 and 0 at level 5 must each give exactly one corps per nation and date.
        for (const int typeDigit : { 2, 0 }) {
            for (const std::int32_t date : { kFirstDay, kLastDay }) {
                const std::vector<FormationListRow> corps
                    = ListCampaignFormations(context, LevelNumberBase {}, nation, 5, date, typeDigit);
                ASSERT_EQ(corps.size(), 1u) << nation << " type " << typeDigit << " at " << date;
                EXPECT_FALSE(IsWithheldUnitId(corps[0].id));
                EXPECT_EQ(corps[0].name.find_first_of("$@#&"), std::string::npos) << corps[0].name;
                // Both ways of every choice group: the stored rolls low and high.
                for (const std::int32_t roll : { 1, 100 }) {
                    // Filling every stored roll with 1, then with 100, takes each choice group
                    // both ways.
                    LevelNumberBase base;
                    base.rolls.fill(roll);
                    // 2 nations × 2 type digits × 2 dates × 2 rolls gives 16 loads, all adding to
                    // `platoons`.
                    const auto root = LoadFormationFromOob(context, base, date, nation, corps[0].id);
                    ASSERT_NE(root, nullptr) << corps[0].id;
                    CheckFormation(*root, nation);
                }
            }
        }
    }
    // front() is only reached in the failure text, which gtest builds only when the list is not
    // empty.
    EXPECT_TRUE(messages.empty()) << messages.front().text;
    EXPECT_GT(platoons, 500);
}

// A side a campaign of our data names has a force to fight with: nation 9
// has platoons for other uses but no order of battle, so no campaign
// description or linked campaign names it.
TEST_F(CampaignDataTest, EveryNationACampaignNamesHasAnOrderOfBattle)
{
    std::vector<std::string> titles;
    std::vector<CampaignSegment> segments;
    // The campaign descriptions come first, then the linked segments are added to the same lists.
    ReadAllCampaignDescriptions(context, titles, segments);
    ReadLinkedCampaignSegments(context, titles, segments);
    ASSERT_GE(segments.size(), 2u) << "the campaign and the linked campaign";
    for (const CampaignSegment& segment : segments)
        for (const int nation : { segment.m_nation, segment.m_enemyNation }) {
            char name[32];
            // Both sides of each segment must have an order-of-battle file. For example, nation 1
            // gives "Campaign01.OOB" and nation 10 gives "Campaign10.OOB".
            std::snprintf(name, sizeof name, "Campaign%02d.OOB", nation);
            EXPECT_TRUE(fs::exists(folder / name)) << segment.m_file << " names nation " << nation;
        }
}

TEST_F(CampaignDataTest, TankCompaniesChangeInsideTheCampaign)
{
    // Each tuple gives a nation, its corps, a company there on the first day, and the company
    // expected to replace it by the last.
    for (const auto& [nation, corps, early, late] : { std::tuple { 10, "K1050001", "C1000001", "C1000002" },
             std::tuple { 1, "K0150001", "C0100001", "C0100002" } }) {
        const auto before = LoadFormationFromOob(context, LevelNumberBase {}, kFirstDay, nation, corps);
        const auto after = LoadFormationFromOob(context, LevelNumberBase {}, kLastDay, nation, corps);
        ASSERT_NE(before, nullptr);
        ASSERT_NE(after, nullptr);
        const UnitRecord* company = FindUnitById(before.get(), early);
        ASSERT_NE(company, nullptr) << early;
        // The early company has a single successor, which must be the late one. On the last day
        // only the late id is found.
        ASSERT_EQ(CountSuccessors(*company), 1);
        EXPECT_EQ(company->m_nextSuccessor->m_id, late);
        EXPECT_EQ(FindUnitById(after.get(), early), nullptr);
        EXPECT_NE(FindUnitById(after.get(), late), nullptr);
    }
}

TEST_F(CampaignDataTest, WeatherHasThreeRegionsWithEveryRollFindingARow)
{
    // Regions 0 to 2 must load; region 3 is refused below.
    for (int region = 0; region < 3; ++region) {
        WeatherTables tables;
        ASSERT_TRUE(tables.Load(folder, "", region)) << region;
        for (int month = 1; month <= 12; ++month) {
            // lastRow restarts for each month, since rows only need to rise with the roll within
            // one month.
            int lastRow = 0;
            for (int roll = 1; roll <= 100; ++roll) {
                LauncherRandom scripted;
                // One scripted value for each of the two rolls below, both giving the same roll
                // from 1 to 100.
                scripted.ScriptValues({ ValueForRoll(roll, 100), ValueForRoll(roll, 100) });
                const WeatherRoll weather = tables.RollWeather(scripted, month);
                const ConditionRoll conditions = tables.RollBattleConditions(scripted, month);
                EXPECT_GE(weather.row, lastRow) << "rows grow with the roll";
                lastRow = weather.row;
                EXPECT_GT(weather.value, 0) << "a visibility";
                // Four condition letters, each drawn from its own set of letters.
                ASSERT_EQ(conditions.letters.size(), 4u);
                EXPECT_NE(std::string("GFBS").find(conditions.letters[0]), std::string::npos);
                EXPECT_NE(std::string("DLMS").find(conditions.letters[1]), std::string::npos);
                EXPECT_NE(std::string("NF").find(conditions.letters[2]), std::string::npos);
                EXPECT_NE(std::string("NPT").find(conditions.letters[3]), std::string::npos);
            }
        }
    }
    WeatherTables tables;
    EXPECT_FALSE(tables.Load(folder, "", 3)) << "three variants only";
}

TEST_F(CampaignDataTest, TheParameterFileEndsSectionsAndListsAsTheLookupsNeed)
{
    // Missions 0 to 11 each have a row led by the mission's own number; row 12 must be missing.
    for (int mission = 0; mission < 12; ++mission) {
        const auto row = ReadMissionRow(folder, mission);
        ASSERT_TRUE(row.has_value()) << mission;
        EXPECT_EQ((*row)[0], mission) << "each row starts with its mission number";
    }
    EXPECT_FALSE(ReadMissionRow(folder, 12).has_value()) << "twelve rows";
    EXPECT_GT(ReadObjectiveValueClass(folder, 100), 0);
    EXPECT_GT(ReadYearlyNationValues(folder, 43)[10], 0);
    // The highest score a signed 32-bit value holds comfortably still maps to rank 7.
    EXPECT_EQ(ReadRankForScore(folder, 1999999999), 7) << "the sentinel keeps the top rank for every real score";
    EXPECT_EQ(ReadCommandLevelThresholds(folder)[6], 22000);
    // Score 100.0 for nation 10 gives the top decoration; a score of 1.5 must name some decoration
    // for each nation from 0 to 28.
    const Decoration top = ReadDecoration(folder, 100.0, 10);
    EXPECT_EQ(top.number, 6);
    EXPECT_EQ(top.name, "Medal of Honor");
    for (int nation = 0; nation <= 28; ++nation)
        EXPECT_FALSE(ReadDecoration(folder, 1.5, nation).name.empty()) << nation;
    for (int level = 0; level <= 6; ++level)
        EXPECT_GT(ReadPointBudget(folder, level), 0) << level;
    EXPECT_EQ(ReadMoraleThresholds(folder), (std::array<std::int32_t, 9> { 12, 12, 12, 25, 50, 100, 200, 400, 800 }));
    for (int level = 1; level <= 5; ++level) {
        EXPECT_GT(ReadMapSize(folder, level).width, 20) << level;
        EXPECT_GT(ReadTurnCount(folder, level, 'D'), 0) << level;
    }
    // No blank lines: the stream readers would take them as section ends.
    std::string text;
    // The whole parameter file is read once, so each section can be cut from the same text both
    // ways.
    ASSERT_EQ(ReadDataFileText((folder / "campaign.pdt").string(), text), DataFileRead::kRead);
    // Sections 0 to 12 must come out the same with and without the third argument set.
    for (int section = 0; section <= 12; ++section)
        EXPECT_EQ(CampaignParameterSection(text, section), CampaignParameterSection(text, section, true)) << section;
}

} // namespace
