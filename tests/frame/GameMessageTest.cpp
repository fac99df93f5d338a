// The game messages on a small battle: each send's exact texts, where they
// go by mode, and what a receiving copy does with them: applied when they
// check out against its battle, dropped whole (its battle unchanged byte for
// byte) when they do not, with a whole-battle message put back as it was
// when it fails midway.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/Random.h"
#include "model/Scramble.h"
#include "platform/ui/MessageBoxes.h"
#include "special/GameMessage.h"
#include "tests/CostRatio.h"
#include "tests/TestFiles.h"
#include "platform/testing/HeadlessFrameHost.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;

class GameMessageTest : public OrdersFrameFixture {
protected:
    // Rifles and a half-track at (3, 3), grenadiers at (3, 5) and (7, 5),
    // on an 8 by 6 map; the frame in mode 1 playing side 0.
    OrdersFrame& StartMessageBattle()
    {
        AiScenario scenario;
        scenario.Unit(3, 3, kUsRifle, 112)
            .Unit(3, 3, kUsHalfTrack, 124)
            .Unit(3, 5, kDeGrenadier, 212)
            .Unit(7, 5, kDeGrenadier, 213);
        OrdersFrame& frame = StartBattle(scenario);
        frame.SetMode(CSpecialFrame::kModemHost);
        frame.SetLocalSide(0);
        return frame;
    }
    std::string HexText(HexPos hex)
    {
        std::ostringstream out;
        EXPECT_TRUE(m_orders->Game().WriteHexState(out, hex.column, hex.row));
        return out.str();
    }
    std::string H(HexPos hex)
    {
        std::ostringstream out;
        out << 'h' << hex.column << ' ' << hex.row << ' ' << HexText(hex);
        return out.str();
    }
    std::string Totals()
    {
        std::ostringstream out;
        out << 'v';
        EXPECT_TRUE(m_orders->Game().WriteSideTotals(out));
        return out.str();
    }
    std::string Battle()
    {
        std::ostringstream out;
        EXPECT_TRUE(m_orders->Game().WriteBattle(out));
        return out.str();
    }
    // The hexes of the 'h' messages, in order.
    static std::vector<HexPos> HexesOf(const std::vector<std::string>& messages)
    {
        std::vector<HexPos> hexes;
        for (const std::string& m : messages)
            if (m.front() == 'h') {
                std::istringstream in(m.substr(1));
                HexPos hex;
                in >> hex.column >> hex.row;
                hexes.push_back(hex);
            }
        return hexes;
    }
    // A second copy on its own headless host: a caller playing side 1.
    struct Peer {
        Peer(platform::Services& services, FrameResources resources)
            : frame(services, std::move(resources), CommandLine {})
            , host(frame, services)
        {
            EXPECT_TRUE(host.Create());
            frame.SetMode(CSpecialFrame::kModemCaller);
            frame.SetLocalSide(1);
        }
        OrdersFrame frame;
        platform::testing::HeadlessFrameHost host;
    };
    // The global generator's next draw after the call, against its next draw
    // from the same seed without the call: equal when the call drew nothing.
    template <class Call> bool DrawsNothing(Call call)
    {
        SetRandomSeed(4242);
        call();
        const double after = UniformRandom();
        SetRandomSeed(4242);
        return after == UniformRandom();
    }
};

TEST_F(GameMessageTest, EachSendWritesItsTextsInOrder)
{
    OrdersFrame& frame = StartMessageBattle();
    CGame& game = frame.Game();
    game.m_objectives.At(4, 4).value = -3;
    game.m_objectives.At(5, 4).value = 2;
    const PlacedUnit rifle = game.m_stacks.At(3, 3).Head()->value;
    std::ostringstream rifleLine;
    rifle.Write(rifleLine);
    HexList placed;
    placed.Append({ 3, 3 });
    placed.Append({ 3, 5 });

    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        { "assault",
            [&] {
                frame.SendAssault({ 7, 5 });
            },
            { "a7 5", H({ 7, 5 }), H({ 7, 4 }), H({ 6, 5 }), H({ 6, 4 }), Totals() } },
        { "air attack",
            [&] {
                frame.SendAirAttack(10404, { 0, 0 });
            },
            { "d0 0 10404", H({ 0, 0 }), H({ 1, 0 }), H({ 1, 1 }), H({ 0, 1 }), Totals() } },
        { "fire result, firing hex off the map",
            [&] {
                frame.SendFireResult({ -1, -1 }, { 3, 0 });
            },
            { H({ 3, 0 }), H({ 4, 0 }), H({ 3, 1 }), H({ 2, 0 }), Totals() } },
        { "fire result",
            [&] {
                frame.SendFireResult({ 3, 3 }, { 3, 5 });
            },
            { H({ 3, 3 }), H({ 3, 5 }), H({ 3, 4 }), H({ 4, 4 }), H({ 4, 5 }), H({ 2, 5 }), H({ 2, 4 }), Totals() } },
        { "direct fire",
            [&] {
                frame.SendDirectFire(rifle, { 3, 3 }, 8, { 3, 5 }, true);
            },
            { "f" + rifleLine.str() + " 3 3 8 3 5 1" } },
        { "indirect fire",
            [&] {
                frame.SendIndirectFire({ 3, 3 }, { 3, 5 }, 2, 0, false);
            },
            { "n3 3 3 5 2 0 0" } },
        { "move",
            [&] {
                frame.SendMove({ 3, 3 }, { 3, 4 });
            },
            { "x3 3 3 4 " + HexText({ 3, 4 }) } },
        { "unit command",
            [&] {
                frame.SendUnitCommand({ 3, 3 });
            },
            { "g3 3 " + HexText({ 3, 3 }) } },
        { "removal on a negative objective",
            [&] {
                frame.SendRemoveUnits({ 4, 4 });
            },
            { "e4 4 -3" } },
        { "removal elsewhere",
            [&] {
                frame.SendRemoveUnits({ 5, 4 });
                frame.SendRemoveUnits({ 1, 1 });
            },
            {} },
        { "reinforcement placed", [&] { frame.SendReinforcementPlaced(2, placed); },
            { "r2", H({ 3, 3 }), H({ 3, 5 }), Totals() } },
        { "air strike plotted",
            [&] {
                frame.SendAirStrikePlotted({ 6, 2 });
            },
            { "i6 2", H({ 6, 2 }), Totals() } },
        { "mine",
            [&] {
                frame.SendMineAttack({ 6, 2 });
            },
            { "m6 2", H({ 6, 2 }) } },
        { "phase start lists",
            [&] {
                frame.SendAirStrikeUpdates({ 1, 3 });
                frame.SendReinforcementUpdates({ 2 });
                frame.SendReleases({ 0 });
            },
            { "o1", "o3", "l2", "b0" } },
        { "report, phase report, fires done, limits",
            [&] {
                frame.SendReport("Rifles fire");
                frame.SendPhaseReport("Turn 2");
                frame.SendPendingFiresDone();
                frame.SendOpFireLimits(1, 2, 0, 5);
            },
            { "tRifles fire", "D0 Turn 2", "z", "q1 2 0 5" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SentBy(c.send), c.texts);
    }
    // Nothing in mode 0.
    frame.SetMode(CSpecialFrame::kNone);
    for (const Case& c : cases)
        EXPECT_TRUE(SentBy(c.send).empty()) << c.name;
}

TEST_F(GameMessageTest, ThePhaseEndCarriesTheBattleFirstInNetworkPlayAndRecording)
{
    OrdersFrame& frame = StartMessageBattle();
    const std::string checkpoint = "k0\n" + Battle();
    const std::vector<std::string> withBattle { checkpoint, "p" };
    const std::vector<std::string> alone { "p" };
    const std::vector<std::vector<std::string>> byMode { {}, withBattle, withBattle, alone, withBattle, alone };
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        frame.SetMode(mode);
        EXPECT_EQ(SentBy([&] { frame.SendNextPhase(); }), byMode[static_cast<std::size_t>(mode)]);
    }
    frame.SetLocalSide(1);
    frame.SetMode(CSpecialFrame::kModemCaller);
    EXPECT_EQ(SentBy([&] { frame.SendBattleState(); }), std::vector<std::string> { "s1\n" + Battle() });
}

// Network play goes to the sink, to every player; the other modes append
// each text, a '|' and a line end to the log stream; without a stream
// nothing is written.
TEST_F(GameMessageTest, MessagesGoToThePlayersOrIntoTheLog)
{
    OrdersFrame& frame = StartMessageBattle();
    struct Sink final : IGameMessageSink {
        void Send(const std::string& message, std::uint32_t player) override
        {
            sent.push_back(message + "@" + std::to_string(player));
        }
        std::vector<std::string> sent;
    } sink;
    frame.SetMessageSink(nullptr);
    frame.CSpecialFrame::SetMessageSink(&sink);
    frame.SendGameMessage("z");
    frame.SendToPlayer("A0 7 Ann", 7);
    EXPECT_EQ(sink.sent, (std::vector<std::string> { "z@0", "A0 7 Ann@7" }));

    auto log = std::make_unique<std::ostringstream>();
    std::ostringstream& text = *log;
    frame.SetLogStream(std::move(log));
    frame.SetMode(CSpecialFrame::kRecord);
    frame.SendGameMessage("z");
    frame.SendReport("two\nlines");
    EXPECT_EQ(text.str(), "z|\nttwo\nlines|\n");
    EXPECT_EQ(sink.sent.size(), 2u) << "nothing to the players";
    frame.SetLogStream(nullptr);
    frame.AppendToLog("p");
    frame.CSpecialFrame::SetMessageSink(nullptr);
}

TEST_F(GameMessageTest, AReceiverAppliesWhatTheMessagesCarryWithoutDrawing)
{
    OrdersFrame& frame = StartMessageBattle();
    CGame& game = frame.Game();
    const std::string rifles = HexText({ 3, 3 });
    const std::string empty = HexText({ 5, 2 });
    const std::size_t offMap = game.m_offMapUnits.Count();
    struct Case {
        const char* text;
        std::function<bool()> done;
    };
    const std::vector<Case> cases = {
        { "e4 4 -7", [&] { return game.m_objectives.At(4, 4).value == -7; } },
        { "q1 2 0 5", [&] { return game.m_unitLimits[1][2][0] == 5; } },
        { "q0  1 2 9", [&] { return game.m_unitLimits[0][1][2] == 9; } },
    };
    // The host's battle is changed by the other player's message as by its
    // own order: it is to be saved.
    const auto receive = [&](const std::string& text) {
        frame.SetModified(false);
        EXPECT_TRUE(DrawsNothing([&] { frame.DispatchGameMessage(text, 2); }));
        EXPECT_TRUE(frame.IsModified());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        receive(c.text);
        EXPECT_TRUE(c.done());
    }
    // A hex state moves the stack: the rifles' hex as the empty one's.
    receive("h5 2 " + rifles);
    EXPECT_EQ(HexText({ 5, 2 }), rifles);
    receive("x5 2 3 3 " + empty);
    EXPECT_EQ(HexText({ 3, 3 }), empty);
    EXPECT_EQ(game.m_offMapUnits.Count(), offMap);
    // Chat, and a letter without a handler, change nothing.
    for (const char* text : { "c00Hello", "w1 2" }) {
        SCOPED_TRACE(text);
        frame.SetModified(false);
        frame.DispatchGameMessage(text, 2);
        EXPECT_FALSE(frame.IsModified());
    }
}

TEST_F(GameMessageTest, HostileMessagesLeaveTheBattleAsItWas)
{
    OrdersFrame& frame = StartMessageBattle();
    const std::string battle = Battle();
    const std::string rifles = HexText({ 3, 3 });
    const std::string unitLine = rifles.substr(rifles.find(' ') + 1);
    const std::vector<std::string> cases = {
        "",
        "h",
        "h3",
        "h8 0 " + rifles, // off the map
        "h3 -1 " + rifles,
        "h3 3 1 99999 112 1 1 4 100 6 0 0 3 3 3", // an unknown platoon type
        "h3 3 " + rifles.substr(0, rifles.size() / 2), // truncated
        "h3 3 1001" + rifles.substr(1), // more units than a stack holds
        std::string("h3 3 ") + '\0' + rifles,
        "g9 9 " + rifles,
        "x3 3 3 6 " + rifles,
        "e3 6 -1",
        "e3 3",
        "e3 3 -1 junk",
        "q2 0 0 1",
        "q0 3 0 1",
        "q0 0 3 1",
        "q-1 0 0 1",
        "q 0 0 0 1",
        "b1", // the lists are empty
        "b-1",
        "l0",
        "o1",
        "r99999999999",
        "n3 3 3 5 7 0 0", // no seventh unit
        "n3 3 3 5 -1 0 0",
        "n3 3 3 5 1 1 0", // no off-map battery
        "n3 3 3 5 1 0 2",
        "n3 3 9 9 1 0 0",
        "f" + unitLine + " 3 3 3 3 5 0", // a hexside of two sides
        "f" + unitLine + " 3 3 8 3 9 0",
        "f99999 1 1 1 1 1 1 1 1 1 1 1 3 3 8 3 5 0",
        "j1 3 3 3 4 0 " + rifles + "\n",
        "j1 3 3 3 4 1001 " + rifles + "\n",
        "j1 3 3 3 4 1 " + rifles + "\n8 8 " + unitLine.substr(0, 20) + "\n",
        "j1 3 3 3 4 1 " + rifles,
        "v1 2",
        "v1 2 3 4 1 99999 5",
        "t" + std::string(70000, 'x'),
        "D2 report",
        "D0",
        "s2\n" + battle,
        "s0" + battle,
        "k0\n" + battle.substr(0, battle.size() / 2),
        "wanything",
        std::string(10'000'000, '\x7f'),
    };
    services.boxes.Answer(platform::ui::kAnswerOk);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        frame.DispatchGameMessage(text, 2);
        EXPECT_EQ(Battle(), battle);
        EXPECT_EQ(frame.GetLocalSide(), 0);
    }
}

// A peer or a record could otherwise make this copy open any file.
TEST_F(GameMessageTest, AWholeBattleNamingFilesOutsideItsFolderIsRefused)
{
    OrdersFrame& frame = StartMessageBattle();
    const std::string battle = Battle();
    const std::vector<std::string> lines = SplitLines(battle);
    ASSERT_GT(lines.size(), 9u);
    const auto naming = [&](std::size_t line, const std::string& name) {
        std::vector<std::string> changed = lines;
        changed[line] = ScrambleLine(name) + " ";
        return JoinLines(changed);
    };
    EXPECT_TRUE(game_message::IsSafeBattleText(battle));
    EXPECT_TRUE(game_message::IsSafeBattleText(naming(8, "maps/ai.map")));
    for (const std::string& text : { naming(8, "/etc/ai.map"), naming(9, "../ai.org"), naming(8, "maps/../../ai.map"),
             naming(9, "C:\\ai.org"), naming(8, "\\\\host\\ai.map") }) {
        EXPECT_FALSE(game_message::IsSafeBattleText(text));
        services.boxes.Answer(platform::ui::kAnswerOk);
        frame.DispatchGameMessage("s0\n" + text, 2);
        EXPECT_EQ(Battle(), battle);
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(GameMessageTest, AWholeBattleThatFailsMidwayIsPutBackWithTheSidesAndFog)
{
    OrdersFrame& frame = StartMessageBattle();
    CGame& game = frame.Game();
    game.m_aiFog[1] = 1;
    const std::string battle = Battle();
    const std::string truncated = battle.substr(0, battle.size() * 2 / 3);
    for (const char letter : { 's', 'k' }) {
        for (const bool modified : { false, true }) {
            SCOPED_TRACE(::testing::Message() << letter << " modified " << modified);
            frame.SetModified(modified);
            const std::size_t boxes = services.boxes.shown.size();
            services.boxes.Answer(platform::ui::kAnswerOk);
            frame.DispatchGameMessage(std::string(1, letter) + "0\n" + truncated, 2);
            EXPECT_EQ(Battle(), battle);
            EXPECT_EQ(frame.GetLocalSide(), 0);
            EXPECT_EQ(game.m_aiFog[1], 1);
            EXPECT_EQ(frame.IsModified(), modified) << "the changes not saved yet";
            ASSERT_EQ(services.boxes.shown.size(), boxes + 1);
            EXPECT_EQ(services.boxes.shown.back().text, "Error reading scenario file");
            EXPECT_EQ(services.boxes.shown.back().caption, "File Read Error");
        }
    }
    EXPECT_TRUE(services.boxes.AllAnswered());
}

TEST_F(GameMessageTest, ACheckpointIsTakenOverKeepingWhoPlaysAndWhatEachSideSees)
{
    OrdersFrame& frame = StartMessageBattle();
    CGame& game = frame.Game();
    const std::string before = Battle();
    // The sender's battle: the rifles moved, side 1 to the computer.
    const std::string rifles = HexText({ 3, 3 });
    std::istringstream move(rifles);
    ASSERT_TRUE(game.ReadHexState(move, 5, 2, true));
    std::istringstream none("0 0 0 -1 0 1 0 1 3 -1 0 -1 64 0 0 0 -1 0 -1 -1");
    ASSERT_TRUE(game.ReadHexState(none, 3, 3, true));
    game.m_aiMode[1] = kAiScenarioComputer;
    game.m_aiFog[1] = 1;
    const std::string sent = Battle();
    std::istringstream back(before);
    ASSERT_TRUE(game.ReadBattle(back, true));
    ASSERT_EQ(Battle(), before);

    frame.SetModified(false);
    EXPECT_TRUE(DrawsNothing([&] { frame.DispatchGameMessage("k1\n" + sent, 2); }));
    EXPECT_EQ(HexText({ 5, 2 }), rifles);
    // It holds the sender's orders, which this copy's file does not.
    EXPECT_TRUE(frame.IsModified());
    EXPECT_EQ(game.m_aiMode[1], kAiManual);
    EXPECT_EQ(game.m_aiFog[1], 0);
    EXPECT_EQ(frame.GetLocalSide(), 0);
}

// A checkpoint ten times larger is taken over in about ten times the time:
// the message read, the battle read in place of this copy's (kept until the
// read is through), and compared with the checkpoints taken before. The
// battle grows by its eliminated units; none stands on the map, whose
// pictures and repaint are the same whatever the battle's size.
TEST_F(GameMessageTest, TakingOverACheckpointGrowsLinearlyWithTheBattle)
{
    AiScenario scenario;
    scenario.Eliminated(kUsRifle, 112);
    OrdersFrame& frame = StartBattle(scenario);
    frame.SetMode(CSpecialFrame::kModemHost);
    frame.SetLocalSide(0);
    // A small window: the repaint after each take-over is the same whatever
    // the battle's size.
    host->Resize({ 320, 240 });
    const std::string battle = Battle();
    // The eliminated unit's line as many times as asked, and a title whose
    // digits each take-over changes, so that each is a checkpoint not seen.
    const std::size_t unitStart = battle.find("\n15 ") + 1;
    const std::string eliminated = battle.substr(unitStart, battle.find('\n', unitStart) + 1 - unitStart);
    const std::size_t titleStart = battle.find('\n') + 1;
    const std::size_t titleEnd = battle.find('\n', titleStart);
    const auto checkpointOf = [&](int units) {
        std::string lines;
        for (int i = 1; i < units; ++i)
            lines += eliminated;
        return "k0\n" + battle.substr(0, titleStart) + "Checkpoint 000000"
            + battle.substr(titleEnd, unitStart - titleEnd) + lines + battle.substr(unitStart);
    };
    std::string small = checkpointOf(1000);
    std::string large = checkpointOf(10000);
    // The title's six digits, after "k0\n" and "Checkpoint ".
    const std::size_t digits = 3 + titleStart + 11;
    int taken = 0;
    const auto takeOver = [&](std::string& message) {
        const std::string number = std::to_string(++taken);
        message.replace(digits + 6 - number.size(), number.size(), number);
        frame.DispatchGameMessage(message, 2);
        ASSERT_EQ(frame.Game().m_title.str(), message.substr(digits - 11, 17));
    };
    EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { takeOver(small); }, [&] { takeOver(large); }));
    EXPECT_EQ(frame.Game().m_eliminated.Count(), 10000u);
}

// Copy A gives the orders; copy B, a caller playing the other side, is sent
// A's battle and then each order's texts: what they carry lands on B as it
// stands on A, and no message makes B draw from the generator.
TEST_F(GameMessageTest, OrdersGivenOnOneCopyLandOnTheOtherAlike)
{
    OrdersFrame& a = StartMessageBattle();
    OrdersFrame b(services.Get(), Resources(), CommandLine {});
    platform::testing::HeadlessFrameHost bHost(b, services.Get());
    ASSERT_TRUE(bHost.Create());
    b.SetMode(CSpecialFrame::kModemCaller);
    b.SetLocalSide(1);
    const auto battleOf = [](OrdersFrame& frame) {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteBattle(out));
        return out.str();
    };
    const auto hexOf = [](OrdersFrame& frame, HexPos hex) {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteHexState(out, hex.column, hex.row));
        return out.str();
    };
    // Everything A sent so far, dispatched to B.
    const auto forward = [&] {
        const std::vector<std::string> sent = recorder.messages;
        recorder.messages.clear();
        for (const std::string& text : sent) {
            SCOPED_TRACE(text.substr(0, 40));
            EXPECT_TRUE(DrawsNothing([&] { b.DispatchGameMessage(text, 1); }));
        }
        return sent;
    };
    recorder.messages.clear();
    a.SendBattleState();
    forward();
    EXPECT_EQ(battleOf(b), battleOf(a));
    EXPECT_EQ(b.GetLocalSide(), 1);

    // A move of the rifles one hex north.
    Select({ 3, 3 }, { 0 });
    SetClickedHex({ 3, 2 });
    Select({ 3, 3 }, { 0 });
    a.MoveToHex();
    const std::vector<std::string> move = forward();
    ASSERT_FALSE(move.empty());
    for (const HexPos hex : { HexPos { 3, 3 }, HexPos { 3, 2 } })
        EXPECT_EQ(hexOf(b, hex), hexOf(a, hex));

    // A direct fire of the half-track left behind at the grenadiers.
    Select({ 3, 3 }, { 0 });
    platform::Modifiers ctrl;
    ctrl.ctrl = true;
    services.keys.Set(ctrl);
    MouseAt({ 3, 5 }, platform::MouseKind::RightDown);
    services.keys.Set(platform::Modifiers {});
    const std::vector<std::string> fire = forward();
    ASSERT_FALSE(fire.empty());
    EXPECT_EQ(fire.front().front(), 'f');
    for (const HexPos hex : { HexPos { 3, 3 }, HexPos { 3, 5 }, HexPos { 3, 4 } })
        EXPECT_EQ(hexOf(b, hex), hexOf(a, hex));

    // The limits of opportunity fire.
    a.Game().m_unitLimits[0][1][2] = 4;
    a.SendOpFireLimits(0, 1, 2, 4);
    forward();
    EXPECT_EQ(b.Game().m_unitLimits[0][1][2], 4);

    // The phase end: the battle first, whole.
    a.SendCheckpoint();
    forward();
    EXPECT_EQ(battleOf(b), battleOf(a));
    EXPECT_EQ(b.GetLocalSide(), 1);
}

// An air strike resolved on copy A, its texts dispatched to copy B: the
// cells it was sent to and struck stand on B as on A (also when it turned
// to a neighbour or was recalled), and B plays the attack with A's aircraft.
TEST_F(GameMessageTest, AnAirStrikeLeavesTheOtherCopysCellsAsItsOwnAndShowsItsAircraft)
{
    constexpr std::uint32_t kUsAircraft = 10500;
    struct Case {
        const char* name;
        HexPos sentTo;
        bool contact; // side 0 has contact with the grenadiers at (7, 5)
        bool attacks;
    };
    const Case cases[] = {
        { "lands where it was sent", { 7, 5 }, true, true },
        { "turns to the grenadiers two hexes off", { 7, 3 }, true, true },
        { "recalled: nothing known there", { 7, 5 }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrdersFrame& a = StartMessageBattle();
        CGame& game = a.Game();
        game.m_aircraftPool.Append(game.m_platoonTypes.FindById(kUsAircraft));
        game.SetContact(7, 5, 0, c.contact ? 1 : 0, c.contact ? 1 : 0);
        game.m_airStrikeValue.At(c.sentTo.column, c.sentTo.row) = 6;
        game.m_airStrikeSide.At(c.sentTo.column, c.sentTo.row) = 0;
        Peer b(services.Get(), Resources());
        recorder.messages.clear();
        a.SendBattleState();
        for (const std::string& text : recorder.messages)
            b.frame.DispatchGameMessage(text, 1);
        // A sound class of its own, so the sound names the aircraft.
        PlatoonType* aircraft = b.frame.Game().m_platoonTypes.FindById(kUsAircraft);
        ASSERT_NE(aircraft, nullptr);
        aircraft->m_value27 = 2;

        recorder.messages.clear();
        a.ResolveAirStrikeAtHex(c.sentTo.column, c.sentTo.row);
        const std::vector<std::string> sent = recorder.messages;
        std::string attack;
        for (const std::string& text : sent) {
            b.frame.DispatchGameMessage(text, 1);
            if (text.front() == 'd') {
                attack = text;
                EXPECT_EQ(std::filesystem::path(b.frame.LastSoundPath()).filename(), "2explosion0.wav");
            }
        }
        EXPECT_EQ(attack, c.attacks ? "d7 5 10500" : "");
        for (const HexPos hex : { c.sentTo, HexPos { 7, 5 } }) {
            EXPECT_EQ(
                b.frame.Game().m_airStrikeValue.At(hex.column, hex.row), game.m_airStrikeValue.At(hex.column, hex.row));
            EXPECT_EQ(
                b.frame.Game().m_airStrikeSide.At(hex.column, hex.row), game.m_airStrikeSide.At(hex.column, hex.row));
        }
        EXPECT_EQ(game.m_airStrikeValue.At(c.sentTo.column, c.sentTo.row), 0);
    }
}

// Every kind of order given through the frame on copy A (record mode, both
// sides its own), its texts dispatched to copy B (a caller playing side 1):
// each hex, total, list and mark the texts carry stands on B as on A, and
// B draws nothing from the generator, not even for the phase end, whose
// next phase A starts.
TEST_F(GameMessageTest, EachKindOfOrderLandsOnTheOtherCopyAlike)
{
    constexpr int kUsMortar = 10101;
    AiScenario scenario;
    scenario.airPower[0] = 2;
    scenario.options = kOptionDiggingIn;
    scenario.Unit(3, 3, kUsRifle, 112)
        .Unit(3, 3, kUsHalfTrack, 124)
        .Unit(1, 1, kUsMortar, 122)
        .Unit(1, 1, kUsMortar, 113)
        .Unit(0, 4, kUsRifle, 121)
        .Unit(6, 1, kUsRifle, 123)
        .Unit(4, 3, kUsRifle, 111)
        .Unit(3, 5, kDeGrenadier, 212)
        .Unit(3, 4, kDeGrenadier, 213)
        .Unit(7, 5, kDeGrenadier, 214)
        .Group(0, 0, kUsRifle, 101);
    scenario.counter = 6;
    OrdersFrame& a = StartBattle(scenario);
    CGame& game = a.Game();
    game.m_hexFlags.At(6, 2) = CGame::kHexMinefield3;
    game.m_objectives.At(0, 5).value = -4;
    game.m_smoke[0] = 3;

    OrdersFrame b(services.Get(), Resources(), CommandLine {});
    platform::testing::HeadlessFrameHost bHost(b, services.Get());
    ASSERT_TRUE(bHost.Create());
    b.SetMode(CSpecialFrame::kModemCaller);
    b.SetLocalSide(1);
    const auto hexOf = [](OrdersFrame& frame, HexPos hex) {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteHexState(out, hex.column, hex.row));
        return out.str();
    };
    const auto totalsOf = [](OrdersFrame& frame) {
        std::ostringstream out;
        EXPECT_TRUE(frame.Game().WriteSideTotals(out));
        return out.str();
    };
    const auto pendingOf = [](OrdersFrame& frame) {
        std::ostringstream out;
        for (const PendingFire& fire : frame.Game().m_pendingFire) {
            fire.Write(out);
            out << ';';
        }
        return out.str();
    };
    // The hexes a message names.
    const auto namedHexes = [](const std::string& text) {
        std::vector<HexPos> hexes;
        std::istringstream in(text.substr(1));
        HexPos first, second;
        switch (text.front()) {
        case 'n':
            if (in >> first.column >> first.row)
                hexes = { first };
            break;
        case 'x':
            if (in >> first.column >> first.row >> second.column >> second.row)
                hexes = { first, second };
            break;
        case 'a':
        case 'd':
        case 'e':
        case 'g':
        case 'h':
        case 'i':
        case 'm':
            if (in >> first.column >> first.row)
                hexes = { first };
            break;
        default:
            break;
        }
        return hexes;
    };
    recorder.messages.clear();
    a.SendBattleState();
    for (const std::string& text : recorder.messages)
        b.DispatchGameMessage(text, 1);
    recorder.messages.clear();
    ASSERT_EQ(Battle(), [&] {
        std::ostringstream out;
        EXPECT_TRUE(b.Game().WriteBattle(out));
        return out.str();
    }());

    struct Case {
        const char* name;
        std::function<void()> order;
        std::string letters; // each must be among the texts sent
    };
    const std::vector<Case> cases = {
        { "move",
            [&] {
                Select({ 3, 3 }, { 0 });
                SetClickedHex({ 3, 2 });
                Select({ 3, 3 }, { 0 });
                a.MoveToHex();
            },
            "x" },
        { "direct fire",
            [&] {
                Select({ 3, 3 }, { 0 });
                FireClick({ 3, 5 }, false);
            },
            "fhv" },
        { "indirect fire plotted",
            [&] {
                game.m_options |= kOptionPlottedIndirectFire;
                Select({ 1, 1 }, { 0 });
                FireClick({ 7, 4 }, false);
            },
            "n" },
        { "smoke plotted",
            [&] {
                Select({ 1, 1 }, { 1 });
                FireClick({ 6, 4 }, true);
            },
            "n" },
        { "indirect fire at once",
            [&] {
                game.m_options &= ~kOptionPlottedIndirectFire;
                game.m_pendingFire = PendingFireList {};
                b.Game().m_pendingFire = PendingFireList {};
                for (PlacedUnit& unit : game.m_stacks.At(1, 1))
                    unit.m_status &= ~static_cast<std::uint32_t>(kUnitFired);
                a.SendHex(1, 1);
                Select({ 1, 1 }, { 0 });
                FireClick({ 7, 4 }, false);
            },
            "fhv" },
        { "assault",
            [&] {
                Select({ 4, 3 }, { 0 });
                SetClickedHex({ 3, 4 });
                a.AddSelectionToAssault();
                services.dialogs.Script("ResultsDialog", [](platform::ui::Dialog& dialog, auto&) {
                    dialog.OnOk();
                    return 0;
                });
                host->Command(403);
            },
            "ahv" },
        { "air strike",
            [&] {
                Select({ 7, 5 }, {});
                host->Command(309);
            },
            "i" },
        { "undo",
            [&] {
                Select({ 6, 1 }, { 0 });
                SetClickedHex({ 5, 1 });
                Select({ 6, 1 }, { 0 });
                a.MoveToHex();
                host->Command(313);
                EXPECT_EQ(game.m_stacks.At(6, 1).Count(), 1u) << "undone: " << StatusText();
            },
            "xh" },
        { "mine",
            [&] {
                Select({ 6, 1 }, { 0 });
                host->Command(1804);
            },
            "m" },
        { "reinforcement",
            [&] {
                services.dialogs.Script("ArrivedDialog", [](platform::ui::Dialog&, auto& controls) {
                    controls.SelectListItem(101, 0);
                    controls.Click(1);
                    return 0;
                });
                a.RunArrivedDialog();
            },
            "rhv" },
        { "unit command",
            [&] {
                Select({ 0, 4 }, { 0 });
                host->Command(304);
            },
            "g" },
        { "removal on a negative objective",
            [&] {
                Select({ 0, 4 }, { 0 });
                SetClickedHex({ 0, 5 });
                Select({ 0, 4 }, { 0 });
                a.MoveToHex();
                Select({ 0, 5 }, { 0 });
                host->Command(312);
            },
            "xge" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.messages.clear();
        c.order();
        const std::vector<std::string> sent = recorder.messages;
        recorder.messages.clear();
        std::string letters;
        for (const std::string& text : sent)
            letters += text.empty() ? '?' : text.front();
        for (const char letter : c.letters)
            EXPECT_NE(letters.find(letter), std::string::npos)
                << letter << " not in " << letters << " " << StatusText();
        for (const std::string& text : sent) {
            SCOPED_TRACE(text.substr(0, 40));
            EXPECT_TRUE(DrawsNothing([&] { b.DispatchGameMessage(text, 1); }));
        }
        for (const std::string& text : sent)
            for (const HexPos hex : namedHexes(text)) {
                if (game.m_map.IsOnMap(hex.column, hex.row)) {
                    EXPECT_EQ(hexOf(b, hex), hexOf(a, hex)) << hex.column << ' ' << hex.row;
                }
            }
        EXPECT_EQ(totalsOf(b), totalsOf(a));
        EXPECT_EQ(pendingOf(b), pendingOf(a));
        EXPECT_EQ(b.Game().m_reinforcements.Count(), game.m_reinforcements.Count());
        EXPECT_EQ(b.Game().m_airPower[0], game.m_airPower[0]);
        EXPECT_EQ(b.Game().m_airStrikeValue.At(7, 5), game.m_airStrikeValue.At(7, 5));
        EXPECT_EQ(b.Game().m_objectives.At(0, 5).value, game.m_objectives.At(0, 5).value);
    }

    // The phase end: A starts side 1's phase; B, now playing side 0, only
    // ends this one.
    b.SetLocalSide(0);
    recorder.messages.clear();
    host->Command(201);
    const std::vector<std::string> sent = recorder.messages;
    ASSERT_FALSE(sent.empty());
    for (const std::string& text : sent) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_TRUE(DrawsNothing([&] { b.DispatchGameMessage(text, 1); }));
    }
    EXPECT_EQ(b.Game().m_map.GetSide(), game.m_map.GetSide());
    EXPECT_EQ(b.Game().m_map.GetPhase(), game.m_map.GetPhase());
    EXPECT_EQ(b.Game().m_map.GetSide(), 1);
}

// The demo battle, the computer giving side 0's and side 1's orders on copy
// A (record mode); each text is dispatched to copy B the moment A sends it:
// every hex a text names then stands on B as on A, the side totals too, and
// B never draws from the generator. Phase ends bring the checkpoint and 'p'.
TEST_F(GameMessageTest, TheComputersOrdersOnTheDemoLandOnTheOtherCopyAsSent)
{
    services.profile.SetInt("Options", "rules", 0x58);
    services.profile.SetInt("Options", "details", 0);
    ModeFrame& a = StartModeDemo();
    a.SetMode(CSpecialFrame::kRecord);
    Peer b(services.Get(), Resources());
    const auto hexOf = [](CGame& game, HexPos hex) {
        // A known contact keeps its smaller value on the receiver (the
        // contact rule of the hex reader) until the phase end's checkpoint.
        int kept[2];
        for (int side = 0; side < 2; ++side) {
            kept[side] = game.m_contact[side].At(hex.column, hex.row).value;
            game.m_contact[side].At(hex.column, hex.row).value = 0;
        }
        std::ostringstream out;
        EXPECT_TRUE(game.WriteHexState(out, hex.column, hex.row));
        for (int side = 0; side < 2; ++side)
            game.m_contact[side].At(hex.column, hex.row).value = kept[side];
        return out.str();
    };
    const auto totalsOf = [](CGame& game) {
        std::ostringstream out;
        EXPECT_TRUE(game.WriteSideTotals(out));
        return out.str();
    };
    struct ToPeer final : IGameMessageSink {
        std::function<void(const std::string&)> deliver;
        void Send(const std::string& message, std::uint32_t) override { deliver(message); }
    } toPeer;
    std::string letters;
    int phaseEnds = 0;
    bool phaseEnded = false;
    const auto dispatch = [&](const std::string& text) {
        const std::uint32_t generator = GlobalRandomGenerator().State();
        b.frame.DispatchGameMessage(text, 1);
        EXPECT_EQ(GlobalRandomGenerator().State(), generator);
    };
    toPeer.deliver = [&](const std::string& text) {
        ASSERT_FALSE(text.empty());
        SCOPED_TRACE(text.substr(0, 40));
        CGame& game = a.Game();
        // B ends the phase once A started the next: B plays the side that
        // does not move now, so it only follows.
        if (phaseEnded) {
            phaseEnded = false;
            b.frame.SetLocalSide(game.m_map.GetSide() == 1 ? 0 : 1);
            dispatch("p");
            EXPECT_EQ(b.frame.Game().m_map.GetSide(), game.m_map.GetSide());
            EXPECT_EQ(b.frame.Game().m_map.GetPhase(), game.m_map.GetPhase());
        }
        if (letters.find(text.front()) == std::string::npos)
            letters += text.front();
        if (text == "p") {
            phaseEnded = true;
            if (++phaseEnds == 4)
                a.ComputerTurn().RequestStop();
            return;
        }
        dispatch(text);
        std::istringstream in(text.substr(1));
        HexPos first, second;
        switch (text.front()) {
        case 'x':
            if (in >> first.column >> first.row >> second.column >> second.row) {
                EXPECT_EQ(hexOf(b.frame.Game(), second), hexOf(game, second));
            }
            break;
        case 'g':
        case 'h':
            if (in >> first.column >> first.row) {
                EXPECT_EQ(hexOf(b.frame.Game(), first), hexOf(game, first)) << first.column << ' ' << first.row;
            }
            break;
        case 'v':
            EXPECT_EQ(totalsOf(b.frame.Game()), totalsOf(game));
            break;
        default:
            break;
        }
    };
    a.SetMessageSink(&toPeer);
    a.SendBattleState();
    services.dialogs.ScriptEvery("BlankDialog", [](platform::ui::Dialog& dialog, auto&) {
        dialog.OnOk();
        return 0;
    });
    a.Game().SetSideComputer(0);
    a.Game().SetSideComputer(1);
    a.StartComputerTurnIfNeeded(true);
    a.SetMessageSink(nullptr);
    EXPECT_GE(phaseEnds, 4);
    for (const char letter : std::string("skpxhv"))
        EXPECT_NE(letters.find(letter), std::string::npos) << letter << " not in " << letters;
}

} // namespace
