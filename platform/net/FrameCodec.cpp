/*
 * Encodes the connection's frames and handshake payloads, and turns a byte stream back into
 * checked frames. FrameDecoder keeps the unread bytes in m_buffer between m_begin and m_end: Feed
 * appends to them, and Next takes out one frame at a time. Next judges length and kind from the
 * first five bytes, then checks the whole frame against the role and state, and Advance then moves
 * the state after a handshake frame. Any broken rule goes through Fail, which records the error,
 * drops the buffer and leaves the decoder broken for good. Room is reserved ahead for a long frame
 * and given back once that frame has been read.
 */
#include "platform/net/FrameCodec.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/net/Bytes.h"

namespace platform::net {

namespace {

    // These are 1 + 4 + 4 bytes. The length field counts them and the payload but not itself, so a
    // frame takes 4 + length bytes in all.
    constexpr std::size_t kLengthCounted = 9; // kind, from, to
    // A decoder keeps at most this much room once it has nothing waiting.
    constexpr std::size_t kKeptBufferBytes = std::size_t { 1 } << 20;

    // Kinds 1 to 6 are the FrameKind values; any other kind byte breaks the stream.
    bool IsKnownKind(std::uint8_t kind) { return kind >= 1 && kind <= 6; }

    // A data frame may carry up to kMaxDataPayload bytes; every other kind is held to
    // kMaxOtherPayload.
    std::size_t PayloadCap(FrameKind kind) { return kind == FrameKind::kData ? kMaxDataPayload : kMaxOtherPayload; }

    bool SameId(std::span<const std::byte> id, std::span<const std::byte> ours)
    {
        return id.size() == ours.size() && std::equal(id.begin(), id.end(), ours.begin());
    }

    // The name is cleaned first, then written as a one-byte length followed by its bytes.
    void PutName(std::vector<std::byte>& out, std::string_view name)
    {
        const std::string clean = CleanName(name);
        PutU8(out, static_cast<std::uint8_t>(clean.size()));
        PutText(out, clean);
    }

    // Reads the one-byte length and that many bytes. Gives nullopt when either runs past the end,
    // else the text cleaned the same way the encoder cleans it.
    std::optional<std::string> ReadName(ByteReader& reader)
    {
        const std::size_t length = reader.U8();
        const std::string_view text = reader.Text(length);
        if (reader.Failed())
            return std::nullopt;
        return CleanName(text);
    }

} // namespace

// Fields sit at offset 0 (length), 4 (kind), 5 (from) and 9 (to). For example, a 3-byte payload
// gives length 12, and the whole frame is 16 bytes.
std::array<std::byte, kFrameHeaderBytes> EncodeHeader(
    FrameKind kind, std::uint32_t from, std::uint32_t to, std::size_t payloadBytes)
{
    std::array<std::byte, kFrameHeaderBytes> header {};
    // i = 0 writes the top byte (shift 24) and i = 3 the lowest (shift 0).
    auto put32 = [&header](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            header[at + i] = std::byte { static_cast<unsigned char>(value >> (24 - 8 * i)) };
    };
    put32(0, static_cast<std::uint32_t>(kLengthCounted + payloadBytes));
    header[4] = std::byte { static_cast<std::uint8_t>(kind) };
    put32(5, from);
    put32(9, to);
    return header;
}

std::vector<std::byte> EncodeFrame(
    FrameKind kind, std::uint32_t from, std::uint32_t to, std::span<const std::byte> payload)
{
    const auto header = EncodeHeader(kind, from, to, payload.size());
    std::vector<std::byte> out(header.size() + payload.size());
    std::memcpy(out.data(), header.data(), header.size());
    // The copy is skipped for an empty payload, whose data pointer may be null.
    if (!payload.empty())
        std::memcpy(out.data() + header.size(), payload.data(), payload.size());
    return out;
}

// The payload is the application id, then u16 version, u32 instance and the name. Handshake frames
// carry 0 as sender and addressee, which CheckFrame requires.
std::vector<std::byte> EncodeHello(const Hello& hello, std::span<const std::byte> applicationId)
{
    std::vector<std::byte> payload(applicationId.begin(), applicationId.end());
    PutU16(payload, hello.version);
    PutU32(payload, hello.instance);
    PutName(payload, hello.name);
    return EncodeFrame(FrameKind::kHello, 0, 0, payload);
}

std::vector<std::byte> EncodeWelcome(const Welcome& welcome)
{
    std::vector<std::byte> payload;
    PutU32(payload, welcome.callerId);
    PutU32(payload, welcome.hostId);
    return EncodeFrame(FrameKind::kWelcome, 0, 0, payload);
}

std::vector<std::byte> EncodeEnum(std::uint16_t version, std::span<const std::byte> applicationId)
{
    std::vector<std::byte> payload(applicationId.begin(), applicationId.end());
    PutU16(payload, version);
    return EncodeFrame(FrameKind::kEnum, 0, 0, payload);
}

std::vector<std::byte> EncodeEnumReply(const EnumReply& reply)
{
    std::vector<std::byte> payload;
    PutU16(payload, reply.version);
    PutU32(payload, reply.instance);
    PutU16(payload, reply.port);
    PutName(payload, reply.name);
    return EncodeFrame(FrameKind::kEnumReply, 0, 0, payload);
}

// Every field is read before a single check. A short payload leaves the reader failed, and AtEnd
// also refuses bytes left over after the name.
std::optional<Hello> DecodeHello(std::span<const std::byte> payload)
{
    ByteReader reader(payload);
    if (!SameId(reader.Take(kApplicationId.size()), kApplicationId))
        return std::nullopt;
    Hello hello;
    hello.version = reader.U16();
    hello.instance = reader.U32();
    auto name = ReadName(reader);
    if (!name || !reader.AtEnd())
        return std::nullopt;
    hello.name = std::move(*name);
    return hello;
}

// Exactly eight bytes; any more or fewer fail AtEnd.
std::optional<Welcome> DecodeWelcome(std::span<const std::byte> payload)
{
    ByteReader reader(payload);
    Welcome welcome;
    welcome.callerId = reader.U32();
    welcome.hostId = reader.U32();
    if (!reader.AtEnd())
        return std::nullopt;
    return welcome;
}

std::optional<std::uint16_t> DecodeEnum(std::span<const std::byte> payload)
{
    ByteReader reader(payload);
    if (!SameId(reader.Take(kApplicationId.size()), kApplicationId))
        return std::nullopt;
    const std::uint16_t version = reader.U16();
    if (!reader.AtEnd())
        return std::nullopt;
    return version;
}

std::optional<EnumReply> DecodeEnumReply(std::span<const std::byte> payload)
{
    ByteReader reader(payload);
    EnumReply reply;
    reply.version = reader.U16();
    reply.instance = reader.U32();
    reply.port = reader.U16();
    auto name = ReadName(reader);
    if (!name || !reader.AtEnd())
        return std::nullopt;
    reply.name = std::move(*name);
    return reply;
}

// Reads only the four length bytes at the unread start. The result can be far above the caps,
// because only Next checks them.
std::size_t FrameDecoder::PendingFrameBytes() const
{
    if (m_end - m_begin < 4)
        return 0;
    ByteReader reader({ m_buffer.data() + m_begin, 4 });
    return 4 + std::size_t { reader.U32() };
}

std::optional<FrameHeader> FrameDecoder::PeekHeader() const
{
    if (m_end - m_begin < kFrameHeaderBytes)
        return std::nullopt;
    ByteReader reader({ m_buffer.data() + m_begin, kFrameHeaderBytes });
    FrameHeader header;
    header.frameBytes = 4 + std::size_t { reader.U32() };
    // Cast without a range check, so the kind may lie outside FrameKind's values.
    header.kind = static_cast<FrameKind>(reader.U8());
    // The sender field is read and dropped to reach the addressee at offset 9.
    reader.U32();
    header.to = reader.U32();
    return header;
}

FrameDecoder::FrameDecoder(DecoderRole role, std::uint32_t instance)
    : m_role(role)
    , m_instance(instance)
{
}

void FrameDecoder::Feed(std::span<const std::byte> bytes)
{
    // Once broken, or when nothing is given, Feed does nothing.
    if (!m_error.empty() || bytes.empty())
        return;
    // With everything read, writing restarts at the front and nothing moves. Otherwise bytes are
    // moved only once the read part is at least half the buffer, so small reads do not each cause
    // a move.
    if (m_begin == m_end) {
        m_begin = m_end = 0;
    } else if (m_begin > 0 && m_begin >= m_buffer.size() / 2) {
        // Keep the unread bytes at the front, so the buffer does not grow
        // with everything ever read.
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    const std::size_t needed = m_end + bytes.size();
    if (m_buffer.size() < needed) {
        // Room for the whole of a frame begun at once, so a long one is not
        // copied as it grows; only what has come is written (and resident).
        const std::size_t frame = PendingFrameBytes();
        // With fewer than four bytes in, frame is 0 and nothing is reserved. A declared length
        // above the data cap gets no reservation either. Example: a header announcing 1 MiB of
        // payload reserves m_begin + 4 + length bytes while only the header's bytes are written.
        if (frame <= kFrameHeaderBytes + kMaxDataPayload && m_begin + frame >= needed)
            m_buffer.reserve(m_begin + frame);
        m_buffer.resize(needed);
    }
    std::memcpy(m_buffer.data() + m_end, bytes.data(), bytes.size());
    m_end += bytes.size();
}

// Swapping in an empty vector frees the buffer's storage. Every error text is non-empty, so later
// Feed and Next calls return at once.
FrameDecoder::Status FrameDecoder::Fail(std::string error)
{
    m_error = std::move(error);
    m_begin = m_end = 0;
    m_buffer = {};
    return Status::kBroken;
}

// Judges a frame by kind and size alone. A host takes HELLO or ENUM while fresh and only DATA once
// joined. A caller takes WELCOME while fresh, then DATA or SYSTEM. An enquirer takes one
// ENUM_REPLY while fresh. In kEnquired and kDone nothing is allowed, so any further frame breaks
// the decoder.
std::string FrameDecoder::CheckHeader(FrameKind kind, std::size_t payloadBytes) const
{
    if (payloadBytes > PayloadCap(kind))
        return "frame longer than its kind allows";
    bool allowed = false;
    switch (m_role) {
    case DecoderRole::kHost:
        allowed = m_state == State::kFresh ? kind == FrameKind::kHello || kind == FrameKind::kEnum
                                           : m_state == State::kJoined && kind == FrameKind::kData;
        break;
    case DecoderRole::kCaller:
        allowed = m_state == State::kFresh
            ? kind == FrameKind::kWelcome
            : m_state == State::kJoined && (kind == FrameKind::kData || kind == FrameKind::kSystem);
        break;
    case DecoderRole::kEnquirer:
        allowed = m_state == State::kFresh && kind == FrameKind::kEnumReply;
        break;
    }
    return allowed ? std::string() : "frame of a kind not allowed here";
}

// Decodes the payload of each handshake and system frame to check it fully; a DATA payload is not
// looked into.
std::string FrameDecoder::CheckFrame(const Frame& frame) const
{
    if (frame.kind != FrameKind::kData && (frame.from != 0 || frame.to != 0))
        return "sender or addressee where none is due";
    switch (frame.kind) {
    case FrameKind::kData:
        // From the host a message names its sender: 0 would read as a system record.
        if (m_role == DecoderRole::kCaller && frame.from == 0)
            return "message without a sender";
        return {};
    case FrameKind::kHello: {
        const auto hello = DecodeHello(frame.payload);
        if (!hello)
            return "malformed HELLO or another program";
        if (hello->version != kProtocolVersion)
            return "HELLO of another version";
        // Instance 0 is always refused; an m_instance of 0 takes any other instance.
        if (hello->instance == 0 || (m_instance != 0 && hello->instance != m_instance))
            return "HELLO for another session";
        return {};
    }
    case FrameKind::kWelcome: {
        const auto welcome = DecodeWelcome(frame.payload);
        // Both ids must be nonzero and different from each other.
        if (!welcome || welcome->callerId == 0 || welcome->hostId == 0 || welcome->callerId == welcome->hostId)
            return "malformed WELCOME";
        return {};
    }
    case FrameKind::kSystem:
        return DecodeSystemRecord(frame.payload) ? std::string() : "malformed system record";
    case FrameKind::kEnum:
        return DecodeEnum(frame.payload) ? std::string() : "malformed ENUM or another program";
    case FrameKind::kEnumReply:
        return DecodeEnumReply(frame.payload) ? std::string() : "malformed ENUM_REPLY";
    }
    // Next refuses unknown kind bytes first, so frames it passes never get here.
    return "unknown frame kind";
}

// Only the first frame to a fresh decoder moves the state: HELLO or WELCOME join, ENUM enquires
// and ENUM_REPLY is done. Every later frame leaves the state as it is.
void FrameDecoder::Advance(const Frame& frame)
{
    if (m_state != State::kFresh)
        return;
    switch (frame.kind) {
    case FrameKind::kHello:
    case FrameKind::kWelcome:
        m_state = State::kJoined;
        break;
    case FrameKind::kEnum:
        m_state = State::kEnquired;
        break;
    case FrameKind::kEnumReply:
        m_state = State::kDone;
        break;
    default:
        break;
    }
}

FrameDecoder::Status FrameDecoder::Next(Frame& out)
{
    if (!m_error.empty())
        return Status::kBroken;
    const std::span<const std::byte> bytes(m_buffer.data() + m_begin, m_end - m_begin);
    if (bytes.size() < 5)
        return Status::kNeedMore;
    // Length and kind are judged as soon as they are in, before a long
    // payload is waited for.
    ByteReader reader(bytes);
    const std::uint32_t length = reader.U32();
    const std::uint8_t kindByte = reader.U8();
    // A length below 9 cannot even hold kind, sender and addressee; length 5 is an example.
    if (length < kLengthCounted)
        return Fail("frame shorter than its header");
    if (!IsKnownKind(kindByte))
        return Fail("unknown frame kind");
    Frame frame;
    frame.kind = static_cast<FrameKind>(kindByte);
    // The length is at least 9 here, so this cannot wrap.
    const std::size_t payloadBytes = length - kLengthCounted;
    if (auto error = CheckHeader(frame.kind, payloadBytes); !error.empty())
        return Fail(std::move(error));
    // The header has already been approved, so the decoder waits for the rest, and Feed may
    // reserve for it meanwhile.
    if (bytes.size() < 4 + std::size_t { length })
        return Status::kNeedMore;
    frame.from = reader.U32();
    frame.to = reader.U32();
    const std::size_t frameBytes = 4 + std::size_t { length };
    if (m_begin == 0 && m_end == frameBytes && frameBytes > kKeptBufferBytes) {
        // A long frame alone in the buffer: its bytes become the payload
        // instead of being copied.
        frame.payload = std::exchange(m_buffer, {});
        // Drops the 13 header bytes; resize then cuts off any room the buffer had beyond this
        // frame.
        frame.payload.erase(frame.payload.begin(), frame.payload.begin() + kFrameHeaderBytes);
        frame.payload.resize(payloadBytes);
        // m_begin is already 0, so the decoder is left empty.
        m_end = 0;
    } else {
        const auto payload = reader.Take(payloadBytes);
        frame.payload.assign(payload.begin(), payload.end());
        // The payload is copied out, and the read position moves past the whole frame.
        m_begin += frameBytes;
    }
    if (auto error = CheckFrame(frame); !error.empty())
        return Fail(std::move(error));
    if (m_buffer.size() > kKeptBufferBytes && m_end - m_begin <= kKeptBufferBytes) {
        // The room a long frame took goes back once it has been read.
        std::vector<std::byte> rest(m_buffer.begin() + static_cast<std::ptrdiff_t>(m_begin),
            m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end));
        // The new vector holds only the unread bytes, so its room is just their size. Example:
        // after a 2 MiB frame with 100 bytes of the next one behind it, the buffer shrinks to
        // those 100 bytes.
        m_buffer = std::move(rest);
        m_end -= m_begin;
        m_begin = 0;
    }
    // The state moves only after every check, so the frame that joins is itself judged in the
    // fresh state.
    Advance(frame);
    out = std::move(frame);
    return Status::kFrame;
}

} // namespace platform::net
