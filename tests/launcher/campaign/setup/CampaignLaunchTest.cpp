// The main program's argument lists for a campaign battle, and the undo of
// the battle that was set up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "launcher/campaign/CampaignFile.h"
#include "launcher/campaign/CampaignTestSupport.h"
#include "launcher/campaign/setup/CampaignLaunch.h"

namespace {

void SetCampaign(CampaignRecord& campaign, int nation, bool linked)
{
    campaign.m_name = "Hal Brenner";
    campaign.m_nation = nation;
    campaign.m_linked = linked ? 1 : 0;
    campaign.m_commanderUnit = linked ? -1 : 1347;
    campaign.m_generatorValue = 2;
}

using Args = std::vector<std::string>;

} // namespace

// Each case yields the program name and five arguments: a side flag, the commander unit, the
// generator value and the campaign file. Nations 10 and 22 give side "0", nation 21 and any linked
// campaign give "1".
TEST(CampaignLaunchTest, StartCarriesSideCommanderAndLevelThenTheBattle)
{
    struct Case {
        int nation;
        bool linked;
        Args arguments;
    } const cases[] = {
        { 10, false, { "-k", "0", "1347", "2", "Hal Brenner.cpn" } },
        { 22, false, { "-k", "0", "1347", "2", "Hal Brenner.cpn" } },
        { 21, false, { "-k", "1", "1347", "2", "Hal Brenner.cpn" } },
        { 1, true, { "-k", "1", "-1", "2", "Hal Brenner.cpn" } },
    };
    // A fresh folder and random source for each case, so no scripted roll or written file carries
    // over from one case to the next.
    for (const Case& c : cases) {
        CampaignTestFolder test;
        SetCampaign(test.context.g_campaign, c.nation, c.linked);
        // A roll of 11: no "-n".
        test.random.ScriptValues({ ValueForRoll(11, 100) });
        // The roll is scripted above 10, so the list holds no extra argument and depends only on
        // the campaign record.
        const ProgramArguments command = StartCampaignBattle(test.context);
        EXPECT_EQ(command.program, "vl");
        EXPECT_EQ(command.arguments, c.arguments) << c.nation;
    }
}

// The linked case must never see "-n"; the unlinked case must see it on roughly one start in ten.
TEST(CampaignLaunchTest, OneSingleStartInTenHidesInformationNeverALinkedOne)
{
    for (const bool linked : { false, true }) {
        CampaignTestFolder test;
        SetCampaign(test.context.g_campaign, 10, linked);
        int hidden = 0;
        // A thousand distinct seeds spread over the generator's range, so the count approaches the
        // odds rather than one scripted value.
        for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
            test.random.SeedWith(seed * 7919u);
            const ProgramArguments command = StartCampaignBattle(test.context);
            // The size is checked before index 4 is read, so a short list fails the test instead
            // of reading past the end.
            ASSERT_GE(command.arguments.size(), 5u);
            if (command.arguments[4] == "-n") {
                ++hidden;
                // A hidden start adds exactly one argument, placed before the file name, giving
                // six in all.
                EXPECT_EQ(command.arguments.size(), 6u);
            }
        }
        if (linked)
            EXPECT_EQ(hidden, 0);
        else
            EXPECT_NEAR(hidden, 100, 30);
    }
    // The roll's edge: 10 hides, 11 does not.
    CampaignTestFolder test;
    SetCampaign(test.context.g_campaign, 10, false);
    test.random.ScriptValues({ ValueForRoll(10, 100) });
    EXPECT_EQ(StartCampaignBattle(test.context).arguments[4], "-n");
}

// The main program's save is told by what only it writes: the computer
// opponent's blocks after the loss table and trailer. A battle it never
// saved, whatever its layout number, starts as the briefing starts it.
TEST(CampaignLaunchTest, ContinueOpensOnlyABattleTheMainProgramSaved)
{
    const std::string saved = ReadFixture("golden/demo-fog0-turn03.btl");
    const std::string scenarioText = "Demo\nJuly 1944\nThe crossing.\n";
    // Drops the final line. The search starts before the trailing newline, so for "a\nb\n" (size
    // 4) rfind('\n', 2) is 1 and the cut keeps "a".
    const std::string cut = saved.substr(0, saved.rfind('\n', saved.size() - 2));
    // Continuing a saved battle differs from a start only by "-o" placed before the file name.
    const Args open { "-k", "0", "1347", "2", "-o", "Hal Brenner.cpn" };
    const Args start { "-k", "0", "1347", "2", "Hal Brenner.cpn" };
    struct Case {
        const char* what;
        std::string file;
        Args arguments;
    } const cases[] = {
        { "saved by the main program", saved + scenarioText, open },
        { "saved, no scenario text", saved, open },
        // A linked campaign's ready-made battle, layout 9.
        { "linked, ready-made", ReadFileText(DemoDataFolder() / "Orvette1.cpn"), start },
        // A scenario in the newest layout, as a linked chain may hold.
        { "scenario, layout 10", ReadFileText(DemoDataFolder() / "demo.scn"), start },
        { "generated", ReadFixture("generated-meeting.scn"), start },
        { "saved battle cut short", cut, start },
        { "only a layout number", "9\nsaved\n", start },
        { "empty", "", start },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixture that failed to load would read as empty and pass as a start. Only the case
        // named "empty" may be empty.
        ASSERT_FALSE(c.file.empty() && std::string(c.what) != "empty");
        CampaignTestFolder test;
        SetCampaign(test.context.g_campaign, 10, false);
        // The file name is upper case while the campaign name is mixed. The "open" cases still
        // expect a match, so the lookup ignores case.
        test.folder.Write("HAL BRENNER.CPN", c.file);
        // A roll of 50 keeps "-n" out, so the expected lists differ only by "-o".
        test.random.ScriptValues({ ValueForRoll(50, 100) });
        EXPECT_EQ(ContinueCampaignBattle(test.context).arguments, c.arguments);
    }
}

TEST(CampaignLaunchTest, UndoDropsTheBattleSetUpAndReadsTheBackup)
{
    CampaignTestFolder test;
    CampaignRecord& campaign = test.context.g_campaign;
    SetCampaign(campaign, 10, false);
    campaign.m_formationId = "B1012001";
    campaign.m_currentDate = 430115;
    campaign.m_endDate = 430817;
    campaign.m_force = MakeUnit("B1012001", 5);
    // The first save holds the state undo must return to. The second save, with a later date and a
    // pending battle, is the battle being set up.
    ASSERT_EQ(SaveCampaign(test.context, campaign), "");
    campaign.m_currentDate = 430120;
    campaign.m_pendingBattle = "Kasserine";
    ASSERT_EQ(SaveCampaign(test.context, campaign), "");
    // Stub battle files in mixed case. Undo must delete all three whatever their case, and must
    // show no message.
    for (const char* name : { "Hal Brenner.CPN", "Hal Brenner.ORG", "hal brenner.map" })
        test.folder.Write(name, "x");
    EXPECT_EQ(UndoCampaignBattle(test.context), "");
    EXPECT_EQ(campaign.m_currentDate, 430115);
    EXPECT_EQ(campaign.m_pendingBattle, "");
    for (const char* name : { "Hal Brenner.CPN", "Hal Brenner.ORG", "hal brenner.map" })
        EXPECT_FALSE(std::filesystem::exists(test.folder.Path(name))) << name;
    EXPECT_TRUE(test.messages.empty());
}
