#pragma once
// Players of the network tests: a transport with its own dispatcher (its
// "GUI thread" is the test's), the messages it received in order, and waits
// with a deadline that never assert a time. Also a raw socket client for
// the hostile peers.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Bytes.h"
#include "platform/net/FrameCodec.h"
#include "platform/net/TcpTransport.h"
#include "platform/testing/FakeDispatcher.h"

namespace platform::net::testing {

inline std::vector<std::byte> Text(std::string_view text)
{
    std::vector<std::byte> out;
    PutText(out, text);
    return out;
}

// "a17" and the like (built by appending: GCC 12 misjudges a literal plus a number).
inline std::string Item(std::string prefix, int number)
{
    prefix += std::to_string(number);
    return prefix;
}

inline std::string AsText(const std::vector<std::byte>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// Options of the loopback tests: 127.0.0.1 only.
inline TransportOptions Loopback()
{
    TransportOptions options;
    options.bindAddress = "127.0.0.1";
    return options;
}

struct Player {
    // Over TCP, with a dispatcher of its own.
    explicit Player(const TransportOptions& options = Loopback())
        : transport(std::make_unique<TcpTransport>(
            dispatcher, [this] { OnMessages(); }, options))
    {
    }
    // Over what a factory makes (the fake hub's), whose wake-ups go to `shared`.
    Player(TransportFactory& factory, platform::testing::FakeDispatcher& shared)
        : pumped(&shared)
        , transport(factory.Create([this] { OnMessages(); }, TransportOptions()))
    {
    }

    void OnMessages()
    {
        ++wakes;
        if (drainOnWake)
            Drain();
    }
    void Drain()
    {
        while (auto message = transport->Receive())
            got.push_back(std::move(*message));
    }
    // Runs what the network thread posted to this player's GUI thread.
    void Pump() { pumped->RunPending(); }

    std::vector<Received> Data() const
    {
        std::vector<Received> data;
        for (const auto& message : got)
            if (message.from != 0)
                data.push_back(message);
        return data;
    }
    std::vector<SystemRecord> Records() const
    {
        std::vector<SystemRecord> records;
        for (const auto& message : got)
            if (message.from == 0)
                records.push_back(*DecodeSystemRecord(message.bytes));
        return records;
    }
    bool HasRecord(std::uint32_t type, std::uint32_t player) const
    {
        for (const auto& record : Records())
            if (record.type == type && record.player == player)
                return true;
        return false;
    }

    platform::testing::FakeDispatcher dispatcher;
    platform::testing::FakeDispatcher* pumped = &dispatcher;
    std::unique_ptr<Transport> transport;
    std::vector<Received> got;
    int wakes = 0;
    bool drainOnWake = true;
};

// Pumps the players until `done` holds or the deadline passes.
inline bool WaitUntil(const std::vector<Player*>& players, const std::function<bool()>& done, int withinMs = 30000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
    while (true) {
        for (Player* player : players)
            player->Pump();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline SessionInfo LocalSession(const Transport& host, std::uint32_t instance)
{
    return { instance, "Velmora", "127.0.0.1", host.BoundPort() };
}

// The session a host offers, found as a caller finds it.
inline SessionInfo Find(Transport& enquirer, const Transport& host)
{
    std::vector<SessionInfo> sessions;
    if (!enquirer.EnumSessions("127.0.0.1:" + std::to_string(host.BoundPort()), kDefaultPort, sessions)
        || sessions.size() != 1)
        return {};
    return sessions[0];
}

// A plain TCP client on 127.0.0.1 that writes what a test gives it.
class RawClient {
public:
    // `source`: the loopback address it comes from (127.0.0.1 unless given).
    explicit RawClient(std::uint16_t port, const char* source = nullptr)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        if (source) {
            sockaddr_in local {};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, source, &local.sin_addr);
            bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool Write(const std::vector<std::byte>& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto written = send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            done += static_cast<std::size_t>(written);
        }
        return true;
    }
    // Reads what comes within `withinMs`; false once the peer has closed.
    bool ReadFor(int withinMs, std::vector<std::byte>* into = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(withinMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd entry { m_fd, POLLIN, 0 };
            if (poll(&entry, 1, 10) <= 0)
                continue;
            std::byte buffer[65536];
            const auto count = recv(m_fd, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            if (into)
                into->insert(into->end(), buffer, buffer + count);
        }
        return true;
    }
    // The caller id of the host's WELCOME, read within 30 s; 0 when another
    // frame or none came.
    std::uint32_t ReadWelcome()
    {
        FrameDecoder decoder(DecoderRole::kCaller);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            std::vector<std::byte> bytes;
            if (!ReadFor(10, &bytes))
                return 0;
            decoder.Feed(bytes);
            Frame frame;
            if (decoder.Next(frame) != FrameDecoder::Status::kFrame)
                continue;
            const auto welcome = frame.kind == FrameKind::kWelcome ? DecodeWelcome(frame.payload) : std::nullopt;
            return welcome ? welcome->callerId : 0;
        }
        return 0;
    }
    // Waits until the peer closes the connection; false if it does not in time.
    bool ClosedByPeer(int withinMs = 30000) { return !ReadFor(withinMs); }
    // Ends with a reset instead of an orderly close.
    void Reset()
    {
        linger option { 1, 0 };
        setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &option, sizeof option);
        Close();
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    // Stops reading: a small receive buffer fills at once.
    void ShrinkReceiveBuffer()
    {
        const int size = 4096;
        setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }

    bool connected = false;

private:
    int m_fd = -1;
};

// A plain TCP server on 127.0.0.1 that answers one connection as a test
// says, in a thread of its own.
class RawServer {
public:
    // `serve` gets the accepted socket and the bytes read so far are its business.
    explicit RawServer(std::function<void(int)> serve)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, 4);
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        m_thread = std::thread([this, serve = std::move(serve)] {
            pollfd entry { m_fd, POLLIN, 0 };
            if (poll(&entry, 1, 30000) <= 0)
                return;
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            serve(client);
            close(client);
        });
    }
    ~RawServer()
    {
        m_thread.join();
        close(m_fd);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // Reads exactly `count` bytes (or fewer when the peer closes).
    static std::vector<std::byte> ReadExactly(int fd, std::size_t count)
    {
        std::vector<std::byte> bytes(count);
        std::size_t done = 0;
        while (done < count) {
            const auto got = recv(fd, bytes.data() + done, count - done, 0);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
        return bytes;
    }
    static void WriteAll(int fd, const std::vector<std::byte>& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto written = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (written <= 0)
                return;
            done += static_cast<std::size_t>(written);
        }
    }

    std::uint16_t port = 0;

private:
    int m_fd = -1;
    std::thread m_thread;
};

// The frames of a caller that joins `instance` as `name`.
inline std::vector<std::byte> HelloFrame(std::uint32_t instance, std::string name = "Raw")
{
    return EncodeHello({ kProtocolVersion, instance, std::move(name) });
}

} // namespace platform::net::testing
