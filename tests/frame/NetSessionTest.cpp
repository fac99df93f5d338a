// The network session of the special modes on the services' transport: the
// fake hub by default, TCP on 127.0.0.1 when a test asks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/HeadlessServices.h"
#include "platform/ui/MessageBoxes.h"
#include "special/NetSession.h"

namespace {

using platform::testing::HeadlessServices;

// Copies the characters of text into a new vector of bytes, used as message payloads below.
std::vector<std::byte> Bytes(std::string_view text)
{
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return { data, data + text.size() };
}

// The first pass never calls Create; the second calls Create(true), the lobby path, which succeeds
// but brings no transport. In both, every network call must fail and leave its out-parameters
// untouched. The fake hub must have made no transport by the end.
TEST(NetSessionTest, WithoutATransportEveryOperationAnswersFalseAndCallsNothing)
{
    HeadlessServices services;
    for (bool lobbyPath : { false, true }) {
        NetSession session(services, [] {});
        if (lobbyPath) {
            EXPECT_TRUE(session.Create(true)); // the lobby would bring the transport
        }
        std::vector<ConnectionEntry> connections;
        std::vector<SessionEntry> sessions;
        std::uint32_t from = 7;
        std::vector<std::byte> bytes;
        EXPECT_FALSE(session.EnumConnections(connections));
        EXPECT_FALSE(session.EnumSessions({ "TCP/IP", 26101, "127.0.0.1" }, sessions));
        EXPECT_FALSE(session.HostSession("Velmora", "Host", { "TCP/IP", 0, {} }));
        EXPECT_FALSE(session.JoinSession("Caller", { 1, "Velmora", "127.0.0.1", 26101 }));
        EXPECT_FALSE(session.SendTo(0, Bytes("x")));
        EXPECT_FALSE(session.Receive(from, bytes));
        EXPECT_EQ(session.GetLocalPlayerName(), String());
        EXPECT_TRUE(connections.empty());
        EXPECT_TRUE(sessions.empty());
        // from was preset to 7 so that any write by the failed Receive would show here.
        EXPECT_EQ(from, 7u);
        EXPECT_FALSE(session.IsHost());
        EXPECT_EQ(session.OwnPlayerId(), 0u);
        // Close runs twice on a session that never opened a transport, and neither call may fail
        // or crash.
        session.Close();
        session.Close();
    }
    EXPECT_EQ(services.fakeNetwork.TransportsCreated(), 0);
}

TEST(NetSessionTest, AFailedCreateLeavesNothingAndClosesTwice)
{
    HeadlessServices services;
    // The fake network refuses to make a transport, so Create(false) fails and later calls see no
    // transport.
    services.fakeNetwork.refuseCreate = true;
    NetSession session(services, [] {});
    EXPECT_FALSE(session.Create(false));
    std::vector<ConnectionEntry> connections;
    EXPECT_FALSE(session.EnumConnections(connections));
    session.Close();
    session.Close();
}

TEST(NetSessionTest, NoLobbyStartedThisCopy)
{
    HeadlessServices services;
    NetSession session(services, [] {});
    EXPECT_TRUE(session.Create(true));
    EXPECT_FALSE(session.ConnectFromLobby());
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text, "Application not lobbied");
    EXPECT_EQ(services.boxes.shown[0].caption, "Direct Play Message");
    EXPECT_EQ(services.boxes.shown[0].type, platform::ui::kBoxOk);
    EXPECT_FALSE(services.boxes.shown[0].owned);
}

TEST(NetSessionTest, TheOneConnectionIsTcpOnTheProfilesPort)
{
    HeadlessServices services;
    NetSession session(services, [] {});
    // Create(false) makes the transport, and the single listed connection is TCP/IP with an empty
    // address.
    ASSERT_TRUE(session.Create(false));
    std::vector<ConnectionEntry> connections;
    ASSERT_TRUE(session.EnumConnections(connections));
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(connections[0].name, "TCP/IP");
    EXPECT_EQ(connections[0].port, 26101);
    EXPECT_TRUE(connections[0].address.empty());

    // Each pair is the value stored under Network/port and the port expected back: 4000 is kept,
    // while 0, 70000 and -5 all give the default 26101. The list is cleared so the check reads a
    // fresh first entry.
    for (const auto& [value, port] : { std::pair { 4000, 4000 }, { 0, 26101 }, { 70000, 26101 }, { -5, 26101 } }) {
        services.profile.SetInt("Network", "port", value);
        connections.clear();
        ASSERT_TRUE(session.EnumConnections(connections));
        EXPECT_EQ(connections[0].port, port) << value;
    }
    // Mplayer's connection is never listed; one named otherwise only in case is.
    EXPECT_FALSE(NetSession::IsListedConnection("Play on Mplayer"));
    EXPECT_TRUE(NetSession::IsListedConnection("Play on MPlayer"));
    EXPECT_TRUE(NetSession::IsListedConnection("play on mplayer"));
    EXPECT_TRUE(NetSession::IsListedConnection("TCP/IP"));
}

// A host and a caller on one set of services, each session with its own
// count of wake-ups; `wait` pumps until a condition holds.
void PlayHostAndCaller(HeadlessServices& services, const platform::net::TransportOptions& options,
    const std::function<bool(const std::function<bool()>&)>& wait)
{
    // Each counter is captured by reference in its session's wake callback; the waits below poll
    // them to learn that a message has arrived.
    int hostWakes = 0, callerWakes = 0;
    NetSession host(
        services, [&] { ++hostWakes; }, options);
    NetSession caller(
        services, [&] { ++callerWakes; }, options);
    ASSERT_TRUE(host.Create(false));
    ASSERT_TRUE(caller.Create(false));
    EXPECT_EQ(host.GetLocalPlayerName(), String());
    // Port 0 is given in the connection, yet the bound port comes back nonzero, and callers must
    // use that port. The trailing \x01 byte of the player name is dropped from the local name.
    ASSERT_TRUE(host.HostSession("Velmora", "Hostess\x01", { "TCP/IP", 0, {} }));
    EXPECT_TRUE(host.IsHost());
    EXPECT_EQ(host.OwnPlayerId(), 1u);
    EXPECT_EQ(host.GetLocalPlayerName(), String("Hostess"));
    ASSERT_NE(host.BoundPort(), 0);

    std::vector<SessionEntry> sessions;
    // An address whose text after the colon is not a number makes EnumSessions fail outright.
    EXPECT_FALSE(caller.EnumSessions({ "TCP/IP", 26101, "127.0.0.1:notaport" }, sessions));
    // Nobody hosts at port 1: an empty list, not a failure.
    EXPECT_TRUE(caller.EnumSessions({ "TCP/IP", 26101, "127.0.0.1:1" }, sessions));
    EXPECT_TRUE(sessions.empty());
    // The caller finds the host by this address text with the host's bound port appended.
    ConnectionEntry typed { "TCP/IP", 26101, "127.0.0.1:" };
    typed.address += std::to_string(host.BoundPort());
    ASSERT_TRUE(caller.EnumSessions(typed, sessions));
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].name, String("Velmora"));
    ASSERT_TRUE(caller.JoinSession("Caller", sessions[0]));
    EXPECT_FALSE(caller.IsHost());
    // The caller's id is above 1, the id the host took for itself.
    EXPECT_GT(caller.OwnPlayerId(), 1u);
    EXPECT_EQ(caller.GetLocalPlayerName(), String("Caller"));

    // The caller's join reaches the host as a system record.
    std::uint32_t from = 99;
    std::vector<std::byte> bytes;
    // The host's wake counter shows the join has arrived. The record comes from sender 0 and
    // decodes to the joined type, the caller's id and its name.
    ASSERT_TRUE(wait([&] { return hostWakes > 0; }));
    ASSERT_TRUE(host.Receive(from, bytes));
    EXPECT_EQ(from, 0u);
    const auto joined = platform::net::DecodeSystemRecord(bytes);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->type, platform::net::kSystemJoined);
    EXPECT_EQ(joined->player, caller.OwnPlayerId());
    EXPECT_EQ(joined->name, "Caller");

    // The catch-up, then an empty message: each arrives as its own owned vector.
    ASSERT_TRUE(host.SendTo(caller.OwnPlayerId(), Bytes("s0 battle")));
    // An empty payload sent to id 0 still reaches the caller as a message of size 0.
    ASSERT_TRUE(host.SendTo(0, {}));
    ASSERT_TRUE(wait([&] { return callerWakes > 0; }));
    std::vector<std::pair<std::uint32_t, std::size_t>> got;
    // Each check drains every queued message, since both may arrive within one pump. The result
    // must be 9 bytes and then 0 bytes, both from player 1.
    ASSERT_TRUE(wait([&] {
        while (caller.Receive(from, bytes))
            got.emplace_back(from, bytes.size());
        return got.size() == 2;
    }));
    EXPECT_EQ(got[0], std::make_pair(1u, std::size_t { 9 }));
    EXPECT_EQ(got[1], std::make_pair(1u, std::size_t { 0 }));
    // Nothing is left queued after the two messages.
    EXPECT_FALSE(caller.Receive(from, bytes));

    // The host leaves: the caller's session is lost.
    host.Close();
    // A second Close after a real session is harmless, and the local name is cleared afterwards.
    host.Close();
    EXPECT_EQ(host.GetLocalPlayerName(), String());
    // The caller learns of the host's departure through a session-lost system record from sender
    // 0.
    ASSERT_TRUE(wait([&] { return caller.Receive(from, bytes); }));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(platform::net::DecodeSystemRecord(bytes)->type, platform::net::kSystemSessionLost);
}

TEST(NetSessionTest, HostAndCallerOnTheFakeHub)
{
    HeadlessServices services;
    // Each check pumps the fake hub once before testing, so the hub must deliver within a single
    // pump.
    PlayHostAndCaller(services, {}, [&](const std::function<bool()>& done) {
        services.Pump();
        return done();
    });
}

TEST(NetSessionTest, HostAndCallerOverTcp)
{
    HeadlessServices services;
    // Real TCP is bound to loopback. Each wait pumps with 1 ms sleeps for up to 30 seconds and
    // returns false on timeout, so the ASSERT fails instead of hanging.
    services.network.useTcp = true;
    platform::net::TransportOptions options;
    options.bindAddress = "127.0.0.1";
    PlayHostAndCaller(services, options, [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            services.Pump();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    });
}

} // namespace
