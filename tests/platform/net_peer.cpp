// A peer in a process of its own, for the network tests: it hosts or joins on
// 127.0.0.1 and runs until killed, or plays a peer that breaks the rules.
//
//   net_peer host [PAYLOAD...]
//       hosts on a free port, prints "port P instance I id 1"; each newcomer
//       gets the payloads, to it alone, as its catch-up
//   net_peer join PORT INSTANCE NAME [PAYLOAD...]
//       joins, prints "id N", sends the payloads to all, "%id" in them
//       replaced by N (so that it may announce itself as a player)
//   net_peer list PORT
//       asks the host on that port for its session, prints "session INSTANCE"
//       or "none" when nothing of this version answered, and ends
//   net_peer raw PORT INSTANCE MODE
//       hello-version, hello-app, enum-version, enum-app, over-cap: sends it,
//       prints what comes back, "closed" when the other side closes, and ends;
//       cut-short: the start of a frame after a good HELLO, then closes;
//       flood: joins as "Flood", announces itself on the host's side, then writes
//       COUNT (6 unless given) messages of the longest length to the host
//       alone, printing "frame N" as each is written, "flooded" at the end,
//       and reads on until closed; with SIZE and NAME, messages of SIZE
//       bytes to the player of that name, as the host's catch-up lists it.
//   net_peer raw PORT INSTANCE flood [COUNT [SIZE NAME]]
// What the peer receives is printed as "got FROM SIZE" or "record TYPE PLAYER";
// a chat line also as "chat TEXT" (the text after the message's two digits).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Bytes.h"
#include "platform/net/FrameCodec.h"
#include "platform/net/TcpTransport.h"
#include "platform/testing/FakeDispatcher.h"

namespace {

using namespace platform::net;

std::vector<std::byte> Bytes(const std::string& text)
{
    std::vector<std::byte> out;
    PutText(out, text);
    return out;
}

int Usage()
{
    std::fprintf(stderr,
        "usage: net_peer host [PAYLOAD...] | join PORT INSTANCE NAME [PAYLOAD...] | list PORT | raw "
        "PORT INSTANCE MODE [COUNT [SIZE NAME]]\n");
    return 2;
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::byte*>(data);
    while (size > 0) {
        const auto written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The id of the player of that name in the host's catch-up ('A' SIDE ID
// NAME), read from what the decoder has and what comes; 0 when the host
// closed first.
std::uint32_t ListedPlayer(int fd, FrameDecoder& decoder, const std::string& name)
{
    std::byte buffer[4096];
    while (true) {
        Frame frame;
        while (decoder.Next(frame) == FrameDecoder::Status::kFrame) {
            if (frame.kind != FrameKind::kData || frame.payload.empty() || frame.payload.front() != std::byte { 'A' })
                continue;
            const std::string text(reinterpret_cast<const char*>(frame.payload.data()), frame.payload.size());
            unsigned side = 0;
            unsigned id = 0;
            int used = 0;
            if (std::sscanf(text.c_str(), "A%u %u %n", &side, &id, &used) == 2 && used > 0
                && text.compare(static_cast<std::size_t>(used), std::string::npos, name) == 0)
                return id;
        }
        const auto count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            return 0;
        decoder.Feed({ buffer, static_cast<std::size_t>(count) });
    }
}

int RunFlood(int fd, std::uint32_t instance, int count, std::size_t size, const std::string& name)
{
    const auto hello = EncodeHello({ kProtocolVersion, instance, "Flood" });
    if (!WriteAll(fd, hello.data(), hello.size()))
        return 1;
    FrameDecoder decoder(DecoderRole::kCaller);
    std::uint32_t id = 0;
    std::byte buffer[4096];
    while (id == 0) {
        const auto count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            return 1;
        decoder.Feed({ buffer, static_cast<std::size_t>(count) });
        Frame frame;
        if (decoder.Next(frame) == FrameDecoder::Status::kFrame && frame.kind == FrameKind::kWelcome)
            id = DecodeWelcome(frame.payload)->callerId;
    }
    const auto announce = EncodeFrame(FrameKind::kData, 0, 0, Bytes("B" + std::to_string(id) + " 0 Flood"));
    if (!WriteAll(fd, announce.data(), announce.size()))
        return 1;
    std::printf("announced %u\n", id);
    std::uint32_t to = 1;
    if (!name.empty()) {
        to = ListedPlayer(fd, decoder, name);
        if (to == 0)
            return 1;
        std::printf("to %u\n", to);
    }
    // A letter no copy acts on.
    const std::vector<std::byte> payload(size, std::byte { 'w' });
    const auto header = EncodeHeader(FrameKind::kData, 0, to, payload.size());
    for (int i = 1; i <= count; ++i) {
        if (!WriteAll(fd, header.data(), header.size()) || !WriteAll(fd, payload.data(), payload.size())) {
            std::printf("closed\n");
            return 0;
        }
        std::printf("frame %d\n", i);
    }
    std::printf("flooded\n");
    while (recv(fd, buffer, sizeof buffer, 0) > 0) { }
    std::printf("closed\n");
    return 0;
}

int RunRaw(std::uint16_t port, std::uint32_t instance, const std::string& mode, int count, std::size_t size,
    const std::string& name)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return 1;
    if (mode == "flood")
        return RunFlood(fd, instance, count, size, name);
    std::vector<std::byte> otherProgram(kApplicationId.begin(), kApplicationId.end());
    otherProgram[15] ^= std::byte { 0x5A };
    std::vector<std::byte> bytes;
    if (mode == "hello-version") {
        bytes = EncodeHello({ static_cast<std::uint16_t>(kProtocolVersion + 1), instance, "Newer" });
    } else if (mode == "hello-app") {
        bytes = EncodeHello({ kProtocolVersion, instance, "Other" }, otherProgram);
    } else if (mode == "enum-version") {
        bytes = EncodeEnum(kProtocolVersion + 1);
    } else if (mode == "enum-app") {
        bytes = EncodeEnum(kProtocolVersion, otherProgram);
    } else if (mode == "over-cap" || mode == "cut-short") {
        bytes = EncodeHello({ kProtocolVersion, instance, "Raw" });
        if (mode == "over-cap") {
            PutU32(bytes, static_cast<std::uint32_t>(9 + kMaxDataPayload + 1));
            PutU8(bytes, static_cast<std::uint8_t>(FrameKind::kData));
        } else {
            const auto data = EncodeFrame(FrameKind::kData, 0, 0, Bytes("never whole"));
            bytes.insert(bytes.end(), data.begin(), data.begin() + 8);
        }
    } else {
        return Usage();
    }
    if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
        return 1;
    if (mode == "cut-short") {
        close(fd);
        std::printf("closed myself\n");
        return 0;
    }
    FrameDecoder decoder(mode.rfind("enum", 0) == 0 ? DecoderRole::kEnquirer : DecoderRole::kCaller);
    std::byte buffer[4096];
    while (true) {
        const auto count = recv(fd, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        decoder.Feed({ buffer, static_cast<std::size_t>(count) });
        Frame frame;
        while (decoder.Next(frame) == FrameDecoder::Status::kFrame)
            if (frame.kind == FrameKind::kEnumReply)
                std::printf("reply version %u\n", unsigned { DecodeEnumReply(frame.payload)->version });
    }
    std::printf("closed\n");
    close(fd);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return Usage();
    if (args[0] == "raw") {
        if (args.size() != 4 && !(args[3] == "flood" && (args.size() == 5 || args.size() == 7)))
            return Usage();
        std::size_t size = kMaxDataPayload;
        if (args.size() == 7) {
            size = static_cast<std::size_t>(std::strtoull(args[5].c_str(), nullptr, 10));
            if (size == 0 || size > kMaxDataPayload)
                return Usage();
        }
        return RunRaw(static_cast<std::uint16_t>(std::atoi(args[1].c_str())),
            static_cast<std::uint32_t>(std::strtoul(args[2].c_str(), nullptr, 10)), args[3],
            args.size() >= 5 ? std::atoi(args[4].c_str()) : 6, size, args.size() == 7 ? args[6] : std::string());
    }

    platform::testing::FakeDispatcher dispatcher;
    TransportOptions options;
    options.bindAddress = "127.0.0.1";
    std::unique_ptr<Transport> transport;
    std::vector<std::string> payloads;
    transport = std::make_unique<TcpTransport>(
        dispatcher,
        [&] {
            while (auto message = transport->Receive()) {
                if (message->from != 0) {
                    std::printf("got %u %zu\n", message->from, message->bytes.size());
                    std::string text(reinterpret_cast<const char*>(message->bytes.data()), message->bytes.size());
                    text = text.substr(0, text.find('\0'));
                    if (text.size() >= 3 && text.front() == 'c')
                        std::printf("chat %s\n", text.c_str() + 3);
                    continue;
                }
                const auto record = DecodeSystemRecord(message->bytes);
                std::printf("record %u %u\n", record->type, record->player);
                if (record->type == kSystemJoined && transport->IsHost())
                    for (const std::string& payload : payloads)
                        transport->SendTo(record->player, Bytes(payload));
            }
        },
        options);
    if (args[0] == "list") {
        if (args.size() != 2)
            return Usage();
        std::vector<SessionInfo> sessions;
        if (!transport->EnumSessions("127.0.0.1:" + args[1], kDefaultPort, sessions))
            return 1;
        if (sessions.empty())
            std::printf("none\n");
        for (const SessionInfo& session : sessions)
            std::printf("session %u\n", session.instance);
        transport->Close();
        return 0;
    }
    if (args[0] == "host") {
        payloads.assign(args.begin() + 1, args.end());
        if (!transport->Host("Velmora", "Peer", 0))
            return 1;
        std::vector<SessionInfo> sessions;
        transport->EnumSessions("127.0.0.1:" + std::to_string(transport->BoundPort()), kDefaultPort, sessions);
        if (sessions.size() != 1)
            return 1;
        std::printf("port %u instance %u id %u\n", unsigned { transport->BoundPort() }, sessions[0].instance,
            transport->LocalPlayerId());
    } else if (args[0] == "join" && args.size() >= 4) {
        const SessionInfo session { static_cast<std::uint32_t>(std::strtoul(args[2].c_str(), nullptr, 10)), "Velmora",
            "127.0.0.1", static_cast<std::uint16_t>(std::atoi(args[1].c_str())) };
        if (!transport->Join(session, args[3]))
            return 1;
        std::printf("id %u\n", transport->LocalPlayerId());
        for (std::size_t i = 4; i < args.size(); ++i) {
            std::string payload = args[i];
            if (const auto at = payload.find("%id"); at != std::string::npos)
                payload.replace(at, 3, std::to_string(transport->LocalPlayerId()));
            transport->SendTo(0, Bytes(payload));
        }
    } else {
        return Usage();
    }
    // Until killed.
    while (true) {
        dispatcher.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
