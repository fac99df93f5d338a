#pragma once
// Carries byte messages between copies of the program: one host, which
// relays, and callers that talk only to it. Messages reach the program on
// its GUI thread through Receive, never blocking; system records (a player
// joined or left, the session lost) arrive among them with sender 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

inline constexpr std::uint16_t kDefaultPort = 26101; // profile "Network"/"port" overrides
// Raised with any change to the frames or to the meaning of what they carry.
inline constexpr std::uint16_t kProtocolVersion = 1;
// Every copy of the program shares it; sessions of other programs are not ours.
inline constexpr std::array<std::byte, 16> kApplicationId { std::byte { 0x56 }, std::byte { 0x65 }, std::byte { 0x6c },
    std::byte { 0x6d }, std::byte { 0x6f }, std::byte { 0x72 }, std::byte { 0x61 }, std::byte { 0x2d },
    std::byte { 0x76 }, std::byte { 0x6c }, std::byte { 0x9b }, std::byte { 0x3e }, std::byte { 0x51 },
    std::byte { 0xd7 }, std::byte { 0x0a }, std::byte { 0xc4 } };

// The longest player or session name taken from a peer, in bytes.
inline constexpr std::size_t kMaxNameBytes = 79;

// System record types.
inline constexpr std::uint32_t kSystemJoined = 0x0003;
inline constexpr std::uint32_t kSystemLeft = 0x0005;
inline constexpr std::uint32_t kSystemSessionLost = 0x0031;
inline constexpr std::uint32_t kSystemHostMoved = 0x0101;

struct SessionInfo {
    std::uint32_t instance = 0;
    std::string name;
    std::string host;
    std::uint16_t port = 0;
};

// From 0: a system record, read with DecodeSystemRecord.
struct Received {
    std::uint32_t from = 0;
    std::vector<std::byte> bytes;
    // The addressee the sender named: 0 for all, else this program alone.
    std::uint32_t to = 0;
};

struct SystemRecord {
    std::uint32_t type = 0;
    std::uint32_t player = 0;
    std::string name;
};

// u32 type, u32 player (big-endian), the name, NUL. nullopt: malformed.
std::optional<SystemRecord> DecodeSystemRecord(std::span<const std::byte> bytes);
std::vector<std::byte> EncodeSystemRecord(const SystemRecord& record);

// A name as peers may give it: NUL and control bytes dropped, every byte
// sequence that is not UTF-8 replaced, at most kMaxNameBytes, cut where a
// UTF-8 character begins.
std::string CleanName(std::string_view name);

// The text with each piece that is not well-formed UTF-8 (a stray or missing
// continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF) replaced by U+FFFD, one for each maximal piece: text from a peer
// shows the same, and readable, wherever it is shown.
std::string ValidUtf8(std::string_view text);

// "host[:port]" with host a name, an IPv4 address or an IPv6 address in
// brackets (a bare IPv6 address takes the default port). nullopt: no host,
// or a port that is not 1 to 65535.
struct Address {
    std::string host;
    std::uint16_t port = 0;
};
std::optional<Address> ParseAddress(std::string_view text, std::uint16_t defaultPort);

struct TransportOptions {
    std::string bindAddress; // empty: every interface (IPv6 dual stack, else IPv4)
    int connectMs = 5000, enumReplyMs = 3000, welcomeMs = 10000, stalledFrameMs = 60000;
    int keepIdleS = 30, keepIntervalS = 10, keepProbes = 3, userTimeoutMs = 60000;
    std::size_t maxQueuedBytes = std::size_t { 256 } << 20;
    // The host stops reading a caller, until its program has taken enough,
    // while this much of all callers' messages, or of that caller's, waits
    // for the program (a box up stops it taking). Checked between frames.
    std::size_t maxHostQueueBytes = std::size_t { 128 } << 20;
    std::size_t maxHostQueueBytesPerCaller = std::size_t { 64 } << 20;
    // And while this many of a caller's messages wait: the host's program
    // comes to a newcomer's arrival soon behind any flood.
    std::size_t maxHostQueueMessagesPerCaller = 4096;
    // A caller stops reading from its host while this much waits for its
    // program (a box up stops it taking); the host then holds back whoever
    // sends to it.
    std::size_t maxCallerQueueBytes = std::size_t { 128 } << 20;
    // A frame longer than the host reads side by side is read one caller at
    // a time; the caller whose turn it is has this long to finish it.
    int longFrameMs = 10000;
    // A caller that its host's program has not taken in as a player (Admit)
    // this long after its HELLO, once the program has dealt with everything
    // the caller sent until then, is closed. 0: no such limit.
    int admitMs = 0;
    // Callers at once; a HELLO past it is closed unanswered.
    std::size_t maxCallers = 31;
};

class Transport {
public:
    virtual ~Transport() = default;
    // false: the address does not parse or resolve. true with an empty list:
    // nobody answered in time, or only sessions of another program or version.
    virtual bool EnumSessions(std::string_view address, std::uint16_t defaultPort, std::vector<SessionInfo>& out) = 0;
    virtual bool Host(std::string_view session, std::string_view player, std::uint16_t port) = 0; // port 0: any
    virtual std::uint16_t BoundPort() const = 0;
    virtual bool Join(const SessionInfo& session, std::string_view player) = 0;
    // 0: all others. Never blocks; true when the bytes were queued.
    virtual bool SendTo(std::uint32_t to, std::span<const std::byte> bytes) = 0;
    virtual std::optional<Received> Receive() = 0; // never blocks
    virtual std::uint32_t LocalPlayerId() const = 0; // 0 before Host/Join
    virtual bool IsHost() const = 0;
    virtual void Close() = 0; // idempotent; no wake-up arrives after it returns
    // On the host: its program takes the caller in as a player (see admitMs).
    // Called by the handler of a message taken with Receive; elsewhere nothing.
    virtual void Admit(std::uint32_t /*player*/) { }
};

class TransportFactory {
public:
    virtual ~TransportFactory() = default;
    // onMessages runs on the GUI thread (through the Dispatcher) when messages wait.
    virtual std::unique_ptr<Transport> Create(std::function<void()> onMessages, const TransportOptions& options) = 0;
};

} // namespace platform::net
