#pragma once
// The frames on a connection, integers big-endian:
//   u32 length | u8 kind | u32 from | u32 to | payload
// `length` counts the 9 bytes after it and the payload. The decoder takes
// bytes as they come and checks every frame against what the connection's
// side and state allow; a frame that breaks a rule ends the connection.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Transport.h"

namespace platform::net {

enum class FrameKind : std::uint8_t { kHello = 1, kWelcome = 2, kData = 3, kSystem = 4, kEnum = 5, kEnumReply = 6 };

inline constexpr std::size_t kFrameHeaderBytes = 13; // length, kind, from, to
inline constexpr std::size_t kMaxDataPayload = std::size_t { 64 } << 20;
inline constexpr std::size_t kMaxOtherPayload = 256;

struct Frame {
    FrameKind kind = FrameKind::kData;
    std::uint32_t from = 0;
    std::uint32_t to = 0;
    std::vector<std::byte> payload;
};

struct Hello {
    std::uint16_t version = 0;
    std::uint32_t instance = 0;
    std::string name;
};
struct Welcome {
    std::uint32_t callerId = 0;
    std::uint32_t hostId = 0;
};
struct EnumReply {
    std::uint16_t version = 0;
    std::uint32_t instance = 0;
    std::uint16_t port = 0;
    std::string name;
};

// The 13 header bytes of a frame with `payloadBytes` after them.
std::array<std::byte, kFrameHeaderBytes> EncodeHeader(
    FrameKind kind, std::uint32_t from, std::uint32_t to, std::size_t payloadBytes);
std::vector<std::byte> EncodeFrame(
    FrameKind kind, std::uint32_t from, std::uint32_t to, std::span<const std::byte> payload);

// Whole frames of the handshake; names are cleaned first (CleanName). The
// application id is ours unless a test gives another.
std::vector<std::byte> EncodeHello(const Hello& hello, std::span<const std::byte> applicationId = kApplicationId);
std::vector<std::byte> EncodeWelcome(const Welcome& welcome);
std::vector<std::byte> EncodeEnum(
    std::uint16_t version = kProtocolVersion, std::span<const std::byte> applicationId = kApplicationId);
std::vector<std::byte> EncodeEnumReply(const EnumReply& reply);

// Payload readers; nullopt when the payload is malformed. HELLO and ENUM
// also refuse another application id.
std::optional<Hello> DecodeHello(std::span<const std::byte> payload);
std::optional<Welcome> DecodeWelcome(std::span<const std::byte> payload);
std::optional<std::uint16_t> DecodeEnum(std::span<const std::byte> payload);
std::optional<EnumReply> DecodeEnumReply(std::span<const std::byte> payload);

// Which side of a connection reads, and so what it may receive.
enum class DecoderRole {
    kHost, // a host reading an accepted connection: HELLO or ENUM, then DATA
    kCaller, // a caller reading its host: WELCOME, then DATA and SYSTEM
    kEnquirer, // an enquirer reading a host: one ENUM_REPLY
};

// What the header of a frame begun says, before its payload is in.
struct FrameHeader {
    FrameKind kind = FrameKind::kData;
    std::uint32_t to = 0;
    std::size_t frameBytes = 0; // header included
};

class FrameDecoder {
public:
    enum class Status { kFrame, kNeedMore, kBroken };

    // `instance`: the session a HELLO must name (host role; 0 takes any).
    explicit FrameDecoder(DecoderRole role, std::uint32_t instance = 0);

    void Feed(std::span<const std::byte> bytes);
    // The next whole frame into `out`, or what stops it. Once broken, the
    // decoder stays broken.
    Status Next(Frame& out);
    // Bytes of a frame begun and not finished are waiting.
    bool InFrame() const { return m_end > m_begin; }
    // The whole length of the frame begun, header included, once its length
    // field is in; 0 before. Not yet checked against the caps.
    std::size_t PendingFrameBytes() const;
    // The header of the next frame once all 13 bytes of it are in; nullopt
    // before. Not yet checked.
    std::optional<FrameHeader> PeekHeader() const;
    // The bytes fed and not yet handed out as frames.
    std::size_t BufferedBytes() const { return m_end - m_begin; }
    const std::string& Error() const { return m_error; }

private:
    enum class State { kFresh, kJoined, kEnquired, kDone };
    Status Fail(std::string error);
    std::string CheckHeader(FrameKind kind, std::size_t payloadBytes) const;
    std::string CheckFrame(const Frame& frame) const;
    void Advance(const Frame& frame);

    DecoderRole m_role;
    std::uint32_t m_instance;
    State m_state = State::kFresh;
    std::vector<std::byte> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::string m_error;
};

} // namespace platform::net
