// The Assault menu and the right-click assault on a small battle: units join
// an assault on an adjacent enemy hex, another hex starts a new one, the
// refusals, the odds, and the resolution with what it sends and reports.

#include <string>
#include <vector>

#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

class AssaultFrameTest : public OrdersFrameFixture {
protected:
    // Two US rifle platoons and a jeep at (3, 3), German grenadiers south
    // at (3, 4) and south-east at (4, 3), a US half-track north-west.
    OrdersFrame& StartAssaultBattle()
    {
        AiScenario scenario;
        scenario.Unit(3, 3, kUsRifle, 112, 1)
            .Unit(3, 3, kUsRifle, 113, 1)
            .Unit(3, 3, kUsJeep, 124)
            .Unit(3, 4, kDeGrenadier, 213, 1)
            .Unit(4, 3, kDeGrenadier, 212, 1)
            .Unit(2, 3, kUsHalfTrack, 124);
        return StartBattle(scenario);
    }
    // A right-click's assault from the current hex on the hex.
    void AssaultFromSelection(HexPos target)
    {
        SetClickedHex(target);
        m_orders->AddSelectionToAssault();
    }
    std::vector<std::string> BoxTexts(const char* caption) const
    {
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown)
            if (box.caption == caption)
                texts.push_back(box.text);
        return texts;
    }
    std::string Odds()
    {
        String odds;
        m_orders->Game().GetOddsText(odds);
        return odds.str();
    }
};

TEST_F(AssaultFrameTest, TheSelectionStartsAnAssaultOnAnAdjacentEnemyHexAndSwitchesToAnother)
{
    OrdersFrame& frame = StartAssaultBattle();
    CGame& game = frame.Game();
    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 3, 4 });
    EXPECT_EQ(game.m_assaultHex, (HexPos { 3, 4 }));
    EXPECT_TRUE(frame.MapView().IsAssaultMarkerOn());
    EXPECT_EQ(BoxTexts(CAssaultFrame::kStatusCaption), (std::vector<std::string> { Odds() }));
    EXPECT_TRUE(recorder.messages.empty()) << "building an assault sends nothing";

    // The second rifle platoon on another enemy hex: the old assault ends.
    services.boxes.shown.clear();
    Select({ 3, 3 }, { 1 });
    AssaultFromSelection({ 4, 3 });
    EXPECT_EQ(game.m_assaultHex, (HexPos { 4, 3 }));
    EXPECT_EQ(BoxTexts(CAssaultFrame::kStatusCaption), (std::vector<std::string> { Odds() }));
}

TEST_F(AssaultFrameTest, AnUnassaultableHexShowsTheGamesTextAndSetsNoMarker)
{
    OrdersFrame& frame = StartAssaultBattle();
    // The marker is on from the view's start; a refused assault leaves it so.
    const bool marker = frame.MapView().IsAssaultMarkerOn();
    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 2, 3 });
    EXPECT_FALSE(frame.Game().HasAssault());
    EXPECT_EQ(frame.MapView().IsAssaultMarkerOn(), marker);
    EXPECT_EQ(
        BoxTexts(CAssaultFrame::kStatusCaption), (std::vector<std::string> { CGameAiAssault::kCannotAssaultText }));
    EXPECT_NE(StatusText(), CAssaultFrame::kCannotAssault);
}

TEST_F(AssaultFrameTest, NoSelectionAndUnitsOutOfCommandAreRefusedBeforeTheGame)
{
    OrdersFrame& frame = StartAssaultBattle();
    Select({ 3, 3 }, {});
    AssaultFromSelection({ 3, 4 });
    EXPECT_EQ(BoxTexts(CAssaultFrame::kStatusCaption), (std::vector<std::string> { CAssaultFrame::kNoAttackers }));

    services.boxes.shown.clear();
    frame.m_notCommanded = true;
    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 3, 4 });
    EXPECT_EQ(StatusText(), CUnitsFrame::kCommandRefusal);
    EXPECT_TRUE(services.boxes.shown.empty());
    EXPECT_FALSE(frame.Game().HasAssault());
}

TEST_F(AssaultFrameTest, UnderRemoteControlOnlyTheOddsShow)
{
    OrdersFrame& frame = StartAssaultBattle();
    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 3, 4 });
    services.boxes.shown.clear();
    frame.m_remoteControl = true;
    const struct {
        int id;
        const char* text;
    } refused[] = {
        { 401, "Cannot clear assault while under Remote Control" },
        { 402, "Cannot add to assault while under Remote Control" },
        { 403, "Cannot resolve assault while under Remote Control" },
    };
    for (const auto& command : refused) {
        SCOPED_TRACE(command.id);
        host->Command(command.id);
        EXPECT_EQ(StatusText(), command.text);
        EXPECT_EQ(frame.Game().m_assaultHex, (HexPos { 3, 4 }));
    }
    EXPECT_TRUE(services.boxes.shown.empty());
    host->Command(404);
    EXPECT_EQ(BoxTexts(CAssaultFrame::kOddsCaption), (std::vector<std::string> { Odds() }));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(AssaultFrameTest, ShowOddsWithoutAnAssaultAndCancelEndingOne)
{
    OrdersFrame& frame = StartAssaultBattle();
    host->Command(404);
    EXPECT_EQ(
        BoxTexts(CAssaultFrame::kOddsCaption), (std::vector<std::string> { "No defending hex has been specified" }));
    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 3, 4 });
    host->Command(401);
    EXPECT_FALSE(frame.Game().HasAssault());
}

TEST_F(AssaultFrameTest, AddToAssaultJoinsTheOpenAssaultAndShowsTheOdds)
{
    OrdersFrame& frame = StartAssaultBattle();
    // Without an assault the game refuses.
    Select({ 3, 3 }, { 1 });
    host->Command(402);
    EXPECT_NE(StatusText(), "");
    EXPECT_FALSE(frame.IsModified());

    Select({ 3, 3 }, { 0 });
    AssaultFromSelection({ 3, 4 });
    services.boxes.shown.clear();
    Select({ 3, 3 }, { 1 });
    host->Command(402);
    EXPECT_TRUE(frame.IsModified());
    EXPECT_EQ(BoxTexts(CAssaultFrame::kOddsCaption), (std::vector<std::string> { Odds() }));
    int committed = 0;
    for (const PlacedUnit& unit : frame.Game().m_stacks.At(3, 3))
        committed += HasStatus(unit, kUnitInAssault) ? 1 : 0;
    EXPECT_EQ(committed, 2);
}

TEST_F(AssaultFrameTest, ResolvingSendsTheAssaultAndItsReportAndShowsTheResults)
{
    OrdersFrame& frame = StartAssaultBattle();
    frame.Options().details = 1;
    // Nothing to resolve: the game's refusal, nothing sent.
    host->Command(403);
    EXPECT_NE(StatusText(), "");
    EXPECT_TRUE(recorder.messages.empty());

    Select({ 3, 3 }, { 0, 1 });
    AssaultFromSelection({ 3, 4 });
    std::string shownText, shownTitle;
    services.dialogs.Script("ResultsDialog", [&](platform::ui::Dialog& dialog, auto&) {
        shownText = static_cast<CResultsDialog&>(dialog).Text();
        shownTitle = static_cast<CResultsDialog&>(dialog).Title();
        dialog.OnOk();
        return 0;
    });
    host->Command(403);
    EXPECT_FALSE(frame.Game().HasAssault());
    EXPECT_TRUE(frame.IsModified());
    // The assault with its hexes as resolved, then the report.
    std::vector<std::string> expected = SentBy([&] { frame.SendAssault({ 3, 4 }); });
    EXPECT_FALSE(shownText.empty());
    expected.push_back("t" + shownText);
    EXPECT_EQ(recorder.messages, expected);
    EXPECT_EQ(shownTitle, CAssaultFrame::kResultsCaption);
    const HexPos current = frame.MapView().RotateHex(frame.MapView().GetHotSpot());
    EXPECT_EQ(current, (HexPos { 3, 4 }));
}

} // namespace
