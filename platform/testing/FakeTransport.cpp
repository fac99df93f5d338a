/*
 * Runs network play inside one process, with every endpoint sharing the hub's State. A host
 * registers a Session under its port, and that Session owns a HostRelay whose callbacks bring
 * messages back through State::Flush and end callers through State::Detach. Callers join by port
 * and instance, and their sends go through the same relay. Messages reach an endpoint's
 * InboundQueue on the sending thread. The queue then wakes the program through WakeUp, whose
 * Retire on Close turns stale wake-ups into no-ops. HoldBack, LoseSession and HostMoved act on the
 * same State to stage held messages, lost links and host moves.
 */
#include "platform/testing/FakeTransport.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/net/FrameCodec.h"
#include "platform/net/HostRelay.h"
#include "platform/net/InboundQueue.h"
#include "platform/net/WakeUp.h"

namespace platform::testing {

using namespace platform::net;

namespace {

    class FakeEndpoint;

    // One hosted session. It holds the host, the callers by their relay id, and the relay that
    // routes between them.
    struct Session {
        std::uint16_t port = 0;
        std::uint32_t instance = 0;
        std::string name;
        FakeEndpoint* host = nullptr;
        std::unique_ptr<HostRelay> relay;
        std::map<std::uint32_t, FakeEndpoint*> callers;
    };

} // namespace

// The state every endpoint and the hub share. Endpoints hold it by shared pointer, so it lives as
// long as the last of them.
struct FakeTransportHub::State {
    explicit State(Dispatcher& dispatcher)
        : dispatcher(dispatcher)
    {
    }

    Dispatcher& dispatcher;
    std::map<std::uint16_t, std::shared_ptr<Session>> sessions; // by port
    // Player ids whose messages stay in their relay outbox instead of being flushed.
    std::set<std::uint32_t> held;
    std::uint16_t nextPort = 40000;
    // Each new session gets the next instance number, so a session hosted again on the same port
    // is told apart from the old one.
    std::uint32_t nextInstance = 0x5e55;
    int created = 0;

    void Flush(const std::shared_ptr<Session>& session, std::uint32_t id);
    void Detach(const std::shared_ptr<Session>& session, std::uint32_t id, bool sessionLost);
    FakeEndpoint* Find(std::uint32_t player, std::shared_ptr<Session>* session = nullptr);
};

namespace {

    class FakeEndpoint final : public Transport {
    public:
        FakeEndpoint(std::shared_ptr<FakeTransportHub::State> state, std::function<void()> onMessages,
            const TransportOptions& options)
            : m_state(std::move(state))
            , m_options(options)
            , m_wake(m_state->dispatcher, std::move(onMessages))
            , inbound([this] { m_wake(); })
        {
        }
        ~FakeEndpoint() override { Close(); }

        bool EnumSessions(std::string_view text, std::uint16_t defaultPort, std::vector<SessionInfo>& out) override
        {
            // Parsing runs before the closed check, but either failure returns false and leaves
            // `out` untouched.
            const auto address = ParseAddress(text, defaultPort);
            if (m_closed || !address)
                return false;
            out.clear();
            const auto it = m_state->sessions.find(address->port);
            if (it != m_state->sessions.end())
                out.push_back({ it->second->instance, it->second->name, address->host, address->port });
            return true;
        }

        bool Host(std::string_view name, std::string_view, std::uint16_t port) override
        {
            if (m_closed || m_session)
                return false;
            // Port 0 means any free port: ports are tried from nextPort upward and used ones are
            // skipped, so with 40000 hosted the session gets 40001.
            if (port == 0)
                while (m_state->sessions.count(port = m_state->nextPort++)) { }
            // A port asked for explicitly that another session already holds is refused, not
            // shared.
            if (m_state->sessions.count(port))
                return false;
            auto session = std::make_shared<Session>();
            session->port = port;
            session->instance = m_state->nextInstance++;
            session->name = CleanName(name);
            session->host = this;
            // The relay's callbacks hold the session only weakly, because the session owns the
            // relay and a strong capture would keep the session alive through itself. Once the
            // session is gone, the callbacks do nothing.
            std::weak_ptr<Session> weak = session;
            auto state = m_state;
            session->relay = std::make_unique<HostRelay>(
                inbound, m_options.maxQueuedBytes,
                [state, weak](std::uint32_t id) {
                    if (auto alive = weak.lock())
                        state->Flush(alive, id);
                },
                [state, weak](std::uint32_t id) {
                    if (auto alive = weak.lock())
                        state->Detach(alive, id, true);
                });
            m_state->sessions[port] = session;
            m_session = session;
            m_id = HostRelay::kHostId;
            m_host = true;
            m_port = port;
            return true;
        }

        std::uint16_t BoundPort() const override { return m_port; }

        bool Join(const SessionInfo& info, std::string_view player) override
        {
            if (m_closed || m_session)
                return false;
            const auto it = m_state->sessions.find(info.port);
            // A listing taken before the host closed and someone hosted again on that port has the
            // old instance, so the join is refused.
            if (it == m_state->sessions.end() || it->second->instance != info.instance)
                return false;
            m_session = it->second;
            // The relay hands out the caller's id, and the session maps that id back to this
            // endpoint for Flush and Detach.
            m_id = m_session->relay->AddCaller(player);
            m_session->callers[m_id] = this;
            return true;
        }

        bool SendTo(std::uint32_t to, std::span<const std::byte> bytes) override
        {
            // A payload above kMaxDataPayload is refused before it reaches the relay.
            if (m_closed || !m_session || bytes.size() > kMaxDataPayload)
                return false;
            if (m_host)
                return m_session->relay->FromHost(to, bytes);
            // A caller cannot address itself.
            if (to == m_id)
                return false;
            // Keep the session alive while the relay delivers.
            const auto session = m_session;
            session->relay->FromCaller(m_id, to, { bytes.begin(), bytes.end() });
            return true;
        }

        std::optional<Received> Receive() override { return inbound.Pop(); }
        std::uint32_t LocalPlayerId() const override { return m_id; }
        bool IsHost() const override { return m_host; }

        void Close() override
        {
            if (m_closed)
                return;
            m_closed = true;
            // Wake-ups posted before this point find a newer generation and do not call the
            // handler.
            m_wake.Retire();
            if (const auto session = m_session) {
                if (m_host) {
                    // Nobody can relay for the callers: their session is lost.
                    const auto callers = std::exchange(session->callers, {});
                    for (const auto& entry : callers)
                        entry.second->Lost(true);
                    // Erasing the port frees it for Host and hides the session from EnumSessions.
                    m_state->sessions.erase(session->port);
                } else {
                    // A caller that closes by itself is detached without a "session lost" record.
                    m_state->Detach(session, m_id, false);
                }
            }
            m_session.reset();
            // Messages not yet received are dropped.
            inbound.Clear();
        }

        // A caller's link to the host has ended.
        void Lost(bool tell)
        {
            // Dropping the session makes later sends and joins fail until Host or Join succeeds
            // again.
            m_session.reset();
            if (tell && !m_closed)
                inbound.Push({ 0, EncodeSystemRecord({ kSystemSessionLost, 0, {} }) });
        }

        std::shared_ptr<FakeTransportHub::State> m_state;
        TransportOptions m_options;
        WakeUp m_wake;
        InboundQueue inbound;
        std::shared_ptr<Session> m_session;
        std::uint32_t m_id = 0;
        std::uint16_t m_port = 0;
        bool m_host = false;
        bool m_closed = false;
    };

} // namespace

// Moves the caller's whole outbox into its inbound queue in order, and reports each message's cost
// to the outbox as written.
void FakeTransportHub::State::Flush(const std::shared_ptr<Session>& session, std::uint32_t id)
{
    const auto it = session->callers.find(id);
    // A held caller's messages stay in the outbox until HoldBack releases it and calls Flush
    // again.
    if (it == session->callers.end() || held.count(id))
        return;
    const auto outbox = session->relay->OutboxOf(id);
    if (!outbox)
        return;
    for (const Outgoing& message : outbox->TakeAll()) {
        it->second->inbound.Push(
            { message.kind == FrameKind::kSystem ? 0 : message.from, *message.payload, message.to });
        outbox->Written(message.Cost());
    }
}

// The caller is taken out of the session's map first, so a second Detach for the same id returns
// at the find.
void FakeTransportHub::State::Detach(const std::shared_ptr<Session>& session, std::uint32_t id, bool sessionLost)
{
    const auto it = session->callers.find(id);
    if (it == session->callers.end())
        return;
    FakeEndpoint* caller = it->second;
    session->callers.erase(it);
    session->relay->RemoveCaller(id);
    caller->Lost(sessionLost);
}

// Looks through every session by ascending port. A caller entry with the id wins over a host match
// in the same session, and the first session with either is the one returned.
FakeEndpoint* FakeTransportHub::State::Find(std::uint32_t player, std::shared_ptr<Session>* found)
{
    for (const auto& [port, session] : sessions) {
        FakeEndpoint* endpoint = player == HostRelay::kHostId ? session->host : nullptr;
        if (const auto it = session->callers.find(player); it != session->callers.end())
            endpoint = it->second;
        if (endpoint) {
            if (found)
                *found = session;
            return endpoint;
        }
    }
    return nullptr;
}

FakeTransportHub::FakeTransportHub(Dispatcher& dispatcher)
    : m_state(std::make_shared<State>(dispatcher))
{
}

FakeTransportHub::~FakeTransportHub() = default;

std::unique_ptr<Transport> FakeTransportHub::Create(std::function<void()> onMessages, const TransportOptions& options)
{
    // A test sets refuseCreate to play a machine without a network, and such refusals are not
    // counted.
    if (refuseCreate)
        return nullptr;
    ++m_state->created;
    return std::make_unique<FakeEndpoint>(m_state, std::move(onMessages), options);
}

void FakeTransportHub::HoldBack(std::uint32_t player, bool held)
{
    if (held) {
        m_state->held.insert(player);
        return;
    }
    m_state->held.erase(player);
    std::shared_ptr<Session> session;
    // Releasing flushes what waited, in order, if the player is still in a session.
    if (m_state->Find(player, &session))
        m_state->Flush(session, player);
}

void FakeTransportHub::LoseSession(std::uint32_t player)
{
    std::shared_ptr<Session> session;
    // Only callers can be lost this way, and for the host id nothing happens.
    if (m_state->Find(player, &session) && player != HostRelay::kHostId)
        m_state->Detach(session, player, true);
}

void FakeTransportHub::HostMoved(std::uint32_t player, std::uint32_t newHost)
{
    if (FakeEndpoint* endpoint = m_state->Find(player))
        endpoint->inbound.Push({ 0, EncodeSystemRecord({ kSystemHostMoved, newHost, {} }) });
}

int FakeTransportHub::TransportsCreated() const { return m_state->created; }

} // namespace platform::testing
