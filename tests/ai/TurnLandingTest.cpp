// What lands at a phase start: arriving air strikes (recalled, an aircraft
// from the pool, the enemy's fire at it as long as units answer, the attack
// only while the strike has strength, on the unit drawn for the hex) and the
// plotted fire of the side to move (its firer found again by organisation
// node on and off the map, a vanished firer's mission dropped, the other
// side's kept).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ComputerTurn.h"
#include "ai/Game.h"
#include "ai/TurnLanding.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "tests/ai/AiGame.h"

namespace {

using namespace demo;

std::int64_t FixedClock() { return 1'700'000'000; }

constexpr int kUsAircraft = 10500;
constexpr int kDeAircraft = 1501;
constexpr int kUsMortar = 10101;
constexpr int kUsHowitzer = 10300;
constexpr int kDeTank = 1000;

using Event = CComputerTurnHost::Event;

// Keeps every text with its caption, level and pause, and every event.
class CLandingHost : public CComputerTurnHost {
public:
    bool ShowReport(const String& text, const char* caption, int level, int pauseMs) override
    {
        m_texts.push_back(
            std::string(caption) + '|' + std::to_string(level) + '|' + std::to_string(pauseMs) + '|' + text.str());
        if (m_afterReport)
            m_afterReport();
        return true;
    }
    void ShowMessage(const String& text, const char* caption) override
    {
        m_texts.push_back(std::string("message ") + caption + '|' + text.str());
    }
    void PlaySound(const char*) override { }
    bool EndPhase() override { return true; }
    void OnEvent(Event event, const std::vector<HexPos>& hexes) override
    {
        m_events.push_back(event);
        m_hexes.push_back(hexes);
    }
    void OnAircraft(const PlatoonType* aircraft) override { m_aircraft.push_back(aircraft); }
    int Count(Event event) const
    {
        int n = 0;
        for (Event e : m_events)
            n += e == event ? 1 : 0;
        return n;
    }

    std::vector<std::string> m_texts;
    std::vector<Event> m_events;
    std::vector<std::vector<HexPos>> m_hexes;
    std::vector<const PlatoonType*> m_aircraft;
    std::function<void()> m_afterReport;
};

class TurnLandingTest : public AiGameTest {
protected:
    void SetUp() override
    {
        AiGameTest::SetUp();
        SetTimeSource(&FixedClock);
    }
    void TearDown() override { SetTimeSource(nullptr); }

    // Side 0 to move in its Initial Phase.
    void LoadBattle(const AiScenario& scenario)
    {
        Load(scenario);
        m_computer = std::make_unique<CComputerTurn>(Game(), m_host);
        m_landing = std::make_unique<CTurnLanding>(Game(), m_host, *m_computer);
    }
    void PlaceStrike(HexPos hex, int value)
    {
        Game().m_airStrikeValue.At(hex.column, hex.row) = value;
        Game().m_airStrikeSide.At(hex.column, hex.row) = 0;
    }
    const PlatoonType* Type(int id) { return Game().m_platoonTypes.FindById(static_cast<std::uint32_t>(id)); }
    void FillPool()
    {
        Game().m_aircraftPool.Append(Type(kDeAircraft));
        Game().m_aircraftPool.Append(Type(kUsAircraft));
    }

    CLandingHost m_host;
    std::unique_ptr<CComputerTurn> m_computer;
    std::unique_ptr<CTurnLanding> m_landing;
};

constexpr HexPos kTarget { 4, 3 };

TEST_F(TurnLandingTest, AStrikeIsRecalledAttackedOrShotDownByWhatAnswersIt)
{
    enum Defence { kNone, kMachineGuns, kShotDown };
    struct Case {
        const char* name;
        bool enemyKnown; // side 0 has contact with the target hex
        Defence defence;
        bool attacks;
    };
    const Case cases[] = {
        { "no enemy known near: recalled", false, kNone, false },
        { "grenadiers only: no fire, the attack", true, kNone, true },
        { "two machine-gun platoons fire while they can", true, kMachineGuns, true },
        { "the fire takes the strike's strength: no attack", true, kShotDown, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host = CLandingHost();
        m_game.reset();
        AiScenario scenario;
        scenario.Unit(kTarget.column, kTarget.row, kDeGrenadier, 212);
        if (c.defence != kNone)
            scenario.Unit(kTarget.column, kTarget.row, kDeHmg, 214).Unit(5, 3, kDeHmg, -1);
        LoadBattle(scenario);
        FillPool();
        PlaceStrike(kTarget, 6);
        if (c.enemyKnown)
            Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
        if (c.defence == kShotDown)
            m_host.m_afterReport = [this] { Game().m_airStrikeValue.At(kTarget.column, kTarget.row) = 0; };
        SetRandomSeed(7);

        const bool landed = m_landing->ResolveAirStrikeAtHex(kTarget);

        EXPECT_EQ(landed, c.enemyKnown);
        // Whatever happened, the strike is gone from the grid.
        EXPECT_EQ(Game().m_airStrikeValue.At(kTarget.column, kTarget.row), 0);
        if (!c.enemyKnown) {
            EXPECT_EQ(Game().m_airStrikeSide.At(kTarget.column, kTarget.row), -1);
            ASSERT_EQ(m_host.m_texts.size(), 1u);
            EXPECT_EQ(m_host.m_texts[0], "message |Air strike has been recalled");
            ASSERT_EQ(m_host.m_events.size(), 1u);
            EXPECT_EQ(m_host.m_events[0], Event::AirStrikeRecalled);
            EXPECT_EQ(m_host.m_hexes[0], std::vector<HexPos> { kTarget });
            EXPECT_EQ(Game().m_aircraftPool.Count(), 2u);
            continue;
        }
        // Side 0's aircraft left the pool; the enemy's stays.
        ASSERT_EQ(Game().m_aircraftPool.Count(), 1u);
        EXPECT_EQ(Game().m_aircraftPool.Head()->value, Type(kDeAircraft));
        const int fired = m_host.Count(Event::OpportunityFire);
        if (c.defence == kNone)
            EXPECT_EQ(fired, 0);
        else if (c.defence == kMachineGuns)
            EXPECT_GE(fired, 2);
        else
            EXPECT_GE(fired, 1);
        // Each answer is a result report, before the attack.
        for (int i = 0; i < fired; ++i) {
            EXPECT_EQ(m_host.m_events[static_cast<std::size_t>(i)], Event::OpportunityFire);
            EXPECT_EQ(m_host.m_texts[static_cast<std::size_t>(i)].rfind("|1|1500|", 0), 0u);
        }
        EXPECT_EQ(m_host.Count(Event::AirStrike), c.attacks ? 1 : 0);
        ASSERT_EQ(m_host.m_texts.size(), static_cast<std::size_t>(fired + (c.attacks ? 1 : 0)));
        if (c.attacks) {
            EXPECT_EQ(m_host.m_hexes.back(), std::vector<HexPos> { kTarget });
            EXPECT_EQ(m_host.m_texts.back().rfind("|1|2000|Air attack on ", 0), 0u) << m_host.m_texts.back();
        }
    }
}

TEST_F(TurnLandingTest, AStrikeSentBesideTheEnemyTurnsToItNamingBothCellsAndItsAircraft)
{
    const HexPos sentTo { kTarget.column, kTarget.row - 1 };
    AiScenario scenario;
    scenario.Unit(kTarget.column, kTarget.row, kDeGrenadier, 212);
    LoadBattle(scenario);
    FillPool();
    PlaceStrike(sentTo, 6);
    Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
    SetRandomSeed(7);

    ASSERT_TRUE(m_landing->ResolveAirStrikeAtHex(sentTo));

    EXPECT_EQ(Game().m_airStrikeValue.At(sentTo.column, sentTo.row), 0);
    EXPECT_EQ(Game().m_airStrikeSide.At(sentTo.column, sentTo.row), -1);
    ASSERT_FALSE(m_host.m_events.empty());
    EXPECT_EQ(m_host.m_events.front(), Event::AirStrikeMoved);
    EXPECT_EQ(m_host.m_hexes.front(), (std::vector<HexPos> { sentTo, kTarget }));
    // The attack is told the aircraft that left the pool.
    ASSERT_EQ(m_host.Count(Event::AirStrike), 1);
    ASSERT_EQ(m_host.m_aircraft.size(), 1u);
    EXPECT_EQ(m_host.m_aircraft[0], Type(kUsAircraft));
}

TEST_F(TurnLandingTest, TheAttackAimsAtTheUnitDrawnForTheHex)
{
    // A tank platoon above a car: the salt is chosen so that the draw names
    // a unit the first-unit attack would miss.
    AiScenario scenario;
    scenario.Unit(kTarget.column, kTarget.row, kDeKuebel, -1).Unit(kTarget.column, kTarget.row, kDeTank, -1);
    LoadBattle(scenario);
    int salt = 0;
    while (salt < 100 && (Game().m_attacksLeft = salt, Game().PickTargetOrdinal(kTarget.column, kTarget.row) == 1))
        ++salt;
    ASSERT_LT(salt, 100);
    const int ordinal = Game().PickTargetOrdinal(kTarget.column, kTarget.row);
    const std::string battle = Saved();

    // The unit the same battle's attack at an ordinal names.
    auto attackAt = [&](int which) {
        CGame game;
        std::istringstream in(battle);
        EXPECT_TRUE(game.CGameData::ReadBattleFile(in, true));
        SetRandomSeed(3);
        String text;
        game.ResolveAirStrike(text, kTarget.column, kTarget.row, nullptr, which);
        const std::string report = text.str();
        return report.substr(0, report.find('\n'));
    };
    const std::string drawn = attackAt(ordinal);
    ASSERT_NE(drawn, attackAt(1));

    PlaceStrike(kTarget, 6);
    Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
    SetRandomSeed(3);
    ASSERT_TRUE(m_landing->ResolveAirStrikeAtHex(kTarget));
    ASSERT_FALSE(m_host.m_texts.empty());
    EXPECT_EQ(m_host.m_texts.back().rfind("|1|2000|" + drawn + '\n', 0), 0u) << m_host.m_texts.back();
}

TEST_F(TurnLandingTest, EveryArrivingStrikeLandsAndTheScanEnds)
{
    AiScenario scenario;
    scenario.Unit(kTarget.column, kTarget.row, kDeGrenadier, 212);
    LoadBattle(scenario);
    PlaceStrike({ 0, 0 }, 6);
    PlaceStrike(kTarget, 6);
    Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
    // The scan stops at the first strike that stays; land until both came.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        SetRandomSeed(seed);
        m_landing->LandAirStrikes();
        EXPECT_EQ(Game().m_airStrikeCursor, (HexPos { 0, 0 }));
    }
    EXPECT_EQ(Game().m_airStrikeValue.At(0, 0), 0);
    EXPECT_EQ(Game().m_airStrikeValue.At(kTarget.column, kTarget.row), 0);
    EXPECT_EQ(m_host.Count(Event::AirStrikeRecalled), 1);
    EXPECT_EQ(m_host.Count(Event::AirStrike), 1);
}

TEST_F(TurnLandingTest, PlottedFireOfTheSideToMoveLandsByItsFirersNodeOnAndOffTheMap)
{
    // Side 0: a mortar (node 113) on the map, a howitzer (node 122) off it;
    // side 1: a platoon (node 213) whose mission waits for its own turn.
    AiScenario scenario;
    scenario.Unit(0, 5, kUsMortar, 113)
        .OffMap(-3, 2, kUsHowitzer, 122)
        .Unit(kTarget.column, kTarget.row, kDeGrenadier, 212)
        .Unit(7, 0, kDeGrenadier, 213);
    LoadBattle(scenario);
    Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
    struct Mission {
        PendingFire record;
        const char* fate;
    };
    const Mission missions[] = {
        { { 113, 0, 5, kTarget.column, kTarget.row, false }, "lands" },
        { { 999, 0, 5, kTarget.column, kTarget.row, false }, "dropped: no unit of that node" },
        { { 213, 7, 0, 0, 5, false }, "kept: the other side's" },
        { { 122, -3, 2, kTarget.column, kTarget.row, true }, "lands as smoke" },
        { { 122, 0, 5, kTarget.column, kTarget.row, false }, "dropped: the node is not in that hex" },
    };
    for (const Mission& mission : missions)
        Game().m_pendingFire.Append(mission.record);
    SetRandomSeed(5);

    m_landing->LandPlottedFires();

    ASSERT_EQ(m_host.m_events.size(), 2u);
    EXPECT_EQ(m_host.m_events[0], Event::IndirectFire);
    EXPECT_EQ(m_host.m_hexes[0], (std::vector<HexPos> { { 0, 5 }, kTarget }));
    EXPECT_EQ(m_host.m_hexes[1], (std::vector<HexPos> { { -3, 2 }, kTarget }));
    ASSERT_EQ(m_host.m_texts.size(), 2u);
    EXPECT_EQ(m_host.m_texts[0].rfind("|1|2000|", 0), 0u) << m_host.m_texts[0];
    EXPECT_NE(m_host.m_texts[0], "|1|2000|");
    EXPECT_EQ(m_host.m_texts[1].rfind("Smoke Fire Report|1|2000|", 0), 0u) << m_host.m_texts[1];
    ASSERT_EQ(Game().m_pendingFire.Count(), 1u);
    EXPECT_EQ(Game().m_pendingFire.Head()->value.nodeId, 213);
}

TEST_F(TurnLandingTest, FireOnAHexItsSideNeitherKnowsNorSeesDrifts)
{
    // Side 0 has nothing on the map to see with: only its contact keeps the
    // fire on the target.
    for (const bool known : { true, false }) {
        SCOPED_TRACE(known ? "known" : "unknown");
        m_host = CLandingHost();
        m_game.reset();
        AiScenario scenario;
        scenario.OffMap(-3, 2, kUsHowitzer, 122).Unit(kTarget.column, kTarget.row, kDeGrenadier, 212);
        LoadBattle(scenario);
        if (known)
            Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
        HexPos expected = kTarget;
        if (!known) {
            SetRandomSeed(11);
            Game().DriftImpactHex(-3, 2, expected);
            ASSERT_NE(expected, kTarget) << "a seed that moves the fire";
        }
        Game().m_pendingFire.Append(PendingFire { 122, -3, 2, kTarget.column, kTarget.row, false });
        SetRandomSeed(11);

        m_landing->LandPlottedFires();

        ASSERT_EQ(m_host.m_hexes.size(), 1u);
        EXPECT_EQ(m_host.m_hexes[0], (std::vector<HexPos> { { -3, 2 }, expected }));
        EXPECT_EQ(Game().m_pendingFire.Count(), 0u);
    }
}

// What landed may have moved or removed units: the computer playing the side
// to move takes its enemy distances from the units as they stand after
// either landing, as a battle saved there and read back does; a person's
// side keeps the distances it had.
TEST_F(TurnLandingTest, TheComputerMeasuresEnemyDistancesFromWhatTheLandingsLeft)
{
    for (const int mode : { kAiPlanningComputer, kAiManual })
        for (const bool plotted : { false, true }) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << (plotted ? ", plotted fire" : ", air strikes"));
            m_host = CLandingHost();
            m_game.reset();
            AiScenario scenario;
            scenario.Unit(kTarget.column, kTarget.row, kDeGrenadier, 212);
            LoadBattle(scenario);
            Game().m_aiMode[0] = mode;
            Game().RebuildEnemyDistanceGrid();
            ASSERT_EQ(Game().GetEnemyDistance(kTarget.column, kTarget.row), 0);
            // The grenadiers were lost to what landed.
            Game().m_stacks.At(kTarget.column, kTarget.row).Free();

            if (plotted)
                m_landing->LandPlottedFires();
            else
                m_landing->LandAirStrikes();

            EXPECT_EQ(Game().GetEnemyDistance(kTarget.column, kTarget.row),
                mode == kAiManual ? 0 : Game().m_aiParameters[kAiHorizon]);
        }
}

// Landings stopped before any one of them (a close asked meanwhile) and gone
// on with later land as one run lands them: the same landings, reports and
// draws, the other side's mission in front of the list kept where it was.
TEST_F(TurnLandingTest, LandingsStoppedBeforeAnyOneAndGoneOnWithLandAsOneRun)
{
    struct Outcome {
        std::vector<std::string> texts;
        std::vector<Event> events;
        std::vector<int> missionsLeft;
        int strikesLeft = 0;
        std::uint32_t draws = 0;
        int stops = 0;
    };
    const auto land = [&](int stopAt) {
        m_host = CLandingHost();
        m_game.reset();
        AiScenario scenario;
        scenario.Unit(0, 5, kUsMortar, 113)
            .OffMap(-3, 2, kUsHowitzer, 122)
            .Unit(kTarget.column, kTarget.row, kDeGrenadier, 212)
            .Unit(7, 0, kDeGrenadier, 213);
        LoadBattle(scenario);
        FillPool();
        // One strike lands, one finds nothing and is recalled.
        Game().SetContact(kTarget.column, kTarget.row, 0, 1, 1);
        Game().SetContact(7, 0, 0, 1, 1);
        PlaceStrike(kTarget, 6);
        PlaceStrike({ 0, 0 }, 6);
        for (const PendingFire& record :
            { PendingFire { 213, 7, 0, 0, 5, false }, PendingFire { 113, 0, 5, kTarget.column, kTarget.row, false },
                PendingFire { 122, -3, 2, 7, 0, false } })
            Game().m_pendingFire.Append(record);
        SetRandomSeed(3);
        Outcome outcome;
        int asked = 0;
        const CTurnLanding::GoOn goOn = [&] { return asked++ != stopAt; };
        // Each stopped call is called again, as the frame does once the
        // close is taken back.
        while (!m_landing->LandAirStrikes(goOn))
            ++outcome.stops;
        // The first mission to land takes the firer of the one kept in
        // front: passed over, it stays in the list until its side's turn.
        m_host.m_afterReport = [this] { Game().m_stacks.At(7, 0).Free(); };
        while (!m_landing->LandPlottedFires(goOn))
            ++outcome.stops;
        outcome.texts = m_host.m_texts;
        outcome.events = m_host.m_events;
        for (const auto* node = Game().m_pendingFire.Head(); node; node = node->next)
            outcome.missionsLeft.push_back(node->value.nodeId);
        for (const HexPos hex : { kTarget, HexPos { 0, 0 } })
            outcome.strikesLeft += Game().m_airStrikeValue.At(hex.column, hex.row) != 0 ? 1 : 0;
        outcome.draws = GlobalRandomGenerator().State();
        return std::make_pair(outcome, asked);
    };
    const auto [once, asks] = land(-1);
    ASSERT_EQ(once.missionsLeft, (std::vector<int> { 213 }));
    ASSERT_GE(once.texts.size(), 3u) << "a strike and both missions";
    for (int stopAt = 0; stopAt < asks; ++stopAt) {
        SCOPED_TRACE(stopAt);
        const Outcome stopped = land(stopAt).first;
        EXPECT_EQ(stopped.stops, 1);
        EXPECT_EQ(stopped.texts, once.texts);
        EXPECT_EQ(stopped.events, once.events);
        EXPECT_EQ(stopped.missionsLeft, once.missionsLeft);
        EXPECT_EQ(stopped.strikesLeft, once.strikesLeft);
        EXPECT_EQ(stopped.draws, once.draws);
    }
}

} // namespace
