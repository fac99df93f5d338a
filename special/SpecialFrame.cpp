/*
 * Extends the options frame with the special play modes: modem host and caller, play by e-mail,
 * hot seat and record, along with replays. Menu ids 1001 to 1011 reach OnSpecialCommand and
 * OnUpdateSpecialCommand through one table entry. Game actions become short text messages, each
 * starting with a letter, built by the Build functions. The Send functions check MaySend and pass
 * the text to SendGameMessage. In the two modem modes that sends it to all players; otherwise it
 * is appended to the log stream. Leaving a mode closes the log or the network session, and play by
 * e-mail and hot seat also give the fog back.
 */
#include "special/SpecialFrame.h"

#include <array>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/ui/MessageBoxes.h"
#include "special/CommDialog.h"
#include "special/SpecialReportDialog.h"
#include "special/MultiPlayerDialog.h"
#include "special/NetSession.h"

using namespace platform::ui;

namespace {

// One entry covers the ids 1001 to 1011; commands the table does not run go on to COptionsFrame.
const std::array<CommandTable<CSpecialFrame>::Entry, 1> kEntries { {
    { 1001, 1011, &CSpecialFrame::OnSpecialCommand, &CSpecialFrame::OnUpdateSpecialCommand },
} };
const CommandTable<CSpecialFrame> kCommands { kEntries };

} // namespace

CSpecialFrame::CSpecialFrame(platform::Services& services, FrameResources resources)
    : COptionsFrame(services, std::move(resources))
    , m_multiPlayerDialog(std::make_unique<CMultiPlayerDialog>())
    , m_commDialog(std::make_unique<CCommDialog>())
    , m_reportDialog(std::make_unique<CSpecialReportDialog>())
{
    // The dialog's buttons call back into the frame through lambdas that capture this; the frame
    // owns the dialog.
    m_multiPlayerDialog->onHighlight = [this] { HighlightSelectedOrganisation(); };
    m_multiPlayerDialog->onAssign = [this] { OnAssign(); };
    m_multiPlayerDialog->onDeassign = [this] { OnDeassign(); };
    m_multiPlayerDialog->onPromote = [this] { OnPromote(); };
    m_multiPlayerDialog->onSwitch = [this] { OnSwitch(); };
    m_commDialog->SetHost(&services.dialogs);
    m_multiPlayerDialog->Attach(&Game(), m_playerLists, &services.assets);
}

int CSpecialFrame::OnCreate()
{
    if (COptionsFrame::OnCreate() == -1)
        return -1;
    // The send callback is set only after the base window exists; a failed base create returns -1
    // before it.
    m_commDialog->SetSendCallback(MakeMemberCallback(this, &CSpecialFrame::SendChatText));
    // Made hidden; nothing shows it.
    m_reportDialog->Create(Services().dialogs);
    return 0;
}

// The windows of network play go before the frame's window does.
void CSpecialFrame::OnDestroy()
{
    m_commDialog->Close();
    m_reportDialog->Close();
    m_multiPlayerDialog->Close();
    COptionsFrame::OnDestroy();
}

// The record file is closed with the frame; nothing is shown by then.
CSpecialFrame::~CSpecialFrame() = default;

// The table goes first, so the base sees only ids the table does not run.
bool CSpecialFrame::OnCommand(int id) { return kCommands.Run(*this, id) || COptionsFrame::OnCommand(id); }

bool CSpecialFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || COptionsFrame::OnUpdateCommand(ui);
}

void CSpecialFrame::OnSpecialCommand(int id)
{
    // Each id calls one handler; an id with no case does nothing.
    switch (id) {
    case 1001:
        OnModemHost();
        break;
    case 1002:
        OnModemCaller();
        break;
    case 1003:
        OnPbem();
        break;
    case 1004:
        OnHotSeat();
        break;
    case 1005:
        OnRecord();
        break;
    case 1007:
        OnRestartReplay();
        break;
    case 1008:
        OnCommDialog();
        break;
    case 1009:
        OnSetNetworkTimer();
        break;
    case 1010:
        OnMultiPlayerDialog();
        break;
    case 1011:
        OnScrollToEnemyAction();
        break;
    default:
        break;
    }
}

void CSpecialFrame::OnUpdateSpecialCommand(CmdUI& ui)
{
    // The modes of 1001 to 1005 in turn.
    constexpr int kModeOf[] = { kModemHost, kModemCaller, kPbem, kHotSeat, kRecord };
    // The id picks the mode to compare: 1003 is checked when the mode is kPbem, at kModeOf[2].
    if (ui.id >= 1001 && ui.id <= 1005)
        ui.checked = m_specialMode == kModeOf[ui.id - 1001];
    else if (ui.id == 1011)
        ui.checked = m_scrollToEnemyAction;
}

void CSpecialFrame::OnKey(const platform::KeyEvent& event)
{
    COptionsFrame::OnKey(event);
    // The base sees every key first; only a fresh Escape press during a replay stops it.
    if (event.kind != platform::KeyKind::Down || event.key != platform::kKeyEscape || event.repeat || !IsReplaying())
        return;
    // Drops the saved cursor and stops the timer that steps the replay.
    m_savedCursor.reset();
    StopTimer(kReplayTimer);
    // A record's replay waits for Restart Replay; the other side's moves
    // of play by e-mail and hot seat are over.
    if (IsPbemOrHotSeat()) {
        m_replayStream.close();
        LoadPemState(1);
    }
}

void CSpecialFrame::OnTimer(int id)
{
    COptionsFrame::OnTimer(id);
    // Every timer is stopped before its handler runs, so each fires once, and a handler that wants
    // another tick must start the timer again.
    StopTimer(id);
    if (id == kReplayTimer)
        ReplayNextMessage();
    else if (id == kNetworkTimer)
        OnNetworkTimer();
    else if (id == kNetDrainTimer)
        OnNetMessage();
}

// ---- leaving a mode ----

void CSpecialFrame::LeaveSpecialMode()
{
    m_specialModeLeft = true;
    if (IsPbemOrHotSeat())
        GiveBackTwoPlayerFog();
    // Any mode not written to a log, kNone included, goes to CloseNetworkSession.
    if (m_specialMode == kPbem || m_specialMode == kRecord || m_specialMode == kHotSeat)
        CloseLogStream();
    else
        CloseNetworkSession();
}

void CSpecialFrame::GiveBackTwoPlayerFog()
{
    // The fog of these modes hides a side from the other seat, and each
    // hand-over passes it on; with one player again, a manual side sees all
    // of its own, as the A/I menu's "Manual" says. A computer side keeps
    // its own fog.
    CGame& game = Game();
    // Only sides 0 and 1 are looked at, and only manual sides are set to fog 0.
    for (int side = 0; side < 2; ++side)
        if (game.m_aiMode[side] == kAiManual)
            game.SetSideFogOfWar(side, 0);
}

void CSpecialFrame::CloseLogStream()
{
    // The mode is cleared first, even when no stream is open.
    m_specialMode = kNone;
    if (!m_logStream)
        return;
    // Freed whatever the close gave.
    std::unique_ptr<std::ostream> stream = std::move(m_logStream);
    stream->flush();
    // A failed flush and a failed file close both show the box; a stream that is not a file gets
    // only the flush check.
    bool failed = stream->fail();
    if (auto* file = dynamic_cast<std::ofstream*>(stream.get()); file && file->is_open()) {
        file->close();
        failed = failed || file->fail();
    }
    if (failed)
        ShowBox("Error closing replay file", "Replay Error", kBoxOk | kBoxIconExclamation);
    // The indicator is updated only when there was a stream.
    UpdateControlIndicator();
}

bool CSpecialFrame::QueryLeaveSpecialMode()
{
    // With no mode this only asks to save. The modem and two-player modes ask first, and a refusal
    // keeps the mode. After play by e-mail or hot seat is left, OnBattleLoaded runs. Any other
    // mode, such as record, is left without asking.
    switch (m_specialMode) {
    case kNone:
        return QuerySaveChanges();
    case kModemHost:
    case kModemCaller:
        if (!QuerySaveChanges())
            return false;
        LeaveSpecialMode();
        return true;
    case kPbem:
    case kHotSeat:
        if (!QuerySaveChanges())
            return false;
        LeaveSpecialMode();
        OnBattleLoaded();
        return true;
    default:
        LeaveSpecialMode();
        return true;
    }
}

bool CSpecialFrame::QuerySaveChanges()
{
    // A caller's copy and a replay are never offered for saving.
    if (m_specialMode == kModemCaller || IsReplaying())
        return true;
    return COptionsFrame::QuerySaveChanges();
}

bool CSpecialFrame::IsLocalInControl()
{
    // Beyond the base's check and no replay running, the modem and hot-seat modes need the side to
    // move to be the local side. Play by e-mail also needs the scenario not to be over.
    if (!COptionsFrame::IsLocalInControl() || IsReplaying())
        return false;
    switch (m_specialMode) {
    case kModemHost:
    case kModemCaller:
    case kHotSeat:
        return m_localSide == Game().m_map.GetSide();
    case kPbem:
        return m_localSide == Game().m_map.GetSide() && !IsScenarioOver();
    default:
        return true;
    }
}

void CSpecialFrame::GetTitleText(String& out)
{
    COptionsFrame::GetTitleText(out);
    // Completed takes the place of the control suffix; kNone and record get no control suffix.
    if (IsScenarioOver())
        out.AppendText(" (Completed)");
    else if (m_specialMode != kNone && m_specialMode != kRecord)
        out.AppendText(m_localSide == Game().m_map.GetSide() ? " (Local Control)" : " (Remote Control)");
}

void CSpecialFrame::SetModifiedFlag(bool modified)
{
    // A caller's changes never mark the document modified, to match its QuerySaveChanges, which
    // never asks.
    if (m_specialMode != kModemCaller)
        COptionsFrame::SetModifiedFlag(modified);
}

bool CSpecialFrame::IsGameOwner() const
{
    // True only for the four modes named; kNone and the caller answer false.
    return m_specialMode == kModemHost || m_specialMode == kPbem || m_specialMode == kRecord
        || m_specialMode == kHotSeat;
}

namespace {

// Column, a space, then row: column 3, row 7 gives "3 7".
std::string Hex(HexPos hex) { return std::to_string(hex.column) + ' ' + std::to_string(hex.row); }

} // namespace

void CSpecialFrame::SendGameMessage(std::string text)
{
    // Empty text is dropped. A Build function returns empty when it cannot write the state, so
    // nothing partial is sent.
    if (!MaySend() || text.empty())
        return;
    if (m_specialMode == kModemHost || m_specialMode == kModemCaller)
        SendToPlayer(text, 0);
    else
        AppendToLog(text);
}

void CSpecialFrame::SendToPlayer(const std::string& text, std::uint32_t playerId)
{
    // A sink, when set, is used instead of the network session.
    if (m_sink)
        m_sink->Send(text, playerId);
    else if (m_netSession)
        m_netSession->SendTo(playerId, { reinterpret_cast<const std::byte*>(text.data()), text.size() });
}

void CSpecialFrame::AppendToLog(const std::string& text)
{
    if (!m_logStream)
        return;
    // One write per entry, so a reader never meets half of one.
    std::string entry;
    entry.reserve(text.size() + 2);
    entry += text;
    // Each entry ends with "|\n", so the next-phase message is written as "p|\n".
    entry += "|\n";
    m_logStream->write(entry.data(), static_cast<std::streamsize>(entry.size()));
    // Flushed after each entry so the file holds it at once.
    m_logStream->flush();
}

std::string CSpecialFrame::BuildAssaultMessage(HexPos hex) const { return 'a' + Hex(hex); }

std::string CSpecialFrame::BuildReleaseMessage(int index) const { return 'b' + std::to_string(index); }

std::string CSpecialFrame::BuildAirAttackMessage(HexPos hex, std::uint32_t airTypeId) const
{
    return 'd' + Hex(hex) + ' ' + std::to_string(airTypeId);
}

std::string CSpecialFrame::BuildObjectiveMessage(HexPos hex) const
{
    const CGame& game = Game();
    if (!game.m_map.IsOnMap(hex.column, hex.row))
        return {};
    const int value = game.m_objectives.At(hex.column, hex.row).value;
    // Only a negative value makes a message: hex (3, 7) with -2 gives "e3 7 -2". A hex off the
    // map, or a value of 0 or more, gives empty, which SendGameMessage drops.
    return value < 0 ? 'e' + Hex(hex) + ' ' + std::to_string(value) : std::string();
}

std::string CSpecialFrame::BuildDirectFireMessage(
    const PlacedUnit& unit, HexPos from, int hexside, HexPos target, bool smoke) const
{
    std::ostringstream out;
    out << 'f';
    unit.Write(out);
    out << ' ' << Hex(from) << ' ' << hexside << ' ' << Hex(target) << ' ' << (smoke ? 1 : 0);
    return out.str();
}

std::string CSpecialFrame::BuildUnitCommandMessage(HexPos hex) const
{
    std::ostringstream out;
    out << 'g' << Hex(hex) << ' ';
    // Empty when the hex state cannot be written.
    return Game().WriteHexState(out, hex.column, hex.row) ? out.str() : std::string();
}

std::string CSpecialFrame::BuildHexMessage(HexPos hex) const
{
    std::ostringstream out;
    out << 'h' << Hex(hex) << ' ';
    return Game().WriteHexState(out, hex.column, hex.row) ? out.str() : std::string();
}

std::string CSpecialFrame::BuildAirStrikePlottedMessage(HexPos hex) const { return 'i' + Hex(hex); }

std::string CSpecialFrame::BuildLastMoveMessage() const
{
    const CGame& game = Game();
    if (!game.m_lastMove)
        return {};
    const LastMove& step = *game.m_lastMove;
    std::ostringstream out;
    // The header holds the sound flag, from and to, the count and then the from hex's state; one
    // line per unit follows.
    out << 'j' << (m_forceSound ? 1 : 0) << ' ' << step.m_fromColumn << ' ' << step.m_fromRow << ' ' << step.m_toColumn
        << ' ' << step.m_toRow << ' ' << step.m_count << ' ';
    if (!game.WriteHexState(out, step.m_fromColumn, step.m_fromRow))
        return {};
    out << '\n';
    // The shortest of the three vectors sets the number of unit lines, so extra entries in the
    // longer ones are left out.
    const std::size_t count
        = std::min(step.m_units.size(), std::min(step.m_secondBefore.size(), step.m_secondAfter.size()));
    for (std::size_t i = 0; i < count; ++i) {
        WriteHexSide(out, step.m_secondBefore[i]);
        out << ' ';
        WriteHexSide(out, step.m_secondAfter[i]);
        out << ' ';
        step.m_units[i].Write(out);
        out << '\n';
    }
    return out.str();
}

std::string CSpecialFrame::BuildReinforcementArrivedMessage(int index) const { return 'l' + std::to_string(index); }

std::string CSpecialFrame::BuildMineAttackMessage(HexPos hex) const { return 'm' + Hex(hex); }

std::string CSpecialFrame::BuildIndirectFireMessage(
    HexPos source, HexPos target, int stackPosition, int offMapPosition, bool smoke) const
{
    return 'n' + Hex(source) + ' ' + Hex(target) + ' ' + std::to_string(stackPosition) + ' '
        + std::to_string(offMapPosition) + ' ' + (smoke ? '1' : '0');
}

std::string CSpecialFrame::BuildOffMapUnitMessage(int index) const { return 'o' + std::to_string(index); }

std::string CSpecialFrame::BuildNextPhaseMessage() const { return "p"; }

std::string CSpecialFrame::BuildOpFireLimitsMessage(int side, int unitClass, int index, int value) const
{
    return 'q' + std::to_string(side) + ' ' + std::to_string(unitClass) + ' ' + std::to_string(index) + ' '
        + std::to_string(value);
}

std::string CSpecialFrame::BuildReinforcementPlacedMessage(int index) const { return 'r' + std::to_string(index); }

std::string CSpecialFrame::BuildReportMessage(const std::string& text) const { return 't' + text; }

std::string CSpecialFrame::BuildChatMessage(const std::string& text, bool sideOnly) const
{
    // Two digits follow 'c': side only, then whether this player plays the host's side. "hi" sent
    // to all by a host-side player gives "c01hi".
    return std::string("c") + (sideOnly ? '1' : '0') + (m_playsHostSide ? '1' : '0') + text;
}

std::string CSpecialFrame::BuildSideTotalsMessage() const
{
    std::ostringstream out;
    out << 'v';
    return Game().WriteSideTotals(out) ? out.str() : std::string();
}

std::string CSpecialFrame::BuildMoveMessage(HexPos from, HexPos to) const
{
    std::ostringstream out;
    out << 'x' << Hex(from) << ' ' << Hex(to) << ' ';
    return Game().WriteHexState(out, to.column, to.row) ? out.str() : std::string();
}

std::string CSpecialFrame::BuildFiresDoneMessage() const { return "z"; }

std::string CSpecialFrame::BuildBattleStateMessage(char letter) const
{
    std::ostringstream out;
    // The letter, the local side and a newline come before the battle text: 'k' on side 1 starts
    // "k1\n".
    out << letter << m_localSide << '\n';
    return Game().WriteBattle(out) ? out.str() : std::string();
}

void CSpecialFrame::SendNextPhase()
{
    if (!MaySend())
        return;
    // The receivers apply what the orders carried but never compute; the
    // battle text at each phase end keeps what no message names equal.
    if (m_specialMode == kModemHost || m_specialMode == kModemCaller || m_specialMode == kRecord)
        SendCheckpoint();
    // In the modem and record modes the checkpoint always goes before the phase message.
    SendGameMessage(BuildNextPhaseMessage());
}

void CSpecialFrame::SendHexes(const HexList& hexes) { SendHexList(hexes); }

void CSpecialFrame::SendHexList(const HexList& hexes)
{
    for (const HexPos& hex : hexes)
        SendHex(hex.column, hex.row);
}

void CSpecialFrame::SendHex(int column, int row)
{
    // SendGameMessage checks MaySend again; checking here first skips building the message.
    if (MaySend())
        SendGameMessage(BuildHexMessage({ column, row }));
}

void CSpecialFrame::SendHexAndNeighbours(HexPos hex)
{
    if (!MaySend())
        return;
    SendHex(hex.column, hex.row);
    const CGame& game = Game();
    // bit takes the values 1, 2, 4, 8, 16 and 32, one per hexside. Each neighbour on the map is
    // sent after the hex itself.
    for (std::uint32_t bit = 1; bit <= 32; bit <<= 1) {
        HexPos next;
        if (game.m_map.GetNeighbour(HexSide(bit), hex.column, hex.row, next))
            SendHex(next.column, next.row);
    }
}

void CSpecialFrame::SendReleases(const std::vector<int>& released)
{
    if (!MaySend())
        return;
    for (int entry : released)
        SendGameMessage(BuildReleaseMessage(entry));
}

void CSpecialFrame::SendBattleState()
{
    if (MaySend())
        SendGameMessage(BuildBattleStateMessage('s'));
}

void CSpecialFrame::SendCheckpoint()
{
    if (!MaySend())
        return;
    std::string text = BuildBattleStateMessage('k');
    // Sent back by another player, it would be one taken before.
    if (IsModemMode() && text.size() > 3)
        NoteCheckpoint(std::string_view(text).substr(3));
    SendGameMessage(std::move(text));
}

void CSpecialFrame::SendReport(const std::string& text)
{
    if (MaySend())
        SendGameMessage(BuildReportMessage(text));
}

void CSpecialFrame::SendChatText()
{
    if (!IsModemMode())
        return;
    const std::string text = BuildChatMessage(m_commDialog->GetOutgoingText(), m_commDialog->IsSideOnly());
    // A line for everyone goes through SendGameMessage like any game message.
    if (!m_commDialog->IsSideOnly()) {
        SendGameMessage(text);
        return;
    }
    // A line for the side goes to the side's players alone: the other side
    // never receives it.
    if (!MaySend() || text.empty())
        return;
    // Local side 1 uses list 1 and any other side uses list 0; the sender's own id is skipped.
    for (const GamePlayer& player : m_playerLists[m_localSide == 1 ? 1 : 0])
        if (player.id != OwnPlayerId())
            SendToPlayer(text, player.id);
}

void CSpecialFrame::SendMove(HexPos from, HexPos to)
{
    if (MaySend())
        SendGameMessage(BuildMoveMessage(from, to));
}

void CSpecialFrame::SendLastMove()
{
    if (MaySend())
        SendGameMessage(BuildLastMoveMessage());
}

void CSpecialFrame::SendUnitCommand(HexPos hex)
{
    if (MaySend())
        SendGameMessage(BuildUnitCommandMessage(hex));
}

void CSpecialFrame::SendRemoveUnits(HexPos hex)
{
    if (MaySend())
        SendGameMessage(BuildObjectiveMessage(hex));
}

void CSpecialFrame::SendDirectFire(const PlacedUnit& unit, HexPos from, int hexside, HexPos target, bool smoke)
{
    if (MaySend())
        SendGameMessage(BuildDirectFireMessage(unit, from, hexside, target, smoke));
}

void CSpecialFrame::SendIndirectFire(HexPos source, HexPos target, int stackPosition, int offMapPosition, bool smoke)
{
    if (MaySend())
        SendGameMessage(BuildIndirectFireMessage(source, target, stackPosition, offMapPosition, smoke));
}

void CSpecialFrame::SendFireResult(HexPos from, HexPos target)
{
    if (!MaySend())
        return;
    // A source off the map is skipped; the target and its neighbours are always sent, then the
    // totals.
    if (Game().m_map.IsOnMap(from.column, from.row))
        SendHex(from.column, from.row);
    SendHexAndNeighbours(target);
    SendGameMessage(BuildSideTotalsMessage());
}

void CSpecialFrame::SendAssault(HexPos hex)
{
    if (!MaySend())
        return;
    // The action letter goes before the hexes it changed, and the totals come last; the air attack
    // and reinforcement sends keep this order too.
    SendGameMessage(BuildAssaultMessage(hex));
    SendHexAndNeighbours(hex);
    SendGameMessage(BuildSideTotalsMessage());
}

void CSpecialFrame::SendAirStrikePlotted(HexPos hex)
{
    if (!MaySend())
        return;
    SendGameMessage(BuildAirStrikePlottedMessage(hex));
    SendHex(hex.column, hex.row);
    SendGameMessage(BuildSideTotalsMessage());
}

void CSpecialFrame::SendAirStrikeUpdates(const std::vector<int>& entries)
{
    if (!MaySend())
        return;
    for (int entry : entries)
        SendGameMessage(BuildOffMapUnitMessage(entry));
}

void CSpecialFrame::SendAirAttack(std::uint32_t airTypeId, HexPos hex)
{
    if (!MaySend())
        return;
    SendGameMessage(BuildAirAttackMessage(hex, airTypeId));
    SendHexAndNeighbours(hex);
    SendGameMessage(BuildSideTotalsMessage());
}

void CSpecialFrame::SendMineAttack(HexPos hex)
{
    if (!MaySend())
        return;
    SendGameMessage(BuildMineAttackMessage(hex));
    // No totals follow a mine attack.
    SendHex(hex.column, hex.row);
}

void CSpecialFrame::SendReinforcementUpdates(const std::vector<int>& groups)
{
    if (!MaySend())
        return;
    for (int group : groups)
        SendGameMessage(BuildReinforcementArrivedMessage(group));
}

void CSpecialFrame::SendReinforcementPlaced(int index, const HexList& hexes)
{
    if (!MaySend())
        return;
    SendGameMessage(BuildReinforcementPlacedMessage(index));
    SendHexList(hexes);
    SendGameMessage(BuildSideTotalsMessage());
}

void CSpecialFrame::SendPhaseReport(const std::string& text)
{
    if (MaySend())
        SendGameMessage('D' + std::to_string(m_localSide) + ' ' + text);
}

void CSpecialFrame::SendPendingFiresDone()
{
    if (MaySend())
        SendGameMessage(BuildFiresDoneMessage());
}

void CSpecialFrame::SendOpFireLimits(int side, int unitClass, int index, int value)
{
    if (MaySend())
        SendGameMessage(BuildOpFireLimitsMessage(side, unitClass, index, value));
}

bool CSpecialFrame::IsTopLevelCommand(int id) const
{
    // The mode items, 1007 and 1010 count as top level; 1006, 1008, 1009 and 1011 count only if
    // the base says so.
    return (id >= 1001 && id <= 1005) || id == 1007 || id == 1010 || COptionsFrame::IsTopLevelCommand(id);
}
