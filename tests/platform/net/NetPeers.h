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

#include <algorithm>
#include <atomic>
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

// Writes all the bytes; false once the peer has gone.
inline bool SendAll(int fd, const std::byte* bytes, std::size_t count)
{
    while (count > 0) {
        const auto written = send(fd, bytes, count, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

// A socket listening on 127.0.0.1 at a free port, which it gives.
inline int ListenOnLoopback(int backlog, std::uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, backlog);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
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

    bool Write(const std::vector<std::byte>& bytes) { return SendAll(m_fd, bytes.data(), bytes.size()); }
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
        m_fd = ListenOnLoopback(4, port);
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
    static void WriteAll(int fd, const std::vector<std::byte>& bytes) { SendAll(fd, bytes.data(), bytes.size()); }

    std::uint16_t port = 0;

private:
    int m_fd = -1;
    std::thread m_thread;
};

// A slow line between a caller and its host: the caller connects to it; it
// passes the caller's bytes on as they come and the host's at most
// `bytesPerTick` each `tickMs`, through a 64 KiB receive buffer, in a
// thread of its own. When either side closes it closes the other.
class SlowLink {
public:
    SlowLink(std::uint16_t hostPort, std::size_t bytesPerTick, int tickMs)
        : m_hostPort(hostPort)
        , m_bytesPerTick(bytesPerTick)
        , m_tick(tickMs)
    {
        m_listen = ListenOnLoopback(1, port);
        m_thread = std::thread([this] { Run(); });
    }
    ~SlowLink()
    {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }
    SlowLink(const SlowLink&) = delete;
    SlowLink& operator=(const SlowLink&) = delete;

    std::uint16_t port = 0;
    std::atomic<std::size_t> delivered { 0 }; // host bytes passed to the caller
    std::atomic<bool> closed { false }; // a side closed

private:
    void Run()
    {
        pollfd waiting { m_listen, POLLIN, 0 };
        while (!m_stop && poll(&waiting, 1, 10) <= 0) { }
        if (m_stop)
            return;
        const int caller = accept(m_listen, nullptr, nullptr);
        const int host = socket(AF_INET, SOCK_STREAM, 0);
        const int small = 64 * 1024;
        setsockopt(host, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_hostPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (caller >= 0 && connect(host, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            Pass(caller, host);
        closed = true;
        close(host);
        if (caller >= 0)
            close(caller);
    }
    void Pass(int caller, int host)
    {
        std::vector<std::byte> buffer(std::max<std::size_t>(m_bytesPerTick, 65536));
        auto due = std::chrono::steady_clock::now();
        while (!m_stop) {
            const bool tick = std::chrono::steady_clock::now() >= due;
            pollfd entries[2] = { { caller, POLLIN, 0 }, { host, static_cast<short>(tick ? POLLIN : 0), 0 } };
            poll(entries, 2, tick ? 10 : 1);
            if (entries[0].revents != 0) {
                const auto count = recv(caller, buffer.data(), buffer.size(), 0);
                if (count <= 0 || !SendAll(host, buffer.data(), static_cast<std::size_t>(count)))
                    return;
            }
            if (tick && entries[1].revents != 0) {
                const auto count = recv(host, buffer.data(), m_bytesPerTick, 0);
                if (count <= 0 || !SendAll(caller, buffer.data(), static_cast<std::size_t>(count)))
                    return;
                delivered += static_cast<std::size_t>(count);
                due = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_tick);
            }
        }
    }

    std::uint16_t m_hostPort;
    std::size_t m_bytesPerTick;
    int m_tick;
    int m_listen = -1;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// The frames of a caller that joins `instance` as `name`.
inline std::vector<std::byte> HelloFrame(std::uint32_t instance, std::string name = "Raw")
{
    return EncodeHello({ kProtocolVersion, instance, std::move(name) });
}

} // namespace platform::net::testing
