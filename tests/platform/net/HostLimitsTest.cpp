// The host's limits over TCP on 127.0.0.1: what waits for its program is
// bounded while the program takes nothing (a box up), the flood goes on
// whole and in order once it takes again, and callers past the limit, or
// connections that never say who they are, are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/net/InboundQueue.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    constexpr std::size_t kMiB = std::size_t { 1 } << 20;

    std::size_t HeldBack(Player& host) { return static_cast<TcpTransport&>(*host.transport).HeldBackCallers(); }

    // The flood's messages: the sender's number, the message's, then filler.
    std::vector<std::byte> FloodMessage(int sender, int number, std::size_t bytes)
    {
        std::vector<std::byte> message = Text(Item(Item("f", sender) + ":", number) + ";");
        message.resize(bytes, std::byte { 'x' });
        return message;
    }
    std::string Label(const Received& message)
    {
        const std::string text = AsText(message.bytes);
        return text.substr(0, text.find(';'));
    }

    // A host whose program takes nothing until the test does (a box is
    // up), callers that flood it and one that stays.
    struct BoxedHost {
        BoxedHost(const TransportOptions& options, int flooderCount)
            : host(options)
        {
            host.drainOnWake = false;
            for (int i = 0; i < flooderCount; ++i)
                flooders.push_back(std::make_unique<Player>());
        }
        // All joined; false when the host or a caller could not.
        bool Join()
        {
            if (!host.transport->Host("Velmora", "Host", 0))
                return false;
            const SessionInfo session = Find(*stays.transport, *host.transport);
            all = { &host, &stays };
            for (auto& flooder : flooders) {
                if (!flooder->transport->Join(session, "Flood"))
                    return false;
                all.push_back(flooder.get());
            }
            return stays.transport->Join(session, "Stays");
        }

        Player host;
        Player stays;
        std::vector<std::unique_ptr<Player>> flooders;
        std::vector<Player*> all;
    };

    TEST(HostLimitsTest, WhatWaitsForTheHostsProgramIsBoundedAndTheFloodGoesOnWhenItTakes)
    {
        struct Case {
            const char* what;
            int flooders;
            int frames; // each
            std::size_t frameBytes;
        };
        // Frames of half the read size, and frames read by one caller at a time.
        const Case cases[] = {
            { "one caller, many frames", 1, 12, kMiB / 2 },
            { "two callers, long frames", 2, 4, 3 * kMiB / 2 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TransportOptions options = Loopback();
            options.maxHostQueueBytes = 3 * kMiB;
            options.maxHostQueueBytesPerCaller = 2 * kMiB;
            BoxedHost game(options, c.flooders);
            ASSERT_TRUE(game.Join());
            Player& host = game.host;
            Player& stays = game.stays;
            auto& flooders = game.flooders;
            auto& all = game.all;
            for (std::size_t i = 1; i < all.size(); ++i)
                ASSERT_TRUE(host.transport->SendTo(all[i]->transport->LocalPlayerId(), Text("catch-up")));

            for (int n = 0; n < c.frames; ++n)
                for (int i = 0; i < c.flooders; ++i)
                    ASSERT_TRUE(
                        flooders[static_cast<std::size_t>(i)]->transport->SendTo(0, FloodMessage(i, n, c.frameBytes)));
            ASSERT_TRUE(stays.transport->SendTo(0, Text("still here")));

            // The program takes one message each time the host holds a
            // caller back; what the host read and the program has not taken
            // (relayed to the one who stays as it was read) never passes the
            // bound by more than the frame each caller was reading.
            const std::size_t total = static_cast<std::size_t>(c.flooders * c.frames);
            const std::size_t bound = std::min(options.maxHostQueueBytes,
                                          options.maxHostQueueBytesPerCaller * static_cast<std::size_t>(c.flooders))
                + static_cast<std::size_t>(c.flooders) * c.frameBytes;
            std::vector<Received> taken;
            const auto floodAt = [](const std::vector<Received>& messages) {
                return static_cast<std::size_t>(std::count_if(
                    messages.begin(), messages.end(), [](const Received& m) { return AsText(m.bytes)[0] == 'f'; }));
            };
            int holds = 0;
            while (floodAt(taken) < total) {
                ASSERT_TRUE(WaitUntil(all, [&] { return HeldBack(host) > 0 || floodAt(stays.Data()) == total; }));
                if (HeldBack(host) > 0) {
                    ++holds;
                    const long read = static_cast<long>(floodAt(stays.Data()));
                    const auto waiting = static_cast<std::size_t>(std::max(0L, read - long(floodAt(taken))));
                    ASSERT_LE(waiting * c.frameBytes, bound) << "after " << floodAt(taken) << " taken";
                }
                if (auto message = host.transport->Receive())
                    taken.push_back(std::move(*message));
            }
            EXPECT_GT(holds, 0) << "the host never held a caller back";

            // Then the rest: every message, each sender's in order, here
            // and at the one who stays; the flooders hear it too.
            ASSERT_TRUE(WaitUntil(all, [&] {
                host.Drain();
                return host.Data().size() + taken.size() >= total + 1 && floodAt(stays.Data()) == total
                    && std::all_of(flooders.begin(), flooders.end(), [](const auto& f) {
                           const auto data = f->Data();
                           return std::any_of(data.begin(), data.end(),
                               [](const Received& m) { return AsText(m.bytes) == "still here"; });
                       });
            }));
            for (auto& message : host.got)
                taken.push_back(std::move(message));
            for (const std::vector<Received>* messages : { &taken, &stays.got }) {
                std::vector<int> next(static_cast<std::size_t>(c.flooders), 0);
                for (const Received& message : *messages) {
                    if (message.from == 0 || AsText(message.bytes)[0] != 'f')
                        continue;
                    const std::string label = Label(message);
                    const int sender = label[1] - '0';
                    EXPECT_EQ(label, Item(Item("f", sender) + ":", next[static_cast<std::size_t>(sender)]++));
                    EXPECT_EQ(message.bytes.size(), c.frameBytes);
                }
            }
        }
    }

    // A box up on the host while callers flood it with DATA frames: once
    // the host holds every flooder back, what waits for its program is
    // within the bound, from all and from each; when the box closes the
    // program takes the flood and the caller who stayed plays on.
    TEST(HostLimitsTest, AFloodWithABoxUpLeavesWhatWaitsForTheHostWithinTheBound)
    {
        struct Case {
            const char* what;
            int flooders;
            int frames; // each
            std::size_t frameBytes;
            bool longFrames; // read by one caller at a time
        };
        const Case cases[] = {
            { "frames under the long size, read side by side", 3, 6, kMiB / 4, false },
            { "long frames, read one caller at a time", 2, 3, 3 * kMiB / 2, true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TransportOptions options = Loopback();
            options.maxHostQueueBytes = 2 * kMiB;
            options.maxHostQueueBytesPerCaller = kMiB;
            BoxedHost game(options, c.flooders);
            ASSERT_TRUE(game.Join());
            Player& host = game.host;
            Player& stays = game.stays;
            auto& flooders = game.flooders;
            auto& all = game.all;
            auto& hostTcp = static_cast<TcpTransport&>(*host.transport);

            for (int n = 0; n < c.frames; ++n)
                for (auto& flooder : flooders)
                    ASSERT_TRUE(flooder->transport->SendTo(0, FloodMessage(0, n, c.frameBytes)));
            ASSERT_TRUE(stays.transport->SendTo(0, Text("order during the box")));

            // A caller is checked between reads: each one reading may pass
            // its bound by the frame it was finishing; a long frame is read
            // by one caller at a time.
            const std::size_t frame = c.frameBytes + InboundQueue::kEntryBytes;
            const std::size_t perCallerBound = options.maxHostQueueBytesPerCaller + frame;
            const std::size_t bound
                = options.maxHostQueueBytes + (c.longFrames ? 1 : static_cast<std::size_t>(c.flooders)) * frame;
            // What waits, seen as it grows, all and the most from one caller.
            std::size_t worst = 0;
            std::size_t worstFromOne = 0;
            const auto look = [&] {
                worst = std::max(worst, hostTcp.WaitingBytes());
                for (auto& flooder : flooders)
                    worstFromOne
                        = std::max(worstFromOne, hostTcp.WaitingBytesFrom(flooder->transport->LocalPlayerId()));
            };
            // The flood passes the bound for all callers: once it is
            // reached, each caller's next read waits (the one who stays
            // too, as the program takes nothing).
            ASSERT_TRUE(WaitUntil(all,
                [&] {
                    look();
                    return HeldBack(host) >= flooders.size() && hostTcp.WaitingBytes() >= options.maxHostQueueBytes;
                }))
                << "the host did not hold the flooders back: " << HeldBack(host) << " held, " << hostTcp.WaitingBytes()
                << " bytes wait";
            look();
            EXPECT_LE(worst, bound);
            EXPECT_LE(worstFromOne, perCallerBound);
            const std::size_t flood = static_cast<std::size_t>(c.flooders * c.frames);

            // The box closes: the program takes everything, the host reads
            // on, and what waits stays within the bound all along.
            host.drainOnWake = true;
            const auto floodTaken = [&] {
                return static_cast<std::size_t>(std::count_if(host.got.begin(), host.got.end(),
                    [](const Received& m) { return m.from != 0 && AsText(m.bytes)[0] == 'f'; }));
            };
            const auto gotText = [](const Player& player, const std::string& text) {
                const auto data = player.Data();
                return std::any_of(
                    data.begin(), data.end(), [&](const Received& m) { return AsText(m.bytes) == text; });
            };
            ASSERT_TRUE(WaitUntil(all,
                [&] {
                    look();
                    host.Drain();
                    return floodTaken() == flood && gotText(host, "order during the box");
                }))
                << floodTaken() << " of " << flood << " taken";
            for (const Received& message : host.got) {
                if (message.from != 0 && AsText(message.bytes)[0] == 'f') {
                    EXPECT_EQ(message.bytes.size(), c.frameBytes);
                }
            }
            EXPECT_EQ(HeldBack(host), 0u);
            EXPECT_EQ(hostTcp.WaitingBytes(), 0u);
            EXPECT_LE(worst, bound);
            EXPECT_LE(worstFromOne, perCallerBound);

            // The caller who stayed plays on: the host's answer and its next order.
            ASSERT_TRUE(host.transport->SendTo(stays.transport->LocalPlayerId(), Text("your move")));
            ASSERT_TRUE(WaitUntil(all, [&] { return gotText(stays, "your move"); }));
            ASSERT_TRUE(stays.transport->SendTo(0, Text("next order")));
            EXPECT_TRUE(WaitUntil(all, [&] { return gotText(host, "next order"); }));
        }
    }

    TEST(HostLimitsTest, CallersPastTheLimitAreRefusedAtHelloAndSilentConnectionsPastTheirsAtOnce)
    {
        TransportOptions options = Loopback();
        options.maxCallers = 2;
        Player host(options), a, b, c, later;
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const SessionInfo session = Find(*a.transport, *host.transport);
        ASSERT_TRUE(a.transport->Join(session, "A"));
        ASSERT_TRUE(b.transport->Join(session, "B"));
        EXPECT_FALSE(c.transport->Join(session, "C"));
        ASSERT_TRUE(host.transport->SendTo(a.transport->LocalPlayerId(), Text("catch-up")));
        ASSERT_TRUE(WaitUntil({ &host, &a }, [&] { return host.Records().size() == 2 && a.Data().size() == 1; }));
        EXPECT_TRUE(host.HasRecord(kSystemJoined, a.transport->LocalPlayerId()));
        EXPECT_TRUE(host.HasRecord(kSystemJoined, b.transport->LocalPlayerId()));

        // One leaves: there is room again.
        const std::uint32_t gone = b.transport->LocalPlayerId();
        b.transport->Close();
        ASSERT_TRUE(WaitUntil({ &host }, [&] { return host.HasRecord(kSystemLeft, gone); }));
        ASSERT_TRUE(later.transport->Join(session, "Later"));

        // Connections that say nothing: those past the newcomers' limit are
        // closed at once; one that then says HELLO is still refused, as the
        // game is full.
        std::vector<std::unique_ptr<RawClient>> silent;
        for (int i = 0; i < 70; ++i) {
            silent.push_back(std::make_unique<RawClient>(session.port));
            ASSERT_TRUE(silent.back()->connected);
        }
        for (std::size_t i = 64; i < silent.size(); ++i)
            EXPECT_TRUE(silent[i]->ClosedByPeer()) << i;
        ASSERT_TRUE(silent.front()->Write(HelloFrame(session.instance, "Full")));
        EXPECT_TRUE(silent.front()->ClosedByPeer());
        ASSERT_TRUE(host.transport->SendTo(0, Text("still on")));
        ASSERT_TRUE(WaitUntil({ &host, &a }, [&] { return a.Data().size() == 2; }));
        EXPECT_EQ(host.Records().size(), 4u); // a, b, b left, later
    }

} // namespace
} // namespace platform::net::testing
