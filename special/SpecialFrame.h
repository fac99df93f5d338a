#pragma once
// The special-modes layer of the main window: network play, play by e-mail,
// recording and hot seat, and the replay of a record. Sends go through one
// message sink, which no mode installs yet; tests replace it with a recorder.

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/OptionsFrame.h"
#include "frame/WaitCursor.h"
#include "model/Lists.h"

// Where the one-letter messages of the special modes go.
class IGameMessageSink {
public:
    virtual ~IGameMessageSink() = default;
    virtual void Send(const std::string& message) = 0;
};

class CSpecialFrame : public COptionsFrame {
public:
    enum SpecialMode : int { kNone = 0, kModemHost = 1, kModemCaller = 2, kPbem = 3, kRecord = 4, kHotSeat = 5 };

    // The replay's step timer, and the pause after an entry that shows fire.
    static constexpr int kReplayTimer = 5;
    static constexpr int kReplayPauseMs = 500;

    CSpecialFrame(platform::Services& services, FrameResources resources);
    ~CSpecialFrame() override;

    bool OnCommand(int id) override;
    bool OnUpdateCommand(platform::ui::CmdUI& ui) override;
    void OnKey(const platform::KeyEvent& event) override;
    void OnTimer(int id) override;

    // ---- hooks ----
    bool QuerySaveChanges() override;
    bool IsLocalInControl() override;
    void GetTitleText(String& out) override;
    bool BeginPlayerTurn(const String& text) override;
    bool EndPhase(bool flag) override;
    void SetModifiedFlag(bool modified) override;
    // The starts of the special modes replace the battle.
    bool IsTopLevelCommand(int id) const override;

    // ---- state and queries ----
    int GetSpecialMode() const { return m_specialMode; }
    int GetLocalSide() const { return m_localSide; }
    void SetLocalSide(int side) { m_localSide = side == 1 ? 1 : 0; }
    bool UsesPlainBattleFiles() const { return m_specialMode == kNone || m_specialMode == kRecord; }
    bool IsPbemOrHotSeat() const { return m_specialMode == kPbem || m_specialMode == kHotSeat; }
    bool IsGameOwner() const;
    bool IsModemMode() const { return m_specialMode == kModemHost || m_specialMode == kModemCaller; }
    bool IsReplaying() const { return m_replayStream.is_open(); }
    // Whether the player watching the side to move may see a change at the
    // hex: always without fog of war, else only where the other side's
    // contact is exactly 1.
    bool IsHexVisibleToWatcher(int x, int y) const;
    bool IsScrollToEnemyAction() const { return m_scrollToEnemyAction; }
    bool IsLocalCommander() const { return true; }
    virtual bool AreUnitsUnderLocalCommand(const std::vector<int>& positions, int column, int row) const;
    void MarkLocalPlayerDone() { }
    void UpdateControlIndicator();

    // ---- mode switches (the start-up dispatch runs them) ----
    // The special modes come with their own layer; until then a start in
    // one of them plays mode 0.
    void OnModemHost() { }
    void OnModemCaller() { }
    void OnPbem() { }
    void OnHotSeat() { }
    void StartFromLobby() { }
    // ---- leaving a mode ----
    void LeaveSpecialMode();
    void CloseLogStream();
    void CloseNetworkSession() { }
    // Before a new mode starts: may the current one be left? Leaves it when so.
    bool QueryLeaveSpecialMode();
    // Play by e-mail and hot seat show the battle file after the other side's moves.
    void LoadPemState(int /*flag*/) { }

    // ---- commands 1001-1011 ----
    void OnSpecialCommand(int id);
    void OnUpdateSpecialCommand(platform::ui::CmdUI& ui);
    void OnRecord();
    void OnRestartReplay();
    void OnScrollToEnemyAction() { m_scrollToEnemyAction = !m_scrollToEnemyAction; }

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
    // sender's side, a line end, the battle).
    static bool IsReadableBattleState(const std::string& text);
    void DispatchGameMessage(const std::string& text, std::uint32_t sender);

    // ---- the wrapped battle formats of the special modes ----
    bool ReadPemBattle(std::istream&) { return false; }
    bool ReadEncryptedBattle(std::istream&) { return false; }
    bool WritePemBattle(std::ostream&) { return false; }
    bool WriteEncryptedBattle(std::ostream&) { return false; }

    // ---- messages, sent only in a special mode ----
    void SetMessageSink(IGameMessageSink* sink) { m_sink = sink; }
    void SendNextPhase();
    void SendHexes(const HexList& hexes);
    void SendHex(int column, int row);
    void SendReleases(const std::vector<int>& released);
    void SendBattleState();
    void SendReport(const std::string& text);
    void SendMove(HexPos from, HexPos to);
    void SendLastMove();
    void SendUnitCommand(HexPos hex);
    void SendRemoveUnits(HexPos hex);
    void SendDirectFire(int unit, HexPos from, int value, HexPos target, bool smoke);
    void SendIndirectFire(HexPos observer, HexPos target, int position, int pendingPlace, bool smoke);
    void SendFireResult(HexPos from, HexPos target);
    void SendAssault();
    void SendAirStrikePlotted(HexPos hex);
    void SendAirStrikeUpdates(const std::vector<int>& entries);
    void SendAirAttack(HexPos hex);
    void SendMineAttack(HexPos hex);
    void SendReinforcementUpdates(const std::vector<int>& groups);
    void SendReinforcementPlaced(int groupPlace, const HexList& hexes);
    void SendPhaseReport(const std::string& text);
    void SendPendingFiresDone();
    void SendOpFireLimits(int side, int unitClass, int targetType, int value);

protected:
    int m_specialMode = kNone;
    int m_localSide = 0;
    // The move log in play by e-mail and hot seat, the record in mode 4.
    std::unique_ptr<std::ofstream> m_logStream;
    // Open while a replay runs.
    std::ifstream m_replayStream;
    // The wait cursor of a paced replay step, taken off before the next.
    std::unique_ptr<WaitCursor> m_savedCursor;
    bool m_showReplayReports = true;
    bool m_playsHostSide = false;
    int m_timerMinutes = 0;
    bool m_scrollToEnemyAction = true;

private:
    bool InSpecialMode() const { return m_specialMode != kNone && m_sink; }
    void Send(const std::string& message);

    IGameMessageSink* m_sink = nullptr;
};
