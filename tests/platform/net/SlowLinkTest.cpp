// An honest caller on a slow line, over TCP on 127.0.0.1 with the bounds
// scaled down: long messages sent to it by others hold their senders back,
// never cut it, and it stays in the game while it reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/net/HostRelay.h"
#include "platform/net/InboundQueue.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace slow_line {

    constexpr std::size_t kMiB = std::size_t { 1 } << 20;

    TcpTransport& Tcp(Player& player) { return static_cast<TcpTransport&>(*player.transport); }

    // "f<sender>:<n>;" and filler up to `bytes`.
    std::vector<std::byte> Numbered(int sender, int number, std::size_t bytes)
    {
        std::vector<std::byte> message = Text(Item(Item("f", sender) + ":", number) + ";");
        message.resize(bytes, std::byte { 'x' });
        return message;
    }

    TEST(SlowLinkTest, ACallerOnASlowLineStaysWhileOthersSendItMessagesOfHalfTheBound)
    {
        struct Case {
            const char* what;
            int senders;
            int frames; // each
            int callerStallMs; // the caller's own time for a frame begun
        };
        // A frame takes the line far longer than the caller's stall time;
        // two senders together bring more than the host's bound.
        const Case cases[] = {
            { "one sender, each message longer in coming than the stall time", 1, 2, 100 },
            { "two senders at once", 2, 2, 60000 },
        };
        constexpr std::size_t kBound = 8 * kMiB;
        constexpr std::size_t kFrameBytes = kBound / 2;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TransportOptions hostOptions = Loopback();
            hostOptions.maxQueuedBytes = kBound;
            Player host(hostOptions);
            ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
            std::vector<std::unique_ptr<Player>> senders;
            for (int i = 0; i < c.senders; ++i)
                senders.push_back(std::make_unique<Player>());
            const SessionInfo session = Find(*senders[0]->transport, *host.transport);
            // At most 20 MB/s through a 64 KiB buffer: far slower than the
            // senders' loopback.
            SlowLink line(host.transport->BoundPort(), 100000, 5);
            TransportOptions slowOptions = Loopback();
            slowOptions.stalledFrameMs = c.callerStallMs;
            Player slow(slowOptions);
            ASSERT_TRUE(slow.transport->Join({ session.instance, session.name, "127.0.0.1", line.port }, "Slow"));
            std::vector<Player*> all { &host, &slow };
            for (auto& sender : senders) {
                ASSERT_TRUE(sender->transport->Join(session, "Sender"));
                all.push_back(sender.get());
            }
            const std::uint32_t slowId = slow.transport->LocalPlayerId();
            for (std::size_t i = 1; i < all.size(); ++i)
                ASSERT_TRUE(host.transport->SendTo(all[i]->transport->LocalPlayerId(), Text("catch-up")));
            ASSERT_TRUE(WaitUntil(all, [&] { return slow.Data().size() == 1; }));

            for (int n = 0; n < c.frames; ++n)
                for (int i = 0; i < c.senders; ++i)
                    ASSERT_TRUE(
                        senders[static_cast<std::size_t>(i)]->transport->SendTo(slowId, Numbered(i, n, kFrameBytes)));

            // What waits for it at the host stays within half the bound and
            // the one message that passes it when nothing else waits.
            const std::size_t total = static_cast<std::size_t>(c.senders * c.frames);
            std::size_t worst = 0;
            const auto flood = [&] {
                worst = std::max(worst, Tcp(host).QueuedFor(slowId));
                const auto data = slow.Data();
                return static_cast<std::size_t>(std::count_if(
                    data.begin(), data.end(), [](const Received& m) { return AsText(m.bytes)[0] == 'f'; }));
            };
            ASSERT_TRUE(WaitUntil(
                all, [&] { return flood() == total || line.closed; }, 120000))
                << flood() << " of " << total;
            EXPECT_FALSE(line.closed) << "the slow caller was cut after " << line.delivered << " bytes";
            EXPECT_EQ(flood(), total);
            EXPECT_LE(worst, kFrameBytes + kFrameHeaderBytes + Outgoing::kEntryBytes);
            EXPECT_FALSE(slow.HasRecord(kSystemSessionLost, 0));
            EXPECT_FALSE(host.HasRecord(kSystemLeft, slowId));
            // Each sender's messages whole and in order; room that frees
            // goes to the senders in turn, so neither's wait behind the
            // other's.
            std::vector<int> next(senders.size(), 0);
            int last = -1;
            for (const Received& message : slow.Data()) {
                const std::string text = AsText(message.bytes);
                if (text[0] != 'f')
                    continue;
                const int sender = text[1] - '0';
                if (c.senders > 1) {
                    EXPECT_NE(sender, last) << "two messages of one sender in a row";
                }
                last = sender;
                EXPECT_EQ(text.substr(0, text.find(';')),
                    Item(Item("f", sender) + ":", next[static_cast<std::size_t>(sender)]++));
                EXPECT_EQ(message.bytes.size(), kFrameBytes);
            }
            // Nobody is held back once all is through.
            EXPECT_TRUE(WaitUntil(all, [&] { return Tcp(host).HeldBackCallers() == 0; }));
        }
    }

    TEST(SlowLinkTest, RoomGivenToMessagesOnTheirWayCountsForEverySenderUntilTakenOrTheirSenderGoes)
    {
        InboundQueue hostQueue;
        std::vector<std::uint32_t> cut;
        HostRelay relay(
            hostQueue, 8000, [](std::uint32_t) {}, [&](std::uint32_t id) { cut.push_back(id); });
        const auto join = [&](const char* name) {
            const std::uint32_t id = relay.AddCaller(name);
            EXPECT_TRUE(relay.FromHost(id, Text("c")));
            return id;
        };
        const std::uint32_t slow = join("Slow"), a = join("A"), b = join("B"), c = join("C");
        // 1000 bytes on the wire count 1192 while they wait; half the limit
        // is 4000, and less than 1000 waits for the slow one (its catch-up
        // and the others' arrivals).
        constexpr std::size_t kWire = 1000;
        const auto message = [](std::size_t wire) { return std::vector<std::byte>(wire - kFrameHeaderBytes); };
        ASSERT_LT(relay.QueuedFor(slow), 1000u);
        EXPECT_TRUE(relay.ReserveRoom(a, slow, kWire));
        EXPECT_TRUE(relay.ReserveRoom(b, slow, kWire));
        EXPECT_FALSE(relay.ReserveRoom(c, slow, kWire)) << "two messages on their way fill the room";
        EXPECT_TRUE(relay.ReserveRoom(a, slow, kWire)) << "asked again for the same message";
        relay.FromCaller(a, slow, message(kWire));
        EXPECT_FALSE(relay.ReserveRoom(c, slow, kWire)) << "taken, it waits there";
        // B goes before its message came whole: its room goes back.
        relay.RemoveCaller(b);
        EXPECT_TRUE(relay.ReserveRoom(c, slow, kWire));
        // A message to all needs room with everyone; a message longer than
        // half the limit passes where nothing waits.
        relay.FromCaller(c, slow, message(kWire));
        EXPECT_FALSE(relay.ReserveRoom(a, 0, kWire));
        const std::uint32_t empty = relay.AddCaller("Nothing waits");
        EXPECT_TRUE(relay.ReserveRoom(a, empty, 4000));
        EXPECT_FALSE(relay.ReserveRoom(c, empty, 10));
        relay.FromCaller(a, empty, message(4000));
        EXPECT_EQ(relay.QueuedFor(empty), 4000 + Outgoing::kEntryBytes);
        EXPECT_TRUE(cut.empty());
    }

} // namespace slow_line
} // namespace platform::net::testing
