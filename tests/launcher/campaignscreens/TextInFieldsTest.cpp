// Every text the launcher writes stays in its field of the backdrop: the
// chooser and the campaign screens on their real pictures, with the longest
// texts of the demo's data and made-up ones longer still (a description of
// 2000 characters, a note, a title and a name of 200, words wider than any
// field). Checked from the pixels: each pixel the text layer changed lay on
// a field in the picture below, and a line cut short ends in "...".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/shell/ScenarioChooserScreen.h"

namespace {

namespace fs = std::filesystem;

// Words of every width, and one longer than any field.
std::string LongText(std::size_t length)
{
    static const char* const kWords[] = { "The", "Grenadiers", "WWWWWWWW", "hold", "Saint-Ovrin's", "bridge,",
        "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "while", "a",
        "rearguard", "waits." };
    std::string text;
    for (std::size_t i = 0; text.size() < length; ++i)
        text += std::string(text.empty() ? "" : " ") + kWords[i % std::size(kWords)];
    return text.substr(0, length);
}

class TextInFieldsTest : public CampaignPlayTest {
protected:
    TextInFieldsTest()
    {
        for (const char* picture : { "Scenario.bmp", "Brindlewick.bmp", "controls4.bmp", "Charscrn.bmp", "Excuse.bmp",
                 "Excuse1.bmp", "X_Blit.bmp", "promotionscrn.bmp", "CampHist.bmp", "ReviewComm.bmp", "Medals10.bmp",
                 "Promotion10.bmp", "Orvette_endgame.bmp", "OrvetteLCG.bmp", "Tunisia and Sicily 1943-map.bmp" })
            if (!fs::exists(dir.Path(picture)))
                fs::copy_file(DemoDataFolder() / picture, dir.Path(picture));
    }

    // The campaign screens, the campaign select and new campaign screens
    // and the chooser on one shell.
    void OpenAll()
    {
        OpenCampaignScreens();
        host.reset();
        auto select = std::make_unique<CampaignSelectScreen>(*shell);
        selectScreen = select.get();
        shell->RegisterScreen(CampaignSelectScreen::kId, std::move(select));
        auto fresh = std::make_unique<NewCampaignScreen>(*shell);
        newScreen = fresh.get();
        shell->RegisterScreen(NewCampaignScreen::kId, std::move(fresh));
        auto chooserScreen = std::make_unique<ScenarioChooserScreen>(*shell);
        chooser = chooserScreen.get();
        shell->RegisterScreen(LauncherShell::kScenarioChooser, std::move(chooserScreen));
        host = std::make_unique<platform::testing::HeadlessPictureHost>(*shell, services,
            platform::Size { LauncherShell::kWidth, LauncherShell::kHeight }, platform::Size { 1280, 1024 });
        ASSERT_TRUE(host->Create());
    }

    // What the screen writes now, each pixel of it on a field: the colour
    // the picture had under the text is that of a field the screen writes
    // in (found just above and left of each line's corner).
    template <class Screen> void ExpectTextInFields(Screen& screen, const std::string& what)
    {
        SCOPED_TRACE(what);
        const std::vector<Drawn> lines = TextOf(screen);
        ASSERT_FALSE(lines.empty());
        std::set<platform::gfx::Pixel> fields;
        for (const Drawn& line : lines) {
            fields.insert(Painted(line.x - 1, line.y - 1));
            // Cut lines end in the dots; nothing is cut mid-letter.
            if (line.text.find("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM") != std::string::npos)
                ADD_FAILURE() << "a word wider than any field drawn whole: " << line.text;
        }
        int changed = 0;
        int outside = 0;
        platform::Point first { -1, -1 };
        for (int y = 0; y < LauncherShell::kHeight; ++y)
            for (int x = 0; x < LauncherShell::kWidth; ++x) {
                const platform::gfx::Pixel under = Painted(x, y);
                if (Shown(x, y) == under)
                    continue;
                ++changed;
                if (!fields.count(under) && outside++ == 0)
                    first = { x, y };
            }
        EXPECT_GT(changed, 0);
        EXPECT_EQ(outside, 0) << "first at " << first.x << "," << first.y;
    }

    ScenarioChooserScreen* chooser = nullptr;
};

TEST_F(TextInFieldsTest, TheChoosersListDescriptionAndFacts)
{
    // A title, a note and a date of 200 characters, a description of 2000,
    // under a long file name.
    std::ifstream in(DemoDataFolder() / "demo.scn", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string title = LongText(200);
    text.replace(text.find('\n') + 1, text.find('\n', text.find('\n') + 1) - text.find('\n') - 1, title);
    std::string tail = text.substr(text.rfind("\n-1\n"));
    // The end line, the final number, then the note, the date and the
    // description.
    const std::string head = text.substr(0, text.rfind("\n-1\n"));
    std::size_t at = 0;
    for (int skip = 0; skip < 3; ++skip)
        at = tail.find('\n', at + 1);
    tail = tail.substr(0, at + 1) + LongText(200) + "\n6 Jun 1944 " + LongText(180) + "\n" + LongText(2000) + "\n";
    dir.Write("A rearguard on the high ground north of the river at dawn.scn", head + tail);
    OpenAll();
    shell->m_newGame = true;
    shell->m_gameTypeLetter = 'S';
    Enter(LauncherShell::kScenarioChooser);
    ASSERT_EQ(int(shell->m_scenarioList.entries.size()), 3);
    using B = ScenarioChooserScreen;
    for (int entry = 0; entry < int(shell->m_scenarioList.entries.size()); ++entry) {
        ExpectTextInFields(*chooser, "entry " + std::to_string(entry));
        // The description to its end, a line at a time.
        for (int line = 0; line < 200 && chooser->IsShown(B::kDescriptionDown); ++line)
            Press(B::kButtons[B::kDescriptionDown].x + 5, B::kButtons[B::kDescriptionDown].y + 5);
        ExpectTextInFields(*chooser, "entry " + std::to_string(entry) + ", its description's end");
        Click(B::kButtons[B::kNextEntry]);
    }
    // The long entry's cut title and note end in the dots.
    bool cutTitle = false;
    bool cutNote = false;
    for (int entry = 0; entry < int(shell->m_scenarioList.entries.size()); ++entry) {
        for (const Drawn& line : TextOf(*chooser)) {
            cutTitle |= line.y < 240 && line.text.size() > 3 && line.text.ends_with("...");
            cutNote |= line.y == 423 && line.text.ends_with("...");
        }
        Click(B::kButtons[B::kPreviousEntry]);
    }
    EXPECT_TRUE(cutTitle);
    EXPECT_TRUE(cutNote);
}

TEST_F(TextInFieldsTest, TheCampaignScreens)
{
    OpenAll();
    CreateSingleCampaign();
    CampaignContext& context = shell->Campaign();
    CampaignRecord& campaign = context.g_campaign;
    campaign.m_name = LongText(200);
    campaign.m_formationName = LongText(200);
    campaign.m_score = 2147483647;
    campaign.m_decorationCounts = { 999999, 999999, 999999, 999999, 999999, 999999 };
    for (int i = 0; i < 20; ++i) {
        auto entry = std::make_unique<BattleHistoryEntry>();
        entry->m_date = 441231;
        entry->m_battleName = LongText(200);
        entry->m_result = i % 5 - 2;
        entry->m_battleType = i % 8;
        entry->m_next = std::move(campaign.m_history);
        campaign.m_history = std::move(entry);
    }
    Enter(CampaignStatusScreen::kId);
    ExpectTextInFields(*statusScreen, "status");
    Enter(CampaignHistoryScreen::kId);
    ExpectTextInFields(*historyScreen, "history");
    Enter(CommandReviewScreen::kId);
    ExpectTextInFields(*reviewScreen, "review");

    // The briefing with its map and without one, to its last line.
    for (const bool withMap : { true, false }) {
        // A campaign of no known section has no map.
        if (!withMap)
            campaign.m_charSection = -1;
        Enter(CampaignStatusScreen::kId);
        WrapTextToWidth(LongText(2000), BriefingScreen::kTextWidth, shell->m_wrappedLineTable);
        Enter(BriefingScreen::kId);
        ASSERT_EQ(briefingScreen->HasMap(), withMap);
        const BriefingScreen::Layout& layout = briefingScreen->CurrentLayout();
        ExpectTextInFields(*briefingScreen, withMap ? "briefing with a map" : "briefing");
        for (int line = 0; line < 200; ++line)
            Press(layout.lineDown.x + 5, layout.lineDown.y + 5);
        ExpectTextInFields(*briefingScreen, withMap ? "briefing with a map, its end" : "briefing, its end");
    }

    // The fate screen's news and a chain's closing words.
    shell->m_fatePromotion = true;
    shell->m_fateDecoration = true;
    shell->m_fateDecorationName = LongText(200);
    Enter(FateScreen::kId);
    ExpectTextInFields(*fateScreen, "fate news");
    shell->m_fateCampaignOver = true;
    shell->m_fateEndText = LongText(2000);
    Enter(FateScreen::kId);
    ExpectTextInFields(*fateScreen, "fate text");
}

TEST_F(TextInFieldsTest, TheSelectAndNewCampaignScreens)
{
    OpenAll();
    CreateSingleCampaign();
    // A campaign file of a long name, holding a long name.
    CampaignRecord& campaign = shell->Campaign().g_campaign;
    campaign.m_name = LongText(200);
    campaign.m_formationName = LongText(200);
    ASSERT_EQ(SaveCampaign(shell->Campaign(), campaign), "");
    fs::copy_file(dir.Path(std::string(kName) + ".ccd"),
        dir.Path("The Grenadiers hold Saint-Ovrin's bridge while a rearguard waits for the dawn.ccd"));
    Enter(CampaignSelectScreen::kId);
    ExpectTextInFields(*selectScreen, "campaign select");

    // Each campaign offered, its description to the end.
    Enter(NewCampaignScreen::kId);
    const NewCampaignChoices* choices = newScreen->Choices();
    ASSERT_NE(choices, nullptr);
    using N = NewCampaignScreen;
    for (std::size_t choice = 0; choice < choices->m_names.size(); ++choice) {
        ExpectTextInFields(*newScreen, "campaign " + std::to_string(choice));
        for (int line = 0; line < 200
             && shell->m_wrappedLineTable.m_firstWrappedLine + N::kTextPage
                 < shell->m_wrappedLineTable.m_wrappedLineCount;
             ++line)
            Press(N::kButtons[N::kTextDown].x + 5, N::kButtons[N::kTextDown].y + 5);
        ExpectTextInFields(*newScreen, "campaign " + std::to_string(choice) + ", its description's end");
        Click(N::kButtons[N::kChoiceDown]);
    }
}

} // namespace
