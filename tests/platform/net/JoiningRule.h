#pragma once
// A newcomer joins a running game while a caller's messages are in flight:
// the host program takes some of them, sends its catch-up (everything it
// has applied so far), and goes on. The newcomer must end with exactly what
// the host has, nothing lost and nothing twice, and messages addressed to it
// alone before its catch-up must follow the catch-up. Run over TCP and over
// the fake hub alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/HostRelay.h"
#include "tests/platform/net/NetPeers.h"

namespace platform::net::testing {

// The host applies messages one by one, as its program would.
struct HostGame {
    explicit HostGame(Player& host)
        : host(host)
    {
        host.drainOnWake = false;
    }
    // Takes the next message, if any: data is applied, records are kept.
    bool TakeOne()
    {
        auto message = host.transport->Receive();
        if (!message)
            return false;
        if (message->from == 0)
            records.push_back(*DecodeSystemRecord(message->bytes));
        else
            applied.push_back(AsText(message->bytes));
        return true;
    }
    bool Send(std::uint32_t to, const std::string& text)
    {
        if (to == 0)
            applied.push_back(text);
        return host.transport->SendTo(to, Text(text));
    }
    bool Joined(std::uint32_t id) const
    {
        return std::any_of(records.begin(), records.end(),
            [id](const SystemRecord& r) { return r.type == kSystemJoined && r.player == id; });
    }
    Player& host;
    std::vector<std::string> applied;
    std::vector<SystemRecord> records;
};

inline void Broadcast(Player& player, const std::string& prefix, int from, int to)
{
    for (int i = from; i < to; ++i)
        ASSERT_TRUE(player.transport->SendTo(0, Text(Item(prefix, i))));
}

inline void CheckJoiningRule(Player& host, Player& caller, Player& newcomer)
{
    ASSERT_TRUE(host.transport->Host("Velmora", "Host", 0));
    ASSERT_TRUE(caller.transport->Join(Find(*caller.transport, *host.transport), "Caller"));
    // The caller's own catch-up, so it takes part from here on.
    ASSERT_TRUE(host.transport->SendTo(caller.transport->LocalPlayerId(), Text("catch-up")));
    HostGame game(host);
    std::vector<Player*> all { &host, &caller, &newcomer };
    Broadcast(caller, "a", 0, 100);
    // The host program applies half of them before the newcomer comes.
    ASSERT_TRUE(WaitUntil(all, [&] {
        game.TakeOne();
        return game.applied.size() >= 50;
    }));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(game.Send(0, Item("h", i)));

    ASSERT_TRUE(newcomer.transport->Join(Find(*newcomer.transport, *host.transport), "Newcomer"));
    const std::uint32_t id = newcomer.transport->LocalPlayerId();
    Broadcast(caller, "a", 100, 200);
    // Messages to the newcomer alone, before its catch-up.
    ASSERT_TRUE(WaitUntil(all, [&] { return caller.HasRecord(kSystemJoined, id); }));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(caller.transport->SendTo(id, Text(Item("d", i))));
    Broadcast(caller, "a", 200, 210);

    // The host program meets the newcomer, takes 20 more messages (which the
    // catch-up then holds), and catches it up.
    ASSERT_TRUE(WaitUntil(all, [&] {
        game.TakeOne();
        return game.Joined(id);
    }));
    for (int taken = 0; taken < 20;)
        ASSERT_TRUE(WaitUntil(all, [&] { return game.TakeOne() && (++taken, true); }));
    std::ostringstream catchUp;
    catchUp << "catch-up";
    for (const std::string& item : game.applied)
        catchUp << ' ' << item;
    ASSERT_TRUE(game.Send(id, catchUp.str()));
    for (int i = 10; i < 20; ++i)
        ASSERT_TRUE(game.Send(0, Item("h", i)));
    Broadcast(caller, "a", 210, 220);

    // Everyone goes on until the host has applied every message.
    const auto aCount = [&] {
        return std::count_if(
            game.applied.begin(), game.applied.end(), [](const std::string& item) { return item[0] == 'a'; });
    };
    ASSERT_TRUE(WaitUntil(all, [&] {
        while (game.TakeOne()) { }
        return aCount() == 220;
    }));
    const std::size_t expected = game.applied.size() + 5;
    std::vector<std::string> state;
    ASSERT_TRUE(WaitUntil(all, [&] {
        state.clear();
        const auto data = newcomer.Data();
        if (data.empty())
            return false;
        std::istringstream first(AsText(data[0].bytes));
        std::string word;
        first >> word;
        if (word != "catch-up")
            return true; // fails below
        while (first >> word)
            state.push_back(word);
        for (std::size_t i = 1; i < data.size(); ++i)
            state.push_back(AsText(data[i].bytes));
        return state.size() >= expected;
    }));
    const auto data = newcomer.Data();
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(AsText(data[0].bytes).rfind("catch-up", 0), 0u) << "data before the catch-up";
    EXPECT_EQ(data[0].from, HostRelay::kHostId);

    std::set<std::string> unique(state.begin(), state.end());
    EXPECT_EQ(unique.size(), state.size()) << "a message reached the newcomer twice";
    std::set<std::string> wanted(game.applied.begin(), game.applied.end());
    for (int i = 0; i < 5; ++i)
        wanted.insert(Item("d", i));
    EXPECT_EQ(unique, wanted);
    // The caller's messages in the order sent.
    int last = -1;
    for (const std::string& item : state) {
        if (item[0] != 'a')
            continue;
        const int number = std::stoi(item.substr(1));
        EXPECT_GT(number, last);
        last = number;
    }
}

} // namespace platform::net::testing
