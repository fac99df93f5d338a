/*
 * Wraps one transport made by the network service and adds the session's own state: whether this
 * side hosts, the local player id and cleaned name, and to whom the last received message was
 * addressed. Create without the lobby flag must succeed before the other calls do any work.
 * HostSession or JoinSession then sets the id and name. Close, which the destructor also runs,
 * drops the transport, and every later call answers false.
 */
#include "special/NetSession.h"

#include "platform/ui/MessageBoxes.h"

namespace {

// The connections this program offers: modem, serial and the others of old
// all became direct TCP.
const char* const kConnectionNames[] = { "TCP/IP" };

} // namespace

NetSession::NetSession(
    platform::Services& services, std::function<void()> onMessages, platform::net::TransportOptions options)
    : m_services(services)
    , m_onMessages(std::move(onMessages))
    , m_options(std::move(options))
{
}

NetSession::~NetSession() { Close(); }

bool NetSession::Create(bool interfaceFromLobby)
{
    if (interfaceFromLobby)
        return true;
    // The callback captures this, so it must not outlive the session; the destructor's Close
    // resets the transport that holds it.
    m_transport = m_services.network.Create(
        [this] {
            if (m_onMessages)
                m_onMessages();
        },
        m_options);
    return m_transport != nullptr;
}

bool NetSession::ConnectFromLobby()
{
    m_services.boxes.Show("Application not lobbied", "Direct Play Message", platform::ui::kBoxOk, false);
    return false;
}

bool NetSession::IsListedConnection(const std::string& name) { return name != "Play on Mplayer"; }

bool NetSession::EnumConnections(std::vector<ConnectionEntry>& list)
{
    if (!m_transport)
        return false;
    // A profile port outside 1 to 65535, such as 0 or 70000, falls back to the default port; the
    // entry's address stays empty for the caller to fill in.
    const int port = m_services.profile.GetInt("Network", "port", platform::net::kDefaultPort);
    for (const char* name : kConnectionNames)
        if (IsListedConnection(name))
            list.push_back({ name,
                static_cast<std::uint16_t>(port > 0 && port <= 65535 ? port : platform::net::kDefaultPort), {} });
    return true;
}

bool NetSession::EnumSessions(const ConnectionEntry& connection, std::vector<SessionEntry>& list)
{
    if (!m_transport)
        return false;
    std::vector<platform::net::SessionInfo> found;
    if (!m_transport->EnumSessions(connection.address, connection.port, found))
        return false;
    for (auto& session : found)
        list.push_back({ session.instance, String(std::move(session.name)), std::move(session.host), session.port });
    return true;
}

bool NetSession::HostSession(const String& sessionName, const String& playerName, const ConnectionEntry& connection)
{
    if (!m_transport)
        return false;
    // Set before Host is tried, so IsHost reads true even when Host then fails.
    m_isHost = true;
    if (!m_transport->Host(sessionName.view(), playerName.view(), connection.port))
        return false;
    m_ownPlayerId = m_transport->LocalPlayerId();
    // The cleaned form is stored, and it is what GetLocalPlayerName returns.
    m_playerName = String(platform::net::CleanName(playerName.view()));
    return true;
}

bool NetSession::JoinSession(const String& playerName, const SessionEntry& session)
{
    if (!m_transport)
        return false;
    m_isHost = false;
    if (!m_transport->Join({ session.instance, session.name.str(), session.host, session.port }, playerName.view()))
        return false;
    m_ownPlayerId = m_transport->LocalPlayerId();
    m_playerName = String(platform::net::CleanName(playerName.view()));
    return true;
}

bool NetSession::SendTo(std::uint32_t to, std::span<const std::byte> bytes)
{
    return m_transport && m_transport->SendTo(to, bytes);
}

bool NetSession::Receive(std::uint32_t& from, std::vector<std::byte>& bytes)
{
    if (!m_transport)
        return false;
    auto message = m_transport->Receive();
    if (!message)
        return false;
    from = message->from;
    // Kept for LastAddressee; from and bytes are written only when a message was taken.
    m_lastAddressee = message->to;
    bytes = std::move(message->bytes);
    return true;
}

String NetSession::GetLocalPlayerName() const { return m_transport ? m_playerName : String(); }

void NetSession::Close()
{
    if (m_transport)
        m_transport->Close();
    // Reset after Close, so every later call sees no transport and answers false, and Close may
    // run again.
    m_transport.reset();
}
