// The Turn menu and the computer's play through the frame: the demo played
// by the computer on both sides equals the headless driver's golden battles
// turn by turn; the phase box; Next Turn's checks; the end of a scenario.

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "frame/PhaseDialog.h"
#include "model/Clock.h"
#include "model/Random.h"
#include "tests/Golden.h"
#include "tests/frame/ModeFrame.h"

namespace {

using platform::ui::Dialog;

std::int64_t FixedClock() { return 1'700'000'000; }
constexpr std::uint32_t kSeed = 20240611;

class TurnFrameTest : public ModeFrameFixture {
protected:
    void SetUp() override
    {
        SetTimeSource(&FixedClock);
        SetRandomSeed(kSeed);
        ModeFrameFixture::SetUp();
    }
    void TearDown() override
    {
        ModeFrameFixture::TearDown();
        SetTimeSource(nullptr);
    }
    // The next A/I selection: both sides the computer's, with or without
    // fog of war.
    void ChooseComputerSides(bool fog)
    {
        services.dialogs.Script("ChooseDialog_AI", [fog](Dialog& dialog, auto& controls) {
            controls.Click(fog ? 104 : 103);
            controls.Click(fog ? 108 : 107);
            dialog.OnOk();
            return 0;
        });
    }
    std::string WrittenBattle()
    {
        std::ostringstream out;
        EXPECT_TRUE(frame->Game().WriteBattle(out));
        return out.str();
    }
};

// The same ten turns as the headless driver's golden battles: the frame's
// landings, phase boxes and repaints change nothing the rules decide.
TEST_F(TurnFrameTest, TheComputerPlayingBothSidesThroughTheFrameEqualsTheGoldenBattles)
{
    for (const int fog : { 0, 1 }) {
        SCOPED_TRACE(fog);
        SetRandomSeed(kSeed);
        host.reset();
        frame.reset();
        services.dialogs.shown.clear();
        // The demo's own rules (0x8, 0x10, 0x40), which the headless driver
        // keeps from the scenario.
        services.profile.SetInt("Options", "rules", 0x58);
        services.profile.SetInt("Options", "details", 0);
        std::vector<std::string> battles;
        int turn = 1;
        services.dialogs.ScriptEvery("BlankDialog", [&](Dialog& dialog, auto&) {
            if (frame && frame->Game().GetCurrentTurn() != turn) {
                turn = frame->Game().GetCurrentTurn();
                battles.push_back(WrittenBattle());
                if (battles.size() == 10)
                    static_cast<CMainFrame&>(*frame).ComputerTurn().RequestStop();
            }
            dialog.OnOk();
            return 0;
        });
        ChooseComputerSides(fog != 0);
        Start(Scenario("demo.scn"));
        ASSERT_EQ(battles.size(), 10u);
        for (int t = 1; t <= 10; ++t) {
            char name[64];
            std::snprintf(name, sizeof name, "golden/demo-fog%d-turn%02d.btl", fog, t);
            EXPECT_EQ(FirstDifference(ReadFixture(name), battles[static_cast<std::size_t>(t - 1)]), "")
                << "after turn " << t;
        }
    }
}

} // namespace
