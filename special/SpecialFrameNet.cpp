// Network play: entering and leaving it, the receive queue, the transport's
// system records and the catch-up of a player that joins.

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/ui/MessageBoxes.h"
#include "special/CommDialog.h"
#include "special/ConnectionDialog.h"
#include "special/MultiPlayerDialog.h"
#include "special/NetAddressDialog.h"
#include "special/PlayerDialog.h"
#include "special/SessionDialog.h"
#include "special/SpecialFrame.h"
#include "special/TimerDialog.h"

using namespace platform::ui;

namespace {

constexpr const char* kDirectPlayCaption = "Direct Play Error";
constexpr std::size_t kKeptReceiveBytes = std::size_t { 1 } << 20;
constexpr int kAdmitMs = 20000;

std::string NameOrUnknown(const std::string& name) { return name.empty() ? std::string("Unknown") : name; }

std::span<const std::byte> AsBytes(const std::string& text)
{
    return { reinterpret_cast<const std::byte*>(text.data()), text.size() };
}

} // namespace

std::unique_ptr<NetSession> CSpecialFrame::MakeNetSession()
{
    platform::net::TransportOptions options;
    options.bindAddress = Services().profile.GetString("Network", "bind", "");
    // A caller that joins and never says who it is holds no seat for long.
    options.admitMs = std::max(1, Services().profile.GetInt("Network", "admitMs", kAdmitMs));
    // What a caller lets wait for its program before it stops reading; a
    // profile may lower it (the network tests do, to flood it quickly).
    options.maxCallerQueueBytes = static_cast<std::size_t>(std::max(
        1, Services().profile.GetInt("Network", "callerQueueBytes", static_cast<int>(options.maxCallerQueueBytes))));
    return std::make_unique<NetSession>(
        Services(), [this] { Guard().RunExclusive(kNetDrainKind, [this] { OnNetMessage(); }); }, std::move(options));
}

void CSpecialFrame::StartFromLobby()
{
    auto session = MakeNetSession();
    if (!session->Create(true) || !session->ConnectFromLobby())
        ShowBox("Error initializing Direct Play", kDirectPlayCaption, kBoxOk);
    // A lobby would have brought the session; none does, so nothing changed.
}

void CSpecialFrame::BeginNetworkPlay(int mode, std::unique_ptr<NetSession> session)
{
    m_netSession = std::move(session);
    m_specialMode = mode;
    m_localSide = mode == kModemHost || m_playsHostSide ? 0 : 1;
    ResetPlayerLists();
    m_awaitingBattle = mode == kModemCaller;
    if (mode == kModemCaller)
        SendGameMessage(BuildPlayerAnnouncedMessage());
    OnCommDialog();
    OnBattleLoaded();
    UpdateControlIndicator();
}

void CSpecialFrame::CloseNetworkSession()
{
    const bool wasNetworkPlay = IsModemMode() || m_netSession;
    m_specialMode = kNone;
    m_awaitingBattle = false;
    if (m_netSession)
        m_netSession->Close();
    m_netSession.reset();
    // Only leaving network play reloads the battle's display: from any other
    // mode it would clear the modified flag of a battle not yet saved. The
    // chat goes with the session.
    if (wasNetworkPlay) {
        m_commDialog->Close();
        OnBattleLoaded();
    }
}

// ---- the receive queue ----

void CSpecialFrame::OnNetMessage()
{
    // A box opened by a handler pumps events: a second drain there could
    // replace the battle under the handler. The outer loop takes what comes.
    if (m_draining)
        return;
    m_draining = true;
    std::uint32_t from = 0;
    int taken = 0;
    while (taken < kNetDrainBatch && m_netSession && m_netSession->Receive(from, m_receiveBuffer)) {
        ++taken;
        if (from == 0)
            OnSystemMessage(m_receiveBuffer);
        else
            DispatchReceivedMessage(from);
    }
    // More may wait, and no wake-up comes for them: the rest after the
    // window's own events. Assignment changes are told once, when the
    // queue is empty.
    if (taken == kNetDrainBatch && m_netSession) {
        StartTimer(kNetDrainTimer, kNetDrainPauseMs);
    } else if (m_assignmentsNotice) {
        ShowAssignmentsNotice();
        // What came while the box was up has no wake-up of its own.
        if (m_netSession)
            StartTimer(kNetDrainTimer, kNetDrainPauseMs);
    }
    // Each message brings its own bytes: a long one's need not stay.
    if (m_receiveBuffer.capacity() > kKeptReceiveBytes)
        m_receiveBuffer = {};
    m_draining = false;
}

void CSpecialFrame::DispatchReceivedMessage(std::uint32_t senderId)
{
    const char* text = reinterpret_cast<const char*>(m_receiveBuffer.data());
    const std::size_t size = m_receiveBuffer.size();
    const void* nul = size ? std::memchr(text, 0, size) : nullptr;
    const std::string_view message(text, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size);
    if (message.empty() || !IsAllowedSender(message, senderId))
        return;
    // What changes the battle or the lists goes to every copy, or copies
    // would part: only the host's catch-up and a side's chat come to one.
    if (m_netSession && m_netSession->LastAddressee() != 0 && !MayComeToOneAlone(message.front(), senderId))
        return;
    if (m_awaitingBattle) {
        // Orders from before the battle were already in it; chat is not an order.
        if (message.front() != 's' && message.front() != 'c')
            return;
        if (message.front() == 's')
            m_awaitingBattle = false;
    }
    DispatchGameMessage(message, senderId);
}

void CSpecialFrame::OnSystemMessage(std::span<const std::byte> bytes)
{
    const auto record = platform::net::DecodeSystemRecord(bytes);
    if (!record)
        return;
    switch (record->type) {
    case platform::net::kSystemJoined:
        ReportError("Player '" + NameOrUnknown(record->name) + "' has joined the game");
        if (m_specialMode == kModemHost) {
            SendBattleStateTo(record->player);
            SendPlayerListsTo(record->player);
        }
        break;
    case platform::net::kSystemLeft: {
        const bool wasCommander = IsLocalCommander();
        RemovePlayer(record->player);
        // Many may leave at once, and a box would stop the drain until
        // clicked away: the status bar and the chat window tell each one.
        const std::string text = "Player '" + NameOrUnknown(record->name) + "' has left the game";
        ReportError(text);
        m_commDialog->AddText(text);
        if (!wasCommander && IsLocalCommander()) {
            ShowBox("You are the Commander for your side", kDefaultCaption, kBoxOk);
            UpdateControlIndicator();
            m_multiPlayerDialog->SetCommanderControls(true);
        }
        break;
    }
    case platform::net::kSystemSessionLost:
        // The player may still leave network play and save: the mode stays.
        if (m_netSession)
            m_netSession->Close();
        ShowBox("Connection to other players has been lost", kDefaultCaption, kBoxOk);
        break;
    case platform::net::kSystemHostMoved:
        ShowBox("You are now the host computer", kDefaultCaption, kBoxOk);
        m_specialMode = kModemHost;
        m_multiPlayerDialog->SetHostControls(true);
        break;
    default:
        break;
    }
}

// ---- the catch-up of a player that joined ----

void CSpecialFrame::SendBattleStateTo(std::uint32_t playerId)
{
    if (!m_netSession)
        return;
    WaitCursor wait(Services().cursors);
    const std::string text = BuildBattleStateMessage('s');
    if (!text.empty())
        m_netSession->SendTo(playerId, AsBytes(text));
}

void CSpecialFrame::SendPlayerListsTo(std::uint32_t playerId)
{
    if (!m_netSession)
        return;
    for (int side = 0; side < 2; ++side)
        for (const GamePlayer& player : m_playerLists[side]) {
            m_netSession->SendTo(playerId, AsBytes(BuildPlayerAddedMessage(side, player.id, player.name)));
            m_netSession->SendTo(playerId, AsBytes(BuildAssignmentsMessage(player, side)));
        }
}

// ---- commands ----

void CSpecialFrame::OnModemHost()
{
    if (m_specialMode == kModemHost) {
        LeaveNetworkPlay();
        return;
    }
    CPlayerDialog player("Host", true);
    std::optional<ConnectionEntry> connection;
    auto session = OpenNetSession(player, connection);
    if (!session)
        return;
    if (!session->HostSession("Velmora", player.GetPlayerName(), *connection)) {
        ShowBox("Error establishing system as host", kDirectPlayCaption, kBoxOk);
        return;
    }
    LeaveModeForNetworkPlay();
    m_playsHostSide = true;
    BeginNetworkPlay(kModemHost, std::move(session));
}

void CSpecialFrame::OnModemCaller()
{
    if (m_specialMode == kModemCaller) {
        LeaveNetworkPlay();
        return;
    }
    // The name, as the host's address, is kept for the next game.
    const std::string name = Services().profile.GetString("Network", "callerName", "");
    CPlayerDialog player(name.empty() ? "Caller" : name, false);
    std::optional<ConnectionEntry> connection;
    auto session = OpenNetSession(player, connection);
    if (!session)
        return;
    Services().profile.SetString("Network", "callerName", player.GetPlayerName().str());
    // Direct TCP: the caller names the host.
    CNetAddressDialog address(Services().profile.GetString("Network", "address", ""));
    if (Services().dialogs.RunModal(address) != kEndOk)
        return;
    Services().profile.SetString("Network", "address", address.GetAddress());
    connection->address = address.GetAddress();
    std::vector<SessionEntry> sessions;
    if (!session->EnumSessions(*connection, sessions)) {
        ShowBox("Error establishing system as caller", kDirectPlayCaption, kBoxOk);
        return;
    }
    if (sessions.empty()) {
        ShowBox("No valid sessions exist on specified connection", kDirectPlayCaption, kBoxOk);
        return;
    }
    CSessionDialog sessionDialog;
    sessionDialog.SetSessions(std::move(sessions));
    if (Services().dialogs.RunModal(sessionDialog) != kEndOk || !sessionDialog.GetSelectedSession())
        return;
    if (!session->JoinSession(player.GetPlayerName(), *sessionDialog.GetSelectedSession())) {
        ShowBox("join session error", kDefaultCaption, kBoxOk);
        return;
    }
    LeaveModeForNetworkPlay();
    m_playsHostSide = player.PlaysHostSide();
    BeginNetworkPlay(kModemCaller, std::move(session));
}

std::unique_ptr<NetSession> CSpecialFrame::OpenNetSession(
    CPlayerDialog& player, std::optional<ConnectionEntry>& connection)
{
    if (Services().dialogs.RunModal(player) != kEndOk)
        return nullptr;
    auto session = MakeNetSession();
    if (!session->Create(false)) {
        ShowBox("Error initializing Direct Play", kDirectPlayCaption, kBoxOk);
        return nullptr;
    }
    connection = ChooseConnection(*session);
    if (!connection)
        return nullptr;
    return session;
}

std::optional<ConnectionEntry> CSpecialFrame::ChooseConnection(NetSession& session)
{
    std::vector<ConnectionEntry> connections;
    if (!session.EnumConnections(connections)) {
        ShowBox("enumeration error", kDefaultCaption, kBoxOk);
        return std::nullopt;
    }
    CConnectionDialog dialog;
    dialog.SetConnections(std::move(connections));
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return std::nullopt;
    return dialog.GetSelectedConnection();
}

void CSpecialFrame::LeaveModeForNetworkPlay()
{
    // A move log or record file closes, and the session of another network
    // game ends, before this one starts.
    switch (m_specialMode) {
    case kPbem:
    case kHotSeat:
    case kRecord:
        LeaveSpecialMode();
        break;
    case kModemHost:
    case kModemCaller:
        m_netSession.reset();
        m_specialMode = kNone;
        break;
    default:
        break;
    }
}

void CSpecialFrame::LeaveNetworkPlay()
{
    if (QuerySaveChanges())
        LeaveSpecialMode();
    UpdateControlIndicator();
}

void CSpecialFrame::OnCommDialog()
{
    if (!m_netSession) {
        ReportError("Comm dialog only available when modem is being used");
        return;
    }
    // The name of this session, which may not be the last one's.
    m_commDialog->SetPlayerName(m_netSession->GetLocalPlayerName());
    m_commDialog->Show();
}

void CSpecialFrame::OnSetNetworkTimer()
{
    if (!m_netSession) {
        ReportError("Timer can only be established under network play");
        return;
    }
    if (m_specialMode != kModemHost) {
        ReportError("Only the modem host can establish timer");
        return;
    }
    CTimerDialog dialog(m_timerMinutes);
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return;
    m_timerMinutes = dialog.GetMinutes();
    UpdateControlIndicator();
    SendGameMessage('u' + std::to_string(m_timerMinutes));
}
