// What one peer may make the others hold, over TCP on 127.0.0.1: a caller
// whose program takes nothing stops reading and the host holds back the
// sender, not the slow receiver; tiny messages count what they take; a
// caller never taken in as a player, a crowd of silent connections from one
// address and a long frame dripped in each hold nothing for long.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/net/HostRelay.h"
#include "platform/net/InboundQueue.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    constexpr std::size_t kOneMiB = std::size_t { 1 } << 20;

    TcpTransport& Tcp(Player& player) { return static_cast<TcpTransport&>(*player.transport); }

    // "f<n>;" and filler up to `bytes`.
    std::vector<std::byte> Numbered(int number, std::size_t bytes)
    {
        std::vector<std::byte> message = Text(Item("f", number) + ";");
        message.resize(bytes, std::byte { 'x' });
        return message;
    }

    bool Got(const Player& player, const std::string& text)
    {
        const auto data = player.Data();
        return std::any_of(data.begin(), data.end(), [&](const Received& m) { return AsText(m.bytes) == text; });
    }

    TEST(QueueBoundsTest, ACallerWhoseProgramTakesNothingStopsReadingAndTheHostHoldsBackTheSender)
    {
        TransportOptions hostOptions = Loopback();
        hostOptions.maxQueuedBytes = 4 * kOneMiB;
        TransportOptions boxedOptions = Loopback();
        boxedOptions.maxCallerQueueBytes = 2 * kOneMiB;
        Player host(hostOptions), boxed(boxedOptions), sender;
        boxed.drainOnWake = false; // a box is up
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const SessionInfo session = Find(*sender.transport, *host.transport);
        ASSERT_TRUE(boxed.transport->Join(session, "Boxed"));
        ASSERT_TRUE(sender.transport->Join(session, "Sender"));
        const std::uint32_t boxedId = boxed.transport->LocalPlayerId();
        ASSERT_TRUE(host.transport->SendTo(boxedId, Text("catch-up")));
        ASSERT_TRUE(host.transport->SendTo(sender.transport->LocalPlayerId(), Text("catch-up")));
        const std::vector<Player*> all { &host, &boxed, &sender };

        // Far more than the socket buffers, the caller's bound and the
        // host's limit for it together.
        constexpr int kFrames = 64;
        constexpr std::size_t kFrameBytes = kOneMiB / 2;
        for (int n = 0; n < kFrames; ++n)
            ASSERT_TRUE(sender.transport->SendTo(boxedId, Numbered(n, kFrameBytes)));

        // The boxed caller reads no further than its bound (and the frame
        // it was finishing); what waits for it at the host then holds the
        // sender back.
        const std::size_t bound = boxedOptions.maxCallerQueueBytes + kFrameBytes + InboundQueue::kEntryBytes;
        std::size_t worst = 0;
        const auto look = [&] { worst = std::max(worst, Tcp(boxed).WaitingBytes()); };
        ASSERT_TRUE(WaitUntil(all,
            [&] {
                look();
                return Tcp(host).HeldBackCallers() == 1;
            }))
            << "the sender was not held back; the boxed caller holds " << Tcp(boxed).WaitingBytes() << " bytes";
        look();
        EXPECT_LE(worst, bound);

        // The box closes: everything comes, in order, and nobody was cut.
        boxed.drainOnWake = true;
        const auto flood = [&] {
            const auto data = boxed.Data();
            return static_cast<int>(
                std::count_if(data.begin(), data.end(), [](const Received& m) { return AsText(m.bytes)[0] == 'f'; }));
        };
        ASSERT_TRUE(WaitUntil(all,
            [&] {
                look();
                boxed.Drain();
                return flood() == kFrames;
            }))
            << flood() << " of " << kFrames;
        EXPECT_LE(worst, bound);
        int next = 0;
        for (const Received& message : boxed.Data()) {
            if (AsText(message.bytes)[0] != 'f')
                continue;
            EXPECT_EQ(AsText(message.bytes).substr(0, AsText(message.bytes).find(';')), Item("f", next++));
            EXPECT_EQ(message.bytes.size(), kFrameBytes);
        }
        EXPECT_FALSE(host.HasRecord(kSystemLeft, boxedId));
        EXPECT_FALSE(boxed.HasRecord(kSystemSessionLost, 0));
        EXPECT_FALSE(sender.HasRecord(kSystemSessionLost, 0));
        EXPECT_EQ(Tcp(host).HeldBackCallers(), 0u);
        ASSERT_TRUE(sender.transport->SendTo(boxedId, Text("after the box")));
        EXPECT_TRUE(WaitUntil(all, [&] { return Got(boxed, "after the box"); }));
    }

    TEST(QueueBoundsTest, TinyMessagesToACallerCountWhatTheyTakeSoTheLimitCutsItInTime)
    {
        InboundQueue hostQueue;
        std::vector<std::uint32_t> cut;
        HostRelay relay(
            hostQueue, kOneMiB, [](std::uint32_t) {}, [&](std::uint32_t id) { cut.push_back(id); });
        const std::uint32_t slow = relay.AddCaller("Never reads");
        ASSERT_TRUE(relay.FromHost(slow, Text("catch-up")));
        // 15 bytes each: 20,000 of them are half the limit on the wire, and
        // many times it in memory.
        const std::vector<std::byte> tiny(15, std::byte { 't' });
        int sent = 0;
        while (cut.empty() && sent < 20000) {
            ASSERT_TRUE(relay.FromHost(slow, tiny));
            ++sent;
        }
        EXPECT_EQ(cut, std::vector<std::uint32_t> { slow }) << sent << " sent";
    }

    TEST(QueueBoundsTest, ACallerNotTakenInAsAPlayerIsClosedOnceTheProgramHasDealtWithWhatItSent)
    {
        TransportOptions options = Loopback();
        options.admitMs = 200;
        Player host(options), taken, untaken, silent;
        host.drainOnWake = false; // a box is up
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const SessionInfo session = Find(*taken.transport, *host.transport);
        ASSERT_TRUE(taken.transport->Join(session, "Taken"));
        ASSERT_TRUE(untaken.transport->Join(session, "Untaken"));
        ASSERT_TRUE(taken.transport->SendTo(0, Text("announce")));
        ASSERT_TRUE(untaken.transport->SendTo(0, Text("chat")));
        ASSERT_TRUE(silent.transport->Join(session, "Silent"));
        const std::uint32_t takenId = taken.transport->LocalPlayerId();
        const std::uint32_t untakenId = untaken.transport->LocalPlayerId();
        const std::uint32_t silentId = silent.transport->LocalPlayerId();
        for (std::uint32_t id : { takenId, untakenId, silentId })
            ASSERT_TRUE(host.transport->SendTo(id, Text("catch-up")));
        const std::vector<Player*> all { &host, &taken, &untaken, &silent };

        // The one that sent nothing goes, though the host's program takes
        // nothing; the two whose messages wait for it stay.
        // (Its own program learns it on its own time: waited for too.)
        ASSERT_TRUE(WaitUntil(all, [&] {
            return taken.HasRecord(kSystemLeft, silentId) && untaken.HasRecord(kSystemLeft, silentId)
                && silent.HasRecord(kSystemSessionLost, 0);
        }));
        EXPECT_FALSE(taken.HasRecord(kSystemSessionLost, 0));
        EXPECT_FALSE(untaken.HasRecord(kSystemSessionLost, 0));

        // The program takes what waits and takes one of them in.
        while (auto message = host.transport->Receive()) {
            if (message->from == takenId && AsText(message->bytes) == "announce")
                host.transport->Admit(takenId);
            host.got.push_back(std::move(*message));
        }
        // The one let go learns it on its own time, as the silent one did.
        ASSERT_TRUE(WaitUntil(
            all, [&] { return taken.HasRecord(kSystemLeft, untakenId) && untaken.HasRecord(kSystemSessionLost, 0); }));

        // The player taken in plays on, however long it waits.
        ASSERT_TRUE(host.transport->SendTo(takenId, Text("your move")));
        ASSERT_TRUE(WaitUntil(all, [&] { return Got(taken, "your move"); }));
        ASSERT_TRUE(taken.transport->SendTo(0, Text("my move")));
        EXPECT_TRUE(WaitUntil(all, [&] {
            host.Drain();
            return Got(host, "my move");
        }));
        EXPECT_FALSE(taken.HasRecord(kSystemSessionLost, 0));
    }

    TEST(QueueBoundsTest, SilentConnectionsFromOneAddressLeaveRoomForOthers)
    {
        TransportOptions options = Loopback();
        options.welcomeMs = 120000; // the silent ones are not closed for their time
        Player host(options);
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const std::uint16_t port = host.transport->BoundPort();
        std::vector<std::unique_ptr<RawClient>> silent;
        for (int i = 0; i < 12; ++i) {
            silent.push_back(std::make_unique<RawClient>(port));
            ASSERT_TRUE(silent.back()->connected);
        }
        // Those past the room of one address are closed at once.
        for (std::size_t i = 8; i < silent.size(); ++i)
            EXPECT_TRUE(silent[i]->ClosedByPeer(10000)) << i;

        // Another address is still answered.
        RawClient other(port, "127.0.0.2");
        ASSERT_TRUE(other.connected);
        ASSERT_TRUE(other.Write(EncodeEnum()));
        std::vector<std::byte> reply;
        EXPECT_FALSE(other.ReadFor(10000, &reply)); // the host closes after its answer
        FrameDecoder decoder(DecoderRole::kEnquirer);
        decoder.Feed(reply);
        Frame frame;
        ASSERT_EQ(decoder.Next(frame), FrameDecoder::Status::kFrame);
        const auto answer = DecodeEnumReply(frame.payload);
        ASSERT_TRUE(answer);
        EXPECT_NE(answer->instance, 0u);
    }

    TEST(QueueBoundsTest, ALongFrameDrippedInIsCutAtTheEndOfItsTurnAndTheNextOneComesIn)
    {
        TransportOptions options = Loopback();
        options.longFrameMs = 300;
        Player host(options), honest;
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const SessionInfo session = Find(*honest.transport, *host.transport);
        RawClient drip(session.port);
        ASSERT_TRUE(drip.Write(HelloFrame(session.instance, "Drip")));
        const std::uint32_t dripId = drip.ReadWelcome();
        ASSERT_NE(dripId, 0u);
        // A long frame begun, and then nothing more of it.
        const std::size_t longBytes = 2 * kOneMiB;
        const auto header = EncodeHeader(FrameKind::kData, 0, 0, longBytes);
        std::vector<std::byte> start(header.begin(), header.end());
        start.resize(start.size() + 1000, std::byte { 'd' });
        ASSERT_TRUE(drip.Write(start));

        ASSERT_TRUE(honest.transport->Join(session, "Honest"));
        const std::vector<Player*> all { &host, &honest };
        ASSERT_TRUE(WaitUntil(all, [&] { return host.HasRecord(kSystemJoined, honest.transport->LocalPlayerId()); }));
        ASSERT_TRUE(honest.transport->SendTo(0, Numbered(7, longBytes)));
        // It waits for the turn, and gets it when the dripping caller is cut.
        ASSERT_TRUE(WaitUntil(all, [&] {
            const auto data = host.Data();
            return host.HasRecord(kSystemLeft, dripId) && std::any_of(data.begin(), data.end(), [&](const Received& m) {
                return m.bytes.size() == longBytes;
            });
        }));
        EXPECT_TRUE(drip.ClosedByPeer(10000));
    }

} // namespace
} // namespace platform::net::testing
