// A battle read back plays on as it was. Small generated battles are played
// by the computer on both sides from fixed seeds; at every phase boundary
// (the phase start done, with what landed in it) the battle is written. Each
// written battle, read by a fresh game object, is written again the same;
// read back with the process's state where it stood, it plays on to the
// same battles as the uninterrupted play for the next two phases, and the
// computer's enemy distances there are the ones the uninterrupted play
// moves by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "GeneratedBattleSupport.h"
#include "Golden.h"
#include "ScopedCurrentDir.h"
#include "ai/ComputerTurn.h"
#include "ai/TurnDriver.h"
#include "model/Clock.h"
#include "model/Random.h"

namespace {

std::int64_t FixedClock() { return 1'700'000'000; }

// The battle at one phase boundary, with what the process holds beside it:
// the shared generator and the planning's counter of weighted attacks (the
// program's, not the battle's: no battle file carries it, and with 50
// formations or more it picks which of them the planning considers).
struct Boundary {
    std::string battle;
    std::uint32_t random = 0;
    int planCounter = 0;
    std::vector<int> distances;
};

std::string Written(const CGame& game)
{
    std::ostringstream out;
    EXPECT_TRUE(game.WriteBattle(out));
    return out.str();
}

// The enemy distance of every hex, column by column.
std::vector<int> Distances(const CGame& game)
{
    std::vector<int> distances;
    for (int x = 0; x < game.m_map.GetWidth(); ++x)
        for (int y = 0; y < game.m_map.GetHeight(); ++y)
            distances.push_back(game.GetEnemyDistance(x, y));
    return distances;
}

// Ends phases through the headless driver and keeps each boundary; asks the
// computer to stop once it has seen the phases it was given.
class CBoundaryHost : public CComputerTurnHost {
public:
    explicit CBoundaryHost(CGame& game)
        : m_game(game)
        , m_driver(game)
    {
    }

    bool ShowReport(const String&, const char*, int, int) override { return true; }
    void PlaySound(const char*) override { }
    bool EndPhase() override
    {
        if (!m_driver.EndPhase())
            return false;
        m_driver.TakeLog();
        m_boundaries.push_back(
            { Written(m_game), GlobalRandomGenerator().State(), m_game.m_planCounter, Distances(m_game) });
        if (static_cast<int>(m_boundaries.size()) >= m_phases && m_computer)
            m_computer->RequestStop();
        return true;
    }

    std::vector<Boundary> m_boundaries;
    int m_phases = 0;
    CComputerTurn* m_computer = nullptr;

private:
    CGame& m_game;
    CTurnDriver m_driver;
};

// Plays on from where the game stands for the given number of phases (fewer
// when the battle ends) in one run of the computer's driver.
std::vector<Boundary> PlayOn(CGame& game, int phases)
{
    CBoundaryHost host(game);
    CComputerTurn computer(game, host);
    host.m_computer = &computer;
    host.m_phases = phases;
    computer.RunComputerTurn();
    return host.m_boundaries;
}

struct PlayOnCase {
    const char* name;
    GeneratedBattleSpec spec;
    std::uint8_t fog = 0;
    std::uint32_t options = 0; // option bits set after the start
    int phases = 8;
};

GeneratedBattleSpec Spec(std::int32_t attacker, std::int16_t mission, std::int64_t seed, std::int32_t level = 1)
{
    GeneratedBattleSpec spec;
    spec.attacker = attacker;
    spec.missionType = mission;
    spec.formationId = "C1012001";
    spec.commandLevel = level;
    spec.seed = seed;
    return spec;
}

// Every boundary written, read by a fresh game, written again the same, and
// played on from there beside the uninterrupted play.
void CheckPlayOn(const PlayOnCase& c)
{
    SCOPED_TRACE(c.name);
    GeneratedBattleFolder folder;
    ASSERT_TRUE(folder.Generate(c.spec));
    ScopedCurrentDir inFolder(folder.folder.Path());
    SetRandomSeed(static_cast<std::uint32_t>(c.spec.seed));
    std::vector<Boundary> whole;
    {
        CGame game;
        ASSERT_TRUE(OpenComputerScenario(game, "Generated.scn", c.fog)) << game.m_battleReadError.str();
        game.m_options |= c.options;
        whole = PlayOn(game, c.phases);
    }
    ASSERT_GE(whole.size(), 3u) << "the battle lasts a few phases";

    for (std::size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "boundary " << at + 1);
        CGame game;
        std::istringstream in(whole[at].battle);
        ASSERT_TRUE(game.ReadBattle(in, true)) << game.m_battleReadError.str();
        ASSERT_EQ(FirstDifference(whole[at].battle, Written(game)), "") << "written, read and written again";
        // The Defensive Fire Phase moves nobody: nothing reads the distances.
        if (game.m_map.GetPhase() != 1) {
            EXPECT_EQ(Distances(game), whole[at].distances) << "the computer's enemy distances";
        }
        GlobalRandomGenerator().SetState(whole[at].random);
        game.m_planCounter = whole[at].planCounter;
        const std::vector<Boundary> resumed = PlayOn(game, 2);
        const std::size_t after = std::min<std::size_t>(2, whole.size() - at - 1);
        ASSERT_GE(resumed.size(), after);
        for (std::size_t next = 0; next < after; ++next)
            EXPECT_EQ(FirstDifference(whole[at + 1 + next].battle, resumed[next].battle), "")
                << "phase " << next + 1 << " played on from the saved battle";
    }
}

class GeneratedBattlePlayOnTest : public ::testing::Test {
protected:
    void SetUp() override { SetTimeSource(&FixedClock); }
    void TearDown() override { SetTimeSource(nullptr); }
};

TEST_F(GeneratedBattlePlayOnTest, EveryPhaseBoundaryReadsBackAndPlaysOnAsTheBattleThatWroteIt)
{
    // Seeds where, before the fixes, a leader lowered by an assault came back
    // at its node's rating (Germany first) and the computer moved by the
    // distances from before the landings (plotted fire, three-phase turns).
    const PlayOnCase cases[] = {
        { "United States first, open", Spec(0, 3, 601), 0, 0, 30 },
        { "Germany first, under fog, a river crossing", Spec(1, 6, 709, 2), 1, 0, 24 },
        { "plotted fire", Spec(0, 2, 716), 0, kOptionPlottedIndirectFire, 24 },
        { "three-phase turns, air strikes in the Final Phase", Spec(1, 3, 604), 0,
            kOptionThreePhase | kOptionAirInFinalPhase | kOptionPlottedIndirectFire, 45 },
    };
    for (const PlayOnCase& c : cases)
        CheckPlayOn(c);
}

// The longer sweep, not part of the test command: the target playon_sweep
// runs it.
TEST_F(GeneratedBattlePlayOnTest, DISABLED_PlayOnSweep)
{
    for (std::int64_t seed = 700; seed < 780; ++seed) {
        const std::int32_t attacker = static_cast<std::int32_t>(seed % 2);
        const auto mission = static_cast<std::int16_t>(1 + seed % 11);
        const auto option = [](bool on, std::uint32_t bit) { return on ? bit : 0u; };
        const std::uint32_t options = option(seed % 3 == 0, kOptionThreePhase)
            | option(seed % 4 == 0, kOptionPlottedIndirectFire) | option(seed % 5 == 0, kOptionAirInFinalPhase);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const GeneratedBattleSpec spec = Spec(attacker, mission, seed, 1 + static_cast<std::int32_t>(seed % 2));
        CheckPlayOn({ "sweep", spec, static_cast<std::uint8_t>(seed % 2), options, 40 });
    }
}

} // namespace
