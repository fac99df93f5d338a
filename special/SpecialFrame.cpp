#include "special/SpecialFrame.h"

#include <array>
#include <fstream>
#include <initializer_list>

#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

const std::array<CommandTable<CSpecialFrame>::Entry, 1> kEntries { {
    { 1001, 1011, &CSpecialFrame::OnSpecialCommand, &CSpecialFrame::OnUpdateSpecialCommand },
} };
const CommandTable<CSpecialFrame> kCommands { kEntries };

} // namespace

CSpecialFrame::CSpecialFrame(platform::Services& services, FrameResources resources)
    : COptionsFrame(services, std::move(resources))
{
}

// The record file is closed with the frame; nothing is shown by then.
CSpecialFrame::~CSpecialFrame() = default;

bool CSpecialFrame::OnCommand(int id) { return kCommands.Run(*this, id) || COptionsFrame::OnCommand(id); }

bool CSpecialFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || COptionsFrame::OnUpdateCommand(ui);
}

void CSpecialFrame::OnSpecialCommand(int id)
{
    switch (id) {
    case 1005:
        OnRecord();
        break;
    case 1007:
        OnRestartReplay();
        break;
    case 1011:
        OnScrollToEnemyAction();
        break;
    default:
        // Network play and play by e-mail bring their own commands.
        break;
    }
}

void CSpecialFrame::OnUpdateSpecialCommand(CmdUI& ui)
{
    // The modes of 1001 to 1005 in turn.
    constexpr int kModeOf[] = { kModemHost, kModemCaller, kPbem, kHotSeat, kRecord };
    if (ui.id >= 1001 && ui.id <= 1005)
        ui.checked = m_specialMode == kModeOf[ui.id - 1001];
    else if (ui.id == 1011)
        ui.checked = m_scrollToEnemyAction;
    // Network play and play by e-mail enable theirs when their modes exist.
    if ((ui.id >= 1001 && ui.id <= 1004) || (ui.id >= 1008 && ui.id <= 1010))
        ui.enabled = false;
}

void CSpecialFrame::OnKey(const platform::KeyEvent& event)
{
    COptionsFrame::OnKey(event);
    if (event.kind != platform::KeyKind::Down || event.key != platform::kKeyEscape || event.repeat || !IsReplaying())
        return;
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
    StopTimer(id);
    if (id == kReplayTimer)
        ReplayNextMessage();
}

bool CSpecialFrame::IsHexVisibleToWatcher(int x, int y) const
{
    const CGame& game = Game();
    const int toMove = game.m_map.GetSide() == 1 ? 1 : 0;
    if (!game.IsSideHidden(toMove))
        return true;
    return game.GetContactLevel(x, y, 1 - toMove) == 1;
}

// ---- leaving a mode ----

void CSpecialFrame::LeaveSpecialMode()
{
    if (m_specialMode == kPbem || m_specialMode == kRecord || m_specialMode == kHotSeat)
        CloseLogStream();
    else
        CloseNetworkSession();
}

void CSpecialFrame::CloseLogStream()
{
    m_specialMode = kNone;
    if (!m_logStream)
        return;
    // Freed whatever the close gave.
    std::unique_ptr<std::ofstream> stream = std::move(m_logStream);
    if (stream->is_open()) {
        stream->close();
        if (stream->fail())
            ShowBox("Error closing replay file", "Replay Error", kBoxOk | kBoxIconExclamation);
    }
    UpdateControlIndicator();
}

bool CSpecialFrame::QueryLeaveSpecialMode()
{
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
    if (m_specialMode == kModemCaller || IsReplaying())
        return true;
    return COptionsFrame::QuerySaveChanges();
}

bool CSpecialFrame::IsLocalInControl()
{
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
    if (IsScenarioOver())
        out.AppendText(" (Completed)");
    else if (m_specialMode != kNone && m_specialMode != kRecord)
        out.AppendText(m_localSide == Game().m_map.GetSide() ? " (Local Control)" : " (Remote Control)");
}

bool CSpecialFrame::BeginPlayerTurn(const String& text) { return COptionsFrame::BeginPlayerTurn(text); }

bool CSpecialFrame::EndPhase(bool flag) { return COptionsFrame::EndPhase(flag); }

void CSpecialFrame::SetModifiedFlag(bool modified)
{
    if (m_specialMode != kModemCaller)
        COptionsFrame::SetModifiedFlag(modified);
}

bool CSpecialFrame::IsGameOwner() const
{
    return m_specialMode == kModemHost || m_specialMode == kPbem || m_specialMode == kRecord
        || m_specialMode == kHotSeat;
}

bool CSpecialFrame::AreUnitsUnderLocalCommand(const std::vector<int>& /*positions*/, int /*column*/, int /*row*/) const
{
    // Only network play assigns units to players.
    return true;
}

void CSpecialFrame::UpdateControlIndicator()
{
    StatusBar().SetControlIcon(m_specialMode == kNone ? 0 : (IsLocalInControl() ? 1 : 4));
}

void CSpecialFrame::Send(const std::string& message)
{
    if (InSpecialMode())
        m_sink->Send(message);
}

void CSpecialFrame::SendNextPhase() { Send("p"); }

void CSpecialFrame::SendHexes(const HexList& hexes)
{
    for (const HexPos& hex : hexes)
        SendHex(hex.column, hex.row);
}

void CSpecialFrame::SendHex(int column, int row) { Send("h " + std::to_string(column) + " " + std::to_string(row)); }

void CSpecialFrame::SendReleases(const std::vector<int>& released)
{
    for (int entry : released)
        Send("b " + std::to_string(entry));
}

void CSpecialFrame::SendBattleState() { Send("s"); }

void CSpecialFrame::SendReport(const std::string& text) { Send("t" + text); }

void CSpecialFrame::SendMove(HexPos from, HexPos to)
{
    Send("x " + std::to_string(from.column) + " " + std::to_string(from.row) + " " + std::to_string(to.column) + " "
        + std::to_string(to.row));
}

namespace {

// A message: its letter, then its numbers, each after a blank.
std::string Message(char letter, std::initializer_list<int> numbers)
{
    std::string text(1, letter);
    for (int number : numbers) {
        text += ' ';
        text += std::to_string(number);
    }
    return text;
}

} // namespace

void CSpecialFrame::SendLastMove() { Send("j"); }

void CSpecialFrame::SendUnitCommand(HexPos hex) { SendHex(hex.column, hex.row); }

void CSpecialFrame::SendRemoveUnits(HexPos hex) { Send(Message('e', { hex.column, hex.row })); }

void CSpecialFrame::SendDirectFire(int unit, HexPos from, int value, HexPos target, bool smoke)
{
    Send(Message('f', { unit, from.column, from.row, value, target.column, target.row, smoke ? 1 : 0 }));
}

void CSpecialFrame::SendIndirectFire(HexPos observer, HexPos target, int position, int pendingPlace, bool smoke)
{
    Send(Message(
        'n', { observer.column, observer.row, target.column, target.row, position, pendingPlace, smoke ? 1 : 0 }));
}

void CSpecialFrame::SendFireResult(HexPos from, HexPos target)
{
    SendHex(target.column, target.row);
    Send(Message('v', { from.column, from.row, target.column, target.row }));
}

void CSpecialFrame::SendAssault() { Send("a"); }

void CSpecialFrame::SendAirStrikePlotted(HexPos hex) { Send(Message('i', { hex.column, hex.row })); }

void CSpecialFrame::SendAirStrikeUpdates(const std::vector<int>& entries)
{
    for (int entry : entries)
        Send("o " + std::to_string(entry));
}

void CSpecialFrame::SendAirAttack(HexPos hex) { Send(Message('d', { hex.column, hex.row })); }

void CSpecialFrame::SendMineAttack(HexPos hex) { Send(Message('m', { hex.column, hex.row })); }

void CSpecialFrame::SendReinforcementUpdates(const std::vector<int>& groups)
{
    for (int group : groups)
        Send("l " + std::to_string(group));
}

void CSpecialFrame::SendReinforcementPlaced(int groupPlace, const HexList& hexes)
{
    std::vector<int> numbers { groupPlace, static_cast<int>(hexes.Count()) };
    for (const HexPos& hex : hexes) {
        numbers.push_back(hex.column);
        numbers.push_back(hex.row);
    }
    std::string text(1, 'r');
    for (int number : numbers) {
        text += ' ';
        text += std::to_string(number);
    }
    Send(text);
}

void CSpecialFrame::SendPhaseReport(const std::string& text) { Send("D" + text); }

void CSpecialFrame::SendPendingFiresDone() { Send("z"); }

void CSpecialFrame::SendOpFireLimits(int side, int unitClass, int targetType, int value)
{
    Send(Message('q', { side, unitClass, targetType, value }));
}

bool CSpecialFrame::IsTopLevelCommand(int id) const
{
    return (id >= 1001 && id <= 1005) || id == 1007 || id == 1010 || COptionsFrame::IsTopLevelCommand(id);
}
