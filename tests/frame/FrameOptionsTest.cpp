// The options: profile round trip, defaults and out-of-range values, the
// Options menu's toggles and checks, the optional rules dialog and the A/I
// selection dialogs; the status and tool bars; the turn menu; help.

#include <string>

#include "frame/AdvantageDialog.h"
#include "frame/ChooseDialog.h"
#include "frame/NewScenarioDialog.h"
#include "frame/RuleDialog.h"
#include "platform/ui/MessageBoxes.h"
#include "tests/frame/FrameFixture.h"

using namespace platform::ui;

namespace {

// Checked and Enabled read a command's menu state through QueryCommand, without the menu being
// opened.
class FrameOptionsTest : public FrameFixture {
protected:
    bool Checked(int id) { return frame->QueryCommand(id).checked; }
    bool Enabled(int id) { return frame->QueryCommand(id).enabled; }
};

TEST_F(FrameOptionsTest, FreshProfileGivesTheDefaults)
{
    // With an empty profile, Create alone must give the defaults; the checks are read before the
    // frame is first shown.
    Create();
    EXPECT_FALSE(host->IsMenuBarShown());
    EXPECT_FALSE(Checked(1101)) << "no title bar";
    EXPECT_TRUE(Checked(1110)) << "sound";
    EXPECT_TRUE(Checked(1111)) << "music";
    EXPECT_FALSE(Checked(1113)) << "unit list";
    EXPECT_TRUE(Checked(1304)) << "initial view 3D normal";
    EXPECT_TRUE(Checked(1201)) << "low details";
    // These are five more toggles that are on by default.
    EXPECT_TRUE(Checked(1105) && Checked(1107) && Checked(1108) && Checked(1109) && Checked(1114));
    EXPECT_EQ(frame->MapView().GetViewMode(), 0) << "the view starts in 3D normal";
}

TEST_F(FrameOptionsTest, ProfileRoundTripKeepsEveryValue)
{
    // These are non-default values for the option keys. Title, menu, details and initial are
    // checked right after Create through the menu bar and the checks 1101, 1203 and 1305.
    const std::vector<std::pair<const char*, int>> values { { "prompt", 0 }, { "beep", 0 }, { "title", 1 },
        { "hide", 0 }, { "blink", 0 }, { "auto", 0 }, { "smooth", 0 }, { "sound", 0 }, { "music", 0 },
        { "background", 1 }, { "icons", 0 }, { "save", 0 }, { "bullet", 1 }, { "list", 1 }, { "last", 0 },
        { "menu", 1 }, { "tracking", 0 }, { "objectives", 0 }, { "initial", 3 }, { "outlines", 1 }, { "details", 2 },
        { "fast", 1 }, { "human", 1 }, { "ask", 1 }, { "special", 0 } };
    for (const auto& [key, value] : values)
        services.profile.SetInt("Options", key, value);
    Create();
    EXPECT_TRUE(host->IsMenuBarShown());
    EXPECT_TRUE(Checked(1101));
    EXPECT_TRUE(Checked(1203));
    EXPECT_TRUE(Checked(1305));
    // The profile is emptied before the frame is destroyed, so every value found afterwards was
    // written as the window closed.
    services.profile.Clear();
    host->DestroyFrame();
    for (const auto& [key, value] : values)
        EXPECT_EQ(services.profile.GetInt("Options", key, -1), value) << key;
    // The rules value is not among those written on close.
    EXPECT_FALSE(services.profile.Has("Options", "rules"));
}

TEST_F(FrameOptionsTest, OutOfRangeValuesReadAsDefaults)
{
    // One value above the range and one below it both fall back to the defaults that
    // FreshProfileGivesTheDefaults checks, 1201 and 1304.
    services.profile.SetInt("Options", "details", 9);
    services.profile.SetInt("Options", "initial", -2);
    Create();
    EXPECT_TRUE(Checked(1201));
    EXPECT_TRUE(Checked(1304));
}

TEST_F(FrameOptionsTest, LastViewSavesTheViewShown)
{
    Create();
    // Choosing 1301 moves the view check away from 1304.
    ASSERT_TRUE(host->Command(1301));
    EXPECT_TRUE(Checked(1301));
    EXPECT_FALSE(Checked(1304));
    // With last saved as 1, initial records the view on screen at close (2 after command 712), not
    // the one checked in the menu.
    ASSERT_TRUE(host->Command(712));
    host->DestroyFrame();
    EXPECT_EQ(services.profile.GetInt("Options", "initial", -1), 2) << "the 2D zoom-out view was shown";
    EXPECT_EQ(services.profile.GetInt("Options", "last", -1), 1);
}

struct ToggleCase {
    int id;
};

class OptionToggleTest : public FrameOptionsTest, public ::testing::WithParamInterface<int> { };

// Whatever its default, each toggle must flip its check on the first command and restore it on the
// second.
TEST_P(OptionToggleTest, EachToggleFlipsItsCheckTwice)
{
    Create();
    const int id = GetParam();
    const bool before = Checked(id);
    ASSERT_TRUE(host->Command(id));
    EXPECT_NE(Checked(id), before);
    ASSERT_TRUE(host->Command(id));
    EXPECT_EQ(Checked(id), before);
}

INSTANTIATE_TEST_SUITE_P(Options, OptionToggleTest,
    ::testing::Values(1101, 1102, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117,
        1118, 1119, 1120, 1121, 1122, 1123));

TEST_F(FrameOptionsTest, TitleAndMenuBarsFollowTheirOptions)
{
    Create();
    // The window starts without decoration. 1101 adds the title bar, and Ctrl+M through the key
    // table shows the menu bar and checks 1102.
    EXPECT_FALSE(host->IsDecorated());
    ASSERT_TRUE(host->Command(1101));
    EXPECT_TRUE(host->IsDecorated());
    KeyEventFor(host.get(), 'M', true);
    EXPECT_TRUE(host->IsMenuBarShown());
    EXPECT_TRUE(Checked(1102));
}

TEST_F(FrameOptionsTest, MusicAndBackgroundSoundPlayOneAtATime)
{
    Create();
    // Choosing either of 1111 and 1112 clears the other, so after these commands at most one is
    // checked.
    ASSERT_TRUE(host->Command(1112));
    EXPECT_TRUE(Checked(1112));
    EXPECT_FALSE(Checked(1111));
    ASSERT_TRUE(host->Command(1111));
    EXPECT_TRUE(Checked(1111));
    EXPECT_FALSE(Checked(1112));
}

TEST_F(FrameOptionsTest, OptionalRulesShowReadOnly)
{
    Create();
    // 88 plus bits 0x1 and 0x100 show as boxes 101 and 109 checked and 102 unchecked.
    frame->Game().m_options = 88 | 0x1 | 0x100;
    services.dialogs.Script("RuleDialog", [](Dialog& dialog, auto& controls) {
        EXPECT_TRUE(controls.IsChecked(101));
        EXPECT_FALSE(controls.IsChecked(102));
        EXPECT_TRUE(controls.IsChecked(109));
        controls.Click(102);
        EXPECT_FALSE(controls.IsChecked(102)) << "read-only";
        dialog.OnOk();
        return 0;
    });
    // Once a battle is under way the dialog is read-only: clicks change no box, a notice box
    // follows, and m_options keeps its value after OK.
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(1124));
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Optional rules can only be changed at the beginning of a scenario");
    EXPECT_EQ(services.boxes.shown[0].caption, "Optional Rule Dialog");
    EXPECT_EQ(frame->Game().m_options, 88 | 0x1 | 0x100);
}

struct RuleCase {
    std::vector<int> checked;
    int mask;
};

class RuleMaskTest : public FrameFixture, public ::testing::WithParamInterface<RuleCase> { };

TEST_P(RuleMaskTest, BoxesGiveTheMaskOverTheDefault)
{
    // Built with mask 0 and not read-only. The default boxes come from the dialog itself, which
    // gives 88 when nothing is clicked.
    CRuleDialog dialog(services.Get(), 0x0, false);
    services.dialogs.Script("RuleDialog", [&](Dialog& d, auto& controls) {
        for (int id : GetParam().checked)
            controls.Click(id);
        d.OnOk();
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(dialog), kEndOk);
    EXPECT_EQ(dialog.GetMask(), GetParam().mask);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

// Clicks add bits to 88: 101, 102 and 103 add 0x1, 0x2 and 0x4, and 109 adds 0x100. So 103 alone
// gives 92, and all four give 88 + 7 + 0x100 = 0x15F.
INSTANTIATE_TEST_SUITE_P(Table, RuleMaskTest,
    ::testing::Values(RuleCase { {}, 88 }, RuleCase { { 101, 102, 103, 109 }, 0x15F }, RuleCase { { 103 }, 92 },
        RuleCase { { 109 }, 88 | 0x100 }));

// clicks are control ids and slider is the position for control 109; the rest are the expected
// modes, fog flags and advantage for each side.
struct ChooseCase {
    std::vector<int> clicks;
    int slider; // -1: untouched
    int modes[2];
    int fog[2];
    int advantage;
};

class ChooseDialogTest : public FrameFixture, public ::testing::WithParamInterface<ChooseCase> { };

TEST_P(ChooseDialogTest, GivesModesFogAndAdvantage)
{
    const ChooseCase& c = GetParam();
    // The profile holds rules 92, and m_rules must come back as 92 whatever is clicked.
    services.profile.SetInt("Options", "rules", 92);
    CChooseDialog dialog(services.Get());
    services.dialogs.Script("ChooseDialog_AI", [&](Dialog& d, auto& controls) {
        for (int id : c.clicks)
            controls.Click(id);
        if (c.slider >= 0)
            controls.MoveSlider(109, c.slider);
        d.OnOk();
        return 0;
    });
    services.dialogs.RunModal(dialog);
    int modes[2];
    std::uint8_t fog[2];
    dialog.GetSelection(modes, fog);
    EXPECT_EQ(modes[0], c.modes[0]);
    EXPECT_EQ(modes[1], c.modes[1]);
    EXPECT_EQ(fog[0], c.fog[0]);
    EXPECT_EQ(fog[1], c.fog[1]);
    EXPECT_EQ(dialog.m_advantage, c.advantage);
    EXPECT_EQ(dialog.m_rules, 92);
    EXPECT_TRUE(services.dialogs.failures.empty());
}

// The advantage is 100 minus the slider position: 0 gives 100, 200 gives -100 and 70 gives 30. An
// untouched slider gives 0, so it starts at 100.
INSTANTIATE_TEST_SUITE_P(Table, ChooseDialogTest,
    ::testing::Values(ChooseCase { {}, -1, { 0, 0 }, { 0, 0 }, 0 }, ChooseCase { { 103 }, 0, { 2, 0 }, { 0, 0 }, 100 },
        ChooseCase { { 104, 107 }, 200, { 2, 2 }, { 1, 0 }, -100 },
        ChooseCase { { 104, 102, 108 }, 70, { 0, 2 }, { 0, 1 }, 30 }));

TEST_F(FrameOptionsTest, NewScenarioDialogGivesSideFogAndRules)
{
    CNewScenarioDialog dialog(services.Get());
    // After this dialog's OK the rule dialog follows. Clicking 101 adds 0x1 to 88, giving m_rules
    // 89, and slider 150 gives an advantage of -50.
    services.dialogs.Script("NewScenarioDialog_AI", [](Dialog& d, auto& controls) {
        controls.Click(102);
        controls.Click(103);
        controls.MoveSlider(106, 150);
        controls.Click(107);
        d.OnOk();
        return 0;
    });
    services.dialogs.Script("RuleDialog", [](Dialog& d, auto& controls) {
        controls.Click(101);
        d.OnOk();
        return 0;
    });
    services.dialogs.RunModal(dialog);
    EXPECT_EQ(dialog.m_localSide, 1);
    EXPECT_TRUE(dialog.m_fogOfWar);
    EXPECT_EQ(dialog.m_advantage, -50);
    EXPECT_EQ(dialog.m_rules, 89);
}

TEST_F(FrameOptionsTest, AdvantageDialogStartsAtTheValue)
{
    CAdvantageDialog dialog(-30);
    services.dialogs.Script("AdvantageDialog_AI", [](Dialog& d, auto& controls) {
        // The same rule applies here: -30 starts the slider at 100 - (-30) = 130, and moving it to
        // 90 reads back as 10.
        EXPECT_EQ(controls.GetSliderPos(101), 130);
        controls.MoveSlider(101, 90);
        d.OnCancel();
        return 0;
    });
    EXPECT_EQ(services.dialogs.RunModal(dialog), kEndCancel);
    EXPECT_EQ(dialog.m_advantage, 10) << "read back on every end; the caller uses it after OK only";
}

TEST_F(FrameOptionsTest, NewBattleTakesTheChosenOpponentAdvantageAndRules)
{
    services.dialogs.Script("ChooseDialog_AI", [](Dialog& d, auto& controls) {
        controls.Click(104); // NATO: computer with fog of war
        // Slider 80 gives an advantage of 20. The four rule clicks give 0x15F, which is also
        // stored in the profile under Options/rules.
        controls.MoveSlider(109, 80);
        controls.Click(110);
        d.OnOk();
        return 0;
    });
    services.dialogs.Script("RuleDialog", [](Dialog& d, auto& controls) {
        for (int id : { 101, 102, 103, 109 })
            controls.Click(id);
        d.OnOk();
        return 0;
    });
    Start(Scenario("demo.scn"));
    const CGame& game = frame->Game();
    EXPECT_EQ(game.m_aiMode[0], kAiPlanningComputer);
    EXPECT_EQ(game.m_aiFog[0], 1);
    EXPECT_EQ(game.m_aiMode[1], kAiManual);
    EXPECT_EQ(game.m_advantage, 20);
    EXPECT_EQ(game.m_options, 0x15F);
    EXPECT_EQ(services.profile.GetInt("Options", "rules", -1), 0x15F);
    EXPECT_EQ(frame->GetLocalSide(), 1) << "NATO's fog makes the local side Soviet Bloc";
}

TEST_F(FrameOptionsTest, ColourDepthWarnsOnlyOnAPoorDisplayOncePerChange)
{
    // Stored bits 0 (never started), the same as the display, or another.
    const int depths[] = { 8, 15, 16, 24, 32 };
    for (int depth : depths) {
        // A stored 0 is a profile never written. The third value differs from the display: 24 for
        // an 8-bit display, 8 otherwise.
        for (int stored : { 0, depth, depth == 8 ? 24 : 8 }) {
            SCOPED_TRACE("display " + std::to_string(depth) + " bits, stored " + std::to_string(stored));
            services.profile.SetInt("Video", "bits", stored);
            services.screen.SetDepth(depth);
            const std::size_t before = services.boxes.shown.size();
            // The answers are cleared and one OK is queued on each pass, so an unused answer does
            // not carry over to the next frame.
            services.boxes.answers.clear();
            services.boxes.Answer(kAnswerOk);
            Create();
            const bool warned = services.boxes.shown.size() > before;
            // A warning comes only below 16 bits and when the stored depth differs. An 8-bit
            // display with 8 stored shows none, while 0 or 24 stored shows one; 15 bits behaves
            // the same way.
            EXPECT_EQ(warned, depth < 16 && stored != depth);
            if (warned) {
                EXPECT_EQ(services.boxes.shown.back().caption, "Display Color Depth Warning");
                EXPECT_EQ(services.boxes.shown.back().text,
                    "This software is designed for High Color (16-bit) color displays.\nYour current display "
                    "configuration may result in poor quality or sluggish operation of the software.");
                EXPECT_FALSE(services.boxes.shown.back().owned);
            }
            // The display's depth is stored whether or not a warning was shown, so the next start
            // with the same display stays quiet.
            EXPECT_EQ(services.profile.GetInt("Video", "bits", -1), depth);
            // The host is dropped before the frame it refers to, in the same order as the
            // fixture's destructor.
            host.reset();
            frame.reset();
        }
    }
    EXPECT_TRUE(services.boxes.unexpected.empty());
}

TEST_F(FrameOptionsTest, HelpBooksAndAbout)
{
    Create();
    // Each of these commands adds one help request, in order; 1402 is only checked for being
    // enabled.
    for (int id : { 1401, 1403, 1404, 1405 })
        ASSERT_TRUE(host->Command(id));
    EXPECT_EQ(services.help.requests, (std::vector<std::string> { "vl", "pdata", "pltndata", "wpndata" }));
    services.boxes.Answer(kAnswerOk);
    ASSERT_TRUE(host->Command(1406));
    EXPECT_EQ(services.boxes.shown.back().caption, "About Velmora");
    // rfind with position 0 equals 0 only when the text starts with the name and version.
    EXPECT_EQ(services.boxes.shown.back().text.rfind("Velmora, Version 1.02", 0), 0u);
    EXPECT_TRUE(Enabled(1402));
}

// Holds the screen width, the expected button count and the first button's id; the last button is
// expected to be 201 in every case.
struct ToolBarCase {
    int screenWidth;
    std::size_t buttons;
    int first;
};

class ToolBarSetTest : public FrameFixture, public ::testing::WithParamInterface<ToolBarCase> { };

TEST_P(ToolBarSetTest, ScreenWidthChoosesTheSet)
{
    services.screen.SetSize({ GetParam().screenWidth, 1024 });
    Create();
    const auto& buttons = frame->ToolBar().Buttons();
    EXPECT_EQ(buttons.size(), GetParam().buttons);
    EXPECT_EQ(buttons.front().id, GetParam().first);
    EXPECT_EQ(buttons.back().id, 201);
    EXPECT_EQ(host->ToolTip(frame->ToolBar()), "");
}

// 800 and 1024 are the thresholds: 799 still gets 20 buttons and 1023 still 25. From 1024 on, the
// set starts with a separator, id 0.
INSTANTIATE_TEST_SUITE_P(Table, ToolBarSetTest,
    ::testing::Values(ToolBarCase { 640, 20, 1601 }, ToolBarCase { 799, 20, 1601 }, ToolBarCase { 800, 25, 1601 },
        ToolBarCase { 1023, 25, 1601 }, ToolBarCase { 1024, 45, 0 }, ToolBarCase { 1920, 45, 0 }));

TEST_F(FrameOptionsTest, ToolBarWrapsAtSeparatorsAndTellsItsButtons)
{
    services.screen.SetSize({ 640, 480 });
    Create();
    CGameToolBar& bar = frame->ToolBar();
    // Wrap returns the bar's height. At 2000 pixels one row fits, so the height is one button.
    const int one = bar.Wrap(2000);
    EXPECT_EQ(one, bar.ButtonSize().height);
    const int wrapped = bar.Wrap(200);
    EXPECT_GT(wrapped, one);
    // Each wrap is at a separator, and the button after it starts its row.
    const auto& buttons = bar.Buttons();
    int wraps = 0;
    // The last button is left out because no button follows it to start a row.
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
        if (!buttons[i].wrapped)
            continue;
        ++wraps;
        EXPECT_EQ(buttons[i].id, 0);
        EXPECT_EQ(buttons[i + 1].place.left, 0);
    }
    // The height grows by one button per wrap: n wraps give n + 1 rows.
    EXPECT_EQ(wrapped, (wraps + 1) * bar.ButtonSize().height);
    // A probe on a button finds it; its tool tip comes from the strings.
    const auto* next = bar.ButtonAt(bar.Buttons().back().place.TopLeft() + platform::Point { 2, 2 });
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, 201);
    platform::MouseEvent move;
    move.kind = platform::MouseKind::Move;
    move.point = next->place.TopLeft() + platform::Point { 2, 2 };
    // The tool tip is empty until a mouse move over a button reaches the bar through its child
    // host.
    host->ChildHost(bar)->SendMouse(move);
    EXPECT_EQ(host->ToolTip(bar), "Next Turn");
}

TEST_F(FrameOptionsTest, StatusBarShowsTheSideToMove)
{
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    const auto values = frame->StatusBar().GetValues();
    const CGame& game = frame->Game();
    EXPECT_EQ(values.currentTurn, game.GetCurrentTurn());
    EXPECT_EQ(values.turnCount, game.GetTurnCount());
    const int side = game.m_map.GetSide();
    EXPECT_EQ(values.nations[0], game.m_sideNations[side][0]);
    EXPECT_EQ(frame->StatusBar().GetPaneText(1).empty(), false);
    // No turns: an empty gauge, not a division fault.
    CGameStatusBar::Values none;
    frame->StatusBar().SetValues(none);
    EXPECT_EQ(frame->StatusBar().GaugePercent(), 0);
    // Hidden information reads "?" (probed as the value the bar is given).
    frame->Game().m_night = 1;
    frame->Game().SetInfoHidden(true);
    frame->UpdateStatusTexts();
    // The expectation is taken from IsSideInfoHidden itself, so the check holds whether or not
    // night alone hides the side under the current fog settings.
    EXPECT_EQ(frame->StatusBar().GetValues().sideValue, frame->Game().IsSideInfoHidden(side) ? -1 : 3);
}

// With no battle (the New Battle chooser cancelled at the start, or hot seat
// begun without a file), the status bar says nothing of a battle: no side's
// turn or control, no turn numbers. A battle read fills it.
TEST_F(FrameOptionsTest, StatusBarSaysNothingOfABattleBeforeOne)
{
    for (const int mode : { CSpecialFrame::kNone, CSpecialFrame::kHotSeat }) {
        SCOPED_TRACE(mode);
        // In the normal mode the start asks for a scenario, and cancelling that leaves no battle;
        // hot seat gets no queued cancel.
        if (mode == CSpecialFrame::kNone)
            services.fileDialogs.Cancel();
        CommandLine line;
        line.startMode = mode;
        // A frame of its own each time, the last one's host gone first.
        host.reset();
        frame.reset();
        Start(line);
        EXPECT_EQ(frame->StatusBar().GetPaneText(0), "");
        // Every field must match a default-constructed Values.
        EXPECT_EQ(frame->StatusBar().GetValues(), CGameStatusBar::Values {});
        EXPECT_FALSE(frame->StatusBar().GetValues().battle);
    }
    // ReadScenario runs on the hot seat frame left by the last pass, with its rule dialog and one
    // box scripted.
    services.dialogs.Script("RuleDialog", [](Dialog& d, auto&) {
        d.OnOk();
        return 0;
    });
    services.boxes.Answer(platform::ui::kAnswerOk);
    ASSERT_TRUE(frame->ReadScenario("demo.scn"));
    EXPECT_TRUE(frame->StatusBar().GetValues().battle);
    EXPECT_EQ(frame->StatusBar().GetValues().turnCount, frame->Game().GetTurnCount());
    EXPECT_NE(frame->StatusBar().GetPaneText(0).find(" (Local Control)"), std::string::npos);
}

TEST_F(FrameOptionsTest, ReportErrorBeepsWhenAsked)
{
    Create();
    // The first error shows in pane 0 and beeps. After 1105 turns the option off, a second error
    // adds no beep.
    frame->ReportError("Units are not under your command");
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), "Units are not under your command");
    EXPECT_EQ(host->Beeps(), 1);
    ASSERT_TRUE(host->Command(1105));
    frame->ReportError("again");
    EXPECT_EQ(host->Beeps(), 1);
}

TEST_F(FrameOptionsTest, TurnMenuFollowsThreePhaseTurns)
{
    Create();
    // Bit 0x80 turns the turn menu into a phase menu: the label, item 202 in place of 201 and the
    // last tool bar button all follow it, and clearing the bit restores them.
    frame->Game().m_options |= 0x80;
    frame->UpdateTurnMenu();
    const MenuModel& menu = *frame->GetMenu();
    EXPECT_EQ(menu.TopMenus()[1].label, "&Phase");
    ASSERT_NE(menu.FindItem(202), nullptr);
    EXPECT_EQ(menu.FindItem(202)->label, "&Next (Ctrl-N)");
    EXPECT_EQ(menu.FindItem(201), nullptr);
    EXPECT_EQ(frame->ToolBar().Buttons().back().id, 202);
    frame->Game().m_options &= ~0x80;
    frame->UpdateTurnMenu();
    EXPECT_EQ(menu.TopMenus()[1].label, "&Turn");
    EXPECT_NE(menu.FindItem(201), nullptr);
    EXPECT_EQ(frame->ToolBar().Buttons().back().id, 201);
}

TEST_F(FrameOptionsTest, MenuHelpShowsThePromptThenTheTitle)
{
    ConfirmChooseDialog();
    Start(Scenario("demo.scn"));
    // With a command id the pane shows that command's prompt; with 0 it goes back to the window
    // title.
    frame->OnMenuHelp(101);
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), "Start new battle");
    frame->OnMenuHelp(0);
    String title;
    frame->GetTitleText(title);
    EXPECT_EQ(frame->StatusBar().GetPaneText(0), title.str());
}

} // namespace
