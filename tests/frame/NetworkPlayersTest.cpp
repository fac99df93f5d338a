// Several players a side in network play: the lists every copy keeps, who
// commands which units, the Multi-Player dialog's actions, the control
// messages with the senders allowed to send them, and the network timer.

#include <sstream>
#include <tuple>

#include "platform/ui/MessageBoxes.h"
#include "special/MultiPlayerDialog.h"
#include "special/NetSession.h"
#include "tests/frame/ModeFrame.h"

namespace {

class PlayersFrame : public ModeFrame {
public:
    using ModeFrame::ModeFrame;
    void GiveSession(std::unique_ptr<NetSession> session) { m_netSession = std::move(session); }
    CMultiPlayerDialog& Dialog() { return *m_multiPlayerDialog; }
    void SetPlaysHostSide(bool on) { m_playsHostSide = on; }
    bool PlaysHostSide() const { return m_playsHostSide; }
    int TimerMinutes() const { return m_timerMinutes; }
    std::vector<GamePlayer>& List(int side) { return m_playerLists[side]; }
};

// The parts one after the other.
template <class... Parts> std::string Cat(const Parts&... parts)
{
    std::string text;
    (text.append(parts), ...);
    return text;
}

// What the lists hold, to compare whole.
std::string Lists(const PlayersFrame& frame)
{
    std::ostringstream out;
    for (int side = 0; side < 2; ++side) {
        out << side << ':';
        for (const GamePlayer& p : frame.PlayerList(side)) {
            out << ' ' << p.id << '/' << p.name.str() << '/' << int(p.flags) << '[';
            for (int id : p.assignments)
                out << id << ',';
            out << ']';
        }
        out << '\n';
    }
    return out.str();
}

// Player ids in the session: the host is 1, callers follow.
constexpr std::uint32_t kHost = 1;
constexpr std::uint32_t kCaller = 2;

class NetworkPlayersTest : public ModeFrameFixture {
protected:
    // The demo in a frame of network play in `mode`, this copy's player
    // `own` (the host, or the first caller), its messages recorded.
    PlayersFrame& Start(int mode, std::uint32_t own = kHost)
    {
        PlayersFrame& frame = StartScenarioIn<PlayersFrame>("demo.scn");
        m_host = std::make_unique<NetSession>(services.Get(), [] {});
        EXPECT_TRUE(m_host->Create(false));
        EXPECT_TRUE(m_host->HostSession("Velmora", "Host", { "TCP/IP", 0, {} }));
        if (own == kHost) {
            frame.GiveSession(std::move(m_host));
        } else {
            auto caller = std::make_unique<NetSession>(services.Get(), [] {});
            EXPECT_TRUE(caller->Create(false));
            std::vector<SessionEntry> sessions;
            ConnectionEntry typed { "TCP/IP", 26101,
                Cat(std::string("127.0.0.1:"), std::to_string(m_host->BoundPort())) };
            EXPECT_TRUE(caller->EnumSessions(typed, sessions));
            EXPECT_EQ(sessions.size(), 1u);
            EXPECT_TRUE(caller->JoinSession("Caller", sessions.at(0)));
            EXPECT_EQ(caller->OwnPlayerId(), own);
            frame.GiveSession(std::move(caller));
        }
        frame.SetMode(mode);
        frame.SetLocalSide(0);
        frame.SetMessageSink(&sent);
        services.boxes.shown.clear();
        return frame;
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : services.boxes.shown)
            texts.push_back(box.text);
        services.boxes.shown.clear();
        return texts;
    }
    // The top-level node of the side, one of its companies, and a platoon
    // of that company that stands on the map.
    struct Chain {
        int top = -1, company = -1;
        HexPos hex { -1, -1 };
        int position = 0;
        const OrgNode* unitNode = nullptr;
    };
    Chain FindChain(PlayersFrame& frame, int side)
    {
        Chain chain;
        CGame& game = frame.Game();
        for (int x = 0; x < game.m_stacks.Width(); ++x)
            for (int y = 0; y < game.m_stacks.Height(); ++y)
                for (int p = 1; const UnitNode* unit = game.GetStackNode(x, y, p); ++p) {
                    const OrgNode* node = unit->value.m_node;
                    if (chain.unitNode || !node || HasStatus(unit->value, kUnitCarrying) || node->GetSide() != side
                        || !node->m_parent || !node->m_parent->m_parent || node->m_parent->m_parent->m_parent)
                        continue;
                    chain = { node->m_parent->m_parent->m_id, node->m_parent->m_id, { x, y }, p, node };
                }
        EXPECT_NE(chain.unitNode, nullptr);
        return chain;
    }
    std::string BattleText(PlayersFrame& frame)
    {
        std::ostringstream out;
        frame.Game().WriteBattle(out);
        return out.str();
    }

    MessageRecorder sent;
    std::unique_ptr<NetSession> m_host;
};

TEST_F(NetworkPlayersTest, TheFirstPlayerOfASideHoldsItsTopOrganisationsAndAnIdIsInOneListOnce)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    const Chain chain = FindChain(frame, 0);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    frame.AddPlayer("Bob", 1, 6);
    EXPECT_EQ(
        Lists(frame), Cat(std::string("0: 1/Host/0["), std::to_string(chain.top), ",] 5/Ann/0[]\n1: 6/Bob/0[200,]\n"));
    // The host tells everyone of each addition.
    EXPECT_EQ(sent.messages, (std::vector<std::string> { "A0 1 Host", "A0 5 Ann", "A1 6 Bob" }));
    EXPECT_TRUE(frame.IsScrollToEnemyAction());
    // Adding again moves the player: once in one list.
    frame.AddPlayer("Ann", 1, 5);
    EXPECT_EQ(
        Lists(frame), Cat(std::string("0: 1/Host/0["), std::to_string(chain.top), ",]\n1: 6/Bob/0[200,] 5/Ann/0[]\n"));
    // The other side has a second player: its actions are not followed.
    EXPECT_FALSE(frame.IsScrollToEnemyAction());
    frame.RemovePlayer(6);
    frame.RemovePlayer(99);
    EXPECT_EQ(Lists(frame), Cat(std::string("0: 1/Host/0["), std::to_string(chain.top), ",]\n1: 5/Ann/0[]\n"));
    // A battle start gives each side's first player all of it again.
    frame.BeginPlayerTurn(String());
    EXPECT_EQ(Lists(frame), Cat(std::string("0: 1/Host/0["), std::to_string(chain.top), ",]\n1: 5/Ann/0[200,]\n"));
    // The lists reset: the host enters itself alone, and follows the enemy.
    frame.ResetPlayerLists();
    EXPECT_EQ(Lists(frame), Cat(std::string("0: 1/Host/0["), std::to_string(chain.top), ",]\n1:\n"));
    EXPECT_TRUE(frame.IsScrollToEnemyAction());
    EXPECT_TRUE(frame.Dialog().HasHostControls());
    EXPECT_TRUE(frame.Dialog().HasCommanderControls());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NetworkPlayersTest, ACallerFirstOnItsSideIsToldItIsTheCommander)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    frame.SetLocalSide(1);
    sent.messages.clear();
    frame.AddPlayer("Host", 0, kHost);
    EXPECT_TRUE(Boxes().empty());
    frame.AddPlayer("Caller", 1, kCaller);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "You are the Commander for your side" });
    EXPECT_TRUE(frame.Dialog().HasCommanderControls());
    EXPECT_TRUE(frame.IsFirstPlayerOfSide(1));
    EXPECT_FALSE(frame.IsFirstPlayerOfSide(0));
    // Only the host announces players.
    EXPECT_TRUE(sent.messages.empty());
}

TEST_F(NetworkPlayersTest, TheMostSpecificAssignmentCommandsAUnit)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    const Chain chain = FindChain(frame, 0);
    frame.SetLocalSide(frame.Game().m_map.GetSide());
    const int side = chain.unitNode->GetSide();
    frame.AddPlayer("Host", side, kHost);
    frame.AddPlayer("Ann", side, 5);
    const std::vector<int> at { chain.position };
    // The host holds the battalion: every unit of it.
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), kHost);
    EXPECT_TRUE(frame.AreUnitsUnderLocalCommand(at, chain.hex.column, chain.hex.row));
    // Ann holds the unit's company: hers, though the host holds the battalion.
    frame.SetPlayerAssignments(5, side, { chain.company });
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), 5);
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode->m_parent->m_parent), kHost);
    EXPECT_FALSE(frame.AreUnitsUnderLocalCommand(at, chain.hex.column, chain.hex.row));
    // Equal nodes: the later player in the list.
    frame.SetPlayerAssignments(kHost, side, { chain.company });
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), 5);
    // Nobody's: no commander.
    frame.SetPlayerAssignments(kHost, side, {});
    frame.SetPlayerAssignments(5, side, {});
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), -1);
    EXPECT_EQ(frame.FindCommandingPlayer(nullptr), -1);
    EXPECT_FALSE(frame.AreUnitsUnderLocalCommand(at, chain.hex.column, chain.hex.row));
    // A carrier with units loaded never blocks an order.
    PlacedUnit& unit = frame.Game().GetStackNode(chain.hex.column, chain.hex.row, chain.position)->value;
    unit.m_status |= kUnitCarrying;
    EXPECT_TRUE(frame.AreUnitsUnderLocalCommand(at, chain.hex.column, chain.hex.row));
    unit.m_status &= ~std::uint32_t(kUnitCarrying);
    // A position naming no unit is no unit of ours.
    EXPECT_FALSE(frame.AreUnitsUnderLocalCommand({ 99 }, chain.hex.column, chain.hex.row));
    // Without a session every unit is under local command.
    frame.GiveSession(nullptr);
    EXPECT_TRUE(frame.AreUnitsUnderLocalCommand(at, chain.hex.column, chain.hex.row));
}

// The Artillery Dialog lists every battery of the side, off-map ones too: a
// mission is fired only by the player commanding the unit.
TEST_F(NetworkPlayersTest, AnOffMapUnitsMissionBelongsToThePlayerCommandingItsNode)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    const Chain chain = FindChain(frame, 0);
    const int side = chain.unitNode->GetSide();
    frame.AddPlayer("Host", side, kHost);
    frame.AddPlayer("Ann", side, 5);
    CGame& game = frame.Game();
    OffMapUnit battery { game.GetStackNode(chain.hex.column, chain.hex.row, chain.position)->value, -1, -1 };
    const PlacedUnit& offMap = game.m_offMapUnits.Append(battery)->value.unit;
    battery.unit.m_node = nullptr;
    const PlacedUnit& outsideTree = game.m_offMapUnits.Append(battery)->value.unit;

    EXPECT_TRUE(frame.IsMissionUnderLocalCommand(offMap, -1, -1));
    EXPECT_TRUE(frame.IsMissionUnderLocalCommand(outsideTree, -1, -1)) << "the Commander's";
    frame.SetPlayerAssignments(5, side, { chain.company });
    EXPECT_FALSE(frame.IsMissionUnderLocalCommand(offMap, -1, -1));
    EXPECT_TRUE(frame.IsMissionUnderLocalCommand(outsideTree, -1, -1));
    // Ann promoted to Commander: the unit outside the tree is hers.
    frame.PromoteToCommander(2, side);
    EXPECT_FALSE(frame.IsMissionUnderLocalCommand(outsideTree, -1, -1));
    frame.GiveSession(nullptr);
    EXPECT_TRUE(frame.IsMissionUnderLocalCommand(offMap, -1, -1));
}

TEST_F(NetworkPlayersTest, AssignRefusesWhatItMayNotDoAndMovesANodeBetweenPlayers)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    const Chain chain = FindChain(frame, 0);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    frame.AddPlayer("Bob", 1, 6);
    sent.messages.clear();
    const std::string before = Lists(frame);
    struct Case {
        int node, position, side;
        const char* refusal;
    };
    const Case cases[] = {
        { -1, 1, 0, "No selections have been made for assignment" },
        { chain.company, 1, -1, "No selections have been made for assignment" },
        { 424242, 1, 0, "No selections have been made for assignment" },
        { 200, 0, 1, "Cannot make assignments for other side" },
        { 200, 1, 0, "Cannot make assignments across sides" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        frame.Dialog().SetSelectedNodeId(c.node);
        frame.Dialog().SetSelectedPosition(c.position);
        frame.Dialog().SetSelectedSide(c.side);
        frame.StatusBar().SetPaneText(0, "");
        frame.OnAssign();
        EXPECT_EQ(frame.StatusBar().GetPaneText(0), c.refusal);
        EXPECT_EQ(Lists(frame), before);
        EXPECT_TRUE(sent.messages.empty());
    }
    // The battalion moves from the host to Ann: the host's 'F' first.
    frame.Dialog().SetSelectedNodeId(chain.top);
    frame.Dialog().SetSelectedPosition(1);
    frame.Dialog().SetSelectedSide(0);
    frame.OnAssign();
    EXPECT_EQ(sent.messages,
        (std::vector<std::string> { "F0 1 0", Cat(std::string("F0 5 1\n"), std::to_string(chain.top)) }));
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), 5);
    // Deassigned, nobody holds it; a second Deassign finds nobody.
    sent.messages.clear();
    frame.OnDeassign();
    frame.OnDeassign();
    EXPECT_EQ(sent.messages, std::vector<std::string> { "F0 5 0" });
    EXPECT_EQ(frame.FindCommandingPlayer(chain.unitNode), -1);
    // A row the list lacks: nothing.
    frame.Dialog().SetSelectedPosition(7);
    sent.messages.clear();
    frame.OnAssign();
    EXPECT_TRUE(sent.messages.empty());
}

TEST_F(NetworkPlayersTest, PromoteAndSwitchOnTheHost)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    frame.AddPlayer("Bob", 0, 6);
    sent.messages.clear();
    CMultiPlayerDialog& dialog = frame.Dialog();
    // The Commander selected, no side, no row, a row too far: nothing.
    for (auto [position, side] : { std::pair { 0, 0 }, { 1, -1 }, { -1, 0 }, { 3, 0 } }) {
        dialog.SetSelectedPosition(position);
        dialog.SetSelectedSide(side);
        frame.OnPromote();
    }
    EXPECT_TRUE(sent.messages.empty());
    dialog.SetSelectedPosition(2);
    dialog.SetSelectedSide(0);
    frame.OnPromote();
    EXPECT_EQ(sent.messages, std::vector<std::string> { "H3 0" });
    EXPECT_EQ(frame.PlayerList(0).front().id, 6u);
    EXPECT_EQ(frame.PlayerList(0).at(1).id, kHost);
    // The host is told nothing of its own demotion.
    EXPECT_TRUE(Boxes().empty());

    // Switching one's own player does nothing; another goes over with 'A' then 'G'.
    sent.messages.clear();
    dialog.SetSelectedPosition(1);
    frame.OnSwitch();
    EXPECT_TRUE(sent.messages.empty());
    dialog.SetSelectedPosition(2);
    frame.OnSwitch();
    EXPECT_EQ(sent.messages, (std::vector<std::string> { "A1 5 Ann", "G1 5 Ann" }));
    EXPECT_EQ(frame.PlayerList(1).front().id, 5u);
    EXPECT_EQ(frame.PlayerList(0).size(), 2u);
}

TEST_F(NetworkPlayersTest, PromotionByPositionAndWhatACallerIsTold)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Caller", 0, kCaller);
    frame.AddPlayer("Cid", 0, 7);
    Boxes();
    struct Case {
        int position;
        const char* order; // ids front to back
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        { 2, "2 1 7", { "You have been promoted to Commander of your side" } },
        { 0, "7 2 1", { "You have been demoted from Commander of your side" } },
        { 1, "7 2 1", {} },
        { 4, "7 2 1", {} },
        { -1, "7 2 1", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        frame.PromoteToCommander(c.position, 0);
        std::string order;
        for (const GamePlayer& p : frame.PlayerList(0))
            order.append(order.empty() ? "" : " ").append(std::to_string(p.id));
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(Boxes(), c.boxes);
    }
    EXPECT_FALSE(frame.Dialog().HasCommanderControls());
}

TEST_F(NetworkPlayersTest, ControlMessagesChangeTheListsAsTheirSenderDid)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    const Chain chain = FindChain(frame, 0);
    frame.SetLocalSide(0);
    frame.SetPlaysHostSide(true);
    frame.DispatchGameMessage("A0 1 Host", kHost);
    frame.DispatchGameMessage("A0 2 Caller", kHost);
    frame.DispatchGameMessage("A1 3 Other side\nignored", kHost);
    const std::string top = std::to_string(chain.top);
    EXPECT_EQ(Lists(frame), Cat(std::string("0: 1/Host/0["), top, ",] 2/Caller/0[]\n1: 3/Other side/0[200,]\n"));
    // 'F' for this copy's player opens the dialog and says so.
    frame.DispatchGameMessage(Cat(std::string("F0 2 2\n"), std::to_string(chain.company), "\n999999"), kHost);
    EXPECT_EQ(Lists(frame),
        Cat(std::string("0: 1/Host/0["), top, ",] 2/Caller/0[", std::to_string(chain.company),
            ",]\n1: 3/Other side/0[200,]\n"));
    EXPECT_EQ(Boxes(), std::vector<std::string> { "Your org assignments have been changed" });
    frame.DispatchGameMessage("C2", kCaller);
    EXPECT_EQ(frame.PlayerList(0).at(1).flags, GamePlayer::kDone);
    // The phase end clears the marks of the side to move.
    ASSERT_EQ(frame.Game().m_map.GetSide(), 0);
    frame.EndPhase(true);
    EXPECT_EQ(frame.PlayerList(0).at(1).flags, 0);
    frame.DispatchGameMessage("H2 0", kHost);
    EXPECT_EQ(frame.PlayerList(0).front().id, kCaller);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "You have been promoted to Commander of your side" });
    // 'E': the host changed sides.
    frame.DispatchGameMessage("E", kHost);
    EXPECT_EQ(frame.GetLocalSide(), 1);
    EXPECT_EQ(frame.PlayerList(1).front().id, kCaller);
    // 'G' for another player: a box only.
    frame.DispatchGameMessage("G0 3 Other side", kHost);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "Player 'Other side' has changed sides" });
    // 'G' for this player: its side and what it sees change.
    frame.DispatchGameMessage("G0 2 Caller", kHost);
    EXPECT_EQ(frame.GetLocalSide(), 0);
    EXPECT_FALSE(frame.PlaysHostSide());
    EXPECT_EQ(frame.Game().m_aiFog[0], 0);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "You have been switched to the other side" });
    // 'y': a minute left.
    frame.DispatchGameMessage("y", frame.PlayerList(frame.Game().m_map.GetSide()).front().id);
    EXPECT_EQ(frame.StatusBar().GetControlIcon(), frame.IsLocalInControl() ? 2 : 3);
}

TEST_F(NetworkPlayersTest, HostileControlMessagesLeaveBattleAndListsAsTheyWere)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    frame.AddPlayer("Bob", 1, 6);
    Boxes();
    const std::string lists = Lists(frame);
    const std::string battle = BattleText(frame);
    const std::string huge(10000, 'x');
    const std::string messages[] = {
        "A2 7 Zed", "A-1 7 Zed", "A0 -7 Zed", "A0 99999999999 Zed", "A0", "Ax", // sides, ids, missing fields
        "B5 2 Ann", "B5 x", "B", // a side out of range, fields missing
        "C", "C-5", "C77", // nobody, or no number
        "F5 5 1\n110", "F0 77 1\n110", "F0 5 x", "F0", "F0 5 -3", // side, unknown player, counts
        "H9 0", "H-2 0", "H2 7", "Hx", // positions the list lacks, a side out of range
        "G9 6 Bob", "G0 x", // a side out of range
        "u-1", "u1441", "u99999999999", "ux", // minutes out of range
    };
    for (const std::string& text : messages) {
        SCOPED_TRACE(text);
        frame.DispatchGameMessage(text, kHost);
        EXPECT_EQ(Lists(frame), lists);
        EXPECT_EQ(BattleText(frame), battle);
        EXPECT_EQ(frame.TimerMinutes(), 0);
        EXPECT_TRUE(Boxes().empty());
    }
    // A count beyond the tree's nodes reads no further than the tree has.
    frame.DispatchGameMessage("F0 5 99999999\n110\n110", kHost);
    EXPECT_EQ(frame.PlayerList(0).at(1).assignments, (std::vector<int> { 110, 110 }));
    // A 10 KB name is cut to 79 bytes, never inside a character; an empty one is "Unknown".
    frame.DispatchGameMessage(Cat(std::string("A1 8 "), huge), kHost);
    EXPECT_EQ(frame.PlayerList(1).back().name.str(), huge.substr(0, 79));
    const std::string accented = Cat(std::string(78, 'a'),
        "\xc3\xa9"
        "b");
    frame.DispatchGameMessage(Cat(std::string("A1 9 "), accented), kHost);
    EXPECT_EQ(frame.PlayerList(1).back().name.str(), std::string(78, 'a'));
    frame.DispatchGameMessage("A1 10 ", kHost);
    EXPECT_EQ(frame.PlayerList(1).back().name.str(), "Unknown");
}

TEST_F(NetworkPlayersTest, EachLetterComesOnlyFromTheSendersAllowedToSendIt)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    ASSERT_EQ(frame.Game().m_map.GetSide(), 0);
    frame.AddPlayer("Host", 1, kHost);
    frame.AddPlayer("Mover", 0, 5); // the Commander of the side to move
    frame.AddPlayer("Helper", 0, 6);
    frame.AddPlayer("Waiter", 1, 7);
    // Each holds units of its side.
    frame.SetPlayerAssignments(6, 0, { FindChain(frame, 0).company });
    frame.SetPlayerAssignments(7, 1, { 200 });
    struct Case {
        const char* text;
        std::uint32_t allowed, refused;
    };
    const Case cases[] = {
        { "s0\nbattle", kHost, 5 },
        { "A0 9 Zed", kHost, 5 },
        { "E", kHost, 5 },
        { "G0 6 Helper", kHost, 5 },
        { "H2 0", kHost, 5 },
        { "u5", kHost, 5 },
        { "B8 1 Newcomer", 8, 6 }, // the sender's own id only
        { "C6", 6, 7 }, // its own id, a player of the side to move
        { "C6", 6, 5 }, // another player's id
        { "k0\nbattle", 5, 6 }, // the Commander of the side to move only
        { "p", 5, kHost },
        { "y", 5, 6 },
        { "F0 6 0", 5, 7 }, // the Commander of the side it names
        { "F1 7 0", kHost, 5 },
        { "F0 6 0", kHost, 6 },
        { "c12hello", 7, 0 }, // anyone
        { "x1 2 3 4", 6, 7 }, // any other order: the side to move
        { "x1 2 3 4", kHost, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(frame.IsAllowedSender(c.text, c.allowed));
        if (c.refused != 0) {
            EXPECT_FALSE(frame.IsAllowedSender(c.text, c.refused));
        }
    }
    // What is refused never reaches a handler.
    const std::string lists = Lists(frame);
    for (const char* text : { "A0 9 Zed", "H2 0", "E", "G1 6 Helper", "F1 7 1\n200", "C7", "u5" })
        frame.DispatchGameMessage(text, 5);
    EXPECT_EQ(Lists(frame), lists);
    EXPECT_EQ(frame.TimerMinutes(), 0);
    EXPECT_EQ(frame.GetLocalSide(), 0);
    // At a caller 'B' comes from nobody.
    frame.SetMode(CSpecialFrame::kModemCaller);
    EXPECT_FALSE(frame.IsAllowedSender("B8 1 Newcomer", 8));
    // The phase ended: the old side's late order is dropped, the new side's passes.
    frame.SetMode(CSpecialFrame::kModemHost);
    frame.Game().m_map.SetSide(1);
    EXPECT_FALSE(frame.IsAllowedSender("x1 2 3 4", 6));
    EXPECT_FALSE(frame.IsAllowedSender("p", 5));
    EXPECT_TRUE(frame.IsAllowedSender("x1 2 3 4", 7));
    EXPECT_TRUE(frame.IsAllowedSender("p", kHost));
}

TEST_F(NetworkPlayersTest, TheTimerWarnsAMinuteAheadThenEndsThePhase)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.SetLocalSide(frame.Game().m_map.GetSide());
    frame.AddPlayer("Host", frame.GetLocalSide(), kHost);
    sent.messages.clear();
    const auto clock = [&] {
        const BattleClock& c = frame.Game().m_map;
        return std::tuple { c.GetCounter(), c.GetSide(), c.GetPhase() };
    };
    const auto started = clock();
    // Two minutes: nothing for a minute, then the warning.
    frame.OnTimerSet(2);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "Timer has been set to 2 minutes" });
    services.AdvanceMs(59999);
    EXPECT_TRUE(sent.messages.empty());
    services.AdvanceMs(1);
    EXPECT_EQ(sent.messages, std::vector<std::string> { "y" });
    EXPECT_EQ(frame.StatusBar().GetControlIcon(), 2);
    // 0 cancels and disarms.
    frame.DispatchGameMessage("u0", kHost);
    EXPECT_EQ(Boxes(), std::vector<std::string> { "Timer has been canceled" });
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kNetworkTimer));
    EXPECT_EQ(frame.StatusBar().GetControlIcon(), 1);
    services.AdvanceMs(600000);
    EXPECT_EQ(sent.messages.size(), 1u);
    // One minute: the warning at once, the phase's end a minute later.
    sent.messages.clear();
    frame.OnTimerSet(1);
    services.AdvanceMs(1);
    EXPECT_EQ(sent.messages, std::vector<std::string> { "y" });
    services.AdvanceMs(60000);
    std::string letters;
    for (const std::string& text : sent.messages)
        letters += text.front();
    EXPECT_NE(letters.find("yk"), std::string::npos) << letters;
    EXPECT_NE(letters.find('p'), std::string::npos) << letters;
    EXPECT_NE(clock(), started);
}

TEST_F(NetworkPlayersTest, OnlyTheLocalCommandersCopyArmsTheTimer)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    const int toMove = frame.Game().m_map.GetSide();
    frame.SetLocalSide(toMove);
    frame.AddPlayer("Host", toMove, kHost);
    frame.AddPlayer("Caller", toMove, kCaller);
    frame.DispatchGameMessage("u5", kHost);
    EXPECT_EQ(frame.TimerMinutes(), 5);
    EXPECT_FALSE(frame.IsLocalCommander());
    EXPECT_FALSE(frame.IsTimerRunning(CSpecialFrame::kNetworkTimer));
    // Not the Commander: the phase command only marks this player done.
    sent.messages.clear();
    frame.MarkLocalPlayerDone();
    EXPECT_EQ(sent.messages, std::vector<std::string> { "C2" });
    EXPECT_EQ(frame.PlayerList(toMove).at(1).flags, GamePlayer::kDone);
    frame.PromoteToCommander(2, toMove);
    EXPECT_TRUE(frame.IsLocalCommander());
    frame.UpdateControlIndicator();
    EXPECT_TRUE(frame.IsTimerRunning(CSpecialFrame::kNetworkTimer));
}

TEST_F(NetworkPlayersTest, TheDialogsButtonsAndTreeSelectionReachTheFrame)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    sent.messages.clear();
    CMultiPlayerDialog& dialog = frame.Dialog();
    dialog.SetSelectedNodeId(110);
    dialog.SetSelectedPosition(1);
    dialog.SetSelectedSide(0);
    dialog.onHighlight();
    EXPECT_EQ(frame.MapView().GetHighlightNode(), frame.Game().m_orgTree.FindNode(110));
    dialog.onAssign();
    dialog.onDeassign();
    dialog.onPromote();
    // Promoted, Ann is the first row: the host's own row is not switched.
    dialog.onSwitch();
    EXPECT_EQ(sent.messages, (std::vector<std::string> { "F0 5 1\n110", "F0 5 0", "H2 0" }));
    dialog.SetSelectedPosition(0);
    dialog.onSwitch();
    EXPECT_EQ(sent.messages.back(), "G1 5 Ann");
    // The selection cleared: the highlight goes.
    dialog.SetSelectedNodeId(-1);
    dialog.onHighlight();
    EXPECT_EQ(frame.MapView().GetHighlightNode(), nullptr);
}

TEST_F(NetworkPlayersTest, ASideChangeSwapsTheListsAndTellsTheOthers)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Bob", 1, 6);
    sent.messages.clear();
    frame.SetLocalSide(0);
    EXPECT_TRUE(sent.messages.empty());
    frame.SetLocalSide(1);
    EXPECT_EQ(sent.messages, std::vector<std::string> { "E" });
    EXPECT_EQ(frame.PlayerList(1).front().id, kHost);
    EXPECT_EQ(frame.PlayerList(0).front().id, 6u);
    // A host with a caller opening a battle file keeps its callers.
    std::ostringstream file;
    ASSERT_TRUE(frame.WriteEncryptedBattle(file));
    std::string text = file.str();
    text[0] = '0';
    std::istringstream in(text);
    sent.messages.clear();
    ASSERT_TRUE(frame.ReadEncryptedBattle(in));
    EXPECT_EQ(frame.GetLocalSide(), 0);
    EXPECT_EQ(sent.messages, std::vector<std::string> { "E" });
    EXPECT_EQ(frame.PlayerList(0).front().id, kHost);
    EXPECT_EQ(frame.PlayerList(1).front().id, 6u);
    // Alone it starts afresh.
    frame.RemovePlayer(6);
    std::istringstream again(text);
    ASSERT_TRUE(frame.ReadEncryptedBattle(again));
    EXPECT_EQ(frame.PlayerList(0).size(), 1u);
    EXPECT_TRUE(frame.PlayerList(1).empty());
}

TEST_F(NetworkPlayersTest, ACallersSideIsSetOnceAtItsAnnounce)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    frame.AddPlayer("Host", 0, kHost);
    frame.DispatchGameMessage("B5 1 Evil", 5);
    ASSERT_EQ(frame.PlayerList(1).size(), 1u);
    // Announced again on the other side: still where it was.
    frame.DispatchGameMessage("B5 0 Evil", 5);
    EXPECT_EQ(frame.PlayerList(0).size(), 1u);
    ASSERT_EQ(frame.PlayerList(1).size(), 1u);
    EXPECT_EQ(frame.PlayerList(1).front().id, 5u);
}

TEST_F(NetworkPlayersTest, AnOrderIsTakenOnlyFromAPlayerOfTheSideToMoveThatCommandsUnits)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemHost);
    const Chain chain = FindChain(frame, 0);
    ASSERT_EQ(frame.Game().m_map.GetSide(), 0);
    frame.AddPlayer("Host", 0, kHost);
    frame.AddPlayer("Ann", 0, 5);
    frame.AddPlayer("Bob", 1, 6);
    int& limit = frame.Game().m_unitLimits[0][0][0];
    const int before = limit;
    const struct {
        std::uint32_t sender;
        const char* who;
    } refused[] = { { 5, "a player of the side to move without units" }, { 6, "a player of the other side" } };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.who);
        frame.DispatchGameMessage("q0 0 0 " + std::to_string(before + 7), c.sender);
        EXPECT_EQ(limit, before);
    }
    // Given a company, Ann gives orders, with its units.
    frame.DispatchGameMessage(Cat(std::string("F0 5 1\n"), std::to_string(chain.company)), kHost);
    frame.DispatchGameMessage("q0 0 0 " + std::to_string(before + 8), 5);
    EXPECT_EQ(limit, before + 8);
    CGame& game = frame.Game();
    const OrgNode* company = game.m_orgTree.FindNode(chain.company);
    HexPos other { -1, -1 };
    int otherPosition = 0;
    for (int x = 0; x < game.m_stacks.Width(); ++x)
        for (int y = 0; y < game.m_stacks.Height(); ++y)
            for (int p = 1; const UnitNode* unit = game.GetStackNode(x, y, p); ++p)
                if (unit->value.m_node && unit->value.m_node->GetSide() == 0
                    && !company->IsAncestorOf(unit->value.m_node) && !HasStatus(unit->value, kUnitCarrying)) {
                    other = { x, y };
                    otherPosition = p;
                }
    ASSERT_NE(other.column, -1);
    const auto plot = [](HexPos hex, int position) {
        const std::string at = std::to_string(hex.column) + " " + std::to_string(hex.row);
        return Cat(std::string("n"), at, " ", at, " ", std::to_string(position), " 0 0");
    };
    const std::size_t plotted = game.m_pendingFire.Count();
    frame.DispatchGameMessage(plot(other, otherPosition), 5);
    EXPECT_EQ(game.m_pendingFire.Count(), plotted);
    frame.DispatchGameMessage(plot(chain.hex, chain.position), 5);
    EXPECT_EQ(game.m_pendingFire.Count(), plotted + 1);
}

TEST_F(NetworkPlayersTest, ReportsFromAnotherCopyShowOnlyWhereItsPlayBringsThem)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    frame.SetPlaysHostSide(true);
    frame.Options().details = 2;
    frame.DispatchGameMessage("A0 1 Host", kHost);
    frame.DispatchGameMessage("A0 2 Caller", kHost);
    ASSERT_EQ(frame.Game().m_map.GetSide(), 0);
    services.dialogs.shown.clear();
    const auto shownCount = [&] { return services.dialogs.shown.size(); };
    // The HQ report of a phase start: once, from the side's Commander.
    for (int i = 0; i < 10; ++i)
        frame.DispatchGameMessage("D0 Reinforcements arrive", kHost);
    EXPECT_EQ(shownCount(), 1u);
    // A result report without an order before it: none.
    for (int i = 0; i < 20; ++i)
        frame.DispatchGameMessage("t Damage", kHost);
    EXPECT_EQ(shownCount(), 1u);
    // After the sender's order, its result once.
    frame.DispatchGameMessage("q0 0 0 5", kHost);
    frame.DispatchGameMessage("t Damage", kHost);
    frame.DispatchGameMessage("t Damage", kHost);
    EXPECT_EQ(shownCount(), 2u);
}

TEST_F(NetworkPlayersTest, APlayerWithoutUnitsGivesNoOrders)
{
    PlayersFrame& frame = Start(CSpecialFrame::kModemCaller, kCaller);
    frame.SetPlaysHostSide(true);
    frame.DispatchGameMessage("A0 1 Host", kHost);
    frame.DispatchGameMessage("A0 2 Caller", kHost);
    ASSERT_EQ(frame.Game().m_map.GetSide(), 0);
    ASSERT_TRUE(frame.IsLocalInControl());
    // The side's opportunity fire limits, answered with OK.
    services.dialogs.ScriptEvery("OpFireDialog", [&](platform::ui::Dialog&, auto& controls) {
        controls.Click(platform::ui::kEndOk);
        return 0;
    });
    sent.messages.clear();
    host->Command(311);
    EXPECT_EQ(frame.StatusBar().GetPaneText(0), "Units are not under your command");
    EXPECT_TRUE(sent.messages.empty());
    // Given organisations, the player gives it.
    frame.DispatchGameMessage("F0 2 1\n" + std::to_string(FindChain(frame, 0).company), kHost);
    host->Command(311);
    EXPECT_FALSE(sent.messages.empty());
}

} // namespace
