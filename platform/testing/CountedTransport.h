#pragma once
// A transport that counts what the program hands it and takes from it, so
// that a test knows when every message sent has been received: each message
// to all others reaches every other copy once, each to one player reaches
// that player.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/Transport.h"

namespace platform::testing {

// The traffic of every counted transport of a test, on the GUI thread.
struct NetTraffic {
    long toAll = 0; // messages sent to all others
    long toOne = 0; // messages sent to one player
    long received = 0; // messages from players (system records left out)
    // Every message sent since the counts were taken has been received, with
    // this many copies in the session.
    bool AllReceivedSince(const NetTraffic& before, int copies) const
    {
        const long expected = (toAll - before.toAll) * (copies - 1) + (toOne - before.toOne);
        return received - before.received == expected;
    }
};

class CountedTransport final : public net::Transport {
public:
    CountedTransport(std::unique_ptr<net::Transport> inner, NetTraffic& traffic)
        : m_inner(std::move(inner))
        , m_traffic(traffic)
    {
    }
    bool EnumSessions(std::string_view address, std::uint16_t defaultPort, std::vector<net::SessionInfo>& out) override
    {
        return m_inner->EnumSessions(address, defaultPort, out);
    }
    bool Host(std::string_view session, std::string_view player, std::uint16_t port) override
    {
        return m_inner->Host(session, player, port);
    }
    std::uint16_t BoundPort() const override { return m_inner->BoundPort(); }
    bool Join(const net::SessionInfo& session, std::string_view player) override
    {
        return m_inner->Join(session, player);
    }
    bool SendTo(std::uint32_t to, std::span<const std::byte> bytes) override
    {
        const bool queued = m_inner->SendTo(to, bytes);
        if (queued)
            ++(to == 0 ? m_traffic.toAll : m_traffic.toOne);
        return queued;
    }
    std::optional<net::Received> Receive() override
    {
        std::optional<net::Received> message = m_inner->Receive();
        if (message && message->from != 0)
            ++m_traffic.received;
        return message;
    }
    std::uint32_t LocalPlayerId() const override { return m_inner->LocalPlayerId(); }
    bool IsHost() const override { return m_inner->IsHost(); }
    void Close() override { m_inner->Close(); }
    void Admit(std::uint32_t player) override { m_inner->Admit(player); }

private:
    std::unique_ptr<net::Transport> m_inner;
    NetTraffic& m_traffic;
};

} // namespace platform::testing
