// Every text the launcher writes stays in its field of the backdrop: the
// chooser and the campaign screens on their real pictures, with the longest
// texts of the demo's data and made-up ones longer still (a description of
// 2000 characters, a note, a title and a name of 200, words wider than any
// field). Checked from the pixels: each pixel the text layer changed lay on
// a field in the picture below, and a line cut short ends in "...". And
// every screen keeps its fields, lists, buttons and texts inside its
// picture's frame with a margin: nothing but the plain ground shows near
// the frame, and the frame's line runs whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "CampaignPlaySupport.h"
#include "launcher/randommap/RandomMapScreen.h"
#include "launcher/randommap/RegionDialog.h"
#include "launcher/shell/GameTypeScreen.h"
#include "launcher/shell/MainMenuScreen.h"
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
                 "Promotion10.bmp", "Orvette_endgame.bmp", "OrvetteLCG.bmp", "Tunisia and Sicily 1943-map.bmp",
                 "Menuscrn.bmp", "scentype.bmp", "Nwe-MapEdit.bmp", "Med-MapEdit.bmp", "Des-MapEdit.bmp" })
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

    // A picture's frame: the rectangle inside it, and whether a line two
    // pixels wide runs round it.
    struct Frame {
        platform::Rect inside;
        bool line;
    };
    // The screens' ground: a bevelled edge and a line 10 pixels in.
    static constexpr Frame kGroundFrame { { 12, 12, 628, 468 }, true };
    // The random map's backdrops: the picture's own edge.
    static constexpr Frame kPictureEdge { { 0, 0, 640, 480 }, false };
    // The briefing whose map fills the picture: its bevelled edge alone.
    static constexpr Frame kBevelOnly { { 3, 3, 637, 477 }, false };
    static constexpr int kMargin = 4;

    // Everything the screen shows now stands inside the frame with the
    // margin: in the band along the frame's inside each row shows one
    // colour, the ground's (its rows are plain), and the frame's line is
    // whole.
    void ExpectInsideFrame(const Frame& frame, const std::string& what)
    {
        SCOPED_TRACE(what);
        const platform::Rect f = frame.inside;
        int faults = 0;
        platform::Point first { -1, -1 };
        const auto expectSame = [&](int x, int y, platform::gfx::Pixel wanted) {
            if (Shown(x, y) != wanted && faults++ == 0)
                first = { x, y };
        };
        for (int y = f.top; y < f.bottom; ++y) {
            const platform::gfx::Pixel ground = Shown(f.left, y);
            const bool band = y < f.top + kMargin || y >= f.bottom - kMargin;
            for (int x = f.left; x < f.right; ++x)
                if (band || x < f.left + kMargin || x >= f.right - kMargin)
                    expectSame(x, y, ground);
        }
        EXPECT_EQ(faults, 0) << "drawn near or over the frame, first at " << first.x << "," << first.y;
        if (!frame.line)
            return;
        faults = 0;
        const platform::gfx::Pixel line = Shown(f.left - 1, f.top - 1);
        for (int y = f.top - 2; y < f.bottom + 2; ++y)
            for (const int x : { f.left - 2, f.left - 1, f.right, f.right + 1 })
                expectSame(x, y, line);
        for (int x = f.left - 2; x < f.right + 2; ++x)
            for (const int y : { f.top - 2, f.top - 1, f.bottom, f.bottom + 1 })
                expectSame(x, y, line);
        EXPECT_EQ(faults, 0) << "the frame's line covered, first at " << first.x << "," << first.y;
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

// Each screen of the launcher, in each of its states that places things
// differently, keeps everything inside its frame.
TEST_F(TextInFieldsTest, EveryScreenKeepsItsFieldsInsideItsFrame)
{
    OpenAll();
    shell->RegisterScreen(LauncherShell::kMainMenu, std::make_unique<MainMenuScreen>(*shell));
    shell->RegisterScreen(LauncherShell::kGameType, std::make_unique<GameTypeScreen>(*shell));
    shell->RegisterScreen(RandomMapScreen::kId, std::make_unique<RandomMapScreen>(*shell));
    CreateSingleCampaign();
    CreateLinkedCampaign("Orvette run");
    ASSERT_EQ(ReadCampaign(shell->Campaign(), shell->Campaign().g_campaign, std::string(kName) + ".ccd"), "");

    struct Case {
        const char* what;
        std::function<void()> enter;
        Frame frame;
    };
    const auto enter = [this](ScreenId id) { return [this, id] { Enter(id); }; };
    const auto region = [this](int entry) {
        return [this, entry] {
            services.dialogs.Script(
                "Dialog150", [entry](platform::ui::Dialog&, platform::testing::ScriptedDialogHost::Controls& c) {
                    c.SelectListItem(RegionDialog::kRegionList, entry);
                    c.Click(platform::ui::kEndOk);
                    return 0;
                });
            Enter(RandomMapScreen::kId);
        };
    };
    const auto briefing = [this](bool withMap) {
        return [this, withMap] {
            if (!withMap)
                shell->Campaign().g_campaign.m_charSection = -1;
            Enter(CampaignStatusScreen::kId);
            WrapTextToWidth(LongText(400), BriefingScreen::kTextWidth, shell->m_wrappedLineTable);
            Enter(BriefingScreen::kId);
            ASSERT_EQ(briefingScreen->HasMap(), withMap);
        };
    };
    const std::vector<Case> cases = {
        { "main menu", enter(LauncherShell::kMainMenu), kGroundFrame },
        { "game type", enter(LauncherShell::kGameType), kGroundFrame },
        { "chooser",
            [&] {
                shell->m_newGame = true;
                shell->m_gameTypeLetter = 'S';
                Enter(LauncherShell::kScenarioChooser);
            },
            kGroundFrame },
        { "random map, NW Europe", region(0), kPictureEdge },
        { "random map, Mediterranean", region(1), kPictureEdge },
        { "random map, desert", region(2), kPictureEdge },
        { "campaign select", enter(CampaignSelectScreen::kId), kGroundFrame },
        { "campaign status", enter(CampaignStatusScreen::kId), kGroundFrame },
        { "campaign history", enter(CampaignHistoryScreen::kId), kGroundFrame },
        { "command review", enter(CommandReviewScreen::kId), kGroundFrame },
        { "briefing with its map", briefing(true), kBevelOnly },
        { "briefing without a map", briefing(false), kGroundFrame },
        { "commander's fate",
            [&] {
                shell->m_fatePromotion = true;
                shell->m_fateDecoration = true;
                Enter(FateScreen::kId);
            },
            kGroundFrame },
    };
    for (const Case& c : cases) {
        c.enter();
        ExpectInsideFrame(c.frame, c.what);
    }
    // The new campaign screen with each campaign offered, single and linked.
    Enter(NewCampaignScreen::kId);
    const NewCampaignChoices* choices = newScreen->Choices();
    ASSERT_NE(choices, nullptr);
    for (std::size_t choice = 0; choice < choices->m_names.size(); ++choice) {
        ExpectInsideFrame(kGroundFrame, "new campaign " + std::to_string(choice));
        Click(NewCampaignScreen::kButtons[NewCampaignScreen::kChoiceDown]);
    }
}
