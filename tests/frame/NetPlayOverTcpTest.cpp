// Network play between frames in one process over real TCP on 127.0.0.1:
// two, then three copies play a small battle by orders given through their
// frames over several phases, and the demo battle by its script of orders.
// After each phase end every copy holds the same battle byte for byte; a
// copy receiving orders never draws from the global generator; an order that
// arrives after its phase ended is dropped.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "model/Random.h"
#include "platform/gfx/Png.h"
#include "platform/net/InboundQueue.h"
#include "tests/Golden.h"
#include "special/CommDialog.h"
#include "special/MultiPlayerDialog.h"
#include "tests/frame/DemoScript.h"
#include "tests/frame/NetFrame.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;
using platform::testing::HeadlessFrameHost;

class NetOrdersFrame : public NetFrameOf<OrdersFrame> {
public:
    using NetFrameOf<OrdersFrame>::NetFrameOf;
    CMultiPlayerDialog& MultiPlayer() { return *m_multiPlayerDialog; }
    CCommDialog& Chat() { return *m_commDialog; }
};

class NetPlayOverTcpTest : public OrdersFrameFixture {
protected:
    void SetUp() override
    {
        OrdersFrameFixture::SetUp();
        services.network.useTcp = true;
        services.profile.SetString("Network", "bind", "127.0.0.1");
        WriteBattleFiles(EveryOrderScenario());
        AnswerOrderDialogs();
    }
    void TearDown() override
    {
        m_orders = nullptr;
        OrdersFrameFixture::TearDown();
    }
    // Another copy of the program with the battle, nothing shown yet.
    NetOrdersFrame& StartCopy()
    {
        ConfirmChooseDialog();
        return net.Start(services, Resources(), Scenario(m_scenario));
    }
    // The copy hosting, smoke and plotted fire for side 0 in its battle.
    NetOrdersFrame& StartHost()
    {
        NetOrdersFrame& host = StartCopy();
        host.Game().m_smoke[0] = 3;
        host.Game().m_options |= kOptionPlottedIndirectFire;
        Host(host);
        return host;
    }
    void Host(NetOrdersFrame& host)
    {
        m_port = host.Host();
        EXPECT_NE(m_port, 0);
    }
    NetOrdersFrame& StartCaller(const char* name, bool hostSide = false)
    {
        NetOrdersFrame& caller = StartCopy();
        JoinAndSettle(caller, name, hostSide);
        return caller;
    }
    // The copy joins; once it has the battle and every copy lists every
    // player, delivery is proved by the messages counted from there.
    void JoinAndSettle(NetOrdersFrame& caller, const char* name, bool hostSide)
    {
        m_counted.reset();
        ASSERT_TRUE(caller.Join(m_port, name, hostSide));
        EXPECT_TRUE(Settle([&] { return !caller.IsAwaitingBattle() && AllPlayersListed(); }));
        m_counted = services.network.traffic;
    }
    HeadlessFrameHost& HostOf(NetOrdersFrame& frame) { return net.HostOf(frame); }
    // The order helpers act on this copy.
    void On(NetOrdersFrame& frame) { OrderThrough(frame, HostOf(frame)); }

    // Runs what the network brings until the condition holds and whatever
    // was sent has arrived: every message counted since the last join was
    // received and handled, or, while copies join, no message has come and
    // no drain has waited for a while. False when that never happened.
    // The program's time goes on with the test's, as in the event loop, so
    // that the rest of a drain left for its timer runs; the views' own
    // timers (a blinking hex, burning wrecks) then fall due too, and are no
    // sign of the network's work.
    bool Settle(const std::function<bool()>& done = [] { return true; })
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        auto lastWork = Clock::now();
        while (Clock::now() < deadline) {
            const int events = services.dispatcher.RunPending();
            const int fired = services.timers.FireDue();
            if (events > 0 || AnyDrainWaiting())
                lastWork = Clock::now();
            else if (fired == 0 && AllArrived(Clock::now() - lastWork) && done())
                return true;
            if (events + fired == 0) {
                services.clock.AdvanceMs(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return false;
    }
    bool AnyDrainWaiting() const
    {
        for (const auto& copy : net.copies)
            if (copy.frame->IsTimerRunning(CSpecialFrame::kNetDrainTimer))
                return true;
        return false;
    }
    bool AllArrived(std::chrono::steady_clock::duration quiet) const
    {
        if (m_counted)
            return services.network.traffic.AllReceivedSince(*m_counted, static_cast<int>(net.copies.size()));
        return quiet > std::chrono::milliseconds(150);
    }
    // Settles while checking that no copy drew from the global generator.
    void SettleWithoutDrawing()
    {
        const std::uint32_t generator = GlobalRandomGenerator().State();
        EXPECT_TRUE(Settle());
        EXPECT_EQ(GlobalRandomGenerator().State(), generator) << "a received order drew from the generator";
    }
    bool AllPlayersListed() const
    {
        for (const auto& copy : net.copies)
            if (copy.frame->PlayerList(0).size() + copy.frame->PlayerList(1).size() != net.copies.size())
                return false;
        return true;
    }
    bool AllBattlesEqual() const
    {
        const std::string battle = net.copies.front().frame->Battle();
        for (const auto& copy : net.copies)
            if (copy.frame->Battle() != battle)
                return false;
        return true;
    }
    // The phase ended by the copy of the side to move: the next phase
    // starts, and every copy then holds the same battle.
    void EndPhase(NetOrdersFrame& frame)
    {
        const int side = frame.Game().m_map.GetSide();
        HostOf(frame).Command(201);
        EXPECT_TRUE(Settle([&] {
            for (const auto& copy : net.copies)
                if (copy.frame->Game().m_map.GetSide() == side)
                    return false;
            return AllBattlesEqual();
        })) << "after side "
            << side << "'s phase";
        const std::string battle = net.copies.front().frame->Battle();
        for (const auto& copy : net.copies)
            EXPECT_EQ(FirstDifference(copy.frame->Battle(), battle), "");
    }
    // Who plays which side, Commander first, with assignments and done
    // marks, and who commands each node, as one copy sees them.
    static std::string Players(NetOrdersFrame& frame)
    {
        std::ostringstream out;
        for (int side = 0; side < 2; ++side)
            for (const GamePlayer& player : frame.PlayerList(side)) {
                out << side << ' ' << player.id << ' ' << player.name.str() << " flags " << int(player.flags)
                    << " nodes";
                for (int id : player.assignments)
                    out << ' ' << id;
                out << '\n';
            }
        ConstOrgNodeList nodes;
        std::as_const(frame.Game().m_orgTree).CollectAllNodes(nodes);
        for (const OrgNode* node : nodes)
            out << node->m_id << " by " << frame.FindCommandingPlayer(node) << '\n';
        return out.str();
    }
    void ExpectPlayersAgree()
    {
        const std::string players = Players(*net.copies.front().frame);
        for (auto& copy : net.copies)
            EXPECT_EQ(Players(*copy.frame), players);
    }

    // The copy's map as its screen shows it.
    platform::gfx::Surface MapShown(NetOrdersFrame& frame)
    {
        platform::testing::HeadlessWindowHost* map = HostOf(frame).ChildHost(frame.MapView());
        return map ? map->ScreenSurface() : platform::gfx::Surface();
    }
    // The points that differ between two pictures; -1 when their sizes do.
    static int Differing(const platform::gfx::Surface& a, const platform::gfx::Surface& b)
    {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                differing += a.Row(y)[x] != b.Row(y)[x];
        return differing;
    }
    // The points of the copy's map that a full repaint draws otherwise.
    int PointsOffRepaint(NetOrdersFrame& frame)
    {
        const platform::gfx::Surface shown = MapShown(frame);
        frame.MapView().Redraw();
        return Differing(shown, MapShown(frame));
    }

    NetCopies<NetOrdersFrame> net;
    std::uint16_t m_port = 0;
    std::string m_scenario = "orders.scn";
    // The traffic when the last copy joined; none while copies join.
    std::optional<platform::testing::NetTraffic> m_counted;
};

TEST_F(NetPlayOverTcpTest, TwoCopiesPlayPhasesOfEveryKindOfOrderAlike)
{
    NetOrdersFrame& host = StartHost();
    NetOrdersFrame& caller = StartCaller("Caller");
    ASSERT_EQ(caller.GetLocalSide(), 1);
    ASSERT_TRUE(AllBattlesEqual());

    // Side 0 at the host: each order lands on the caller without a draw there.
    On(host);
    const std::vector<std::pair<const char*, std::function<void()>>> orders = {
        { "move",
            [&] {
                Move({ 3, 3 }, { 3, 2 });
            } },
        { "direct fire",
            [&] {
                Select({ 3, 3 }, { 0 });
                FireClick({ 3, 5 }, false);
            } },
        { "plotted indirect fire",
            [&] {
                Select({ 1, 1 }, { 0 });
                FireClick({ 7, 4 }, false);
            } },
        { "plotted smoke",
            [&] {
                Select({ 1, 1 }, { 1 });
                FireClick({ 6, 4 }, true);
            } },
        { "air strike",
            [&] {
                Select({ 7, 5 }, {});
                HostOf(host).Command(309);
            } },
        { "reinforcement", [&] { host.RunArrivedDialog(); } },
        { "assault",
            [&] {
                Select({ 4, 3 }, { 0 });
                SetClickedHex({ 3, 4 });
                host.AddSelectionToAssault();
                HostOf(host).Command(403);
            } },
    };
    for (const auto& [name, order] : orders) {
        SCOPED_TRACE(name);
        order();
        SettleWithoutDrawing();
    }
    EXPECT_EQ(host.Game().m_airPower[0], 0);
    EXPECT_EQ(host.Game().m_reinforcements.Count(), 0u);
    EndPhase(host);
    ASSERT_EQ(host.Game().m_map.GetSide(), 1);

    // Side 1 at the caller.
    On(caller);
    Move({ 3, 5 }, { 2, 5 });
    SettleWithoutDrawing();
    Select({ 7, 5 }, { 0 });
    FireClick({ 6, 1 }, false);
    SettleWithoutDrawing();
    EndPhase(caller);
    ASSERT_EQ(host.Game().m_map.GetSide(), 0);

    // Side 0's next turn: the plotted fires landed; a mortar fires at once.
    On(host);
    host.Game().m_options &= ~kOptionPlottedIndirectFire;
    Select({ 1, 1 }, { 0 });
    FireClick({ 7, 4 }, false);
    SettleWithoutDrawing();
    EndPhase(host);
    EXPECT_EQ(caller.Game().m_map.GetSide(), 1);
}

// What a copy shows of the other copy's orders is what a full repaint of its
// map draws: after each received move, fire, plot, air strike, arrival,
// assault and landing, each in another view of the receiving copy (each
// view's command: 2D normal, 3D normal, 2D zoom-out, 3D zoom-out, 3D
// extreme zoom-out).
TEST_F(NetPlayOverTcpTest, AReceivingCopysMapIsWhatAFullRepaintDraws)
{
    NetOrdersFrame& host = StartHost();
    NetOrdersFrame& caller = StartCaller("Caller");
    const auto expectAsRepainted = [&](NetOrdersFrame& receiver, const char* shot) {
        platform::testing::HeadlessWindowHost* map = HostOf(receiver).ChildHost(receiver.MapView());
        ASSERT_NE(map, nullptr);
        const platform::gfx::Surface shown = map->ScreenSurface();
        receiver.MapView().Redraw();
        const platform::gfx::Surface& repainted = map->ScreenSurface();
        ASSERT_EQ(shown.Width(), repainted.Width());
        int differing = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                differing += shown.Row(y)[x] != repainted.Row(y)[x];
        EXPECT_EQ(differing, 0) << "points that a full repaint draws otherwise";
        if (const char* dir = std::getenv("VL_SCREENSHOT_DIR"); shot && dir && *dir) {
            EXPECT_TRUE(platform::gfx::WritePngFile(std::filesystem::path(dir) / shot, shown));
        }
    };
    const auto view = [&](NetOrdersFrame& frame, int command) {
        EXPECT_TRUE(HostOf(frame).Command(command));
        EXPECT_TRUE(Settle());
    };
    enum { k2D = 716, k3D = 717, k2DOut = 712, k3DOut = 718, k3DFar = 719 };

    On(host);
    const struct {
        const char* name;
        int view;
        std::function<void()> order;
        const char* shot;
    } orders[] = {
        { "move", k2D,
            [&] {
                Move({ 3, 3 }, { 3, 2 });
            },
            "vl-net-received-move.png" },
        { "direct fire", k3D,
            [&] {
                Select({ 3, 3 }, { 0 });
                FireClick({ 3, 5 }, false);
            },
            nullptr },
        { "plotted indirect fire", k2DOut,
            [&] {
                Select({ 1, 1 }, { 0 });
                FireClick({ 7, 4 }, false);
            },
            nullptr },
        { "air strike", k3DOut,
            [&] {
                Select({ 7, 5 }, {});
                HostOf(host).Command(309);
            },
            nullptr },
        { "reinforcement", k3DFar, [&] { host.RunArrivedDialog(); }, nullptr },
        { "assault", k2D,
            [&] {
                Select({ 4, 3 }, { 0 });
                SetClickedHex({ 3, 4 });
                host.AddSelectionToAssault();
                HostOf(host).Command(403);
            },
            nullptr },
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.name);
        view(caller, o.view);
        o.order();
        EXPECT_TRUE(Settle());
        expectAsRepainted(caller, o.shot);
    }
    EndPhase(host);
    expectAsRepainted(caller, nullptr);

    // Side 1 at the caller, seen by the host.
    On(caller);
    for (const int v : { k2D, k3D }) {
        SCOPED_TRACE(v);
        view(host, v);
        if (v == k2D)
            Move({ 3, 5 }, { 2, 5 });
        else
            Move({ 2, 5 }, { 3, 5 });
        EXPECT_TRUE(Settle());
        expectAsRepainted(host, nullptr);
    }
    Select({ 7, 5 }, { 0 });
    FireClick({ 6, 1 }, false);
    EXPECT_TRUE(Settle());
    expectAsRepainted(host, nullptr);
    // The plotted fire lands as side 0's turn begins.
    view(caller, k2D);
    EndPhase(caller);
    expectAsRepainted(caller, nullptr);
    expectAsRepainted(host, nullptr);
}

// Nothing an order leaves behind stays drawn, and the fire value goes with
// the mode and the aids: after each sequence, on every copy, the map is
// what a full repaint draws, no fire trace is left and the fire-value
// window is hidden. The copy plays alone first, then hosts; the caller's
// fire draws the host's opportunity fire, whose early returns follow.
TEST_F(NetPlayOverTcpTest, AfterEachOrderSequenceTheMapIsAFullRepaintAndTheFireValueHidden)
{
    NetOrdersFrame& first = StartCopy();
    const std::string record = (dir.Path() / "debris.btr").string();
    std::ofstream(record, std::ios::binary) << "s0\n" << first.Battle() << "|\n";
    NetOrdersFrame* caller = nullptr;
    const auto key = [&](NetOrdersFrame& frame, int k) { return KeyEventFor(&HostOf(frame), k, false); };
    // Fire mode by M, the rifles selected and the pointer over the
    // grenadiers: the fire value shows.
    const auto showFireValue = [&](NetOrdersFrame& frame, HexPos firer, HexPos target) {
        On(frame);
        ASSERT_TRUE(frame.IsMoveMode());
        EXPECT_EQ(key(frame, 'M'), 1601);
        ASSERT_FALSE(frame.IsMoveMode());
        Select(firer, { 0 });
        MouseAt(target, platform::MouseKind::Move);
        ASSERT_TRUE(frame.FireValueWindow().IsShown());
        EXPECT_NE(frame.FireValueWindow().Text(), "");
    };
    // A hex no unit stands in: no further opportunity fire is looked for
    // there once the pending one is over.
    constexpr HexPos kEmpty { 5, 5 };
    // The opportunity firer at the hex as the check leaves it, its trace
    // set and drawn on the caller's map.
    const auto pendFire = [&](HexPos firer, int position, HexPos target) {
        CGame& game = caller->Game();
        game.m_opFirerPosition = position;
        game.m_opFirerHex = firer;
        game.m_opTargetHex = target;
        game.m_opTargetOrdinal = 1;
        game.SetFireTrace(HexSide::South, firer.column, firer.row, HexSide::North, target.column, target.row);
        const platform::gfx::Surface before = MapShown(*caller);
        caller->MapView().RepaintChangedMarks();
        EXPECT_GT(Differing(before, MapShown(*caller)), 0) << "no trace drawn";
    };
    const struct {
        const char* name;
        std::function<void()> sequence;
    } rows[] = {
        { "fire mode, hover, M",
            [&] {
                showFireValue(first, { 3, 3 }, { 3, 4 });
                EXPECT_EQ(key(first, 'M'), 1601);
                EXPECT_TRUE(first.IsMoveMode());
            } },
        { "hosting started",
            [&] {
                showFireValue(first, { 3, 3 }, { 3, 4 });
                Host(first);
                EXPECT_FALSE(first.FireValueWindow().IsShown());
                EXPECT_EQ(key(first, 'M'), 1601);
            } },
        { "opportunity fire on the caller",
            [&] {
                caller = &StartCaller("Caller");
                // The arrival placed, side 1's phase at the caller.
                first.RunArrivedDialog();
                EXPECT_TRUE(Settle());
                EndPhase(first);
                ASSERT_EQ(caller->Game().m_map.GetSide(), 1);
                // The 2D normal view, where the trace's line and target mark show.
                EXPECT_TRUE(HostOf(*caller).Command(716));
                EXPECT_TRUE(Settle());
                On(*caller);
                Select({ 3, 4 }, { 0 });
                FireClick({ 4, 3 }, false);
                EXPECT_TRUE(Settle());
                // The rifles beside the grenadiers answered.
                const UnitNode* rifle = first.Game().GetStackNode(3, 3, 1);
                ASSERT_NE(rifle, nullptr);
                EXPECT_TRUE(HasStatus(rifle->value, kUnitFired));
            } },
        { "the pending fire's firer gone",
            [&] {
                pendFire({ 4, 3 }, 5, kEmpty);
                caller->ExecuteOpportunityFire(false);
                EXPECT_TRUE(Settle());
            } },
        { "nothing pending, the trace of the last check set",
            [&] {
                pendFire({ 4, 3 }, 0, kEmpty);
                caller->ExecuteOpportunityFire(false);
                EXPECT_TRUE(Settle());
            } },
        { "opportunity fire at an air strike",
            [&] {
                pendFire({ 4, 3 }, 1, kEmpty);
                caller->ExecuteOpportunityFire(true);
                EXPECT_TRUE(Settle());
            } },
        // A copy of its own, outside the network: its replay is played
        // entry by entry here.
        { "a replay started",
            [&] {
                NetOrdersFrame& replayer = StartCopy();
                showFireValue(replayer, { 3, 3 }, { 3, 4 });
                ASSERT_TRUE(replayer.StartReplay(record));
                EXPECT_FALSE(replayer.FireValueWindow().IsShown());
                replayer.StopTimer(CSpecialFrame::kReplayTimer);
                for (int entry = 0; entry < 4 && replayer.IsReplaying(); ++entry)
                    replayer.ReplayNextMessage();
                EXPECT_FALSE(replayer.IsReplaying());
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.sequence();
        for (const auto& copy : net.copies) {
            NetOrdersFrame& frame = *copy.frame;
            SCOPED_TRACE(&frame == &first ? "host" : &frame == caller ? "caller" : "replayer");
            EXPECT_FALSE(frame.FireValueWindow().IsShown());
            EXPECT_FALSE(
                frame.Game().m_map.IsOnMap(frame.Game().m_traceTargetHex.column, frame.Game().m_traceTargetHex.row))
                << "a fire trace left";
            EXPECT_EQ(PointsOffRepaint(frame), 0) << "points that a full repaint draws otherwise";
        }
    }
}

TEST_F(NetPlayOverTcpTest, ThreeCopiesAgreeOnRightsAssignmentsAndDoneMarksAndDropALateOrder)
{
    NetOrdersFrame& host = StartHost();
    NetOrdersFrame& other = StartCaller("Other");
    NetOrdersFrame& second = StartCaller("Second", true);
    ASSERT_EQ(second.GetLocalSide(), 0);
    ASSERT_EQ(host.PlayerList(0).size(), 2u);
    ExpectPlayersAgree();

    // The host, Commander of side 0, gives company B to its second player.
    CMultiPlayerDialog& dialog = host.MultiPlayer();
    dialog.SetSelectedSide(0);
    dialog.SetSelectedNodeId(120);
    dialog.SetSelectedPosition(1);
    host.OnAssign();
    EXPECT_TRUE(
        Settle([&] { return second.PlayerList(0).size() == 2 && !second.PlayerList(0)[1].assignments.empty(); }));
    ExpectPlayersAgree();
    EXPECT_EQ(Players(other).find("123 by " + std::to_string(second.OwnPlayerId())) != std::string::npos, true)
        << Players(other);

    // Each moves what it commands; the second player is done first.
    On(second);
    Move({ 6, 1 }, { 5, 1 });
    SettleWithoutDrawing();
    On(host);
    Move({ 3, 3 }, { 3, 2 });
    SettleWithoutDrawing();
    host.RunArrivedDialog();
    SettleWithoutDrawing();
    for (NetOrdersFrame* copy : { &host, &other, &second })
        EXPECT_EQ(copy->Game().m_stacks.At(5, 1).Count(), 1u);
    second.MarkLocalPlayerDone();
    SettleWithoutDrawing();
    ExpectPlayersAgree();
    EXPECT_EQ(other.PlayerList(0)[1].flags, GamePlayer::kDone);
    EndPhase(host);
    ExpectPlayersAgree();
    EXPECT_EQ(host.PlayerList(0)[1].flags, 0);

    On(other);
    Move({ 3, 5 }, { 2, 5 });
    SettleWithoutDrawing();
    EndPhase(other);

    // The second player's move leaves after the host ended the phase: it is
    // dropped everywhere and the checkpoint puts the second copy back.
    const std::string before = host.Battle();
    On(second);
    Move({ 5, 1 }, { 4, 1 });
    EXPECT_EQ(second.Game().m_stacks.At(4, 1).Count(), 1u);
    HostOf(host).Command(201);
    EXPECT_TRUE(Settle([&] { return second.Game().m_map.GetSide() == 1 && AllBattlesEqual(); }));
    for (NetOrdersFrame* copy : { &host, &other, &second }) {
        EXPECT_EQ(copy->Game().m_stacks.At(5, 1).Count(), 1u);
        EXPECT_EQ(copy->Game().m_stacks.At(4, 1).Count(), 0u);
    }
    ExpectPlayersAgree();
}

TEST_F(NetPlayOverTcpTest, AFloodOfMoreThanOneBatchIsTakenToItsLastMessage)
{
    NetOrdersFrame& host = StartHost();
    platform::net::TcpTransport* hostTcp = services.network.lastTcp;
    ASSERT_NE(hostTcp, nullptr);
    NetOrdersFrame& caller = StartCaller("Caller");

    // Every line waits at the host before it takes any: one drain starts
    // with several batches' worth.
    constexpr int kLines = 3 * CSpecialFrame::kNetDrainBatch + 1;
    const auto line = [&](int i) { return caller.BuildChatMessage("line " + std::to_string(1000 + i), false); };
    for (int i = 0; i < kLines; ++i)
        caller.SendGameMessage(line(i));
    const std::size_t waiting = kLines * (platform::net::InboundQueue::kEntryBytes + line(0).size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (hostTcp->WaitingBytes() < waiting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(hostTcp->WaitingBytes(), waiting);

    ASSERT_TRUE(Settle());
    EXPECT_TRUE(host.Chat().GetConversation().ends_with("line " + std::to_string(1000 + kLines - 1)))
        << host.Chat().GetConversation();
    // Play goes on behind the flood.
    host.RunArrivedDialog();
    SettleWithoutDrawing();
    EndPhase(host);
}

TEST_F(NetPlayOverTcpTest, ACallerJoiningWhileOrdersFlyEndsWithTheHostsBattle)
{
    NetOrdersFrame& host = StartHost();
    StartCaller("Caller");
    On(host);
    Move({ 3, 3 }, { 3, 2 });
    // The newcomer connects before the move reached anyone; more orders
    // follow before its catch-up.
    NetOrdersFrame& late = StartCopy();
    m_counted.reset();
    ASSERT_TRUE(late.Join(m_port, "Late", true));
    On(host);
    Select({ 3, 3 }, { 0 });
    FireClick({ 3, 5 }, false);
    Move({ 4, 3 }, { 4, 2 });
    EXPECT_TRUE(Settle([&] { return !late.IsAwaitingBattle() && AllPlayersListed(); }));
    m_counted = services.network.traffic;
    EXPECT_EQ(FirstDifference(late.Battle(), host.Battle()), "");
    Move({ 6, 1 }, { 5, 1 });
    host.RunArrivedDialog();
    SettleWithoutDrawing();
    EXPECT_EQ(FirstDifference(late.Battle(), host.Battle()), "");
    EndPhase(host);
}

TEST_F(NetPlayOverTcpTest, ACheckpointOrBattleSentAgainByACallerIsDropped)
{
    NetOrdersFrame& host = StartHost();
    NetOrdersFrame& caller = StartCaller("Caller");
    NetOrdersFrame& watcher = StartCaller("Watcher", true);
    // What the host sends in side 0's phase: its battle and its checkpoint.
    const std::string hostsBattle = host.BuildBattleStateMessage('s');
    const std::string hostsCheckpoint = host.BuildBattleStateMessage('k');
    host.RunArrivedDialog();
    SettleWithoutDrawing();
    EndPhase(host);
    ASSERT_EQ(host.Game().m_map.GetSide(), 1);

    // Side 1's Commander checkpoints, moves, checkpoints again.
    caller.SendCheckpoint();
    const std::string firstCheckpoint = caller.BuildBattleStateMessage('k');
    SettleWithoutDrawing();
    On(caller);
    Move({ 3, 5 }, { 2, 5 });
    SettleWithoutDrawing();
    caller.SendCheckpoint();
    SettleWithoutDrawing();
    ASSERT_TRUE(AllBattlesEqual());
    const std::string battle = host.Battle();

    // Each sent again by the caller is dropped on every other copy.
    const std::pair<const char*, std::string> replays[] = {
        { "the host's checkpoint of the phase before", hostsCheckpoint },
        { "its own checkpoint from before its move", firstCheckpoint },
        { "that checkpoint with one more line end", firstCheckpoint + "\n" },
        { "the host's battle", hostsBattle },
    };
    for (const auto& [what, text] : replays) {
        SCOPED_TRACE(what);
        caller.SendGameMessage(text);
        SettleWithoutDrawing();
        EXPECT_EQ(FirstDifference(host.Battle(), battle), "");
        EXPECT_EQ(FirstDifference(watcher.Battle(), battle), "");
        // Put back as it was, the battle is still the one the move changed.
        EXPECT_TRUE(host.IsModified());
    }
    EXPECT_EQ(host.Game().m_stacks.At(2, 5).Count(), 1u);
    ExpectPlayersAgree();

    // Its newest checkpoint is still taken, and play goes on.
    caller.Game().m_unitLimits[1][0][0] = 7;
    caller.SendCheckpoint();
    SettleWithoutDrawing();
    EXPECT_EQ(host.Game().m_unitLimits[1][0][0], 7);
    EXPECT_EQ(watcher.Game().m_unitLimits[1][0][0], 7);
    EndPhase(caller);
    EXPECT_EQ(host.Game().m_map.GetSide(), 0);
}

// The host's battle changes by a caller's orders as by its own, and its file
// does not: after each save of the host, the caller's phase start, move,
// direct fire and plotted fire each mark it changed; leaving network play
// then asks to save (Cancel stays in it), and so does closing. The caller,
// which keeps no battle of its own, is asked neither.
TEST_F(NetPlayOverTcpTest, ACallersOrdersAreTheHostsToSaveWhenItLeavesOrCloses)
{
    using platform::ui::kAnswerCancel;
    using platform::ui::kAnswerNo;
    NetOrdersFrame& host = StartHost();
    // The caller is told that it commands its side.
    services.boxes.Answer(platform::ui::kAnswerOk);
    NetOrdersFrame& caller = StartCaller("Caller");
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown.back().text, "You are the Commander for your side");
    const auto saveHost = [&] {
        services.fileDialogs.Choose(dir.Path("hosted.btx").string());
        host.OnFileSaveAs();
        EXPECT_FALSE(host.IsModified());
    };
    const struct {
        const char* name;
        std::function<void()> order;
    } rows[] = {
        // Side 0's phase ended by the host (its arrival placed first); side
        // 1's starts on the caller, which sends the battle as its start
        // left it.
        { "the caller's phase start",
            [&] {
                host.RunArrivedDialog();
                EndPhase(host);
            } },
        { "move",
            [&] {
                On(caller);
                Move({ 3, 5 }, { 2, 5 });
            } },
        { "direct fire",
            [&] {
                On(caller);
                Select({ 3, 4 }, { 0 });
                FireClick({ 4, 3 }, false);
            } },
        { "plotted fire",
            [&] {
                On(caller);
                Select({ 7, 5 }, { 0 });
                FireClick({ 6, 1 }, false);
            } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        saveHost();
        row.order();
        SettleWithoutDrawing();
        EXPECT_EQ(host.Game().m_map.GetSide(), 1);
        EXPECT_TRUE(host.IsModified());
        EXPECT_FALSE(caller.IsModified());
    }
    ASSERT_TRUE(AllBattlesEqual());

    // The caller leaves without a question.
    const std::size_t boxes = services.boxes.shown.size();
    EXPECT_TRUE(HostOf(caller).Command(1002));
    EXPECT_EQ(caller.GetSpecialMode(), CSpecialFrame::kNone);
    EXPECT_EQ(services.boxes.shown.size(), boxes);
    // Counted from here by a quiet network: the caller is gone.
    m_counted.reset();
    EXPECT_TRUE(Settle([&] { return host.PlayerList(1).empty(); }));

    // The host is asked as it leaves; Cancel keeps it hosting.
    services.boxes.Answer(kAnswerCancel);
    EXPECT_TRUE(HostOf(host).Command(1001));
    ASSERT_EQ(services.boxes.shown.size(), boxes + 1);
    EXPECT_EQ(services.boxes.shown.back().caption, "File Has Changed");
    EXPECT_EQ(host.GetSpecialMode(), CSpecialFrame::kModemHost);
    EXPECT_TRUE(host.IsModified());
    // Closing asks again; No closes.
    services.boxes.Answer(kAnswerNo);
    HostOf(host).RequestClose();
    services.Pump();
    ASSERT_EQ(services.boxes.shown.size(), boxes + 2);
    EXPECT_EQ(services.boxes.shown.back().caption, "File Has Changed");
    EXPECT_TRUE(HostOf(host).IsDestroyed());
    EXPECT_TRUE(services.boxes.AllAnswered());
}

// The demo battle by the play-through's script, each side's orders given on
// a copy of that side; the copies wait for one another after each order.
class NetDemoOverTcpTest : public NetPlayOverTcpTest {
protected:
    static constexpr std::uint32_t kSeed = 20260704;
    // Up to side 0's phase of turn 8, where the script assaults.
    static constexpr int kPhases = 15;
    // Up to side 0's phase of turn 5: the tanks have come and moved, and the
    // second air strike flew (each phase end reloads the battle's pictures
    // on every copy, much of the time taken).
    static constexpr int kPhasesOfThree = 9;

    void SetUp() override
    {
        NetPlayOverTcpTest::SetUp();
        m_scenario = "demo.scn";
        SetRandomSeed(kSeed);
        demo_script::ScriptDemoPlay(
            services,
            [this](const std::string& kind, const CReportDialog& window) {
                if (m_playing)
                    m_playing->LogWindow(kind, window);
            },
            [this](const std::string& name) {
                if (m_playing)
                    m_playing->Log(name + ": OK");
            });
    }
    void TearDown() override
    {
        m_playing = nullptr;
        m_battles.clear();
        NetPlayOverTcpTest::TearDown();
    }
    // A copy of the demo with detailed reports: the first hosts, the others
    // join.
    NetOrdersFrame& StartPlayer(const char* name, bool hostSide = false)
    {
        NetOrdersFrame& copy = StartCopy();
        copy.Options().details = 3;
        copy.Options().save = false;
        if (net.copies.size() == 1)
            Host(copy);
        else
            JoinAndSettle(copy, name, hostSide);
        auto battle = std::make_unique<demo_script::ScriptedBattle>(copy, HostOf(copy), services);
        battle->m_afterOrder = [this] { SettleWithoutDrawing(); };
        m_battles.push_back(std::move(battle));
        return copy;
    }
    demo_script::ScriptedBattle& ScriptOn(NetOrdersFrame& copy)
    {
        for (std::size_t i = 0; i < net.copies.size(); ++i)
            if (net.copies[i].frame.get() == &copy)
                m_playing = m_battles.at(i).get();
        return *m_playing;
    }
    // The script's orders for the side to move given on the copy.
    void PlayPhaseOn(NetOrdersFrame& copy)
    {
        demo_script::ScriptedBattle& battle = ScriptOn(copy);
        battle.Log(battle.Heading());
        demo_script::PlayPhase(battle);
    }
    std::string Log(NetOrdersFrame& copy) { return ScriptOn(copy).m_log; }
    static std::string Phase(NetOrdersFrame& copy)
    {
        return "counter " + std::to_string(copy.Game().m_map.GetCounter()) + ", side "
            + std::to_string(copy.Game().m_map.GetSide());
    }

    std::vector<std::unique_ptr<demo_script::ScriptedBattle>> m_battles;
    demo_script::ScriptedBattle* m_playing = nullptr;
};

TEST_F(NetDemoOverTcpTest, TwoCopiesPlayTheDemoAlike)
{
    NetOrdersFrame& host = StartPlayer("Host");
    const std::uint32_t state = GlobalRandomGenerator().State();
    NetOrdersFrame& caller = StartPlayer("Caller");
    GlobalRandomGenerator().SetState(state);
    ASSERT_EQ(caller.GetLocalSide(), 1);
    ASSERT_TRUE(AllBattlesEqual());
    for (int phase = 0; phase < kPhases; ++phase) {
        NetOrdersFrame& toMove = host.Game().m_map.GetSide() == 0 ? host : caller;
        SCOPED_TRACE(Phase(toMove));
        PlayPhaseOn(toMove);
        EndPhase(toMove);
    }
    const std::string networked = host.Battle();

    // The same phases in one frame from the same generator: the same battle.
    SetRandomSeed(kSeed);
    ModeFrame& alone = StartModeDemo();
    alone.Options().details = 3;
    alone.Options().save = false;
    demo_script::ScriptedBattle battle(alone, *this->host, services);
    m_playing = &battle;
    for (int phase = 0; phase < kPhases; ++phase) {
        demo_script::PlayPhase(battle);
        ASSERT_TRUE(battle.EndPhase());
    }
    m_playing = nullptr;
    std::ostringstream played;
    ASSERT_TRUE(alone.Game().WriteBattle(played));
    EXPECT_EQ(FirstDifference(played.str(), networked), "");
    // The script reached every kind of order, the assault last.
    for (const char* order : { "move 162", "fire 212", "mission 144", "smoke 244", "air strike",
             "reinforcement (0, 15)", "reinforcement (29, 0)", "results \"Assault Results\"" })
        EXPECT_NE((Log(host) + Log(caller)).find(order), std::string::npos) << order;
}

TEST_F(NetDemoOverTcpTest, ThreeCopiesAgreeOnRightsAssignmentsAndDoneMarks)
{
    NetOrdersFrame& host = StartPlayer("Host");
    NetOrdersFrame& other = StartPlayer("Other");
    NetOrdersFrame& second = StartPlayer("Second", true);
    ASSERT_EQ(second.GetLocalSide(), 0);
    ASSERT_EQ(other.GetLocalSide(), 1);

    // The Commander of side 0 gives the tank company, which arrives in
    // turn 3, to its second player.
    constexpr int kTanks = 160;
    CMultiPlayerDialog& dialog = host.MultiPlayer();
    dialog.SetSelectedSide(0);
    dialog.SetSelectedNodeId(kTanks);
    dialog.SetSelectedPosition(1);
    host.OnAssign();
    EXPECT_TRUE(Settle([&] { return !second.PlayerList(0).at(1).assignments.empty(); }));
    ExpectPlayersAgree();
    EXPECT_NE(Players(other).find("162 by " + std::to_string(second.OwnPlayerId())), std::string::npos)
        << Players(other);

    const auto tankHex = [](NetOrdersFrame& copy) {
        for (int x = 0; x < copy.Game().m_stacks.Width(); ++x)
            for (int y = 0; y < copy.Game().m_stacks.Height(); ++y)
                for (const PlacedUnit& unit : copy.Game().m_stacks.At(x, y))
                    if (unit.m_node && unit.m_node->m_id == 162)
                        return demo_script::HexText(x, y);
        return std::string("off the map");
    };
    for (int phase = 0; phase < kPhasesOfThree; ++phase) {
        SCOPED_TRACE(Phase(host));
        if (host.Game().m_map.GetSide() == 1) {
            PlayPhaseOn(other);
            EndPhase(other);
            ExpectPlayersAgree();
            continue;
        }
        // Each side 0 player gives the script's orders: the host's for the
        // tanks are refused, the second player's for the rest.
        const int counter = host.Game().m_map.GetCounter();
        PlayPhaseOn(host);
        if (counter == 18) {
            for (NetOrdersFrame* copy : { &host, &other, &second })
                EXPECT_EQ(tankHex(*copy), "(0, 15)");
        }
        PlayPhaseOn(second);
        if (counter == 18) {
            for (NetOrdersFrame* copy : { &host, &other, &second })
                EXPECT_EQ(tankHex(*copy), "(8, 14)");
        }
        second.MarkLocalPlayerDone();
        SettleWithoutDrawing();
        ExpectPlayersAgree();
        EXPECT_EQ(other.PlayerList(0).at(1).flags, GamePlayer::kDone);
        EndPhase(host);
        ExpectPlayersAgree();
        EXPECT_EQ(other.PlayerList(0).at(1).flags, 0);
    }
    // The mortars' missions from the Artillery Dialog went the same way.
    const std::string mission = "mission 144 at (22, 13):\nstatus: ";
    EXPECT_NE(Log(host).find(mission + "Indirect Fire order established"), std::string::npos) << Log(host);
    EXPECT_NE(Log(second).find(mission + "Units are not under your command"), std::string::npos) << Log(second);
}

} // namespace
