// The demo battle played through to its end by a script of orders for both
// sides, given as a player gives them: units selected in the info box, the
// frame's commands (load, dig in, air strike, the Artillery Dialog, assault,
// next phase) and right-clicks on the map in move or fire mode. From a fixed
// seed and clock, every report the frame shows (boxes, headquarters and
// results windows, status texts) and the final saved battle are compared
// with the golden files in tests/fixtures/playthrough (rewritten only on
// purpose: set VL_UPDATE_GOLDENS=1 to write them anew, then read the
// difference).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/Clock.h"
#include "model/Random.h"
#include "tests/Golden.h"
#include "tests/frame/DemoScript.h"

namespace fs = std::filesystem;

using namespace demo_script;

namespace {

std::int64_t FixedClock() { return 1'700'000'000; }
constexpr std::uint32_t kSeed = 20260704;

struct PlayedBattle {
    std::string log;
    std::string saved;
};

} // namespace

class PlayThroughTest : public ModeFrameFixture {
protected:
    // Every report window and dialog of the battle logged and closed as the
    // script plays.
    void SetUp() override
    {
        SetTimeSource(&FixedClock);
        ModeFrameFixture::SetUp();
        ScriptDemoPlay(
            services,
            [this](const std::string& kind, const CReportDialog& window) {
                if (m_battle)
                    m_battle->LogWindow(kind, window);
                else
                    m_opening += "Opening " + kind + ":\n" + window.Text() + "\n.\n";
            },
            [this](const std::string& name) {
                if (m_battle) {
                    m_battle->Flush();
                    m_battle->Log(name + ": OK");
                }
            });
    }
    void TearDown() override
    {
        m_battle.reset();
        ModeFrameFixture::TearDown();
        SetTimeSource(nullptr);
    }

    // A new frame showing every report; the battle file read into it when
    // one is named, else the demo scenario started.
    ModeFrame& StartFrame(const std::string& battleFile = {})
    {
        m_battle.reset();
        m_opening.clear();
        ModeFrame& frame = StartModeDemo();
        frame.Options().details = 3;
        frame.Options().save = false;
        if (!battleFile.empty()) {
            EXPECT_TRUE(frame.ReadBattleFile(battleFile));
        }
        m_battle = std::make_unique<ScriptedBattle>(frame, *host, services);
        m_battle->m_log = m_opening;
        m_battle->Flush();
        return frame;
    }
    // The demo scenario started by the frame, both sides played by persons;
    // with the flag, three-phase turns are set after the start.
    ScriptedBattle& Start(bool threePhase)
    {
        SetRandomSeed(kSeed);
        ModeFrame& frame = StartFrame();
        if (threePhase)
            frame.Game().m_options |= kOptionThreePhase;
        m_battle->Log(m_battle->Heading());
        return *m_battle;
    }
    // Phases played from the current one, up to the end or the count.
    static void PlayOn(ScriptedBattle& battle, int phases = -1)
    {
        for (int phase = 0; phases < 0 || phase < phases; ++phase) {
            PlayPhase(battle);
            if (!battle.EndPhase())
                return;
        }
    }
    std::string Saved()
    {
        std::ostringstream saved;
        EXPECT_TRUE(m_battle->Game().WriteBattle(saved));
        return saved.str();
    }
    PlayedBattle Play(bool threePhase)
    {
        PlayOn(Start(threePhase));
        EXPECT_TRUE(services.dialogs.failures.empty()) << services.dialogs.failures.front();
        return PlayedBattle { m_battle->m_log, Saved() };
    }

    std::unique_ptr<ScriptedBattle> m_battle;
    std::string m_opening;

    // Compares with the golden file, or writes it when the goldens are
    // being updated; a difference leaves the played text beside for a diff.
    void ExpectGolden(const std::string& name, const std::string& text)
    {
        const ::testing::AssertionResult matches = MatchesGolden("playthrough/" + name, text);
        if (matches)
            return;
        const fs::path actual = fs::temp_directory_path() / ("vl-" + name);
        std::ofstream(actual, std::ios::binary) << text;
        ADD_FAILURE() << matches.message() << "; the played text is in " << actual;
    }
};

TEST_F(PlayThroughTest, PlainTurns)
{
    const PlayedBattle played = Play(false);
    ExpectGolden("plain-turns.log", played.log);
    ExpectGolden("plain-turns.btl", played.saved);
}

TEST_F(PlayThroughTest, ThreePhaseTurns)
{
    const PlayedBattle played = Play(true);
    ExpectGolden("three-phase.log", played.log);
    ExpectGolden("three-phase.btl", played.saved);
}

TEST_F(PlayThroughTest, TwoRunsAreIdentical)
{
    const PlayedBattle first = Play(false);
    const PlayedBattle second = Play(false);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.saved, second.saved);
}

// Saved halfway by File > Save, read into a new frame by File > Open with
// the generator where it stood, and played on: the same final battle.
TEST_F(PlayThroughTest, ABattleSavedHalfwayPlaysOnToTheSameEnd)
{
    for (bool threePhase : { false, true }) {
        SCOPED_TRACE(threePhase ? "three-phase" : "plain");
        const PlayedBattle whole = Play(threePhase);

        PlayOn(Start(threePhase), threePhase ? 31 : 11);
        const std::string path = (dir.Path() / "halfway.btl").string();
        std::ofstream(path, std::ios::binary) << Saved();
        const std::uint32_t state = GlobalRandomGenerator().State();

        StartFrame(path);
        GlobalRandomGenerator().SetState(state);
        PlayOn(*m_battle);
        EXPECT_EQ(Saved(), whole.saved);
    }
}
