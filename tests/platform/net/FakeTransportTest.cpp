// The in-process hub that stands in for TCP in tests: the same ids, relay,
// order and joining rule, and what TCP cannot stage on demand.
#include <gtest/gtest.h>

#include "platform/net/HostRelay.h"
#include "platform/testing/FakeTransport.h"
#include "tests/platform/net/JoiningRule.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    // The dispatcher is declared first, so it is built before the hub that takes it and outlives
    // it.
    struct Hub {
        platform::testing::FakeDispatcher dispatcher;
        platform::testing::FakeTransportHub hub { dispatcher };
    };

    // The joining rule that is also checked elsewhere, here run with three players on the fake
    // hub.
    TEST(FakeTransportTest, JoiningARunningGameLosesNothingAndRepeatsNothing)
    {
        Hub fake;
        Player host(fake.hub, fake.dispatcher), caller(fake.hub, fake.dispatcher), newcomer(fake.hub, fake.dispatcher);
        CheckJoiningRule(host, caller, newcomer);
    }

    TEST(FakeTransportTest, StagesHeldMessagesALostSessionAndAHostMove)
    {
        Hub fake;
        Player host(fake.hub, fake.dispatcher), a(fake.hub, fake.dispatcher), b(fake.hub, fake.dispatcher);
        std::vector<Player*> all { &host, &a, &b };
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        EXPECT_EQ(host.transport->LocalPlayerId(), HostRelay::kHostId);
        // Each caller joins the session the host advertises and gets its own id, different from
        // the other caller's.
        ASSERT_TRUE(a.transport->Join(Find(*a.transport, *host.transport), "A"));
        ASSERT_TRUE(b.transport->Join(Find(*b.transport, *host.transport), "B"));
        const std::uint32_t aId = a.transport->LocalPlayerId(), bId = b.transport->LocalPlayerId();
        EXPECT_NE(aId, bId);
        // One message to each caller first, so each caller's data list already holds one entry;
        // the counts of 1 and 3 below include it.
        ASSERT_TRUE(host.transport->SendTo(aId, Text("catch-up a")));
        ASSERT_TRUE(host.transport->SendTo(bId, Text("catch-up b")));

        // Held on their way to b, then delivered in order.
        fake.hub.HoldBack(bId, true);
        ASSERT_TRUE(a.transport->SendTo(0, Text("one")));
        ASSERT_TRUE(host.transport->SendTo(0, Text("two")));
        // While b is held, only the host receives a's broadcast. b still has only its catch-up
        // message, and the host has one entry because its own broadcast does not come back to it.
        fake.dispatcher.RunPending();
        EXPECT_EQ(b.Data().size(), 1u);
        EXPECT_EQ(host.Data().size(), 1u);
        // Releasing the hold delivers both held messages in the order they were sent, each with
        // its sender's id.
        fake.hub.HoldBack(bId, false);
        fake.dispatcher.RunPending();
        ASSERT_EQ(b.Data().size(), 3u);
        EXPECT_EQ(AsText(b.Data()[1].bytes), "one");
        EXPECT_EQ(b.Data()[1].from, aId);
        EXPECT_EQ(AsText(b.Data()[2].bytes), "two");

        // b gets a host-moved record naming a. a gets a session-lost record with player 0, and the
        // host and b are told that a left.
        fake.hub.HostMoved(bId, aId);
        fake.hub.LoseSession(aId);
        fake.dispatcher.RunPending();
        EXPECT_TRUE(b.HasRecord(kSystemHostMoved, aId));
        EXPECT_TRUE(a.HasRecord(kSystemSessionLost, 0));
        EXPECT_TRUE(host.HasRecord(kSystemLeft, aId));
        EXPECT_TRUE(b.HasRecord(kSystemLeft, aId));
        // Once its session is lost, a can no longer send.
        EXPECT_FALSE(a.transport->SendTo(0, Text("lost")));

        // The host goes: the session ends for every caller, with no "left" first.
        const std::size_t before = b.Records().size();
        // Closing twice must do no harm. b gets exactly one new record, session lost, and no left
        // record before it.
        host.transport->Close();
        host.transport->Close();
        fake.dispatcher.RunPending();
        ASSERT_EQ(b.Records().size(), before + 1);
        EXPECT_EQ(b.Records().back().type, kSystemSessionLost);
        // Enumerating the closed host's port still succeeds but lists no sessions, while port 0
        // fails outright.
        std::vector<SessionInfo> sessions;
        std::string gone = "here:";
        gone += std::to_string(host.transport->BoundPort());
        EXPECT_TRUE(b.transport->EnumSessions(gone, 1, sessions));
        EXPECT_TRUE(sessions.empty());
        EXPECT_FALSE(b.transport->EnumSessions("here:0", 1, sessions));
    }

    TEST(FakeTransportTest, NoWakeUpAfterCloseAndNoTransportWhenRefused)
    {
        Hub fake;
        Player host(fake.hub, fake.dispatcher), a(fake.hub, fake.dispatcher);
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        ASSERT_TRUE(a.transport->Join(Find(*a.transport, *host.transport), "A"));
        ASSERT_TRUE(a.transport->SendTo(0, Text("late")));
        host.transport->Close();
        fake.dispatcher.RunPending();
        // The message a sent before the close does not wake the closed host.
        EXPECT_EQ(host.wakes, 0);
        // Two transports were made, one for each player. With refuseCreate set, Create returns
        // null instead of a transport.
        EXPECT_EQ(fake.hub.TransportsCreated(), 2);
        fake.hub.refuseCreate = true;
        EXPECT_EQ(fake.hub.Create([] {}, {}), nullptr);
    }

} // namespace
} // namespace platform::net::testing
