#pragma once
// The special modes' one network session: a transport from the services,
// with the operations network play takes (create, list the connections and
// the sessions on one, host, join, send, receive, the local name, close).
// It knows nothing of the game: it carries bytes.
//
// Without a transport (before Create, after a failed one, or on the lobby
// path) every operation but construction, Create, ConnectFromLobby and
// GetLocalPlayerName answers false at once and calls nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/String.h"
#include "platform/core/Services.h"
#include "platform/net/Transport.h"

// One way to reach other players: its name and what TCP needs.
struct ConnectionEntry {
    std::string name;
    std::uint16_t port = platform::net::kDefaultPort; // listened on by a host; a caller's default
    std::string address; // what a caller types: host[:port]
};

// One session found on a connection.
struct SessionEntry {
    std::uint32_t instance = 0;
    String name;
    std::string host;
    std::uint16_t port = 0;
};

class NetSession {
public:
    // `onMessages` runs on the GUI thread when messages wait.
    NetSession(
        platform::Services& services, std::function<void()> onMessages, platform::net::TransportOptions options = {});
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // False leaves nothing made. From a lobby the transport would come with
    // the lobby's connection, so none is made here.
    bool Create(bool interfaceFromLobby);
    // No lobby exists here: a copy is never started by one.
    bool ConnectFromLobby();
    bool EnumConnections(std::vector<ConnectionEntry>& list);
    // False: the address does not parse or resolve. True with an empty list:
    // no session of ours answered.
    bool EnumSessions(const ConnectionEntry& connection, std::vector<SessionEntry>& list);
    bool HostSession(const String& sessionName, const String& playerName, const ConnectionEntry& connection);
    bool JoinSession(const String& playerName, const SessionEntry& session);
    // To 0: every other player. True when the bytes were queued.
    bool SendTo(std::uint32_t to, std::span<const std::byte> bytes);
    // The next message and its sender (0: a system record); false when none waits.
    bool Receive(std::uint32_t& from, std::vector<std::byte>& bytes);
    // Whom the last message received was addressed to: 0 for all, else
    // this player alone.
    std::uint32_t LastAddressee() const { return m_lastAddressee; }
    // The name given to HostSession or JoinSession; empty before, and without a transport.
    String GetLocalPlayerName() const;
    // Idempotent; no wake-up arrives after it.
    void Close();
    // On the host: the caller has announced itself and is a player now.
    void Admit(std::uint32_t player)
    {
        if (m_transport)
            m_transport->Admit(player);
    }

    std::uint32_t OwnPlayerId() const { return m_ownPlayerId; }
    // The port a hosting session listens on (0 otherwise).
    std::uint16_t BoundPort() const { return m_transport && m_isHost ? m_transport->BoundPort() : 0; }
    bool IsHost() const { return m_isHost; }

    // Only "TCP/IP" is offered; a connection by Mplayer's name never is.
    static bool IsListedConnection(const std::string& name);

private:
    platform::Services& m_services;
    std::function<void()> m_onMessages;
    platform::net::TransportOptions m_options;
    std::unique_ptr<platform::net::Transport> m_transport;
    std::uint32_t m_ownPlayerId = 0;
    bool m_isHost = false;
    std::uint32_t m_lastAddressee = 0;
    String m_playerName;
};
