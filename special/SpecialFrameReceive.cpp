// The receiving side of the game messages: each is read and checked whole
// against this copy's battle, then applied. A receiver stores the states a
// message carries and plays its effects; it computes nothing and draws
// nothing from the battle's random generator, so copies stay equal.

#include <algorithm>
#include <array>
#include <sstream>

#include "platform/ui/MessageBoxes.h"
#include "special/CommDialog.h"
#include "special/GameMessage.h"
#include "special/SpecialFrame.h"
#include "special/SpecialReportDialog.h"

using game_message::GameMessage;

namespace {

constexpr int kEffectPace = 500;

} // namespace

bool CSpecialFrame::IsHexVisibleToWatcher(int x, int y) const
{
    const CGame& game = Game();
    const int toMove = game.m_map.GetSide() == 1 ? 1 : 0;
    if (game.m_aiFog[toMove] == 0)
        return true;
    return game.GetContactLevel(x, y, 1 - toMove) == 1;
}

void CSpecialFrame::ScrollToLocalLosses(HexPos hex)
{
    // The local player's units were hit.
    if (m_scrollToEnemyAction && Game().SideInHex(hex.column, hex.row) == m_localSide)
        ScrollToHex(hex.column, hex.row, false);
}

void CSpecialFrame::DispatchGameMessage(std::string_view text, std::uint32_t senderId)
{
    // Whoever may not send this letter now is not listened to.
    if (!IsAllowedSender(text, senderId))
        return;
    if (DispatchControlMessage(text, senderId)) {
        ScheduleReplayStep(0);
        return;
    }
    GameMessage message;
    const bool read = game_message::Parse(text, Game(), message);
    int delay = 0;
    const bool wholeBattle = !text.empty() && (text.front() == 's' || text.front() == 'k');
    bool battleRead = true;
    if (!read) {
        if (wholeBattle) {
            ShowBox("Error reading scenario file", "File Read Error",
                platform::ui::kBoxOk | platform::ui::kBoxIconExclamation);
            battleRead = false;
        }
    } else if (wholeBattle) {
        // An old checkpoint sent again is dropped like a late order.
        if (message.letter == 'k' && senderId != 0 && !IsCheckpointOfThisPhase(message))
            return;
        battleRead = TakeOverBattle(message, senderId);
    } else if (message.handled) {
        if (senderId != 0 && (!ActsWithSendersUnits(message, senderId) || !IsReportExpected(message, senderId)))
            return;
        delay = ApplyGameMessage(message);
        // The panels show the units of the hexes it named as it left them.
        for (const HexPos hex : { message.hex, message.target, message.moveTo })
            if (Game().m_map.IsOnMap(hex.column, hex.row))
                ShowChangedHex(hex.column, hex.row);
    }
    // The entries after a battle that could not be read would play on over
    // the old one: the replay ends there.
    if (!battleRead && IsReplaying()) {
        StopReplay();
        return;
    }
    ScheduleReplayStep(delay);
}

bool CSpecialFrame::IsReportExpected(const GameMessage& message, std::uint32_t senderId)
{
    // A report is a box on this screen: another copy gets one shown only
    // where its own play brings one.
    switch (message.letter) {
    case 't':
        // The result of the sender's own order, once.
        if (m_reportFrom != senderId)
            return false;
        m_reportFrom = 0;
        return true;
    case 'D': {
        // The HQ report of a phase start, once.
        const BattleClock& now = Game().m_map;
        const std::array<int, 3> clock { now.GetCounter(), now.GetSide(), now.GetPhase() };
        if (clock == m_hqReportClock)
            return false;
        m_hqReportClock = clock;
        return true;
    }
    case 'c':
        return true;
    case 'p':
        m_reportFrom = 0;
        return true;
    default:
        m_reportFrom = senderId;
        return true;
    }
}

int CSpecialFrame::ApplyGameMessage(const GameMessage& message)
{
    CGame& game = Game();
    const HexPos hex = message.hex;
    // The battle first, as every copy takes it; then what this screen shows.
    const bool took = game_message::ApplyToBattle(message, game);
    // Another player's order changes this copy as the local player's would:
    // the host is asked to save it (a caller never marks its copy).
    if (took && game_message::ChangesBattle(message.letter))
        SetModifiedFlag(true);
    switch (message.letter) {
    case 'a':
        ScrollToLocalLosses(hex);
        PlayAssaultEffect(hex.column, hex.row);
        return kEffectPace;
    case 'd':
        ScrollToLocalLosses(hex);
        // An aircraft type this battle does not know plays nothing.
        if (const PlatoonType* aircraft = game.m_platoonTypes.FindById(message.airType))
            PlayAirStrikeEffect(aircraft, hex.column, hex.row);
        return kEffectPace;
    case 'e':
        if (IsHexVisibleToWatcher(hex.column, hex.row))
            MapView().RepaintHex(hex.column, hex.row);
        return 0;
    case 'f': {
        const HexPos target = message.target;
        game.SetFireTrace(message.unit.m_secondFacing, hex.column, hex.row,
            HexSide(static_cast<std::uint32_t>(message.hexside)), target.column, target.row);
        if (game.m_map.IsOnMap(hex.column, hex.row))
            MapView().RepaintHex(hex.column, hex.row);
        ScrollToLocalLosses(target);
        PlayFireEffect(message.unit, hex.column, hex.row, target.column, target.row, message.flag);
        game.ClearFireTrace();
        MapView().RepaintSpan(hex.column, hex.row, target.column, target.row);
        return kEffectPace;
    }
    case 'g':
        if (took && IsHexVisibleToWatcher(hex.column, hex.row))
            MapView().RepaintHex(hex.column, hex.row);
        return 0;
    case 'h':
        if (took) {
            MapView().UpdateHexFireEffect(hex.column, hex.row);
            MapView().RepaintHex(hex.column, hex.row);
        }
        return 0;
    case 'i': {
        const int toMove = game.m_map.GetSide() == 1 ? 1 : 0;
        if (!(game.m_aiFog[toMove] != 0 && game.IsOptionSet(kOptionPlottedIndirectFire)))
            ScrollToLocalLosses(hex);
        return kEffectPace;
    }
    case 'j':
        if (took)
            ShowReceivedMoveStep(message);
        return 0;
    case 'm':
        ScrollToLocalLosses(hex);
        PlayMineEffect(hex.column, hex.row, 64);
        return kEffectPace;
    case 'n':
        // The plot's mark on its target, where the battle shows it.
        if (game.m_map.IsOnMap(message.target.column, message.target.row))
            MapView().RepaintHex(message.target.column, message.target.row);
        return kEffectPace;
    case 'p':
        EndPhase(true);
        return 0;
    case 't':
        if (IsModemMode())
            m_reportDialog->AddReport(message.payload);
        ShowReceivedReport(message.payload);
        return 0;
    case 'c':
        // A line for the sender's side only stays on that side.
        if (IsModemMode() && (!message.flag || (message.side == 1) == m_playsHostSide))
            m_commDialog->AddText(message.payload);
        return 0;
    case 'x':
        if (took)
            ShowReceivedMove(message);
        return 0;
    case 'D':
        if (message.side == m_localSide)
            ShowHqReport(message.payload, message.side);
        return 0;
    default:
        return 0;
    }
}

void CSpecialFrame::ShowReceivedMove(const GameMessage& message)
{
    CGame& game = Game();
    const HexPos from = message.hex;
    const HexPos to = message.target;
    // Both ends: the counters that left the first hex go with its repaint.
    if (game.m_map.IsOnMap(from.column, from.row))
        MapView().RepaintHex(from.column, from.row);
    MapView().RepaintHex(to.column, to.row);
    const int mover = game.SideInHex(to.column, to.row);
    if (m_scrollToEnemyAction && mover != m_localSide) {
        if (IsHexVisibleToWatcher(to.column, to.row))
            ScrollToHex(to.column, to.row, false);
        else if (IsHexVisibleToWatcher(from.column, from.row))
            ScrollToHex(from.column, from.row, false);
    }
}

void CSpecialFrame::ShowReceivedMoveStep(const GameMessage& message)
{
    const int count = static_cast<int>(message.moved.size());
    LastMove step(message.hex.column, message.hex.row, message.moveTo.column, message.moveTo.row, count);
    for (int i = 0; i < count; ++i) {
        const game_message::MovedUnit& moved = message.moved[static_cast<std::size_t>(i)];
        step.SetUnit(i, moved.unit, moved.secondBefore);
        step.SetSecondSide(i, moved.secondAfter);
        // A carried unit marks the one that carries it.
        if (i > 0 && (moved.unit.m_status & 0x10) != 0)
            step.m_units[static_cast<std::size_t>(i - 1)].m_status |= 0x40;
    }
    m_forceSound = message.flag;
    ShowMoveStep(step);
    // The step's hexes as they now stand: the one it left, which the battle
    // took from the message, and the one it entered (in 2D nothing is
    // animated, and the 3D animation puts back the picture it started from).
    MapView().RepaintHex(message.hex.column, message.hex.row);
    if (Game().m_map.IsOnMap(message.moveTo.column, message.moveTo.row))
        MapView().RepaintHex(message.moveTo.column, message.moveTo.row);
}

void CSpecialFrame::ShowReceivedReport(const std::string& text)
{
    if (IsModemMode()) {
        ShowResultReport(1, "", text, 0);
        return;
    }
    if (m_specialMode == kRecord || !m_showReplayReports)
        return;
    std::string shown;
    shown.reserve(text.size());
    for (char c : text)
        if (c != '>')
            shown += c;
    if (ShowMessage(shown, "Report", platform::ui::kBoxOkCancel) == platform::ui::kAnswerCancel)
        m_showReplayReports = false;
}

namespace {

// FNV-1a: enough to know a battle text seen before.
std::uint64_t Digest(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

void CSpecialFrame::NoteCheckpoint(std::string_view battleText)
{
    // What was noted in an earlier phase can never be taken again.
    const BattleClock& now = Game().m_map;
    const std::array<int, 3> clock { now.GetCounter(), now.GetSide(), now.GetPhase() };
    if (clock != m_checkpointClock) {
        m_checkpointClock = clock;
        m_checkpoints.clear();
    }
    const std::uint64_t digest = Digest(battleText);
    std::erase(m_checkpoints, digest);
    m_checkpoints.push_back(digest);
}

bool CSpecialFrame::IsCheckpointOfThisPhase(const GameMessage& message) const
{
    // The sender's 'p' came before the checkpoint of the phase it began, so
    // a checkpoint of any other clock than this copy's is not of this phase.
    const BattleClock& now = Game().m_map;
    return message.clock == GameMessage::Clock { now.GetCounter(), now.GetSide(), now.GetPhase() };
}

bool CSpecialFrame::IsNewCheckpoint(std::string_view battleText)
{
    // One noted before a newer one would set the battle back; the newest
    // again is the sender's own (a phase end with nothing done since its
    // start).
    const BattleClock& now = Game().m_map;
    const std::uint64_t digest = Digest(battleText);
    const bool sameClock = m_checkpointClock == std::array<int, 3> { now.GetCounter(), now.GetSide(), now.GetPhase() };
    if (sameClock && !m_checkpoints.empty() && m_checkpoints.back() != digest
        && std::find(m_checkpoints.begin(), m_checkpoints.end(), digest) != m_checkpoints.end())
        return false;
    NoteCheckpoint(battleText);
    return true;
}

bool CSpecialFrame::TakeOverBattle(const GameMessage& message, std::uint32_t senderId)
{
    CGame& game = Game();
    // Everything the read may change, to put back when it fails.
    std::ostringstream saved;
    const bool kept = game.WriteBattle(saved);
    const int localSide = m_localSide;
    int modes[2] = { game.m_aiMode[0], game.m_aiMode[1] };
    std::uint8_t fog[2] = { game.m_aiFog[0], game.m_aiFog[1] };
    const bool checkpoint = message.letter == 'k';
    const bool modified = IsModified();

    if (!checkpoint) {
        const int side = m_playsHostSide ? message.side : 1 - message.side;
        if (side != m_localSide) {
            m_localSide = side;
            SwapPlayerLists();
        }
    }
    // The battle, the local side and who plays each side as they were.
    const auto putBack = [&] {
        if (kept) {
            std::istringstream back(saved.str());
            game.ReadBattle(back, true);
        }
        if (m_localSide != localSide) {
            m_localSide = localSide;
            SwapPlayerLists();
        }
        for (int side = 0; side < 2; ++side) {
            game.m_aiMode[side] = modes[side];
            game.m_aiFog[side] = fog[side];
        }
        OnBattleLoaded();
        SetModified(modified);
    };
    std::istringstream in(message.payload);
    bool read = game.ReadBattle(in, !IsReplaying());
    if (!read) {
        putBack();
        ShowBox(
            "Error reading scenario file", "File Read Error", platform::ui::kBoxOk | platform::ui::kBoxIconExclamation);
        return false;
    }
    if (checkpoint && senderId != 0) {
        // Known by the battle it holds, as this program writes it, not by its
        // bytes: an old one sent again with a byte more is still old, and
        // the battle goes back to how it was.
        std::ostringstream held;
        if (!game.WriteBattle(held) || !IsNewCheckpoint(held.str())) {
            putBack();
            return true;
        }
    }
    if (checkpoint) {
        // The copy keeps who plays which side and what each side sees.
        for (int side = 0; side < 2; ++side) {
            game.m_aiMode[side] = modes[side];
            game.m_aiFog[side] = fog[side];
        }
    } else if (!m_playsHostSide) {
        const std::uint8_t localFog = game.m_aiFog[m_localSide];
        game.SetSideManual(0);
        game.SetSideManual(1);
        game.SetSideFogOfWar(m_localSide, 0);
        game.SetSideFogOfWar(1 - m_localSide, localFog);
    }
    OnBattleLoaded();
    // A checkpoint is the battle played on, not another one: it holds the
    // sender's orders, which its file does not.
    if (checkpoint)
        SetModifiedFlag(true);
    UpdateControlIndicator();
    if (!checkpoint)
        BeginPlayerTurn(String());
    return true;
}
