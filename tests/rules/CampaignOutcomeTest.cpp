// The result of a campaign battle handed back to the launcher: the victory
// level of a campaign without a force of its own, the table result weighed by
// losses against the mission row's thresholds, and the row as read from
// "campaign.pdt"; with them the unit count per side the weighing divides by.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/CampaignParameterFile.h"
#include "model/PlatoonType.h"
#include "rules/CampaignOutcome.h"
#include "tests/rules/SessionGame.h"

void PrintTo(const CampaignOutcome& outcome, std::ostream* out)
{
    *out << "{A " << outcome.resultA << ", B " << outcome.resultB << ", level " << outcome.level << '}';
}

namespace {

// Sixteen numbers of a mission row.
std::string Row(int mission, int t0, int t1, int scale)
{
    return std::to_string(mission) + ' ' + std::to_string(t0) + ' ' + std::to_string(t1) + ' ' + std::to_string(scale)
        + " 0 0 1 1 0 0 1 1 2 2 10 20\n";
}

} // namespace

class CampaignOutcomeTest : public SessionGameTest {
protected:
    void SetUp() override
    {
        SessionGameTest::SetUp();
        Type(demo::kUsRifle)->m_unitValue = 1;
        Type(demo::kGermanRifle)->m_unitValue = 1;
        m_game.m_firstSide = 0;
        // A battalion reads as size class 2; the cases start from none.
        SetForceLevel(0);
    }

    // Units of each side on the map, five to a hex.
    void AddUnits(std::uint32_t type, int count, int column)
    {
        for (int i = 0; i < count; ++i)
            Add(column + i / 5, 0, type);
    }
    void SetLosses(int us, int german)
    {
        std::fill(m_game.m_losses.begin(), m_game.m_losses.end(), 0);
        m_game.AddLoss(Type(demo::kUsRifle), us);
        m_game.AddLoss(Type(demo::kGermanRifle), german);
    }
    void SetObjective(int x, int value, int nation) { m_game.m_objectives.At(x, 4) = { value, nation }; }
    void SetForceLevel(int level) { m_game.m_orgTree.FindNode(100)->m_level = level; }

    // Ten units a side; US loses 1 point (p = 10 against 15: factor 4/3),
    // Germany 3 (p = 30 against 20: factor 1 - 10/80 = 0.875). US, the first
    // side, holds 40 and an exit hex worth 4; Germany holds 60, a twentieth
    // of it counting: 3. Scores: US 40 + 4 + 3 = 47, Germany 3 + 0 + 1 = 4.
    void MakeBattle()
    {
        AddUnits(demo::kUsRifle, 10, 0);
        AddUnits(demo::kGermanRifle, 10, 2);
        SetLosses(1, 3);
        SetObjective(0, 40, session::kUsNation);
        SetObjective(1, -5, session::kUsNation);
        SetObjective(2, 60, session::kGermanNation);
    }

    CampaignOutcome Table(int side, const CampaignThresholds& thresholds = {})
    {
        return ComputeCampaignOutcome(m_game, side, 100, thresholds);
    }
};

TEST_F(CampaignOutcomeTest, UnitsPerSideCountTheMapOffMapAndReinforcements)
{
    AddUnits(demo::kUsRifle, 3, 0);
    AddUnits(demo::kGermanRifle, 2, 2);
    m_game.m_offMapUnits.Append(OffMapUnit { PlacedUnit(Type(demo::kUsRifle), nullptr), -1, 2 });
    ReinforcementGroup group(1, 1);
    group.m_units.Append(PlacedUnit(Type(demo::kGermanRifle), nullptr));
    group.m_units.Append(PlacedUnit(Type(demo::kGermanRifle), nullptr));
    m_game.m_reinforcements.Append(group);
    // Gone from the battle, or of no side: not counted.
    m_game.m_eliminated.Append(PlacedUnit(Type(demo::kUsRifle), nullptr));
    m_game.m_exited.Append(PlacedUnit(Type(demo::kGermanRifle), nullptr));
    m_game.m_stacks.At(4, 4).Append(PlacedUnit(nullptr, nullptr));
    int counts[2] = { -1, -1 };
    m_game.CountUnitsPerSide(counts);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 4);
}

TEST_F(CampaignOutcomeTest, LevelsOfTheTableResult)
{
    struct Case {
        int a, b, level;
    };
    for (const Case& c : { Case { 70, 100, 0 }, Case { 71, 100, 1 }, Case { 129, 100, 1 }, Case { 130, 100, 2 },
             Case { 199, 100, 2 }, Case { 200, 100, 3 }, Case { -5, 1, 0 }, Case { 7, 10, 0 }, Case { 13, 10, 2 } })
        EXPECT_EQ(CampaignOutcomeLevel(c.a, c.b), c.level) << c.a << " against " << c.b;
}

TEST_F(CampaignOutcomeTest, TableResultWeighsEachSidesScoreByItsLosses)
{
    MakeBattle();
    // Force level 0: base 50. Player US: A = 47 x 4/3 = 62, B = 4 x 0.875 + 50
    // = 53, 62 between 0.7 and 1.3 B: a draw. Player Germany: A = 3,
    // B = 62 + 50: a defeat.
    EXPECT_EQ(Table(0), (CampaignOutcome { 62, 53, 1 }));
    EXPECT_EQ(Table(1), (CampaignOutcome { 3, 112, 0 }));
    // A side other than 1 plays side 0.
    EXPECT_EQ(Table(7), Table(0));
    // Scale 50: US objectives 20 (score 27, A 36), Germany's 30 / 20 = 1
    // (score 2, B 1 + 50).
    EXPECT_EQ(Table(0, CampaignThresholds { { 15, 20 }, 50 }), (CampaignOutcome { 36, 51, 1 }));
    // Germany first: now US objectives count a twentieth (2, score 9, A 12)
    // and Germany's whole (score 61, B 53 + 50).
    m_game.m_firstSide = 1;
    EXPECT_EQ(Table(0), (CampaignOutcome { 12, 103, 0 }));
}

TEST_F(CampaignOutcomeTest, EachSizeClassGivesItsBase)
{
    MakeBattle();
    struct Case {
        int sizeClass, base;
    };
    for (const Case& c : { Case { 0, 50 }, Case { 1, 50 }, Case { 2, 100 }, Case { 3, 300 }, Case { 4, 600 },
             Case { 5, 900 }, Case { 6, 2700 }, Case { 7, 50 } }) {
        SetForceLevel(c.sizeClass);
        EXPECT_EQ(Table(0).resultB, 3 + c.base) << c.sizeClass;
        EXPECT_EQ(CampaignBaseForSizeClass(c.sizeClass), c.base);
    }
    // A force the battle does not hold has no size class.
    SetForceLevel(6);
    EXPECT_EQ(ComputeCampaignOutcome(m_game, 0, 999, CampaignThresholds {}).resultB, 3 + 50);
}

TEST_F(CampaignOutcomeTest, EnemyResultOfZeroBecomesOne)
{
    // Germany holds 50 points of exit hexes and loses 18 points over 10
    // units: p 180 against 20 gives factor 1 - 160 / 80 = -1, so its 50
    // weighs -50 and with the base of 50 makes 0.
    AddUnits(demo::kUsRifle, 10, 0);
    AddUnits(demo::kGermanRifle, 10, 2);
    SetLosses(0, 18);
    SetObjective(0, -51, session::kGermanNation);
    SetObjective(1, 32, session::kUsNation);
    const CampaignOutcome outcome = Table(0);
    EXPECT_EQ(outcome.resultB, 1);
    // US: 32 + 18 = 50, no losses: factor 2.
    EXPECT_EQ(outcome.resultA, 100);
    EXPECT_EQ(outcome.level, 3);
}

TEST_F(CampaignOutcomeTest, SideWithoutUnitsCountsAsHavingLostAll)
{
    // No German units: p 100, factor 0, whatever Germany scored.
    AddUnits(demo::kUsRifle, 10, 0);
    SetLosses(1, 0);
    SetObjective(0, 40, session::kUsNation);
    SetObjective(2, 600, session::kGermanNation);
    EXPECT_EQ(Table(0), (CampaignOutcome { 53, 50, 1 })) << "A: 40 x 4/3";
    EXPECT_EQ(Table(1), (CampaignOutcome { 0, 50 + 53, 0 }));
    // Nobody at all: both factors 0.
    m_game.m_stacks.At(0, 0).Free();
    m_game.m_stacks.At(1, 0).Free();
    EXPECT_EQ(Table(0), (CampaignOutcome { 0, 50, 0 }));
}

TEST_F(CampaignOutcomeTest, ThresholdsAreHeldAwayFromZeroAndOneHundred)
{
    // US loses nothing (p 0 against threshold 0 would be 0 / 0), Germany 18
    // points over 10 units (p 180 against 100 would divide by 100 - 100).
    MakeBattle();
    SetLosses(0, 18);
    const CampaignOutcome held = Table(0, CampaignThresholds { { 1, 99 }, 100 });
    EXPECT_EQ(Table(0, CampaignThresholds { { 0, 100 }, 100 }), held);
    EXPECT_EQ(Table(0, CampaignThresholds { { -40, 1000 }, 100 }), held);
    // US 40 + 4 + 18 at factor 2; Germany 3 at factor 1 - 81 / 1, plus 50.
    EXPECT_EQ(held, (CampaignOutcome { 124, -190, 3 }));
    // The same read from a row.
    m_dir.Write("campaign.pdt", Row(0, 0, 100, 100));
    const CampaignThresholds row = ReadCampaignThresholds(m_dir.Path(), 0);
    EXPECT_EQ(row.threshold[0], 0);
    EXPECT_EQ(row.threshold[1], 100);
    EXPECT_EQ(Table(0, row), held);
}

TEST_F(CampaignOutcomeTest, VictoryLevelResultWithoutACampaignForce)
{
    const int thresholds[4] = { -20, -10, 10, 20 };
    std::copy(std::begin(thresholds), std::end(thresholds), m_game.m_thresholds);
    struct Case {
        int score, level;
    };
    for (const Case& c : { Case { -25, -2 }, Case { -20, -2 }, Case { -19, -1 }, Case { -10, -1 }, Case { -9, 0 },
             Case { 0, 0 }, Case { 9, 0 }, Case { 10, 1 }, Case { 19, 1 }, Case { 20, 2 }, Case { 35, 2 } }) {
        // The first side's objectives count for it, its losses against it.
        SetLosses(c.score < 0 ? -c.score : 0, 0);
        SetObjective(0, c.score > 0 ? c.score : 0, session::kUsNation);
        for (int first : { 0, 1 }) {
            m_game.m_firstSide = first;
            if (first == 1) {
                // Germany's view of the same battle: its score is the US one
                // negated.
                SetLosses(0, c.score < 0 ? -c.score : 0);
                SetObjective(0, c.score > 0 ? c.score : 0, session::kGermanNation);
            }
            ASSERT_EQ(VictoryScore(m_game), c.score) << first;
            EXPECT_EQ(VictoryLevel(c.score, m_game.m_thresholds), c.level);
            EXPECT_EQ(
                ComputeCampaignOutcome(m_game, first, -1, CampaignThresholds {}), (CampaignOutcome { c.level, 0, -1 }))
                << c.score << " first " << first;
            EXPECT_EQ(ComputeCampaignOutcome(m_game, 1 - first, -1, CampaignThresholds {}),
                (CampaignOutcome { -c.level, 0, -1 }))
                << c.score << " first " << first;
        }
    }
}

TEST_F(CampaignOutcomeTest, MissionRowIsLineMOfTheFirstSection)
{
    std::string rows;
    for (int mission = 0; mission <= 11; ++mission)
        rows += mission == 1 ? Row(1, 10, 30, 90) : mission == 11 ? Row(11, 25, 35, 150) : Row(mission, 5, 5, 5);
    m_dir.Write("campaign.pdt", rows + "-1 end of mission rows\n" + Row(12, 40, 40, 40) + "-1\n");
    struct Case {
        int mission, t0, t1, scale;
    };
    for (const Case& c : { Case { 1, 10, 30, 90 }, Case { 11, 25, 35, 150 }, Case { 0, 5, 5, 5 },
             Case { 12, 15, 20, 100 }, Case { -1, 15, 20, 100 } }) {
        const CampaignThresholds thresholds = ReadCampaignThresholds(m_dir.Path(), c.mission);
        EXPECT_EQ(thresholds.threshold[0], c.t0) << c.mission;
        EXPECT_EQ(thresholds.threshold[1], c.t1) << c.mission;
        EXPECT_EQ(thresholds.scale, c.scale) << c.mission;
    }
    // The battle's mission type picks the row.
    MakeBattle();
    m_game.m_missionType = 11;
    EXPECT_EQ(ComputeCampaignOutcome(m_game, 0, 100, m_dir.Path()), Table(0, CampaignThresholds { { 25, 35 }, 150 }));
}

TEST_F(CampaignOutcomeTest, NoUsableRowGivesTheDefaults)
{
    const std::string full = Row(0, 5, 5, 5) + Row(1, 10, 30, 90);
    struct Case {
        const char* what;
        std::optional<std::string> file;
    };
    for (const Case& c :
        { Case { "missing file", std::nullopt }, Case { "short row", Row(0, 5, 5, 5) + "1 10 30 90\n" },
            Case { "bad number", Row(0, 5, 5, 5) + "1 10 x 90 0 0 1 1 0 0 1 1 2 2 10 20\n" },
            Case { "number too large", Row(0, 5, 5, 5) + "1 10 99999999999 90 0 0 1 1 0 0 1 1 2 2 10 20\n" },
            Case { "section ends first", Row(0, 5, 5, 5) + "-1\n" + Row(1, 10, 30, 90) },
            Case { "over-long line", Row(0, 5, 5, 5) + std::string(300, ' ') + Row(1, 10, 30, 90) },
            Case { "empty file", std::string() } }) {
        std::filesystem::remove(m_dir.Path("campaign.pdt"));
        if (c.file)
            m_dir.Write("campaign.pdt", *c.file);
        const CampaignThresholds thresholds = ReadCampaignThresholds(m_dir.Path(), 1);
        EXPECT_EQ(thresholds.threshold[0], 15) << c.what;
        EXPECT_EQ(thresholds.threshold[1], 20) << c.what;
        EXPECT_EQ(thresholds.scale, 100) << c.what;
    }
    m_dir.Write("campaign.pdt", full);
    EXPECT_EQ(ReadCampaignThresholds(m_dir.Path(), 1).scale, 90) << "the same file whole";
}

TEST_F(CampaignOutcomeTest, DemoMissionRowsHoldThresholdsAndScale)
{
    for (int mission = 0; mission <= 11; ++mission) {
        const std::optional<std::array<std::int32_t, 16>> row = ReadMissionRow(DemoDataFolder(), mission);
        ASSERT_TRUE(row.has_value()) << mission;
        EXPECT_GE((*row)[1], 1) << mission;
        EXPECT_LE((*row)[1], 99) << mission;
        EXPECT_GE((*row)[2], 1) << mission;
        EXPECT_LE((*row)[2], 99) << mission;
        EXPECT_GT((*row)[3], 0) << mission;
    }
}
