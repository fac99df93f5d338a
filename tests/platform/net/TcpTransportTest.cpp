// The TCP star on 127.0.0.1: a host and its callers in one process, each
// with its own network thread and its own "GUI thread" (the test pumps it).
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "platform/net/HostRelay.h"
#include "tests/platform/net/JoiningRule.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {
namespace {

    // A host that starts hosting on construction on port 0, where the checked nonzero BoundPort
    // shows the system chose a free port, plus two callers that stay unjoined until a test calls
    // Join.
    struct Star {
        Star()
        {
            EXPECT_TRUE(host.transport->Host("Velmora", "Host", 0));
            EXPECT_NE(host.transport->BoundPort(), 0);
        }
        // The caller looks the session up through its own transport against the host's (Find),
        // then joins it under the given name; the result is Join's.
        bool Join(Player& caller, std::string name)
        {
            return caller.transport->Join(Find(*caller.transport, *host.transport), name);
        }
        // The fixed set of players handed to WaitUntil, so all three are dealt with while a
        // condition is awaited.
        std::vector<Player*> All() { return { &host, &a, &b }; }

        Player host;
        Player a;
        Player b;
    };

    TEST(TcpTransportTest, HostAndTwoCallersGetIdsAndMessagesGoOnlyWhereAddressed)
    {
        Star star;
        Transport& host = *star.host.transport;
        EXPECT_TRUE(host.IsHost());
        EXPECT_EQ(host.LocalPlayerId(), HostRelay::kHostId);
        // Before joining, a caller's id is 0, the same value that later serves as the address "to
        // all" in SendTo(0, ...) and as the sender of system records.
        EXPECT_EQ(star.a.transport->LocalPlayerId(), 0u);
        ASSERT_TRUE(star.Join(star.a, "Anna"));
        ASSERT_TRUE(star.Join(star.b, "Bo"));
        const std::uint32_t a = star.a.transport->LocalPlayerId(), b = star.b.transport->LocalPlayerId();
        EXPECT_FALSE(star.a.transport->IsHost());
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, 0u);
        EXPECT_NE(a, b);
        EXPECT_NE(a, host.LocalPlayerId());
        EXPECT_NE(b, host.LocalPlayerId());

        // Catch-ups first: a newcomer gets nothing before the host's first
        // message to it (so a learns of b only now).
        ASSERT_TRUE(host.SendTo(a, Text("to a")));
        ASSERT_TRUE(host.SendTo(b, Text("to b")));
        ASSERT_TRUE(WaitUntil(
            star.All(), [&] { return star.host.HasRecord(kSystemJoined, b) && star.a.HasRecord(kSystemJoined, b); }));
        EXPECT_TRUE(star.host.HasRecord(kSystemJoined, a));
        // Records()[0] is the first record the host got; it belongs to Anna because a joined
        // before b.
        EXPECT_EQ(star.host.Records()[0].name, "Anna");
        EXPECT_FALSE(star.b.HasRecord(kSystemJoined, a)); // it came before b

        // A 16 MiB payload whose every byte depends on its position, so a chunk lost, repeated or
        // moved changes the content compared byte for byte below.
        std::vector<std::byte> large(16u << 20);
        for (std::size_t i = 0; i < large.size(); ++i)
            large[i] = std::byte { static_cast<unsigned char>(i * 7 + i / 4093) };
        ASSERT_TRUE(star.a.transport->SendTo(0, Text("a to all")));
        ASSERT_TRUE(star.b.transport->SendTo(HostRelay::kHostId, Text("b to host")));
        ASSERT_TRUE(star.a.transport->SendTo(b, Text("a to b")));
        // An empty payload is still a message; it shows up as "" in the per-sender lists below.
        ASSERT_TRUE(star.b.transport->SendTo(0, {}));
        ASSERT_TRUE(star.a.transport->SendTo(0, large));
        // The host takes its own message in when it makes it: after the large one here.
        ASSERT_TRUE(WaitUntil(star.All(), [&] { return star.host.Data().size() == 4; }));
        ASSERT_TRUE(host.SendTo(0, Text("host to all")));
        // Three sends the transport must refuse: an id nobody has, the sender's own id, and a
        // payload one byte over kMaxDataPayload. Refused sends add nothing to the counts awaited
        // next.
        EXPECT_FALSE(host.SendTo(999, Text("nobody")));
        EXPECT_FALSE(star.a.transport->SendTo(a, Text("myself")));
        EXPECT_FALSE(star.a.transport->SendTo(0, std::vector<std::byte>(kMaxDataPayload + 1)));

        // Expected totals: the host keeps its 4; a gets "to a", b's empty broadcast and "host to
        // all" (3); b gets "to b", "a to all", "a to b", the large one and "host to all" (5).
        ASSERT_TRUE(WaitUntil(star.All(),
            [&] { return star.host.Data().size() == 4 && star.a.Data().size() == 3 && star.b.Data().size() == 5; }));
        // Each sender's messages in the order sent (two senders' may interleave).
        auto from = [](const Player& player, std::uint32_t sender) {
            std::vector<std::string> out;
            for (const auto& message : player.Data())
                if (message.from == sender)
                    out.push_back(message.bytes.size() > 100 ? "large" : AsText(message.bytes));
            return out;
        };
        using Texts = std::vector<std::string>;
        EXPECT_EQ(from(star.host, a), (Texts { "a to all", "large" }));
        EXPECT_EQ(from(star.host, b), (Texts { "b to host", "" }));
        EXPECT_EQ(from(star.a, 1), (Texts { "to a", "host to all" }));
        EXPECT_EQ(from(star.a, b), (Texts { "" }));
        EXPECT_EQ(from(star.b, 1), (Texts { "to b", "host to all" }));
        EXPECT_EQ(from(star.b, a), (Texts { "a to all", "a to b", "large" }));
        // Only the host and b got the large broadcast (a sent it and never receives its own); each
        // copy must equal the original exactly.
        for (const Player* player : { &star.host, &star.b })
            for (const auto& message : player->Data()) {
                if (message.bytes.size() > 100) {
                    EXPECT_EQ(message.bytes, large);
                }
            }
    }

    TEST(TcpTransportTest, EveryProgramSeesOneOrderOfTenThousandMessagesFromThreeSenders)
    {
        Star star;
        ASSERT_TRUE(star.Join(star.a, "A"));
        ASSERT_TRUE(star.Join(star.b, "B"));
        // Indexed so that the digit a message starts with is the index of its sender.
        Transport* senders[3] = { star.host.transport.get(), star.a.transport.get(), star.b.transport.get() };
        // Catch-ups, so the callers take part from the start.
        ASSERT_TRUE(senders[0]->SendTo(senders[1]->LocalPlayerId(), Text("catch-up")));
        ASSERT_TRUE(senders[0]->SendTo(senders[2]->LocalPlayerId(), Text("catch-up")));
        constexpr int kMessages = 10000;
        for (int i = 0; i < kMessages; ++i) {
            const int sender = i % 3;
            // Messages are "<sender>:<i/3>:" padded with 'x' to 10–199 bytes, and every 97th to
            // 20000 bytes; e.g. i=5 gives "2:1:" padded to 10+155%190=165 bytes, and i=0 gives
            // 20000 bytes from sender 0.
            std::string text = std::to_string(sender) + ":" + std::to_string(i / 3) + ":";
            text.resize(i % 97 == 0 ? 20000 : 10 + (i * 31) % 190, 'x');
            ASSERT_TRUE(senders[sender]->SendTo(0, Text(text)));
            // Every 500 sends all three players are pumped inside the loop, not only once sending
            // ends.
            if (i % 500 == 0)
                for (Player* player : star.All())
                    player->Pump();
        }
        // i%3 spreads 10000 messages as i=0,3,…,9999 (3334) for sender 0 and 3333 each for the
        // others; no program receives its own broadcasts, so each waits for the other two senders'
        // totals.
        const std::size_t sentBy[3] = { 3334, 3333, 3333 };
        ASSERT_TRUE(WaitUntil(star.All(), [&] {
            return star.host.Data().size() == sentBy[1] + sentBy[2] && star.a.Data().size() == 1 + sentBy[0] + sentBy[2]
                && star.b.Data().size() == 1 + sentBy[0] + sentBy[1];
        }));

        // One order must explain what every program saw: the sequences of
        // all three, and each sender's own order, have no cycle.
        std::map<std::string, std::set<std::string>> after;
        std::map<std::string, int> before;
        // Adds each edge once, and counts per node how many distinct nodes must come before it;
        // emplace gives a node seen only as a source a count of 0 without resetting an existing
        // count.
        auto edge = [&](const std::string& from, const std::string& to) {
            if (after[from].insert(to).second)
                ++before[to];
            before.emplace(from, 0);
        };
        // The message id is the text up to its second colon, searched from position 2 because the
        // sender is one digit followed by ':'; "2:1:xxx" gives "2:1".
        auto key = [](const std::vector<std::byte>& bytes) {
            const std::string text = AsText(bytes);
            return text.substr(0, text.find(':', 2));
        };
        // Consecutive messages seen by one program become edges, catch-ups excluded; each sender's
        // numbers must also start at 0 and rise by one, so nothing from a sender is lost or
        // repeated here.
        for (Player* player : star.All()) {
            std::string last;
            std::map<char, int> lastOfSender;
            for (const auto& message : player->Data()) {
                if (AsText(message.bytes) == "catch-up")
                    continue;
                const std::string current = key(message.bytes);
                if (!last.empty())
                    edge(last, current);
                last = current;
                const int number = std::stoi(current.substr(2));
                EXPECT_EQ(number, lastOfSender.count(current[0]) ? lastOfSender[current[0]] + 1 : 0) << current;
                lastOfSender[current[0]] = number;
            }
        }
        // Each sender's own sending order is added too, since it never sees its own messages;
        // these edges also make all 10000 ids nodes.
        for (int sender = 0; sender < 3; ++sender)
            for (std::size_t i = 1; i < sentBy[sender]; ++i)
                edge(std::to_string(sender) + ":" + std::to_string(i - 1),
                    std::to_string(sender) + ":" + std::to_string(i));
        // A topological sort: nodes with no predecessors are taken and release their successors.
        // Nodes on a cycle never reach zero, e.g. host sees 1:5 before 2:5, a sees 2:5 before 0:5
        // and b sees 0:5 before 1:5, and stay uncounted.
        std::queue<std::string> ready;
        for (const auto& [node, count] : before)
            if (count == 0)
                ready.push(node);
        std::size_t ordered = 0;
        while (!ready.empty()) {
            const std::string node = ready.front();
            ready.pop();
            ++ordered;
            for (const std::string& next : after[node])
                if (--before[next] == 0)
                    ready.push(next);
        }
        // Fewer than 10000 ordered nodes means some cycle, so no single order explains all three
        // programs.
        EXPECT_EQ(ordered, static_cast<std::size_t>(kMessages)) << "two programs saw messages in different orders";
    }

    TEST(TcpTransportTest, JoiningARunningGameLosesNothingAndRepeatsNothing)
    {
        Player host, caller, newcomer;
        CheckJoiningRule(host, caller, newcomer);
    }

    TEST(TcpTransportTest, JoinedComesBeforeTheDataOfANewcomerThatSendsAtOnce)
    {
        Star star;
        ASSERT_TRUE(star.Join(star.a, "A"));
        // The catch-up lets a take part, so a should end up with it plus "at once" (2), while the
        // host holds only "at once" (1).
        ASSERT_TRUE(star.host.transport->SendTo(star.a.transport->LocalPlayerId(), Text("catch-up")));
        const SessionInfo session = Find(*star.b.transport, *star.host.transport);
        // Hello and a data frame go out in one write, so they can arrive at the host together with
        // no pause in between.
        RawClient raw(session.port);
        auto frames = HelloFrame(session.instance, "Quick");
        const auto data = EncodeFrame(FrameKind::kData, 0, 0, Text("at once"));
        frames.insert(frames.end(), data.begin(), data.end());
        ASSERT_TRUE(raw.Write(frames));
        ASSERT_TRUE(WaitUntil(star.All(), [&] { return star.host.Data().size() == 1 && star.a.Data().size() == 2; }));
        for (Player* player : { &star.host, &star.a }) {
            const auto& got = player->got;
            const auto joined = std::find_if(got.begin(), got.end(),
                [](const Received& r) { return r.from == 0 && DecodeSystemRecord(r.bytes)->name == "Quick"; });
            const auto message
                = std::find_if(got.begin(), got.end(), [](const Received& r) { return AsText(r.bytes) == "at once"; });
            ASSERT_NE(joined, got.end());
            ASSERT_NE(message, got.end());
            // The Joined record must come before the data, and the data must carry the id the
            // record announced.
            EXPECT_LT(joined - got.begin(), message - got.begin());
            EXPECT_EQ(message->from, DecodeSystemRecord(joined->bytes)->player);
        }
    }

    TEST(TcpTransportTest, APlayerThatGoesIsLeftToTheOthers)
    {
        enum class Way { kCloses, kIsReset, kBreaksARule, kStopsReading };
        for (Way way : { Way::kCloses, Way::kIsReset, Way::kBreaksARule, Way::kStopsReading }) {
            SCOPED_TRACE(static_cast<int>(way));
            TransportOptions options = Loopback();
            // A 1 MiB bound, reached after about 16 of the 64 KiB chunks sent below back up toward
            // a caller that stops reading.
            options.maxQueuedBytes = 1u << 20;
            Player host(options), stays;
            ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
            ASSERT_TRUE(stays.transport->Join(Find(*stays.transport, *host.transport), "Stays"));
            ASSERT_TRUE(host.transport->SendTo(stays.transport->LocalPlayerId(), Text("catch-up")));
            std::vector<Player*> all { &host, &stays };
            std::uint32_t goes = 0;
            if (way == Way::kCloses) {
                // The leaver lives only in this block; it joins and then closes its own transport.
                Player leaver;
                ASSERT_TRUE(leaver.transport->Join(Find(*leaver.transport, *host.transport), "Goes"));
                goes = leaver.transport->LocalPlayerId();
                leaver.transport->Close();
            } else {
                const SessionInfo session = Find(*stays.transport, *host.transport);
                RawClient raw(session.port);
                if (way == Way::kStopsReading)
                    raw.ShrinkReceiveBuffer();
                ASSERT_TRUE(raw.Write(HelloFrame(session.instance, "Goes")));
                // Records()[1] is the join of "Goes", after that of "Stays"; the lambda saves its
                // id once it is nonzero.
                ASSERT_TRUE(WaitUntil(all, [&] {
                    const auto records = host.Records();
                    return records.size() == 2 && (goes = records[1].player) != 0;
                }));
                if (way == Way::kIsReset)
                    raw.Reset();
                // A second hello on a connection that has already joined breaks the protocol.
                if (way == Way::kBreaksARule)
                    raw.Write(HelloFrame(session.instance, "Again"));
                if (way == Way::kStopsReading) {
                    // A newcomer gets nothing before the host's first message to it, so the
                    // catch-up comes first and the chunks after it count toward the bound.
                    ASSERT_TRUE(host.transport->SendTo(goes, Text("catch-up")));
                    const std::vector<std::byte> chunk(64 * 1024);
                    ASSERT_TRUE(WaitUntil(all, [&] {
                        // Sends a 64 KiB chunk on every check until the host records the caller as
                        // left; the result is ignored because sends fail once it has gone.
                        host.transport->SendTo(goes, chunk);
                        return host.HasRecord(kSystemLeft, goes);
                    }));
                }
            }
            ASSERT_TRUE(WaitUntil(
                all, [&] { return host.HasRecord(kSystemLeft, goes) && stays.HasRecord(kSystemLeft, goes); }));
            // The others go on.
            ASSERT_TRUE(stays.transport->SendTo(0, Text("still here")));
            // The host's single data message is "still here"; the one that left sent no data.
            ASSERT_TRUE(WaitUntil(all, [&] { return host.Data().size() == 1; }));
            EXPECT_FALSE(host.transport->SendTo(goes, Text("gone")));
        }
    }

    TEST(TcpTransportTest, CallersLoseTheSessionWhenTheHostCloses)
    {
        Star star;
        ASSERT_TRUE(star.Join(star.a, "A"));
        ASSERT_TRUE(star.Join(star.b, "B"));
        star.host.transport->Close();
        // Both callers record SessionLost with player 0; afterwards sending fails for callers and
        // host alike.
        ASSERT_TRUE(WaitUntil(star.All(),
            [&] { return star.a.HasRecord(kSystemSessionLost, 0) && star.b.HasRecord(kSystemSessionLost, 0); }));
        EXPECT_FALSE(star.a.transport->SendTo(0, Text("anyone?")));
        EXPECT_FALSE(star.host.transport->SendTo(0, Text("closed")));
        // Only the loss: no "left" of the other caller.
        EXPECT_EQ(star.a.Records().back().type, kSystemSessionLost);
    }

    TEST(TcpTransportTest, EnumerationListsOnlyOurSessionsAndFailsOnlyOnBadAddresses)
    {
        Player host, enquirer;
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        const std::string here = "127.0.0.1:" + std::to_string(host.transport->BoundPort());
        std::vector<SessionInfo> sessions;
        ASSERT_TRUE(enquirer.transport->EnumSessions(here, kDefaultPort, sessions));
        ASSERT_EQ(sessions.size(), 1u);
        EXPECT_EQ(sessions[0].name, "Velmora");
        EXPECT_NE(sessions[0].instance, 0u);
        EXPECT_EQ(sessions[0].host, "127.0.0.1");
        EXPECT_EQ(sessions[0].port, host.transport->BoundPort());

        // A host that binds and is destroyed at once leaves a port that nothing listens on, used
        // for "nobody at the port".
        std::uint16_t unused = 0;
        {
            Player gone;
            ASSERT_TRUE(gone.transport->Host("Velmora", "Host", 0));
            unused = gone.transport->BoundPort();
        }
        // A fake server that reads exactly one enquiry, writes the given reply, then blocks on one
        // more byte so the connection stays open until the enquirer closes.
        auto answering = [](std::vector<std::byte> reply) {
            return [reply](int fd) {
                RawServer::ReadExactly(fd, EncodeEnum().size());
                RawServer::WriteAll(fd, reply);
                RawServer::ReadExactly(fd, 1); // until the enquirer closes
            };
        };
        struct Case {
            const char* what;
            std::function<void(int)> server; // none: no server
            std::string address; // empty: the server's
            bool answers;
        };
        // Every case with a reachable address but no valid reply must still succeed with an empty
        // list; only an address that fails to resolve or parse, or an empty one, makes
        // EnumSessions return false.
        const Case cases[] = {
            { "nobody at the port", {}, "127.0.0.1:" + std::to_string(unused), true },
            { "a session of another version", answering(EncodeEnumReply({ 2, 5, 1, "Newer" })), "", true },
            { "another program closes on our enquiry", [](int fd) { RawServer::ReadExactly(fd, 4); }, "", true },
            { "a server that says nothing", [](int fd) { RawServer::ReadExactly(fd, 1 << 20); }, "", true },
            { "a reply that breaks the rules", answering(EncodeWelcome({ 2, 1 })), "", true },
            { "a name that does not resolve", {}, "no-such-host.invalid", false },
            { "a port that does not parse", {}, "127.0.0.1:99999", false },
            { "an empty address", {}, "", false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TransportOptions options = Loopback();
            // A 300 ms limit on waiting for a reply keeps the cases with silent servers short.
            options.enumReplyMs = 300;
            Player asking(options);
            std::optional<RawServer> server;
            std::string address = c.address;
            if (c.server) {
                server.emplace(c.server);
                address = "127.0.0.1:" + std::to_string(server->port);
            }
            // The list starts with one entry, so the check that it comes back empty shows
            // EnumSessions cleared it.
            std::vector<SessionInfo> found { SessionInfo {} };
            EXPECT_EQ(asking.transport->EnumSessions(address, kDefaultPort, found), c.answers);
            if (c.answers) {
                EXPECT_TRUE(found.empty());
            }
            asking.transport->Close(); // ends the silent server's read
        }
    }

    TEST(TcpTransportTest, CloseIsIdempotentAndNoWakeUpArrivesAfterIt)
    {
        Star star;
        ASSERT_TRUE(star.Join(star.a, "A"));
        ASSERT_TRUE(star.a.transport->SendTo(0, Text("one")));
        ASSERT_TRUE(star.a.transport->SendTo(0, Text("two")));
        // The wake-up is posted to the host's GUI thread, not yet run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Waits up to 30 s until the network thread has posted a wake-up to the host's dispatcher
        // that has not yet run.
        while (star.host.dispatcher.Pending() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(star.host.dispatcher.Pending(), 0u);
        // Closing twice must be harmless.
        star.host.transport->Close();
        star.host.transport->Close();
        // Pumping now runs the wake-up posted before Close; wakes staying 0 shows it no longer
        // reaches the player.
        star.host.Pump();
        EXPECT_EQ(star.host.wakes, 0);
        // A closed transport refuses to receive, to host again and to enumerate.
        EXPECT_FALSE(star.host.transport->Receive());
        EXPECT_FALSE(star.host.transport->Host("Velmora", "Host", 0));
        std::vector<SessionInfo> sessions;
        EXPECT_FALSE(star.host.transport->EnumSessions("127.0.0.1", kDefaultPort, sessions));
    }

    TEST(TcpTransportTest, AJoinWithoutWelcomeFailsAndATransportHostsOrJoinsOnce)
    {
        // A "host" that accepts and never welcomes.
        TransportOptions options = Loopback();
        // A 300 ms limit for the welcome, so the joins to servers that never welcome fail quickly.
        options.welcomeMs = 300;
        Player caller(options);
        {
            // Reads until 1 MiB arrives or the caller closes, never sending a welcome.
            RawServer silent([](int fd) { RawServer::ReadExactly(fd, 1 << 20); });
            EXPECT_FALSE(caller.transport->Join({ 7, "Velmora", "127.0.0.1", silent.port }, "Caller"));
            caller.transport->Close();
        }
        // Data before the welcome breaks the rules too.
        Player other(options);
        {
            // Sends a data frame as its first frame, before any welcome, then waits.
            RawServer early([](int fd) {
                RawServer::WriteAll(fd, EncodeFrame(FrameKind::kData, 1, 0, Text("early")));
                RawServer::ReadExactly(fd, 1 << 20);
            });
            EXPECT_FALSE(other.transport->Join({ 7, "Velmora", "127.0.0.1", early.port }, "Caller"));
            other.transport->Close();
        }
        Player host;
        ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
        // A transport that hosts cannot host a second time or also join.
        EXPECT_FALSE(host.transport->Host("Velmora", "Host", 0));
        EXPECT_FALSE(host.transport->Join(LocalSession(*host.transport, 1), "Host"));
        // The wrong session instance is refused.
        Player wrong;
        const SessionInfo found = Find(*wrong.transport, *host.transport);
        // The same host, port and name, but an instance one off from the one found, must be
        // refused.
        EXPECT_FALSE(wrong.transport->Join({ found.instance + 1, found.name, found.host, found.port }, "W"));
    }

} // namespace
} // namespace platform::net::testing
