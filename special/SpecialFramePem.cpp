#include "special/SpecialFrame.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/DataFile.h"
#include "model/Random.h"
#include "model/Scramble.h"
#include "platform/ui/MessageBoxes.h"
#include "special/GameMessage.h"
#include "special/KeyDialog.h"

using namespace platform::ui;

namespace {

constexpr std::string_view kHeader = "----- PEM Header -----";
constexpr std::string_view kMiddle = "----- PEM Middle -----";
constexpr std::string_view kTrailer = "----- PEM Trailer -----";
constexpr const char* kPbemCaption = "PBEM Message";
constexpr const char* kDamaged = "The file is damaged";
constexpr const char* kWrongPassword = "The password is not correct";

// The file's lines, of any length; a CR before a line end is dropped. A
// last line without its line end is kept: only the trailer may be last, and
// a cut trailer does not match it.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// A hand-over line: exactly two integers, the flag and the side, each 0 or 1.
bool ParseHandOver(std::string_view line, int& flag, int& side)
{
    std::istringstream in { std::string(line) };
    if (!(in >> flag >> side))
        return false;
    in >> std::ws;
    return in.eof() && (flag == 0 || flag == 1) && (side == 0 || side == 1);
}

// The lines joined, each with its line end.
std::string JoinLines(const std::vector<std::string_view>& lines, std::size_t first, std::size_t last)
{
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        text += lines[i];
        text += '\n';
    }
    return text;
}

} // namespace

std::uint32_t CSpecialFrame::PemSeed(std::string_view lines)
{
    // Signed 8-bit bytes in unsigned 32-bit arithmetic: the same sum where
    // plain char is unsigned.
    std::uint32_t sum = 0;
    for (char c : lines)
        if (c != '\n')
            sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(c)));
    return sum;
}

bool CSpecialFrame::IsPlayableTurn(const std::string& battle, const std::string& log)
{
    // Tried on a copy of the game; the draws of its reads are put back.
    CRandomGenerator& random = GlobalRandomGenerator();
    const std::uint32_t state = random.State();
    CGame scratch;
    std::istringstream trial(battle);
    bool playable = scratch.ReadBattle(trial, true);
    // The log played on the battle it begins with, as the replay plays it:
    // each entry checked against what the entries before it have made of
    // the battle (a reinforcement placed names its place in the list as
    // that turn's arrivals left it).
    std::istringstream entries(log);
    std::string text;
    bool first = true;
    while (playable && ReadReplayMessage(entries, text)) {
        game_message::GameMessage message;
        if (!game_message::Parse(text, scratch, message) || (first && message.letter != 's')) {
            playable = false;
            break;
        }
        first = false;
        if (message.letter == 's' || message.letter == 'k') {
            std::istringstream whole(message.payload);
            playable = scratch.ReadBattle(whole, false);
        } else if (message.letter == 'p') {
            scratch.NextPhase();
        } else {
            game_message::ApplyToBattle(message, scratch);
        }
    }
    random.SetState(state);
    return playable && !first && text.empty() && entries.eof();
}

// ---- the mode commands ----

void CSpecialFrame::OnPbem() { ToggleLogMode(kPbem, kPbemCaption); }

void CSpecialFrame::OnHotSeat() { ToggleLogMode(kHotSeat, "Modem Error"); }

void CSpecialFrame::ToggleLogMode(int mode, const char* caption)
{
    if (m_specialMode == mode) {
        if (QuerySaveChanges()) {
            LeaveSpecialMode();
            OnBattleLoaded();
        }
        UpdateControlIndicator();
        return;
    }
    // From no mode too the changed battle is offered for saving first: the
    // file on disk is then what the players start the mode from. Cancel
    // leaves everything as it was.
    if (!QueryLeaveSpecialMode())
        return;
    const bool modified = IsModified();
    m_logStream.reset();
    auto log = std::make_unique<std::ofstream>(kPemLogFile, std::ios::binary | std::ios::trunc);
    if (!log->is_open()) {
        ShowBox(std::string("Error opening log file: ") + kPemLogFile, caption, kBoxOk | kBoxIconExclamation);
        return;
    }
    m_logStream = std::move(log);
    m_specialMode = mode;
    m_localSide = 0;
    m_playsHostSide = false;
    CGame& game = Game();
    const bool inPlay = game.m_map.GetWidth() > 0;
    if (inPlay) {
        // Two players take the battle over where it stands, the side to
        // move first; in hot seat the other side is hidden from the seat,
        // as every hand-over leaves it.
        const int toMove = game.m_map.GetSide() == 1 ? 1 : 0;
        const std::uint8_t otherFog = mode == kHotSeat ? 1 : game.m_aiFog[1 - toMove];
        game.SetSideManual(0);
        game.SetSideManual(1);
        game.SetSideFogOfWar(1 - toMove, otherFog);
        m_localSide = toMove;
    }
    OnBattleLoaded();
    SetModified(inPlay && modified);
    // The log begins with the whole battle, which its reader needs; a
    // battle read later in the mode begins it then.
    if (inPlay)
        SendBattleState();
    UpdateControlIndicator();
}

void CSpecialFrame::AnnounceHotSeatSide(int side)
{
    // The status bar says what the box says: the side's turn, in this seat.
    UpdateControlIndicator();
    UpdateStatusTexts();
    // Nothing of the battle shows until the side in the seat has its own
    // (or the replay it watches) loaded.
    HideMapForHandOver();
    ShowBox(side == 0 ? "Ready for NATO" : "Ready for Soviet Bloc", "Hot-Seat Play", kBoxOk);
}

// ---- passwords ----

void CSpecialFrame::AskSidePassword()
{
    CKeyDialog dialog(m_localSide);
    if (Services().dialogs.RunModal(dialog) == kEndOk)
        m_sidePasswords[m_localSide == 1 ? 1 : 0] = dialog.GetKey();
}

bool CSpecialFrame::CheckSidePassword()
{
    const std::string& password = m_sidePasswords[m_localSide == 1 ? 1 : 0];
    if (password.empty())
        return true;
    CKeyDialog dialog(m_localSide);
    return Services().dialogs.RunModal(dialog) == kEndOk && dialog.GetKey() == password;
}

// ---- saving ----

bool CSpecialFrame::WritePemBattle(std::ostream& out)
{
    if (m_specialMode == kPbem && m_sidePasswords[m_localSide == 1 ? 1 : 0].empty())
        AskSidePassword();
    const bool control = IsLocalInControl();
    out << kHeader << '\n'
        << ScramblePassword(m_sidePasswords[0]) << '\n'
        << ScramblePassword(m_sidePasswords[1]) << '\n'
        << (control ? 0 : 1) << ' ' << (control ? m_localSide : 1 - m_localSide) << '\n';
    if (!Game().WriteBattle(out))
        return false;
    out << kMiddle << '\n';
    return CopyMoveLogToFile(out) && out.good();
}

bool CSpecialFrame::CopyMoveLogToFile(std::ostream& out)
{
    // Flushed and closed, so that the copy holds every entry.
    if (m_logStream) {
        m_logStream->flush();
        m_logStream.reset();
    }
    bool copied = false;
    {
        std::ifstream log(kPemLogFile, std::ios::binary);
        if (log.is_open()) {
            std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            copied = !log.bad();
            out << text;
            if (!text.empty() && text.back() != '\n')
                out << '\n';
            out << kTrailer << '\n';
        }
    }
    auto reopened = std::make_unique<std::ofstream>(kPemLogFile, std::ios::binary | std::ios::app);
    if (!reopened->is_open())
        return false;
    m_logStream = std::move(reopened);
    return copied;
}

void CSpecialFrame::AfterSuccessfulWrite()
{
    COptionsFrame::AfterSuccessfulWrite();
    if (m_specialMode != kPbem)
        return;
    // The file is in place: the player may send it.
    if (IsScenarioOver() && m_localSide != Game().m_map.GetSide())
        ShowBox("End of Play-by-Email game", kPbemCaption, kBoxOk);
    else if (!IsLocalInControl())
        ShowBox(MailReadyText(GetPathName()), kPbemCaption, kBoxOk);
}

std::string CSpecialFrame::MailReadyText(const std::string& path)
{
    // Which file to attach and where to find it.
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(path, ec);
    if (ec)
        whole = path;
    return "Battle file is ready to be E-Mailed to your opponent\n\nFile: " + whole.filename().string()
        + "\nFolder: " + whole.parent_path().string();
}

// ---- opening ----

bool CSpecialFrame::ReadPemBattle(std::istream& in)
{
    m_readRefusal = kDamaged;
    std::string content;
    if (!ReadWholeFile(in, content))
        return false;
    const std::vector<std::string_view> lines = SplitLines(content);

    // Mail headers before the header line and a footer after the trailer
    // are not the file's.
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != kHeader)
        ++at;
    if (at + 3 >= lines.size())
        return false;
    std::string passwords[2] = { std::string(lines[at + 1]), std::string(lines[at + 2]) };
    int flag = 0;
    int side = 0;
    if (!ParseHandOver(lines[at + 3], flag, side))
        return false;
    const std::size_t battleFirst = at + 4;
    std::size_t middle = battleFirst;
    while (middle < lines.size() && lines[middle] != kMiddle)
        ++middle;
    std::size_t trailer = middle + 1;
    while (trailer < lines.size() && lines[trailer] != kTrailer)
        ++trailer;
    if (middle >= lines.size() || trailer >= lines.size())
        return false;

    const std::string battle = JoinLines(lines, battleFirst, middle);
    const std::string log = JoinLines(lines, middle + 1, trailer);
    // Control bytes are damage that the readers below might pass over.
    if (!IsPrintableText(battle.data(), battle.size()) || !IsPrintableText(log.data(), log.size())
        || !game_message::IsSafeBattleText(battle))
        return false;
    if (!IsPlayableTurn(battle, log))
        return false;
    for (std::string& password : passwords)
        DescramblePassword(password);
    if (m_specialMode == kPbem) {
        const std::string& password = passwords[side];
        if (!password.empty()) {
            CKeyDialog dialog(side);
            if (Services().dialogs.RunModal(dialog) != kEndOk) {
                m_readRefusal.clear();
                return false;
            }
            if (dialog.GetKey() != password) {
                m_readRefusal = kWrongPassword;
                return false;
            }
        }
    }

    // Only now the working files, the seed, the passwords and the side.
    m_readRefusal.clear();
    const auto writeText = [](const char* path, const std::string& text) {
        return WriteFileAtomically(path, [&](std::ostream& out) {
            out << text;
            return out.good();
        }).empty();
    };
    if (m_logStream) {
        m_logStream->flush();
        m_logStream.reset();
    }
    const bool written = writeText(kPemStateFile, battle) && writeText(kPemLogFile, log);
    if (!written) {
        // The old log, which an atomic write left whole, goes on.
        m_logStream = std::make_unique<std::ofstream>(kPemLogFile, std::ios::binary | std::ios::app);
        m_readRefusal = "The working files could not be written";
        return false;
    }
    SetRandomSeed(PemSeed(battle));
    m_sidePasswords[0] = std::move(passwords[0]);
    m_sidePasswords[1] = std::move(passwords[1]);
    m_localSide = side;

    if (m_specialMode == kHotSeat)
        AnnounceHotSeatSide(side);
    if (flag == 0)
        return LoadPemState(0);
    // Cancel counts as No: the state is loaded.
    const int answer = ShowBox("Do you want to see the battle replay?", "Replay Message", kBoxYesNoCancel);
    if (answer == kAnswerYes && StartReplay(kPemLogFile))
        return true;
    return LoadPemState(1);
}

bool CSpecialFrame::LoadPemState(int newTurn)
{
    CGame& game = Game();
    {
        std::ifstream in(kPemStateFile, std::ios::binary);
        if (!in.is_open() || !game.ReadBattle(in, true))
            return false;
    }
    if (newTurn == 1) {
        BeginPemTurn();
        return true;
    }
    if (m_logStream) {
        m_logStream->flush();
        m_logStream.reset();
    }
    m_logStream = std::make_unique<std::ofstream>(kPemLogFile, std::ios::binary | std::ios::app);
    OnBattleLoaded();
    BeginPlayerTurn(String());
    return true;
}

void CSpecialFrame::BeginPemTurn()
{
    CGame& game = Game();
    // The old log closed before the new one empties the file.
    if (m_logStream) {
        m_logStream->flush();
        m_logStream.reset();
    }
    m_logStream = std::make_unique<std::ofstream>(kPemLogFile, std::ios::binary | std::ios::trunc);
    const std::uint8_t fog0 = game.m_aiFog[0];
    const std::uint8_t fog1 = game.m_aiFog[1];
    game.SetSideFogOfWar(0, fog1);
    game.SetSideFogOfWar(1, fog0);
    SendBattleState();
    OnBattleLoaded();
    AdvancePhase(false);
    if (m_specialMode == kPbem && m_localSide != game.m_map.GetSide())
        m_scenarioOver = true;
}

void CSpecialFrame::HandOverInPlay()
{
    // The file was refused (its reason shown) or not saved: the side to move
    // takes the seat from the battle in play as it would have from the file.
    const int side = Game().m_map.GetSide() == 1 ? 1 : 0;
    m_localSide = side;
    AnnounceHotSeatSide(side);
    BeginPemTurn();
}
