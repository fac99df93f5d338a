#pragma once
// Network play in one process: endpoints on one hub, with the ids, relay,
// order, system records and joining rule of the real host (its relay is the
// same code). Each message is delivered at once, on the thread that sends
// it; wake-ups go through the dispatcher as over TCP. A test can also stage
// what TCP cannot on demand: a "host moved" record, a lost session, messages
// held back on their way to one player.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Dispatcher.h"
#include "platform/net/Transport.h"

namespace platform::testing {

class FakeTransportHub final : public net::TransportFactory {
public:
    explicit FakeTransportHub(Dispatcher& dispatcher);
    ~FakeTransportHub() override;
    FakeTransportHub(const FakeTransportHub&) = delete;
    FakeTransportHub& operator=(const FakeTransportHub&) = delete;

    // Null while `refuseCreate` is set (no network on this machine).
    std::unique_ptr<net::Transport> Create(
        std::function<void()> onMessages, const net::TransportOptions& options) override;

    // Messages for the player wait on their way while held, and follow in
    // order when released.
    void HoldBack(std::uint32_t player, bool held);
    // The player's link to its host ends: "session lost" to the caller,
    // "left" to the others.
    void LoseSession(std::uint32_t player);
    // A "host moved" record naming `newHost`, to `player`.
    void HostMoved(std::uint32_t player, std::uint32_t newHost);
    int TransportsCreated() const;

    bool refuseCreate = false;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace platform::testing
