#pragma once
// The special-modes layer of the main window: network play, play by e-mail,
// recording and hot seat, and the replay of a record. Every game action is
// told to the other copies as a one-letter message: in network play through
// the message sink (the session), in the other modes appended to the log or
// record stream.

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <span>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/OptionsFrame.h"
#include "frame/WaitCursor.h"
#include "model/Lists.h"
#include "special/GamePlayer.h"
#include "special/NetSession.h"

class CMultiPlayerDialog;
class CPlayerDialog;
class OrgNode;

class CCommDialog;
class CSpecialReportDialog;

namespace game_message {
struct GameMessage;
}

// Where the one-letter messages of the special modes go.
class IGameMessageSink {
public:
    virtual ~IGameMessageSink() = default;
    // Player 0 addresses every other player of the session.
    virtual void Send(const std::string& message, std::uint32_t playerId) = 0;
};

class CSpecialFrame : public COptionsFrame {
public:
    enum SpecialMode : int { kNone = 0, kModemHost = 1, kModemCaller = 2, kPbem = 3, kRecord = 4, kHotSeat = 5 };

    // The replay's step timer, and the pause after an entry that shows fire.
    static constexpr int kReplayTimer = 5;
    static constexpr int kReplayPauseMs = 500;

    CSpecialFrame(platform::Services& services, FrameResources resources);
    ~CSpecialFrame() override;

    int OnCreate() override;
    void OnDestroy() override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;
    void OnKey(const platform::KeyEvent& event) override;
    void OnTimer(int id) override;

    // ---- hooks ----
    bool QuerySaveChanges() override;
    bool IsLocalInControl() override;
    // A replay shows what its watcher has spotted, as the battle it carries
    // is fogged for him.
    bool FollowsWatchersFog() const override { return IsReplaying(); }
    void GetTitleText(String& out) override;
    bool BeginPlayerTurn(const String& text) override;
    bool EndPhase(bool flag) override;
    void SetModifiedFlag(bool modified) override;
    // The starts of the special modes replace the battle.
    bool IsTopLevelCommand(int id) const override;

    // ---- state and queries ----
    int GetSpecialMode() const { return m_specialMode; }
    int GetLocalSide() const { return m_localSide; }
    // Stores the side; in network play a change swaps the player lists and
    // tells the others ('E').
    void SetLocalSide(int side);
    bool UsesPlainBattleFiles() const { return m_specialMode == kNone || m_specialMode == kRecord; }
    bool IsPbemOrHotSeat() const { return m_specialMode == kPbem || m_specialMode == kHotSeat; }
    bool IsGameOwner() const;
    bool IsModemMode() const { return m_specialMode == kModemHost || m_specialMode == kModemCaller; }
    bool IsReplaying() const { return m_replayStream.is_open(); }
    bool IsScrollToEnemyAction() const { return m_scrollToEnemyAction; }
    // Whether this copy starts the phases of the side to move: only a copy
    // in control (in play by e-mail and hot seat the seat taking over), in
    // network play only that side's Commander (its first player), never a
    // replay (the record carries what the start brought).
    bool IsLocalCommander();
    // Whether a change the other copy sent is shown to the player watching:
    // always without fog of war, else only where the other side's contact is
    // exactly 1.
    bool IsHexVisibleToWatcher(int x, int y) const;
    virtual bool AreUnitsUnderLocalCommand(const std::vector<int>& positions, int column, int row) const;
    void UpdateControlIndicator();

    // ---- the players of network play ----
    const std::vector<GamePlayer>& PlayerList(int side) const { return m_playerLists[side == 1 ? 1 : 0]; }
    // The session's id of this copy's player; 0 without a session.
    std::uint32_t OwnPlayerId() const;
    bool HasNetSession() const { return m_netSession != nullptr; }
    bool IsFirstPlayerOfSide(int side) const;
    // The id of the player whose assignment covers the node most closely;
    // -1 when nobody's does.
    std::int64_t FindCommandingPlayer(const OrgNode* node) const;
    void AddPlayer(const String& name, int side, std::uint32_t id);
    void RemovePlayer(std::uint32_t id);
    void ResetPlayerLists();
    void SwapPlayerLists();
    void ResetAssignments(int side);
    void AssignSideOrganisations(GamePlayer& player, int side) const;
    void SetPlayerAssignments(std::uint32_t id, int side, const std::vector<int>& nodeIds);
    void MarkPlayerDone(std::uint32_t id, int side);
    void MarkLocalPlayerDone();
    // Positions count from 1 (the Commander); 0 stands for the last player.
    void PromoteToCommander(int position, int side);
    // The Multi-Player dialog's buttons and its tree selection.
    void OnAssign();
    void OnDeassign();
    void OnPromote();
    void OnSwitch();
    void HighlightSelectedOrganisation();
    // Command 1010.
    void OnMultiPlayerDialog();
    // Timer 6: the minute's warning, then the end of the phase by time.
    void OnNetworkTimer();
    static constexpr int kNetworkTimer = 6;
    // Whether the sender may send the message at all: checked before any
    // letter's handler runs. Sender 0 is a file or this copy itself.
    bool IsAllowedSender(std::string_view text, std::uint32_t senderId) const;
    // The control letters of network play ('A'-'H' but 'D', 'u', 'y');
    // false for any other letter. Fields out of range do nothing.
    bool DispatchControlMessage(std::string_view text, std::uint32_t senderId);
    bool IsListedPlayer(std::uint32_t id) const;
    // The units an order acts with (those moved, the firer) are the
    // sender's to command.
    bool ActsWithSendersUnits(const game_message::GameMessage& message, std::uint32_t senderId) const;
    // The player is the side's Commander, holds organisations of it, or the
    // side has none to hold.
    bool CommandsUnits(std::uint32_t id, int side) const;
    // A message addressed to this copy alone that it may take.
    bool MayComeToOneAlone(char letter, std::uint32_t senderId) const;
    // "Your org assignments have been changed", when they were.
    void ShowAssignmentsNotice();
    // Whether a report from another copy comes where its play brings one:
    // a result after the sender's own order, the HQ report once a phase.
    bool IsReportExpected(const game_message::GameMessage& message, std::uint32_t senderId);
    static std::string BuildPlayerAddedMessage(int side, std::uint32_t id, const String& name);
    std::string BuildPlayerAnnouncedMessage() const;
    static std::string BuildAssignmentsMessage(const GamePlayer& player, int side);
    // A received name: control bytes dropped, what is not UTF-8 replaced,
    // at most kMaxPlayerName bytes, never half a character; "Unknown" when
    // empty.
    static constexpr std::size_t kMaxPlayerName = 79;
    static String CleanPlayerName(std::string_view name);
    static constexpr int kMaxTimerMinutes = 1440;
    // The caption of network play's own boxes: the program's name.
    static constexpr const char* kDefaultCaption = "Velmora";
    // 'u': the minutes stored, the timer re-armed or disarmed, the box.
    void OnTimerSet(int minutes);
    // Another copy than this one's player takes part.
    bool HasOtherPlayers() const;

    // ---- mode switches (the start-up dispatch runs them) ----
    // Commands 1001 and 1002: network play off, or on as host or caller.
    void OnModemHost();
    void OnModemCaller();
    // Commands 1003 and 1004: the mode off, or on with an empty move log.
    void OnPbem();
    void OnHotSeat();
    // No lobby starts this program: the refusal, the mode unchanged.
    void StartFromLobby();
    // ---- leaving a mode ----
    void LeaveSpecialMode();
    // Play by e-mail and hot seat left: the fog they and their hand-overs
    // set is taken off the manual sides.
    void GiveBackTwoPlayerFog();
    void CloseLogStream();
    void CloseNetworkSession();
    // Before a new mode starts: may the current one be left? Leaves it when so.
    bool QueryLeaveSpecialMode();
    // The battle of "pbemail.xxx" put in play. A new turn (1) starts a new
    // move log, exchanges the sides' fog of war and advances the phase; the
    // same player (0) appends to the log and goes on.
    bool LoadPemState(int newTurn);
    // The new turn of a hand-over on the battle in play: a new move log that
    // begins with it, the sides' fog of war exchanged, the phase started.
    void BeginPemTurn();
    // Hot seat: a hand-over whose file was refused, or not saved, goes on
    // from the battle in play.
    void HandOverInPlay();

    // ---- commands 1001-1011 ----
    void OnSpecialCommand(int id);
    void OnUpdateSpecialCommand(platform::ui::CmdUI& ui);
    void OnRecord();
    void OnRestartReplay();
    void OnScrollToEnemyAction() { m_scrollToEnemyAction = !m_scrollToEnemyAction; }
    void OnCommDialog();
    void OnSetNetworkTimer();

    // ---- network play ----
    // The guard's kind of the network drain.
    static constexpr int kNetDrainKind = -3;
    // The messages waiting, in arrival order, a batch at a time: the rest
    // is taken by timer 7 a little later, after the window's events, so
    // that a flood leaves the window painting and taking input. An exclusive entry: a box a
    // handler opens lets no second drain run inside it.
    void OnNetMessage();
    static constexpr int kNetDrainTimer = 7;
    static constexpr int kNetDrainBatch = 128;
    // Long enough for the window to paint a frame between two parts.
    static constexpr int kNetDrainPauseMs = 20;
    // A record of the transport: a player joined or left, the session
    // lost, the host moved.
    void OnSystemMessage(std::span<const std::byte> bytes);
    // The message in the receive buffer from a player, up to its first NUL,
    // to the dispatcher; a joining caller takes nothing before its battle.
    void DispatchReceivedMessage(std::uint32_t senderId);
    // The catch-up of a player that joined: the battle alone to it, then
    // the player lists.
    void SendBattleStateTo(std::uint32_t playerId);
    void SendPlayerListsTo(std::uint32_t playerId);
    NetSession* GetNetSession() const { return m_netSession.get(); }
    // The last step of a network start, the session hosted or joined: the
    // mode, the local side, the lists; a caller asks the host to enter it.
    void BeginNetworkPlay(int mode, std::unique_ptr<NetSession> session);
    bool IsAwaitingBattle() const { return m_awaitingBattle; }

    // ---- recording and replay ----
    // The save dialog for a record file; true with the file open as the log.
    bool OpenRecordFile();
    // Plays the record back from its first entry, which must be a readable
    // battle; false (and "Error opening replay file") leaves all as it was.
    bool StartReplay(const std::string& path);
    // Timer 5: the next entry, or the end of the replay.
    void ReplayNextMessage();
    // One entry dispatched; false at the end of the record or an empty entry.
    bool PlayNextReplayMessage();
    // One entry's text: up to a '|' directly followed by a line end, which
    // must be there; false otherwise (the end of the stream, or an entry
    // longer than any message may be).
    static bool ReadReplayMessage(std::istream& in, std::string& text);
    // The pause before the next entry: the wait cursor through a non-zero
    // one, then timer 5. Nothing outside a replay, nor in network play.
    void ScheduleReplayStep(int delayMs);
    bool IsShowingReplayReports() const { return m_showReplayReports; }
    // What a record's first entry must be: a whole battle ('s', the
    // sender's side, a line end, a battle text this copy may read).
    bool IsReadableBattleState(const std::string& text);

    // ---- the wrapped battle formats of the special modes ----
    // Play by e-mail and hot seat: the scrambled passwords, the hand-over
    // line, the battle and the move log between fixed marker lines. The
    // file is checked whole before anything changes.
    bool ReadPemBattle(std::istream& in);
    bool WritePemBattle(std::ostream& out);
    // A file's battle reads, and its move log, played from its first entry
    // (the whole battle) on a copy of the game, holds only entries that
    // copy takes at their turn; nothing of this frame changes.
    static bool IsPlayableTurn(const std::string& battle, const std::string& log);
    // The seed both players' copies continue from: the sum of the bytes of
    // the battle's lines, their line ends not counted.
    static std::uint32_t PemSeed(std::string_view lines);
    // The move log's lines and the trailer; the log reopened for appending.
    bool CopyMoveLogToFile(std::ostream& out);
    // "Ready for NATO" or "Ready for Soviet Bloc" for the player taking the
    // seat, the local side already his, the status bar saying so.
    void AnnounceHotSeatSide(int side);
    // "KeyDialog" for the local side's password; OK stores it.
    void AskSidePassword();
    // True when the local side has no password or the typed one matches.
    bool CheckSidePassword();
    const std::string& GetSidePassword(int side) const { return m_sidePasswords[side == 1 ? 1 : 0]; }
    void SetSidePassword(int side, std::string password) { m_sidePasswords[side == 1 ? 1 : 0] = std::move(password); }
    // The working files of play by e-mail and hot seat, in the data folder.
    static constexpr const char* kPemStateFile = "pbemail.xxx";
    static constexpr const char* kPemLogFile = "pbemail.yyy";
    // Network play's battle file: the writer's side, a line end, the battle
    // text. Read whole into a scratch battle first, so that a refused file
    // leaves the battle in play as it was.
    bool ReadEncryptedBattle(std::istream& in);
    bool WriteEncryptedBattle(std::ostream& out);
    // Text only: printable ASCII, white space, or any byte from 0x80 up (an
    // accented title); no NUL or other control byte among the count bytes.
    static bool IsPrintableText(const char* text, std::size_t count);
    // The largest battle file of the special modes read.
    static constexpr std::size_t kMaxBattleFileBytes = 64u << 20;
    // The rest of the stream; false when it cannot be read or passes the
    // largest size.
    static bool ReadWholeFile(std::istream& in, std::string& content);
    // A refused file of the special modes keeps the battle, its path and
    // its modified flag; the reason goes on the error box's second line.
    bool KeepsDocumentOnFailedRead() const override { return !UsesPlainBattleFiles(); }
    std::string ReadErrorReason() const override;
    // Play by e-mail: the box that the file may be sent, once it is in place.
    void AfterSuccessfulWrite() override;
    // That box's text: the message, then the file's name and its folder.
    static std::string MailReadyText(const std::string& path);

    // ---- messages, sent only in a special mode and never during a replay ----
    void SetMessageSink(IGameMessageSink* sink) { m_sink = sink; }
    // Modes 1 and 2: to every other player; otherwise into the log stream.
    void SendGameMessage(std::string text);
    void SendToPlayer(const std::string& text, std::uint32_t playerId);
    // The text, '|' and a line end, flushed whole; nothing without a stream.
    void AppendToLog(const std::string& text);
    // A message received from a player (sender 0: read from a file): checked
    // whole against the battle, applied, then paced.
    void DispatchGameMessage(std::string_view text, std::uint32_t senderId);

    void SendNextPhase();
    void SendHexes(const HexList& hexes);
    void SendHexList(const HexList& hexes);
    void SendHex(int column, int row);
    void SendHexAndNeighbours(HexPos hex);
    void SendReleases(const std::vector<int>& released);
    void SendBattleState();
    // The battle text that keeps every copy equal at a phase end.
    void SendCheckpoint();
    void SendReport(const std::string& text);
    // The chat window's line to the other players ('c').
    void SendChatText();
    void SendMove(HexPos from, HexPos to);
    void SendLastMove();
    void SendUnitCommand(HexPos hex);
    void SendRemoveUnits(HexPos hex);
    void SendDirectFire(const PlacedUnit& unit, HexPos from, int hexside, HexPos target, bool smoke);
    void SendIndirectFire(HexPos source, HexPos target, int stackPosition, int offMapPosition, bool smoke);
    void SendFireResult(HexPos from, HexPos target);
    void SendAssault(HexPos hex);
    void SendAirStrikePlotted(HexPos hex);
    void SendAirStrikeUpdates(const std::vector<int>& entries);
    void SendAirAttack(std::uint32_t airTypeId, HexPos hex);
    void SendMineAttack(HexPos hex);
    void SendReinforcementUpdates(const std::vector<int>& groups);
    void SendReinforcementPlaced(int index, const HexList& hexes);
    void SendPhaseReport(const std::string& text);
    void SendPendingFiresDone();
    void SendOpFireLimits(int side, int unitClass, int index, int value);

    // ---- the texts of the messages ----
    std::string BuildAssaultMessage(HexPos hex) const;
    std::string BuildReleaseMessage(int index) const;
    std::string BuildAirAttackMessage(HexPos hex, std::uint32_t airTypeId) const;
    // Empty unless the first word of the hex's objective cell is negative.
    std::string BuildObjectiveMessage(HexPos hex) const;
    std::string BuildDirectFireMessage(
        const PlacedUnit& unit, HexPos from, int hexside, HexPos target, bool smoke) const;
    std::string BuildUnitCommandMessage(HexPos hex) const;
    std::string BuildHexMessage(HexPos hex) const;
    std::string BuildAirStrikePlottedMessage(HexPos hex) const;
    // Empty without a move step.
    std::string BuildLastMoveMessage() const;
    std::string BuildReinforcementArrivedMessage(int index) const;
    std::string BuildMineAttackMessage(HexPos hex) const;
    std::string BuildIndirectFireMessage(
        HexPos source, HexPos target, int stackPosition, int offMapPosition, bool smoke) const;
    std::string BuildOffMapUnitMessage(int index) const;
    std::string BuildNextPhaseMessage() const;
    std::string BuildOpFireLimitsMessage(int side, int unitClass, int index, int value) const;
    std::string BuildReinforcementPlacedMessage(int index) const;
    std::string BuildReportMessage(const std::string& text) const;
    std::string BuildChatMessage(const std::string& text, bool sideOnly) const;
    std::string BuildSideTotalsMessage() const;
    std::string BuildMoveMessage(HexPos from, HexPos to) const;
    std::string BuildFiresDoneMessage() const;
    // 's' or 'k': the letter, the local side, a line end, the battle text.
    std::string BuildBattleStateMessage(char letter) const;

protected:
    // A new session on the services' transport, its wake-ups draining as an
    // exclusive entry.
    std::unique_ptr<NetSession> MakeNetSession();
    // Network play's receive buffer, kept for the frame's life.
    std::vector<std::byte> m_receiveBuffer;
    // Until the host's battle arrives, a caller that just joined applies nothing.
    bool m_awaitingBattle = false;
    int m_specialMode = kNone;
    // Set once a mode has been left: from then on the start mode the command
    // line asked for no longer stands in for it.
    bool m_specialModeLeft = false;
    int m_localSide = 0;
    // The move log or record file (modes 3, 4 and 5); null otherwise.
    std::unique_ptr<std::ostream> m_logStream;
    // Open while a replay runs.
    std::ifstream m_replayStream;
    // The wait cursor of a paced replay step, taken off before the next.
    std::unique_ptr<WaitCursor> m_savedCursor;
    // Cleared when the player cancels a report box during a replay.
    bool m_showReplayReports = true;
    // This copy plays the modem host's side.
    bool m_playsHostSide = false;
    int m_timerMinutes = 0;
    // Scroll the map to the other side's actions.
    bool m_scrollToEnemyAction = true;
    // Why the last special battle file was refused; empty when none said.
    std::string m_readRefusal;
    // The plain passwords of sides 0 and 1; empty: none.
    std::string m_sidePasswords[2];
    // Network play: the players of sides 0 and 1, the session, and the
    // Multi-Player dialog (made with the frame).
    std::vector<GamePlayer> m_playerLists[2];
    std::unique_ptr<NetSession> m_netSession;
    std::unique_ptr<CMultiPlayerDialog> m_multiPlayerDialog;
    // The chat and report windows of network play (made with the frame).
    std::unique_ptr<CCommDialog> m_commDialog;
    std::unique_ptr<CSpecialReportDialog> m_reportDialog;

private:
    std::uint32_t HostPlayerId() const;
    GamePlayer* FindPlayer(std::uint32_t id, int side);
    void OnAssignmentsChanged(std::string_view fields);
    void OnPlayerSwitched(std::string_view fields);
    // The receiving side; the pace the message asks for.
    int ApplyGameMessage(const game_message::GameMessage& message);
    // A move's end and one step of it, shown once the battle has taken them.
    void ShowReceivedMove(const game_message::GameMessage& message);
    void ShowReceivedMoveStep(const game_message::GameMessage& message);
    void ShowReceivedReport(const std::string& text);
    // 's' and 'k': the battle replaced whole, or left as it was.
    bool TakeOverBattle(const game_message::GameMessage& message, std::uint32_t senderId = 0);
    // A player's checkpoint is taken only for the phase in progress and
    // never once a newer one was sent or taken: either would set the battle
    // back. Noted as the newest when it is taken.
    bool IsCheckpointOfThisPhase(const game_message::GameMessage& message) const;
    // False for a battle noted before a newer one of this phase; a new one is noted.
    bool IsNewCheckpoint(std::string_view battleText);
    void NoteCheckpoint(std::string_view battleText);
    // The record closed, its timer and wait cursor gone.
    void StopReplay();
    void ScrollToLocalLosses(HexPos hex);

    // Commands 1003 and 1004: the mode off, or on with an empty move log.
    void ToggleLogMode(int mode, const char* caption);
    // A special mode is on and no replay runs.
    bool MaySend() const { return m_specialMode != kNone && !IsReplaying(); }

    IGameMessageSink* m_sink = nullptr;
    // Commands 1001 and 1002 in their own mode: off when the battle may go.
    void LeaveNetworkPlay();
    // The connection list and "ConnectionDialog"; nothing on a failure
    // (its box shown) or Cancel.
    std::optional<ConnectionEntry> ChooseConnection(NetSession& session);
    // The first steps of hosting and joining: the player's name, a session
    // and the connection chosen; null when one failed or was cancelled (its
    // box shown, the session deleted).
    std::unique_ptr<NetSession> OpenNetSession(CPlayerDialog& player, std::optional<ConnectionEntry>& connection);
    // The mode in force left, quietly, once a new network game is set up.
    void LeaveModeForNetworkPlay();
    bool m_draining = false;
    // This player's assignments changed since the box last said so.
    bool m_assignmentsNotice = false;
    // The sender of the last order taken, whose result report may follow;
    // 0 when none may.
    std::uint32_t m_reportFrom = 0;
    // The phase whose HQ report was shown.
    std::array<int, 3> m_hqReportClock { -1, -1, -1 };
    // The checkpoints of the phase in progress, sent or taken, by digest,
    // the newest last.
    std::vector<std::uint64_t> m_checkpoints;
    std::array<int, 3> m_checkpointClock { -1, -1, -1 };
};
