// Network play between frames in one process over real TCP on 127.0.0.1:
// two, then three copies play a small battle by orders given through their
// frames over several phases. After each phase end every copy holds the
// same battle byte for byte; a copy receiving orders never draws from the
// global generator; an order that arrives after its phase ended is dropped.

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "model/Random.h"
#include "tests/Golden.h"
#include "special/MultiPlayerDialog.h"
#include "tests/frame/NetFrame.h"
#include "tests/frame/OrdersFixture.h"

namespace {

using namespace demo;
using platform::testing::HeadlessFrameHost;

class NetOrdersFrame : public NetFrameOf<OrdersFrame> {
public:
    using NetFrameOf<OrdersFrame>::NetFrameOf;
    CMultiPlayerDialog& MultiPlayer() { return *m_multiPlayerDialog; }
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
        return net.Start(services, Resources(), Scenario("orders.scn"));
    }
    // The copy hosting, smoke and plotted fire for side 0 in its battle.
    NetOrdersFrame& StartHost()
    {
        NetOrdersFrame& host = StartCopy();
        host.Game().m_smoke[0] = 3;
        host.Game().m_options |= kOptionPlottedIndirectFire;
        m_port = host.Host();
        EXPECT_NE(m_port, 0);
        return host;
    }
    NetOrdersFrame& StartCaller(const char* name, bool hostSide = false)
    {
        NetOrdersFrame& caller = StartCopy();
        EXPECT_TRUE(caller.Join(m_port, name, hostSide));
        EXPECT_TRUE(Settle([&] { return !caller.IsAwaitingBattle() && AllPlayersListed(); }));
        return caller;
    }
    HeadlessFrameHost& HostOf(NetOrdersFrame& frame) { return net.HostOf(frame); }
    // The order helpers act on this copy.
    void On(NetOrdersFrame& frame) { OrderThrough(frame, HostOf(frame)); }

    // Runs what the network brings until the condition holds and then
    // nothing has come for a while (whatever is still on its way arrives);
    // false when the condition never held.
    bool Settle(const std::function<bool()>& done = [] { return true; })
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(8);
        auto lastWork = Clock::now();
        while (Clock::now() < deadline) {
            if (services.dispatcher.RunPending() + services.timers.FireDue() > 0)
                lastWork = Clock::now();
            else if (Clock::now() - lastWork > std::chrono::milliseconds(150) && done())
                return true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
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
        for (int id : { 100, 101, 110, 111, 112, 113, 120, 121, 122, 123, 124 })
            out << id << " by " << frame.FindCommandingPlayer(std::as_const(frame.Game().m_orgTree).FindNode(id))
                << '\n';
        return out.str();
    }
    void ExpectPlayersAgree()
    {
        const std::string players = Players(*net.copies.front().frame);
        for (auto& copy : net.copies)
            EXPECT_EQ(Players(*copy.frame), players);
    }

    NetCopies<NetOrdersFrame> net;
    std::uint16_t m_port = 0;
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

TEST_F(NetPlayOverTcpTest, ACallerJoiningWhileOrdersFlyEndsWithTheHostsBattle)
{
    NetOrdersFrame& host = StartHost();
    StartCaller("Caller");
    On(host);
    Move({ 3, 3 }, { 3, 2 });
    // The newcomer connects before the move reached anyone; more orders
    // follow before its catch-up.
    NetOrdersFrame& late = StartCopy();
    ASSERT_TRUE(late.Join(m_port, "Late", true));
    On(host);
    Select({ 3, 3 }, { 0 });
    FireClick({ 3, 5 }, false);
    Move({ 4, 3 }, { 4, 2 });
    EXPECT_TRUE(Settle([&] { return !late.IsAwaitingBattle() && AllPlayersListed(); }));
    EXPECT_EQ(FirstDifference(late.Battle(), host.Battle()), "");
    Move({ 6, 1 }, { 5, 1 });
    host.RunArrivedDialog();
    SettleWithoutDrawing();
    EXPECT_EQ(FirstDifference(late.Battle(), host.Battle()), "");
    EndPhase(host);
}

} // namespace
