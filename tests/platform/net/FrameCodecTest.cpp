// The frames on a connection: every kind through the encoder and the
// incremental decoder, and every rule that closes a connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Bytes.h"
#include "platform/net/FrameCodec.h"
#include "tests/CostRatio.h"

namespace platform::net {
namespace {

    // Turns text into bytes with PutText, for payloads and for the values they are compared with.
    std::vector<std::byte> Bytes(std::string_view text)
    {
        std::vector<std::byte> out;
        PutText(out, text);
        return out;
    }

    using Status = FrameDecoder::Status;

    // Feeds the frames one byte at a time and collects what comes out.
    struct Decoded {
        std::vector<Frame> frames;
        Status last = Status::kNeedMore;
    };
    // Drains after every feed, so frames come out as soon as they are whole. The byte-by-byte path
    // stops at the first kBroken. last is the status that ended the final drain: kNeedMore when
    // every byte went into whole frames.
    Decoded Decode(FrameDecoder& decoder, const std::vector<std::byte>& bytes, bool byteByByte = false)
    {
        Decoded out;
        auto drain = [&] {
            Frame frame;
            while ((out.last = decoder.Next(frame)) == Status::kFrame)
                out.frames.push_back(frame);
        };
        if (byteByByte) {
            for (std::byte b : bytes) {
                decoder.Feed({ &b, 1 });
                drain();
                if (out.last == Status::kBroken)
                    break;
            }
        } else {
            decoder.Feed(bytes);
            drain();
        }
        return out;
    }

    std::vector<std::byte> Concat(std::initializer_list<std::vector<std::byte>> parts)
    {
        std::vector<std::byte> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    // A caller's HELLO under the current protocol version, naming session 77 by default, which is
    // the instance the host decoders in these tests are given.
    std::vector<std::byte> Hello1(std::uint32_t instance = 77, std::string name = "Anna")
    {
        return EncodeHello({ kProtocolVersion, instance, std::move(name) });
    }

    TEST(FrameCodecTest, EveryKindRoundTripsThroughTheDecoderOfItsSide)
    {
        for (bool byteByByte : { false, true }) {
            SCOPED_TRACE(byteByByte ? "byte by byte" : "at once");
            // A caller's first frame, then its messages, as the host reads them.
            FrameDecoder host(DecoderRole::kHost, 77);
            // HELLO, then a message addressed to 5, then an empty message with sender 9; the host
            // side accepts any sender field on DATA.
            const auto fromCaller = Decode(host,
                Concat({ Hello1(), EncodeFrame(FrameKind::kData, 0, 5, Bytes("move")),
                    EncodeFrame(FrameKind::kData, 9, 0, {}) }),
                byteByByte);
            ASSERT_EQ(fromCaller.frames.size(), 3u);
            EXPECT_EQ(fromCaller.last, Status::kNeedMore);
            const auto hello = DecodeHello(fromCaller.frames[0].payload);
            ASSERT_TRUE(hello);
            EXPECT_EQ(hello->version, kProtocolVersion);
            EXPECT_EQ(hello->instance, 77u);
            EXPECT_EQ(hello->name, "Anna");
            EXPECT_EQ(fromCaller.frames[1].to, 5u);
            EXPECT_EQ(fromCaller.frames[1].payload, Bytes("move"));
            EXPECT_TRUE(fromCaller.frames[2].payload.empty());
            // After nothing but whole frames, the decoder holds no partial frame.
            EXPECT_FALSE(host.InFrame());

            // The host's frames as a caller reads them.
            FrameDecoder caller(DecoderRole::kCaller);
            // The caller must read WELCOME first; only after it are DATA from the host, id 1, and
            // SYSTEM records read.
            const auto fromHost = Decode(caller,
                Concat({ EncodeWelcome({ 2, 1 }), EncodeFrame(FrameKind::kData, 1, 0, Bytes("s0")),
                    EncodeFrame(FrameKind::kSystem, 0, 0, EncodeSystemRecord({ kSystemJoined, 3, "Bo" })) }),
                byteByByte);
            ASSERT_EQ(fromHost.frames.size(), 3u);
            const auto welcome = DecodeWelcome(fromHost.frames[0].payload);
            ASSERT_TRUE(welcome);
            EXPECT_EQ(welcome->callerId, 2u);
            EXPECT_EQ(welcome->hostId, 1u);
            EXPECT_EQ(fromHost.frames[1].from, 1u);
            const auto record = DecodeSystemRecord(fromHost.frames[2].payload);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->type, kSystemJoined);
            EXPECT_EQ(record->player, 3u);
            EXPECT_EQ(record->name, "Bo");

            // An enquiry and its answer.
            FrameDecoder enquired(DecoderRole::kHost);
            // A host-role decoder also reads an enquiry, and DecodeEnum gives back the version the
            // enquiry carried.
            const auto enquiry = Decode(enquired, EncodeEnum(), byteByByte);
            ASSERT_EQ(enquiry.frames.size(), 1u);
            EXPECT_EQ(DecodeEnum(enquiry.frames[0].payload), kProtocolVersion);
            FrameDecoder enquirer(DecoderRole::kEnquirer);
            const auto answer
                = Decode(enquirer, EncodeEnumReply({ kProtocolVersion, 99, 26101, "Velmora" }), byteByByte);
            ASSERT_EQ(answer.frames.size(), 1u);
            const auto reply = DecodeEnumReply(answer.frames[0].payload);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->instance, 99u);
            EXPECT_EQ(reply->port, 26101);
            EXPECT_EQ(reply->name, "Velmora");
        }
    }

    // A header claiming `length` bytes after the length field.
    std::vector<std::byte> Header(std::uint32_t length, std::uint8_t kind, std::uint32_t from = 0, std::uint32_t to = 0)
    {
        // Length comes first, then the kind byte, sender and addressee. The length counts the kind
        // byte and both 4-byte ids, so a length of 9 means an empty payload.
        std::vector<std::byte> out;
        PutU32(out, length);
        PutU8(out, kind);
        PutU32(out, from);
        PutU32(out, to);
        return out;
    }

    TEST(FrameCodecTest, LengthsAreJudgedAsSoonAsTheHeaderIsIn)
    {
        struct Case {
            const char* what;
            std::uint32_t length;
            std::uint8_t kind;
            Status expected;
        };
        // 9 header bytes after the length field plus the largest DATA payload. A frame claiming
        // exactly dataCap passes the check and then waits for payload bytes that never come; one
        // more breaks it.
        const std::uint32_t dataCap = 9 + static_cast<std::uint32_t>(kMaxDataPayload);
        const Case cases[] = {
            { "length 8: shorter than the header", 8, 3, Status::kBroken },
            { "length 0", 0, 3, Status::kBroken },
            { "length 9: an empty message", 9, 3, Status::kFrame },
            { "DATA at the cap waits for its payload", dataCap, 3, Status::kNeedMore },
            { "DATA one over the cap", dataCap + 1, 3, Status::kBroken },
            { "length near 4 GiB", 0xFFFFFFFFu, 3, Status::kBroken },
            { "unknown kind 0", 9, 0, Status::kBroken },
            { "unknown kind 7", 9, 7, Status::kBroken },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            FrameDecoder decoder(DecoderRole::kHost);
            // Each case starts past a valid HELLO, so DATA (kind 3) is allowed and only the length
            // or the kind decides the outcome.
            decoder.Feed(Hello1());
            Frame frame;
            ASSERT_EQ(decoder.Next(frame), Status::kFrame);
            decoder.Feed(Header(c.length, c.kind));
            // The verdict comes from the header bytes alone, before any payload has been fed.
            EXPECT_EQ(decoder.Next(frame), c.expected);
            if (c.expected == Status::kBroken) {
                EXPECT_FALSE(decoder.Error().empty());
                // Once broken, always broken.
                decoder.Feed(EncodeFrame(FrameKind::kData, 0, 0, {}));
                EXPECT_EQ(decoder.Next(frame), Status::kBroken);
            }
        }
        // Handshake frames are capped at 256 payload bytes.
        for (std::uint32_t payload : { 256u, 257u }) {
            // Kind 6 to an enquirer: with 256 payload bytes claimed the decoder waits for them,
            // and with 257 it breaks on the header.
            FrameDecoder decoder(DecoderRole::kEnquirer);
            decoder.Feed(Header(9 + payload, 6));
            Frame frame;
            EXPECT_EQ(decoder.Next(frame), payload == 256 ? Status::kNeedMore : Status::kBroken) << payload;
        }
    }

    // Ten times the messages are decoded in about ten times the time, as
    // they come off a connection in pieces that cut through them.
    TEST(FrameCodecTest, DecodingTimeGrowsLinearlyWithTheMessages)
    {
        // The host's WELCOME and that many messages of 300 bytes.
        const auto bytesOf = [](std::size_t messages) {
            std::vector<std::byte> bytes = EncodeWelcome({ 2, 1 });
            // The message frame is built once and copied, so the two inputs differ only in how
            // many messages they hold.
            const std::vector<std::byte> message = EncodeFrame(FrameKind::kData, 1, 0, std::vector<std::byte>(300));
            bytes.reserve(bytes.size() + messages * message.size());
            for (std::size_t i = 0; i < messages; ++i)
                bytes.insert(bytes.end(), message.begin(), message.end());
            return bytes;
        };
        const auto decode = [](const std::vector<std::byte>& bytes, std::size_t messages) {
            // Pieces of 1500 bytes cut through the 300-byte messages, so many frames straddle two
            // feeds and the decoder must carry partial frames from one call to the next.
            constexpr std::size_t kPiece = 1500;
            FrameDecoder decoder(DecoderRole::kCaller);
            std::size_t decoded = 0;
            Frame frame;
            for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
                decoder.Feed(std::span(bytes).subspan(at, std::min(kPiece, bytes.size() - at)));
                while (decoder.Next(frame) == Status::kFrame)
                    ++decoded;
            }
            // The count includes one for the WELCOME.
            ASSERT_EQ(decoded, 1 + messages);
        };
        const std::vector<std::byte> small = bytesOf(300);
        const std::vector<std::byte> large = bytesOf(3000);
        // The same decoding is timed on the input with 300 messages and on the one with 3000, ten
        // times as many.
        EXPECT_TRUE(cost_ratio::GrowsLinearly([&] { decode(small, 300); }, [&] { decode(large, 3000); }));
    }

    TEST(FrameCodecTest, EachKindOutsideItsStateBreaksTheConnection)
    {
        // Indexed by kind number, so frames[k] is a frame of kind k: 1 HELLO, 2 WELCOME, 3 DATA, 4
        // SYSTEM, 5 ENUM, 6 ENUM_REPLY. Entry 0 is never used.
        const std::vector<std::byte> frames[7] = {
            {},
            Hello1(),
            EncodeWelcome({ 2, 1 }),
            EncodeFrame(FrameKind::kData, 1, 0, Bytes("x")),
            EncodeFrame(FrameKind::kSystem, 0, 0, EncodeSystemRecord({ kSystemLeft, 2, "A" })),
            EncodeEnum(),
            EncodeEnumReply({ kProtocolVersion, 5, 1, "S" }),
        };
        struct State {
            const char* what;
            DecoderRole role;
            std::vector<std::byte> before; // frames that lead to the state
            std::vector<int> allowed; // kinds 1 to 6
        };
        // A fresh host takes HELLO or ENUM. After HELLO it takes only DATA, and after ENUM nothing
        // more. A caller needs WELCOME first and then takes DATA and SYSTEM. An enquirer takes one
        // ENUM_REPLY and nothing after it.
        const State states[] = {
            { "host, fresh", DecoderRole::kHost, {}, { 1, 5 } },
            { "host, after HELLO", DecoderRole::kHost, frames[1], { 3 } },
            { "host, after ENUM", DecoderRole::kHost, frames[5], {} },
            { "caller, fresh", DecoderRole::kCaller, {}, { 2 } },
            { "caller, after WELCOME", DecoderRole::kCaller, frames[2], { 3, 4 } },
            { "enquirer, fresh", DecoderRole::kEnquirer, {}, { 6 } },
            { "enquirer, after ENUM_REPLY", DecoderRole::kEnquirer, frames[6], {} },
        };
        for (const State& state : states) {
            for (int kind = 1; kind <= 6; ++kind) {
                SCOPED_TRACE(std::string(state.what) + ", kind " + std::to_string(kind));
                FrameDecoder decoder(state.role);
                const auto result = Decode(decoder, Concat({ state.before, frames[kind] }));
                const bool allowed = std::find(state.allowed.begin(), state.allowed.end(), kind) != state.allowed.end();
                EXPECT_EQ(result.last, allowed ? Status::kNeedMore : Status::kBroken);
                // The frames that come out are the leading frame, if any, plus the probed frame
                // when it is allowed; a rejected frame is never returned.
                EXPECT_EQ(result.frames.size(), (state.before.empty() ? 0u : 1u) + (allowed ? 1u : 0u));
            }
        }
    }

    TEST(FrameCodecTest, HandshakeContentAndAddressRulesBreakTheConnection)
    {
        // A copy of the application id with one bit of its fourth byte flipped, so it names some
        // other program.
        std::vector<std::byte> otherProgram = std::vector<std::byte>(kApplicationId.begin(), kApplicationId.end());
        otherProgram[3] ^= std::byte { 1 };
        struct Case {
            const char* what;
            DecoderRole role;
            std::vector<std::byte> bytes;
            bool broken;
        };
        // Each of these breaks a HELLO: another version, another program id, a session other than
        // 77, session 0 or a nonzero sender. An ENUM of another version is still read, but another
        // program's is not. WELCOME ids must be nonzero and must differ, with no addressee. DATA
        // from the host needs a sender, while DATA from a caller may carry any sender and
        // addressee. SYSTEM needs its two numbers and a NUL.
        const Case cases[] = {
            { "HELLO of another version", DecoderRole::kHost, EncodeHello({ 2, 77, "A" }), true },
            { "HELLO of another program", DecoderRole::kHost, EncodeHello({ kProtocolVersion, 77, "A" }, otherProgram),
                true },
            { "HELLO for another session", DecoderRole::kHost, Hello1(78), true },
            { "HELLO for session 0", DecoderRole::kHost, Hello1(0), true },
            { "HELLO whose name runs past its payload", DecoderRole::kHost,
                [] {
                    // Drops the name's last byte and lowers the last byte of the length field by
                    // one, so the frame stays whole while the name's own length byte claims one
                    // byte more than the payload holds.
                    auto bytes = Hello1(77, "Anna");
                    bytes.pop_back();
                    bytes[3] = std::byte { static_cast<unsigned char>(std::to_integer<unsigned>(bytes[3]) - 1) };
                    return bytes;
                }(),
                true },
            { "HELLO with a sender", DecoderRole::kHost,
                Concat({ EncodeFrame(
                    FrameKind::kHello, 4, 0, std::span<const std::byte>(Hello1()).subspan(kFrameHeaderBytes)) }),
                true },
            { "ENUM of another program", DecoderRole::kHost, EncodeEnum(kProtocolVersion, otherProgram), true },
            { "ENUM of another version is answered", DecoderRole::kHost, EncodeEnum(9), false },
            { "WELCOME with id 0", DecoderRole::kCaller, EncodeWelcome({ 0, 1 }), true },
            { "WELCOME with host id 0", DecoderRole::kCaller, EncodeWelcome({ 2, 0 }), true },
            { "WELCOME giving the host's id", DecoderRole::kCaller, EncodeWelcome({ 1, 1 }), true },
            { "WELCOME with an addressee", DecoderRole::kCaller,
                EncodeFrame(FrameKind::kWelcome, 0, 3,
                    std::span<const std::byte>(EncodeWelcome({ 2, 1 })).subspan(kFrameHeaderBytes)),
                true },
            { "DATA from the host without a sender", DecoderRole::kCaller,
                Concat({ EncodeWelcome({ 2, 1 }), EncodeFrame(FrameKind::kData, 0, 0, Bytes("x")) }), true },
            { "DATA from a caller with any sender and addressee", DecoderRole::kHost,
                Concat({ Hello1(), EncodeFrame(FrameKind::kData, 12345, 999, Bytes("x")) }), false },
            { "SYSTEM without its NUL", DecoderRole::kCaller,
                Concat({ EncodeWelcome({ 2, 1 }), EncodeFrame(FrameKind::kSystem, 0, 0, Bytes("12345678A")) }), true },
            { "SYSTEM shorter than its two numbers", DecoderRole::kCaller,
                Concat({ EncodeWelcome({ 2, 1 }), EncodeFrame(FrameKind::kSystem, 0, 0, Bytes("1234")) }), true },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Every case uses instance 77, so 77 is the only session a HELLO may name.
            FrameDecoder decoder(c.role, 77);
            EXPECT_EQ(Decode(decoder, c.bytes).last, c.broken ? Status::kBroken : Status::kNeedMore);
        }
    }

    const std::string kBad = "\xEF\xBF\xBD"; // U+FFFD

    TEST(FrameCodecTest, TextThatIsNotUtf8HasEachBrokenPieceReplaced)
    {
        struct Case {
            const char* what;
            std::string text;
            std::string expected;
        };
        // Each broken piece becomes one U+FFFD. A cut-off lead byte and its continuation bytes at
        // the end give a single one, while an overlong form, a surrogate or a value past U+10FFFF
        // gives one for each of its bytes.
        const Case cases[] = {
            { "plain and accented text stays", "Jo \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80",
                "Jo \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80" },
            { "a stray continuation byte", "a\x80 b", "a" + kBad + " b" },
            { "a lead byte at the end", "ab\xE2\x82", "ab" + kBad },
            { "a lead byte before plain text", "\xC3(", kBad + "(" },
            { "an overlong slash", "\xC0\xAF", kBad + kBad },
            { "an overlong three-byte form", "\xE0\x80\xAF", kBad + kBad + kBad },
            { "a surrogate", "\xED\xA0\x80", kBad + kBad + kBad },
            { "past U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad },
            { "bytes no UTF-8 uses", "\xF8\xFF", kBad + kBad },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(ValidUtf8(c.text), c.expected);
            // Running ValidUtf8 over its own output changes nothing.
            EXPECT_EQ(ValidUtf8(ValidUtf8(c.text)), c.expected);
        }
    }

    TEST(FrameCodecTest, NamesLoseControlBytesAndAreCutAtACharacterBoundary)
    {
        const std::string ae = "\xC3\xA4"; // a two-byte character
        struct Case {
            const char* what;
            std::string name;
            std::string expected;
        };
        // Control bytes are dropped and a name keeps at most 79 bytes, never split inside a
        // character. 78 'n' plus a two-byte character would take 80 bytes, so the character goes;
        // after 77 'n' it ends at byte 79 and stays.
        const Case cases[] = {
            { "empty", "", "" },
            { "79 bytes", std::string(79, 'n'), std::string(79, 'n') },
            { "200 bytes", std::string(200, 'n'), std::string(79, 'n') },
            { "NUL and control bytes", std::string("A\0B\x01\x1f\x7f\tC", 8), "ABC" },
            { "a character across the cut", std::string(78, 'n') + ae, std::string(78, 'n') },
            { "a character ending at the cut", std::string(77, 'n') + ae + "x", std::string(77, 'n') + ae },
            // What a hostile caller sent: every broken piece shows as U+FFFD.
            { "bytes that are not UTF-8", "\xFF\xFE\xC3\x28\xE2\x82\x62\x61\x64\xED\xA0\x80",
                kBad + kBad + kBad + "(" + kBad + "bad" + kBad + kBad + kBad },
            { "a replacement past the cut", std::string(77, 'n') + "\xFF", std::string(77, 'n') },
        };
        // With 77 'n' and one bad byte, the three-byte U+FFFD would end at byte 80, so it is cut
        // as well.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(CleanName(c.name), c.expected);
            // Through a HELLO as written by us...
            EXPECT_EQ(DecodeHello(std::span<const std::byte>(Hello1(77, c.name)).subspan(kFrameHeaderBytes))->name,
                c.expected);
            // ... and as a hostile peer writes it, the name unclean on the wire.
            if (c.name.size() <= 255) {
                // Application id, version, instance, a one-byte name length, then the raw name:
                // only names of up to 255 bytes fit this layout, and DecodeHello must clean them
                // the same way.
                std::vector<std::byte> payload(kApplicationId.begin(), kApplicationId.end());
                PutU16(payload, kProtocolVersion);
                PutU32(payload, 77);
                PutU8(payload, static_cast<std::uint8_t>(c.name.size()));
                PutText(payload, c.name);
                EXPECT_EQ(DecodeHello(payload)->name, c.expected);
            }
        }
    }

    TEST(FrameCodecTest, SystemRecordsOfShortAndLongLengths)
    {
        // Type and player take 8 bytes, so 0 to 8 bytes leave no room for the NUL that ends the
        // name, and each of these sizes fails.
        for (std::size_t size = 0; size <= 8; ++size)
            EXPECT_FALSE(DecodeSystemRecord(std::vector<std::byte>(size))) << size;
        const auto bare = DecodeSystemRecord(std::vector<std::byte>(9));
        ASSERT_TRUE(bare);
        EXPECT_EQ(bare->type, 0u);
        EXPECT_EQ(bare->name, "");

        std::vector<std::byte> lost;
        PutU32(lost, kSystemSessionLost);
        PutU32(lost, 0x01020304);
        PutText(lost, std::string(300, 'z'));
        EXPECT_FALSE(DecodeSystemRecord(lost)); // no NUL
        // Once a NUL follows, the bytes after it are ignored and the 300-byte name is cut to 79.
        PutU8(lost, 0);
        PutText(lost, "after the NUL");
        const auto longOne = DecodeSystemRecord(lost);
        ASSERT_TRUE(longOne);
        EXPECT_EQ(longOne->type, kSystemSessionLost);
        EXPECT_EQ(longOne->player, 0x01020304u);
        EXPECT_EQ(longOne->name, std::string(79, 'z'));

        const auto written = EncodeSystemRecord({ kSystemLeft, 7, std::string("Ca\x02rl", 5) });
        // 8 bytes for the two numbers, the cleaned four-byte name and its NUL: the control byte is
        // already dropped when the record is written.
        EXPECT_EQ(written.size(), 8u + 4u + 1u);
        EXPECT_EQ(DecodeSystemRecord(written)->name, "Carl");
    }

    TEST(FrameCodecTest, AddressesParseAsTypedOrNotAtAll)
    {
        struct Case {
            const char* text;
            bool parses;
            std::string host;
            std::uint16_t port;
        };
        // A bare host takes the default port 26101. A port must be all digits and lie from 1 to
        // 65535. An IPv6 host is put in brackets when a port follows, and a bare "::1" is read as
        // a host. Spaces around the text are trimmed, while a space inside it fails.
        const Case cases[] = {
            { "example.org", true, "example.org", 26101 },
            { " 10.0.0.7:4000 ", true, "10.0.0.7", 4000 },
            { "[::1]", true, "::1", 26101 },
            { "[fe80::1]:26102", true, "fe80::1", 26102 },
            { "::1", true, "::1", 26101 },
            { "", false, "", 0 },
            { "host:", false, "", 0 },
            { "host:0", false, "", 0 },
            { "host:65536", false, "", 0 },
            { "host:12ab", false, "", 0 },
            { ":4000", false, "", 0 },
            { "[::1", false, "", 0 },
            { "[::1]x", false, "", 0 },
            { "two words", false, "", 0 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto address = ParseAddress(c.text, 26101);
            // ASSERT, so a wrong result stops before the fields of an empty optional are read.
            ASSERT_EQ(address.has_value(), c.parses);
            if (address) {
                EXPECT_EQ(address->host, c.host);
                EXPECT_EQ(address->port, c.port);
            }
        }
    }

} // namespace
} // namespace platform::net
