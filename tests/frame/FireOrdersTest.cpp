// Fire orders on small battles with the real rules: the target choice, the
// target list, the calls of a direct fire in order, indirect fire plotted
// and at once, smoke, starshell and the fire value beside the pointer.

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frame/TargetDialog.h"
#include "model/Geometry.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;
using platform::testing::ScriptedDialogHost;
using platform::ui::kEndCancel;
using platform::ui::kEndOk;

constexpr int kUsMortar = 10101;
constexpr int kTargetList = CTargetDialog::kList;

class FireOrdersTest : public OrdersFrameFixture {
protected:
    void Keys(bool ctrl, bool alt, bool shift = false)
    {
        platform::Modifiers keys;
        keys.ctrl = ctrl;
        keys.alt = alt;
        keys.shift = shift;
        services.keys.Set(keys);
    }
    // A right-click on the hex in fire mode (Ctrl held), with Alt and Shift
    // as asked.
    void FireClick(HexPos hex, bool alt = false, bool shift = false)
    {
        Keys(true, alt, shift);
        MouseAt(hex, platform::MouseKind::RightDown);
        Keys(false, false);
    }
    // The pointer moved over the hex in fire mode with tracking on.
    void HoverOver(HexPos hex)
    {
        Keys(true, false);
        m_orders->MapView().SetHoverTracking(false);
        m_orders->MapView().SetHoverTracking(true);
        MouseAt(hex, platform::MouseKind::Move);
        Keys(false, false);
    }
    static std::string Kinds(const std::vector<std::string>& messages)
    {
        std::string kinds;
        for (const std::string& m : messages)
            kinds += m.front();
        return kinds;
    }
    bool Fired(HexPos hex, int position)
    {
        const UnitNode* node = m_orders->Game().GetStackNode(hex.column, hex.row, position);
        return node && HasStatus(node->value, kUnitFired);
    }
    bool TargetDialogShown() const
    {
        return std::count(services.dialogs.shown.begin(), services.dialogs.shown.end(), "TargetDialog") > 0;
    }
};

TEST_F(FireOrdersTest, TheTargetIsTheClickedUnitTheNightDrawOrTheDialogsChoice)
{
    AiScenario scenario;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(3, 3, kUsRifle, 113)
        .Unit(3, 5, kDeGrenadier, 212)
        .Unit(3, 5, kDeHmg, 214)
        .Unit(5, 3, kDeGrenadier, 212)
        .Unit(5, 3, kDeGrenadier, 213)
        .Unit(1, 3, kDeCaptain, 211)
        .Unit(1, 3, kDeGrenadier, 213)
        .Unit(0, 3, kUsSherman, 123);
    OrdersFrame& frame = StartBattle(scenario);
    CGame& game = frame.Game();
    struct Case {
        const char* name;
        HexPos target;
        int clicked;
        bool night;
        int ordinal; // -1: drawn at night
        bool refused, atOnce;
    };
    const Case cases[] = {
        { "clicked first unit", { 3, 5 }, 0, false, 1, false, true },
        { "clicked second unit", { 3, 5 }, 1, false, 2, false, true },
        { "clicked leader: not a target", { 1, 3 }, 0, false, 0, false, false },
        { "clicked unit out of the rifles' hard range", { 0, 3 }, 0, false, 0, true, false },
        { "unlit at night: drawn even with a click", { 3, 5 }, 0, true, -1, false, true },
        { "all targets alike", { 5, 3 }, -1, false, 1, false, true },
        { "targets differ: the dialog", { 3, 5 }, -1, false, 1, false, false },
    };
    const std::vector<int> rifles { 1, 2 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.m_night = c.night ? 1 : 0;
        const CUnitsFrame::TargetChoice choice = frame.ChooseDirectTarget(rifles, { 3, 3 }, c.target, c.clicked);
        EXPECT_EQ(choice.refused, c.refused);
        if (c.refused)
            continue;
        EXPECT_EQ(choice.atOnce, c.atOnce);
        if (c.ordinal >= 0)
            EXPECT_EQ(choice.ordinal, c.ordinal);
        else
            EXPECT_EQ(choice.ordinal, frame.DrawNightTarget(c.target));
    }
    game.m_night = 0;

    // Through the click: the refusal is reported and nothing fires; a hex of
    // different targets asks, and Cancel fires nothing.
    Select({ 3, 3 }, { 0, 1 });
    recorder.messages.clear();
    services.dialogs.Script("TargetDialog", [](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
        controls.Click(kEndCancel);
        return 0;
    });
    FireClick({ 3, 5 });
    EXPECT_TRUE(TargetDialogShown());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_FALSE(Fired({ 3, 3 }, 1));
    EXPECT_TRUE(frame.IsModified()); // set before the choice, kept after Cancel
}

TEST_F(FireOrdersTest, TheNightPickIsTheReservoirDrawOfATimeSeededGeneratorAndLeavesTheRulesSequence)
{
    AiScenario scenario;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(3, 5, kDeGrenadier, 212)
        .Unit(3, 5, kDeHmg, 214)
        .Unit(3, 5, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario);
    static std::int64_t now = 0;
    SetTimeSource([] { return now; });
    std::set<int> picks;
    for (now = 1'700'000'000; now < 1'700'000'040; ++now) {
        // The draw as the rule reads: k-th unit taken when U < 1/k.
        CRandomGenerator reference(static_cast<std::uint32_t>(now));
        int expected = 1;
        for (int k = 1; k <= 3; ++k)
            if (reference.Next() < 1.0 / k)
                expected = k;
        const std::uint32_t rules = GlobalRandomGenerator().State();
        const int pick = frame.DrawNightTarget({ 3, 5 });
        EXPECT_EQ(pick, expected) << now;
        EXPECT_EQ(GlobalRandomGenerator().State(), rules);
        picks.insert(pick);
    }
    EXPECT_EQ(picks, (std::set<int> { 1, 2, 3 }));
    SetTimeSource(&FixedClock);
}

TEST_F(FireOrdersTest, TheTargetListShowsHiddenUnitsAsUnknownGreysUnreachableOnesAndReadsTheOrdinalBack)
{
    // A Sherman is hard: the rifles cannot reach it at three hexes. The
    // captain is no target.
    AiScenario scenario;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(0, 3, kDeCaptain, 211)
        .Unit(0, 3, kUsSherman, 123)
        .Unit(0, 3, kDeGrenadier, 212, 3);
    OrdersFrame& frame = StartBattle(scenario);
    CGame& game = frame.Game();
    struct Case {
        const char* name;
        bool hidden, smoke;
        std::vector<int> firers;
        int pick; // -1: none; -2: keep the preselection
        std::vector<std::string> texts;
        int preselected, ordinal;
    };
    const std::string sherman = "M4A1 Sherman Platoon";
    const std::string grenadier = game.FindTargetUnit(0, 3, 2)->value.GetName().str();
    // With hidden information the names are "Unknown", and in smoke the
    // strengths "?".
    const Case cases[] = {
        { "open information", false, false, { 1 }, -2, { "[4] " + sherman, "[3] " + grenadier }, 1, 2 },
        { "greyed pick reads 0", false, false, { 1 }, 0, { "[4] " + sherman, "[3] " + grenadier }, 1, 0 },
        { "hidden side", true, false, { 1 }, -2, { "[4] Unknown", "[3] Unknown" }, 1, 2 },
        { "hidden and concealed", true, true, { 1 }, -2, { "[?] Unknown", "[?] Unknown" }, 1, 2 },
        { "no firers: nothing greyed", false, false, {}, -2, { "[4] " + sherman, "[3] " + grenadier }, 0, 1 },
        { "nothing chosen", false, false, {}, -1, { "[4] " + sherman, "[3] " + grenadier }, 0, 0 },
        { "none reachable: none preselected", false, false, { 1 }, -3, { "[4] " + sherman }, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.SetInfoHidden(c.hidden);
        game.SetSideFogOfWar(1, c.hidden ? 1 : 0);
        game.SetSideFogOfWar(0, c.hidden ? 1 : 0);
        // The last case: the grenadier gone, the Sherman alone and greyed.
        if (c.pick == -3)
            game.EliminateUnit(0, 3, game.GetStackNode(0, 3, 3));
        game.m_smokeMark.At(0, 3) = c.smoke ? 0 : -1;
        // Seen units: the hidden mark (unspotted) would make them no targets.
        for (int position = 1; UnitNode* node = game.GetStackNode(0, 3, position); ++position)
            node->value.m_status &= ~kUnitHidden;
        CTargetDialog dialog(&game, nullptr, c.firers, { 3, 3 }, { 0, 3 });
        services.dialogs.Script("TargetDialog", [&](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
            const auto* list = controls.Find(kTargetList);
            EXPECT_EQ(list->items, c.texts);
            EXPECT_EQ(list->selection, c.preselected);
            EXPECT_TRUE(list->painter != nullptr);
            if (c.pick >= 0)
                controls.DoubleClickListItem(kTargetList, c.pick);
            else if (c.pick == -1)
                controls.SetListSelection(kTargetList, -1);
            if (dialog.IsRunning())
                controls.Click(kEndOk);
            return 0;
        });
        EXPECT_EQ(services.dialogs.RunModal(dialog), kEndOk);
        EXPECT_EQ(dialog.GetChosenOrdinal(), c.ordinal);
        EXPECT_EQ(dialog.List().IsItemDisabled(0), !c.firers.empty());
    }
    EXPECT_TRUE(services.dialogs.failures.empty()) << services.dialogs.failures.front();
}

TEST_F(FireOrdersTest, ADirectFireTurnsSendsResolvesReportsAndEndsWithOpportunityFireOnTheFiringHex)
{
    // Two German grenadiers alike at (3, 5); an HMG at (4, 3) beside the
    // rifles, ready to answer their fire.
    AiScenario scenario;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(3, 3, kUsRifle, 113)
        .Unit(3, 5, kDeGrenadier, 212)
        .Unit(3, 5, kDeGrenadier, 213)
        .Unit(4, 3, kDeHmg, 214);
    OrdersFrame& frame = StartBattle(scenario);
    Select({ 3, 3 }, { 0, 1 });
    recorder.messages.clear();
    FireClick({ 3, 5 });
    EXPECT_FALSE(TargetDialogShown());
    const std::string kinds = Kinds(recorder.messages);
    // The fire ('f': the rifle's unit line, the firing hex, the hexside it
    // aimed at, the target), its result (the firing hex, the target hex and
    // its five neighbours on the map 'h', the totals 'v'), the report 't';
    // then the HMG's
    // opportunity fire at the rifles' hex, last.
    const auto endsWith = [](std::string_view text, std::string_view tail) { return text.ends_with(tail); };
    ASSERT_TRUE(std::regex_search(kinds, std::regex("^fh{7}vt"))) << kinds;
    const auto fireBy = [](int type) { return std::string(1, 'f').append(std::to_string(type)).append(1, ' '); };
    EXPECT_EQ(recorder.messages[0].rfind(fireBy(kUsRifle), 0), 0u) << recorder.messages[0];
    EXPECT_TRUE(endsWith(recorder.messages[0], " 3 3 1 3 5 0")) << recorder.messages[0];
    EXPECT_EQ(recorder.messages[1].rfind("h3 3 ", 0), 0u);
    EXPECT_EQ(recorder.messages[2].rfind("h3 5 ", 0), 0u);
    EXPECT_NE(recorder.messages[9].find("Gren"), std::string::npos);
    const auto answer = std::find_if(
        recorder.messages.begin() + 10, recorder.messages.end(), [](const std::string& m) { return m.front() == 'f'; });
    ASSERT_NE(answer, recorder.messages.end()) << kinds;
    EXPECT_EQ(answer->rfind(fireBy(kDeHmg), 0), 0u) << *answer;
    EXPECT_TRUE(endsWith(*answer, " 4 3 1 3 3 0")) << *answer;
    EXPECT_TRUE(frame.IsModified());
    EXPECT_FALSE(frame.FireValueWindow().IsShown());
}

TEST_F(FireOrdersTest, IndirectFireIsPlottedWithTheOptionElseFiredAtOnce)
{
    for (const bool plotted : { true, false }) {
        SCOPED_TRACE(plotted ? "plotted" : "at once");
        AiScenario scenario;
        scenario.Unit(3, 3, kUsMortar, 122).Unit(3, 3, kUsMortar, 112).Unit(3, 0, kUsRifle, 113);
        scenario.Unit(6, 5, kDeGrenadier, 212);
        OrdersFrame& frame = StartBattle(scenario);
        CGame& game = frame.Game();
        if (plotted)
            game.m_options |= kOptionPlottedIndirectFire;
        else
            game.m_options &= ~kOptionPlottedIndirectFire;
        Select({ 3, 3 }, { 0, 1 });
        recorder.messages.clear();
        FireClick({ 6, 4 });
        EXPECT_TRUE(Fired({ 3, 3 }, 1));
        EXPECT_TRUE(Fired({ 3, 3 }, 2));
        if (plotted) {
            EXPECT_EQ(game.m_pendingFire.Count(), 2u);
            EXPECT_EQ(recorder.messages, (std::vector<std::string> { "n3 3 6 4 1 0 0", "n3 3 6 4 2 0 0" }));
            EXPECT_EQ(StatusText(), CUnitsFrame::kIndirectEstablished);
        } else {
            EXPECT_EQ(game.m_pendingFire.Count(), 0u);
            const std::string kinds = Kinds(recorder.messages);
            EXPECT_EQ(kinds.front(), 'f') << kinds;
            EXPECT_NE(kinds.find('t'), std::string::npos) << kinds;
            EXPECT_NE(StatusText(), CUnitsFrame::kIndirectEstablished);
        }
    }
}

TEST_F(FireOrdersTest, SmokeIsFiredByTheFirstSelectedUnitAloneAndStarshellByAll)
{
    AiScenario scenario;
    scenario.Unit(3, 3, kUsMortar, 122).Unit(3, 3, kUsMortar, 112).Unit(3, 0, kUsRifle, 113);
    scenario.Unit(2, 2, kUsCaptain, 111).Unit(2, 2, kUsMortar, 113);
    scenario.Unit(6, 5, kDeGrenadier, 212);
    OrdersFrame& frame = StartBattle(scenario);
    CGame& game = frame.Game();
    game.m_options |= kOptionPlottedIndirectFire;
    game.m_smoke[0] = 3;
    Select({ 3, 3 }, { 0, 1 });
    recorder.messages.clear();
    FireClick({ 6, 4 }, true);
    EXPECT_EQ(StatusText(), CUnitsFrame::kIndirectEstablished);
    EXPECT_TRUE(Fired({ 3, 3 }, 1));
    EXPECT_FALSE(Fired({ 3, 3 }, 2));
    ASSERT_EQ(game.m_pendingFire.Count(), 1u);
    EXPECT_TRUE(game.m_pendingFire.Head()->value.smoke);
    EXPECT_EQ(recorder.messages, (std::vector<std::string> { "n3 3 6 4 1 0 1" }));

    // Starshell: one unit with its leader. Refused by day with the rules'
    // text; at night both listed units fire it.
    Select({ 2, 2 }, { 0, 1 });
    recorder.messages.clear();
    FireClick({ 5, 5 }, true, true);
    EXPECT_NE(StatusText(), "");
    EXPECT_FALSE(Fired({ 2, 2 }, 1));
    EXPECT_TRUE(recorder.messages.empty());
    game.m_night = 1;
    game.m_starshells[0] = 2;
    Select({ 2, 2 }, { 0, 1 });
    FireClick({ 5, 5 }, true, true);
    EXPECT_TRUE(Fired({ 2, 2 }, 1));
    EXPECT_TRUE(Fired({ 2, 2 }, 2));
    EXPECT_TRUE(frame.IsModified());
}

TEST_F(FireOrdersTest, TheFireValueFollowsThePointerWithItsTexts)
{
    AiScenario scenario;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(3, 3, kUsRifle, 113)
        .Unit(3, 4, kDeGrenadier, 212)
        .Unit(3, 5, kDeGrenadier, 213);
    OrdersFrame& frame = StartBattle(scenario);
    CGame& game = frame.Game();
    CFireValueDialog& window = frame.FireValueWindow();
    const std::vector<int> rifles { 1, 2 };
    const auto sum
        = [&](HexPos at, bool hard) { return game.SumFireValue(rifles.data(), 2, 3, 3, at.column, at.row, hard); };

    // Nothing selected: hidden.
    Select({ 3, 3 }, {});
    HoverOver({ 3, 4 });
    EXPECT_FALSE(window.IsShown());

    // The pair, beside the pointer.
    Select({ 3, 3 }, { 0, 1 });
    HoverOver({ 3, 4 });
    ASSERT_TRUE(window.IsShown());
    EXPECT_EQ(window.Text(), std::to_string(sum({ 3, 4 }, true)) + "/" + std::to_string(sum({ 3, 4 }, false)));
    const platform::Point pointer = frame.MapView().GetPointerPoint();
    EXPECT_EQ(window.Place().TopLeft(), (platform::Point { pointer.x + 16, pointer.y + 16 }));
    EXPECT_EQ(window.Place().GetSize(), window.MeasureText(window.Text()));
    EXPECT_GT(sum({ 3, 4 }, false), 0);

    // An air strike of the other side over the hex: the soft value alone.
    game.m_airStrikeValue.At(3, 5) = 10;
    game.m_airStrikeSide.At(3, 5) = 1;
    HoverOver({ 3, 5 });
    EXPECT_EQ(window.Text(), std::to_string(sum({ 3, 5 }, false)));
    game.m_airStrikeValue.At(3, 5) = 0;

    // A refusal (out of range): the status bar, the window hidden, no bell.
    const int beeps = host->Beeps();
    HoverOver({ 3, 0 });
    HoverOver({ 7, 0 });
    EXPECT_FALSE(window.IsShown());
    EXPECT_NE(StatusText(), "");
    EXPECT_EQ(host->Beeps(), beeps);

    // The line of a unit picture under the pointer: its strength, name and
    // the value against its kind; hidden information gives "?" and
    // "Unknown"; a value of 0 leaves the window as it was.
    EXPECT_EQ(frame.FireValueUnitLine({ 3, 4 }, 0, 7, 9),
        "4 - " + game.GetStackNode(3, 4, 1)->value.GetShortName().str() + " @ 9");
    game.SetInfoHidden(true);
    game.SetSideFogOfWar(1, 1);
    game.m_smokeMark.At(3, 4) = 0;
    EXPECT_EQ(frame.FireValueUnitLine({ 3, 4 }, 0, 7, 9), "? - Unknown @ 9");
    EXPECT_EQ(frame.FireValueUnitLine({ 3, 4 }, 0, 7, 0), std::nullopt);
    EXPECT_EQ(frame.FireValueUnitLine({ 3, 4 }, 1, 7, 9), std::nullopt);
    game.SetInfoHidden(false);
    game.SetSideFogOfWar(1, 0);
    game.m_smokeMark.At(3, 4) = -1;

    // Move mode hides it through 310's update.
    HoverOver({ 3, 4 });
    ASSERT_TRUE(window.IsShown());
    frame.QueryCommand(310);
    EXPECT_FALSE(window.IsShown());
}

} // namespace
