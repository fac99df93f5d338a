#pragma once
// The transport over TCP: a star with the host as relay. One network thread
// does all socket work; messages reach the program through a queue and one
// wake-up posted to the GUI thread. Enumeration and joining wait for their
// answer (within the time-outs of the options); sending never waits.

#include <functional>
#include <memory>

#include "platform/core/Dispatcher.h"
#include "platform/net/Transport.h"

namespace platform::net {

class TcpTransport final : public Transport {
public:
    TcpTransport(Dispatcher& dispatcher, std::function<void()> onMessages, TransportOptions options);
    ~TcpTransport() override;
    TcpTransport(const TcpTransport&) = delete;
    TcpTransport& operator=(const TcpTransport&) = delete;

    bool EnumSessions(std::string_view address, std::uint16_t defaultPort, std::vector<SessionInfo>& out) override;
    bool Host(std::string_view session, std::string_view player, std::uint16_t port) override;
    std::uint16_t BoundPort() const override;
    bool Join(const SessionInfo& session, std::string_view player) override;
    bool SendTo(std::uint32_t to, std::span<const std::byte> bytes) override;
    std::optional<Received> Receive() override;
    std::uint32_t LocalPlayerId() const override;
    bool IsHost() const override;
    void Close() override;
    void Admit(std::uint32_t player) override;
    // On the host: the callers not read now, held back until the program
    // has taken enough of what waits for it.
    std::size_t HeldBackCallers() const;
    // On the host: what waits for its program, in bytes as its bounds count
    // them.
    std::size_t WaitingBytes() const;
    std::size_t WaitingBytesFrom(std::uint32_t caller) const;
    // On the host: what waits to go out to a caller, as its limit counts it.
    std::size_t QueuedFor(std::uint32_t caller) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class TcpTransportFactory final : public TransportFactory {
public:
    explicit TcpTransportFactory(Dispatcher& dispatcher)
        : m_dispatcher(dispatcher)
    {
    }
    std::unique_ptr<Transport> Create(std::function<void()> onMessages, const TransportOptions& options) override
    {
        return std::make_unique<TcpTransport>(m_dispatcher, std::move(onMessages), options);
    }

private:
    Dispatcher& m_dispatcher;
};

} // namespace platform::net
