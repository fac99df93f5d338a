// Peers that break the rules, from a raw socket: the host cuts each one off,
// goes on with the others, and they see at most the offender's "left".
#include <gtest/gtest.h>

#include "platform/net/HostRelay.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    // Checks that a host on loopback cuts off a raw-socket peer that sends malformed or
    // out-of-place bytes, while a well-behaved caller keeps exchanging data with it. Join and
    // Prefix build each case's byte stream from encoded frames. Each case starts a fresh host and
    // a caller that stays, writes the case's bytes from a RawClient, and then checks that data
    // still flows both ways. It also checks that the stayer saw either nothing of the offender or
    // exactly its joined and left records, and never its data.
    std::vector<std::byte> Join(std::initializer_list<std::vector<std::byte>> parts)
    {
        std::vector<std::byte> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    // Takes the frame by value and cuts the copy, so Prefix(data, 7) is the first 7 bytes of the
    // shared DATA frame and leaves `data` whole for other cases.
    std::vector<std::byte> Prefix(std::vector<std::byte> bytes, std::size_t count)
    {
        bytes.resize(count);
        return bytes;
    }

    TEST(HostilePeerTest, TheOffenderIsCutOffAndTheOthersGoOn)
    {
        std::vector<std::byte> otherProgram(kApplicationId.begin(), kApplicationId.end());
        // Flipping all bits of the first byte gives an id that differs from kApplicationId
        // whatever that byte holds.
        otherProgram[0] ^= std::byte { 0xFF };
        std::vector<std::byte> overCap;
        // Only a length and one more byte are written: the length is one past 9 + kMaxDataPayload,
        // and no body follows it.
        PutU32(overCap, static_cast<std::uint32_t>(9 + kMaxDataPayload + 1));
        PutU8(overCap, 3);
        struct Case {
            const char* what;
            // The bytes, given the session's instance.
            std::function<std::vector<std::byte>(std::uint32_t)> bytes;
            bool joins; // its HELLO was good: the others see it join and leave
            bool closesItself; // the peer ends the connection, not the host
        };
        const auto data = EncodeFrame(FrameKind::kData, 0, 0, Text("hello all"));
        const Case cases[] = {
            { "a frame cut short, then closed",
                [&](std::uint32_t i) {
                    return Join({ HelloFrame(i), Prefix(data, 7) });
                },
                true, true },
            { "a frame over the cap",
                [&](std::uint32_t i) {
                    return Join({ HelloFrame(i), overCap });
                },
                true, false },
            { "a HELLO of another version",
                [](std::uint32_t i) {
                    return EncodeHello({ kProtocolVersion + 1, i, "Old" });
                },
                false, false },
            { "a HELLO of another program",
                [&](std::uint32_t i) {
                    return EncodeHello({ kProtocolVersion, i, "Other" }, otherProgram);
                },
                false, false },
            { "a HELLO for another session", [](std::uint32_t i) { return HelloFrame(i + 1); }, false, false },
            { "a second HELLO",
                [](std::uint32_t i) {
                    return Join({ HelloFrame(i), HelloFrame(i) });
                },
                true, false },
            { "DATA before WELCOME", [&](std::uint32_t) { return data; }, false, false },
            { "an ENUM_REPLY from a caller",
                [](std::uint32_t i) {
                    return EncodeEnumReply({ 1, i, 1, "x" });
                },
                false, false },
            { "a frame begun and never finished",
                [&](std::uint32_t i) {
                    return Join({ HelloFrame(i), Prefix(data, 5) });
                },
                true, false },
            { "not our protocol at all", [](std::uint32_t) { return Text("GET / HTTP/1.1\r\nHost: x\r\n\r\n"); }, false,
                false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TransportOptions options = Loopback();
            // A peer that begins a frame and never finishes it neither completes nor closes, so
            // only the host's stalled-frame limit can end it; 300 ms keeps that case short.
            options.stalledFrameMs = 300;
            Player host(options), stays;
            ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
            const SessionInfo session = Find(*stays.transport, *host.transport);
            ASSERT_TRUE(stays.transport->Join(session, "Stays"));
            const std::uint32_t staysId = stays.transport->LocalPlayerId();
            // The catch-up becomes the stayer's first data message, so "so am I" must arrive as
            // Data()[1] below.
            ASSERT_TRUE(host.transport->SendTo(staysId, Text("catch-up")));
            std::vector<Player*> all { &host, &stays };

            RawClient raw(session.port);
            ASSERT_TRUE(raw.connected);
            ASSERT_TRUE(raw.Write(c.bytes(session.instance)));
            // A peer that closes itself only shows that the host notices; in every other case the
            // host itself must end the connection.
            if (c.closesItself)
                raw.Close();
            else
                EXPECT_TRUE(raw.ClosedByPeer());

            // The others go on.
            ASSERT_TRUE(stays.transport->SendTo(0, Text("still here")));
            ASSERT_TRUE(host.transport->SendTo(0, Text("so am I")));
            ASSERT_TRUE(WaitUntil(all, [&] {
                // With a joining offender the host holds three records (the stayer's join, the
                // offender's join and its leave) and the stayer holds two; otherwise the host
                // holds only the stayer's.
                return host.Data().size() == 1 && stays.Data().size() == 2
                    && (!c.joins || (host.Records().size() == 3 && stays.Records().size() == 2));
            }));
            EXPECT_EQ(AsText(host.Data()[0].bytes), "still here");
            EXPECT_EQ(AsText(stays.Data()[1].bytes), "so am I");
            // At most the offender's joined and left, and never its data.
            const auto records = stays.Records();
            if (c.joins) {
                ASSERT_EQ(records.size(), 2u);
                EXPECT_EQ(records[0].type, kSystemJoined);
                EXPECT_EQ(records[1].type, kSystemLeft);
                // The same player id on both records ties the leave to the offender's own join
                // rather than to another caller.
                EXPECT_EQ(records[0].player, records[1].player);
                EXPECT_EQ(host.Records()[2].type, kSystemLeft);
            } else {
                EXPECT_TRUE(records.empty());
                // A HELLO that was refused must leave no record, so the host holds only the
                // stayer's joined record.
                EXPECT_EQ(host.Records().size(), 1u); // the one that stays
            }
        }
    }

} // namespace
} // namespace platform::net::testing
