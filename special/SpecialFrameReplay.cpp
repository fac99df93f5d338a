// Recording a battle into a file of game messages, and playing one back
// entry by entry on timer 5.

#include <fstream>
#include <sstream>

#include "frame/FileDialogSettings.h"
#include "platform/ui/MessageBoxes.h"
#include "special/GameMessage.h"
#include "special/SpecialFrame.h"

using namespace platform::ui;

namespace {

constexpr const char* kOpenError = "Error opening replay file";
constexpr const char* kReplayCaption = "Replay Error";
// No message is longer; a longer entry is no record's.
constexpr std::size_t kMaxEntryBytes = game_message::kMaxMessageBytes;

} // namespace

void CSpecialFrame::OnRecord()
{
    if (m_specialMode == kRecord) {
        // The record ends on the battle as it stands.
        SendCheckpoint();
        LeaveSpecialMode();
        return;
    }
    if (m_specialMode != kNone) {
        ShowBox("Must toggle special modes off before starting Record", "Modem State Error", kBoxOk);
        return;
    }
    if (!OpenRecordFile())
        return;
    m_specialMode = kRecord;
    m_localSide = Game().IsSideHidden(0) ? 1 : 0;
    m_playsHostSide = false;
    ClearOrderAids();
    SendBattleState();
    UpdateControlIndicator();
}

bool CSpecialFrame::OpenRecordFile()
{
    FileDialogSettings settings;
    settings.flags = FileDialogSettings::kHideReadOnly | FileDialogSettings::kOverwritePrompt;
    settings.title = "Record: Save the Battle's Record As";
    settings.SetFilter("Recorded battles (*.btr)|*.btr|");
    settings.SetDefaultExtension("btr");
    settings.SetFileName("battle.btr");
    const auto chosen = Services().fileDialogs.Run(settings.ToRequest(true));
    if (!chosen)
        return false;
    UpdateMapWindows();
    m_logStream.reset();
    auto stream = std::make_unique<std::ofstream>(*chosen, std::ios::binary | std::ios::trunc);
    if (!stream->is_open()) {
        ShowBox(kOpenError, kReplayCaption, kBoxOk | kBoxIconExclamation);
        return false;
    }
    m_logStream = std::move(stream);
    return true;
}

bool CSpecialFrame::ReadReplayMessage(std::istream& in, std::string& text)
{
    text.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) {
        in.setstate(std::ios::badbit);
        return false;
    }
    using Traits = std::istream::traits_type;
    while (true) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            // An entry the record does not end: not played.
            in.setstate(std::ios::eofbit | std::ios::failbit);
            return false;
        }
        if (Traits::to_char_type(c) == '|' && Traits::eq_int_type(buffer->sgetc(), Traits::to_int_type('\n'))) {
            buffer->sbumpc();
            return true;
        }
        if (text.size() >= kMaxEntryBytes) {
            in.setstate(std::ios::failbit);
            return false;
        }
        text.push_back(Traits::to_char_type(c));
    }
}

bool CSpecialFrame::PlayNextReplayMessage()
{
    std::string text;
    if (!ReadReplayMessage(m_replayStream, text) || text.empty())
        return false;
    DispatchGameMessage(text, 0);
    return true;
}

bool CSpecialFrame::IsReadableBattleState(const std::string& text)
{
    game_message::GameMessage message;
    return game_message::Parse(text, Game(), message) && message.letter == 's';
}

bool CSpecialFrame::StartReplay(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string first;
    // Nothing changes unless the record opens with a battle this copy reads.
    if (!in.is_open() || !ReadReplayMessage(in, first) || !IsReadableBattleState(first)) {
        ShowBox(kOpenError, kReplayCaption, kBoxOk | kBoxIconExclamation);
        return false;
    }
    // A replay over a running one ends that one first.
    StopReplay();
    m_replayStream.open(path, std::ios::binary);
    m_showReplayReports = true;
    if (!m_replayStream.is_open()) {
        ShowBox(kOpenError, kReplayCaption, kBoxOk | kBoxIconExclamation);
        return false;
    }
    // What the player had in hand goes: the replay's orders are not his.
    ClearOrderAids();
    StartTimer(kReplayTimer, 0);
    return true;
}

void CSpecialFrame::ReplayNextMessage()
{
    m_savedCursor.reset();
    if (!IsReplaying())
        return;
    if (PlayNextReplayMessage()) {
        // Every entry names its pause; one that named none goes on at once.
        if (IsReplaying() && !IsTimerRunning(kReplayTimer))
            ScheduleReplayStep(0);
        return;
    }
    StopReplay();
    ShowBox("End of Battle Replay", "Replay Message", kBoxOk);
    if (IsPbemOrHotSeat())
        LoadPemState(1);
}

void CSpecialFrame::StopReplay()
{
    StopTimer(kReplayTimer);
    m_savedCursor.reset();
    m_replayStream.close();
    m_replayStream.clear();
}

void CSpecialFrame::ScheduleReplayStep(int delayMs)
{
    if (IsModemMode() || !IsReplaying())
        return;
    m_savedCursor.reset();
    if (delayMs > 0)
        m_savedCursor = std::make_unique<WaitCursor>(Services().cursors);
    StartTimer(kReplayTimer, delayMs);
}

void CSpecialFrame::OnRestartReplay()
{
    if (m_specialMode != kNone) {
        ReportError("Restart cannot be used when special mode is on");
        return;
    }
    if (!IsReplaying()) {
        ReportError("No replay file is currently open");
        return;
    }
    ScheduleReplayStep(0);
}
