#include "frame/FileFrame.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "frame/ChooseDialog.h"
#include "frame/NewScenarioDialog.h"
#include "frame/RuleDialog.h"
#include "model/Random.h"
#include "platform/core/Cursors.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

const std::array<CommandTable<CFileFrame>::Entry, 1> kEntries { {
    { 101, 106, &CFileFrame::OnFileCommand },
} };
const CommandTable<CFileFrame> kCommands { kEntries };

constexpr std::uint32_t kOpenFlags = FileDialogSettings::kFileMustExist | FileDialogSettings::kHideReadOnly;
constexpr std::uint32_t kSaveFlags = FileDialogSettings::kOverwritePrompt | FileDialogSettings::kHideReadOnly;

// The whole file as text; false when it cannot be opened.
bool LoadFileText(const std::string& path, std::string& content)
{
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Tries a read on a scratch game, so that a file that fails leaves the battle
// in play untouched; the global random sequence is put back as it was, so the
// real read draws what it would have drawn alone.
template <typename Attempt> bool ReadsOnScratch(Attempt attempt, String& error, bool& versionMismatch)
{
    CRandomGenerator& random = GlobalRandomGenerator();
    const std::uint32_t state = random.State();
    bool read = false;
    {
        CGame scratch;
        read = attempt(scratch);
        error = scratch.m_battleReadError;
        versionMismatch = scratch.m_versionMismatch;
    }
    random.SetState(state);
    return read;
}

} // namespace

CFileFrame::CFileFrame(platform::Services& services, FrameResources resources, const CommandLine& commandLine)
    : CDisplayFrame(services, std::move(resources))
    , m_commandLine(commandLine)
{
}

bool CFileFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CDisplayFrame::OnCommand(id); }

bool CFileFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || CDisplayFrame::OnUpdateCommand(ui);
}

bool CFileFrame::IsTopLevelCommand(int id) const
{
    return id == 101 || id == 102 || id == 105 || id == 106 || CDisplayFrame::IsTopLevelCommand(id);
}

int CFileFrame::FileMode() const
{
    if (m_specialMode != kNone)
        return m_specialMode;
    // A caller started from the command line that left network play (its
    // host gone) plays on alone and may save.
    return m_specialModeLeft ? kNone : m_commandLine.startMode;
}

void CFileFrame::OnFileCommand(int id)
{
    switch (id) {
    case 101:
        OnFileNew();
        break;
    case 102:
        OnOpenBattle();
        break;
    case 103:
        OnSaveBattle();
        break;
    case 104:
        OnSaveBattleAs();
        break;
    case 105:
        OnReplay();
        break;
    case 106:
        OnFileExit();
        break;
    default:
        break;
    }
}

// ---- start-up ----

bool CFileFrame::RunStartup()
{
    if (!CDisplayFrame::RunStartup())
        return false;
    const int mode = m_commandLine.startMode;
    switch (mode) {
    case kModemHost:
        OnModemHost();
        break;
    case kModemCaller:
        OnModemCaller();
        break;
    case kPbem:
        OnPbem();
        break;
    case kHotSeat:
        OnHotSeat();
        break;
    default:
        break;
    }
    if (m_commandLine.lobby)
        StartFromLobby();
    const std::string& name = m_commandLine.startFile;
    if (m_campaignGame && !name.empty())
        SetPathName(name);
    if (!m_commandLine.openAsSaved || mode == kModemCaller) {
        if (!name.empty() && mode != kModemCaller) {
            if (ReadScenario(name))
                return true;
            // A file that failed leaves the program as if started without one.
            ForgetUnreadStartFile();
            OfferNewBattle(mode);
            return false;
        }
        OfferNewBattle(mode);
        return true;
    }
    if (name.empty()) {
        OnOpenBattle();
    } else if (!ReadBattleFile(name)) {
        ForgetUnreadStartFile();
        if (UsesPlainBattleFiles())
            OfferNewBattle(mode);
    }
    return true;
}

void CFileFrame::ForgetUnreadStartFile()
{
    // A campaign battle takes its file's name before the read; a file that
    // failed holds no battle of this program's, so nothing may be saved
    // over it: it stays byte for byte as it was.
    if (GetPathName() == m_commandLine.startFile && !HasBattle()) {
        SetPathName({});
        SetModified(false);
    }
}

void CFileFrame::OfferNewBattle(int mode)
{
    // A campaign battle cannot be replaced by another.
    if (Options().prompt && mode == kNone && !m_campaignGame)
        OnFileNew();
}

// ---- a new battle ----

void CFileFrame::StartNewBattle()
{
    const int mode = FileMode();
    if (m_campaignGame) {
        ReportError("Cannot start new battle during Campaign Game");
        return;
    }
    if (mode == kModemCaller) {
        ReportError("Modem host is responsible for starting scenario");
        return;
    }
    if (!IsLocalInControl() && mode != kModemHost && mode != kPbem) {
        ReportError("Cannot start new scenario while under Remote Control");
        return;
    }
    FileDialogSettings settings;
    settings.flags = kOpenFlags;
    settings.title = "New Battle: Choose a Scenario";
    settings.SetFilter("Scenario files (*.scn)|*.scn|");
    settings.SetDefaultExtension("scn");
    const auto chosen = Services().fileDialogs.Run(settings.ToRequest(false));
    if (chosen)
        ReadScenario(*chosen);
}

OpponentChoice CFileFrame::ChooseOpponentAndRules()
{
    OpponentChoice choice;
    platform::Services& services = Services();
    const int profileRules = services.profile.GetInt("Options", "rules", CRuleDialog::kDefaultMask);
    const int mode = FileMode();
    if (m_campaignGame) {
        const int p = m_commandLine.campaignSide == 1 ? 1 : 0;
        const int o = 1 - p;
        choice.modes[p] = kAiManual;
        choice.modes[o] = kAiPlanningComputer;
        choice.fog[p] = 0;
        choice.fog[o] = 1;
        const int third = m_commandLine.campaignThird;
        const int advantage = third == 2 ? -15 : third == 3 ? -30 : 0;
        choice.advantage = p == 1 ? -advantage : advantage;
        choice.rules = CRuleDialog::kDefaultMask;
        if (!m_commandLine.openAsSaved) {
            CRuleDialog rules(services, profileRules, false);
            if (services.dialogs.RunModal(rules) == kEndOk)
                choice.rules = rules.GetMask();
        }
    } else if (mode == kNone || mode == kRecord) {
        CChooseDialog dialog(services);
        services.dialogs.RunModal(dialog);
        dialog.GetSelection(choice.modes, choice.fog);
        choice.advantage = dialog.m_advantage;
        choice.rules = dialog.m_rules;
        SetLocalSide(choice.fog[0] ? 1 : 0);
    } else if (mode == kModemHost || mode == kModemCaller || mode == kPbem) {
        CNewScenarioDialog dialog(services);
        services.dialogs.RunModal(dialog);
        SetLocalSide(dialog.m_localSide);
        choice.fog[1 - dialog.m_localSide] = dialog.m_fogOfWar ? 1 : 0;
        choice.advantage = dialog.m_advantage;
        choice.rules = dialog.m_rules;
    } else if (mode == kHotSeat) {
        CRuleDialog rules(services, profileRules, false);
        choice.rules = profileRules;
        if (services.dialogs.RunModal(rules) == kEndOk)
            choice.rules = rules.GetMask();
        choice.fog[0] = choice.fog[1] = 1;
        SetLocalSide(Game().m_map.GetSide());
    }
    services.profile.SetInt("Options", "rules", choice.rules);
    return choice;
}

bool CFileFrame::ReadScenario(const std::string& path)
{
    std::string content;
    if (!LoadFileText(path, content)) {
        ShowBox("Unable to open scenario file", "File Read Error", kBoxOk | kBoxIconExclamation);
        return false;
    }
    const int localSide = m_localSide;
    const OpponentChoice choice = ChooseOpponentAndRules();
    CGame& game = Game();
    bool read = false;
    String text;
    std::vector<int> groups;
    std::vector<int> released;
    HexList hexes;
    std::istringstream in(content);
    {
        platform::BusyCursorScope busy(Services().cursors);
        String error;
        bool versionMismatch = false;
        read = ReadsOnScratch(
            [&](CGame& scratch) {
                std::istringstream trial(content);
                String scratchText;
                std::vector<int> scratchGroups;
                std::vector<int> scratchReleased;
                HexList scratchHexes;
                return scratch.ReadScenario(
                    trial, choice.modes, choice.fog, scratchText, scratchGroups, scratchReleased, scratchHexes);
            },
            error, versionMismatch);
        if (!read) {
            // Nothing half-read is kept: the battle in play (or none) stays.
            if (m_localSide != localSide)
                SetLocalSide(localSide);
            if (versionMismatch)
                ShowBox("Invalid file for this version of VL", "Read Error", kBoxOk | kBoxIconExclamation);
            else
                ShowBox(error.IsEmpty() ? "Error reading scenario file" : error.str(), "File Read Error",
                    kBoxOk | kBoxIconExclamation);
            return false;
        }
        read = game.ReadScenario(in, choice.modes, choice.fog, text, groups, released, hexes);
    }
    if (!read) {
        // The scratch read succeeded on the same text, so this is not met;
        // still, the window must show what the game now holds.
        ShowBox(game.m_battleReadError.IsEmpty() ? "Error reading scenario file" : game.m_battleReadError.str(),
            "File Read Error", kBoxOk | kBoxIconExclamation);
        ClearScenarioText();
        MapView().AttachBattle(game.m_terrain, false);
        MapView().Redraw();
        UpdateStatusTexts();
        return false;
    }
    ReadScenarioText(in);
    if (m_commandLine.night) {
        game.m_night = 1;
        const int v = game.m_map.GetTimeLimit() / 6;
        for (int side = 0; side < 2; ++side)
            game.m_starshells[side] = v + static_cast<int>(UniformRandom() * 0.2 * v);
    }
    AfterSuccessfulRead();
    if (Options().fast)
        for (int side = 0; side < 2; ++side)
            MapView().m_fastSide[side] = choice.modes[side] != kAiManual;
    game.m_advantage = choice.advantage;
    game.m_options = choice.rules;
    const int toMove = game.m_map.GetSide() == 1 ? 1 : 0;
    if (Options().bullet && game.m_aiMode[toMove] == kAiManual)
        game.SaveFiringApForSide();
    if (FileMode() == kHotSeat) {
        SetLocalSide(toMove);
        // As every hand-over leaves them: the player in the seat sees all of
        // his side, the other side is hidden from him.
        game.SetSideFogOfWar(toMove, 0);
        game.SetSideFogOfWar(1 - toMove, 1);
        AnnounceHotSeatSide(toMove);
    }
    OnBattleLoaded();
    bool begun = false;
    {
        // The computer's first phase is its from the start, as any other.
        const CComputerPhaseScope computerPhase(*this, !m_campaignSetupMode && IsComputerToMove());
        begun = BeginPlayerTurn(IsLocalInControl() ? text : String());
    }
    MapView().RepaintHexList(hexes);
    if (IsGameOwner() && m_specialMode != kNone) {
        SendBattleState();
        UpdateControlIndicator();
        SendReleases(released);
        SendHexes(hexes);
    }
    SetModifiedFlag(true);
    if (m_campaignGame) {
        std::error_code ec;
        std::filesystem::copy_file(
            m_commandLine.startFile, "Campaign.bak", std::filesystem::copy_options::overwrite_existing, ec);
        OnSaveBattle();
    }
    if (m_campaignSetupMode)
        ShowBox("Entering Campaign Setup Mode\nSelect friendly units and right-click to move them\nClick Next Turn to "
                "exit",
            "New Scenario Message", kBoxOk);
    // A cancelled phase box leaves the computer waiting for Next Turn.
    else if (begun)
        StartComputerTurnIfNeeded(true);
    return true;
}

void CFileFrame::AfterSuccessfulRead() { Game().SetInfoHidden(Game().m_night != 0); }

// ---- battle files ----

bool CFileFrame::ReadDocument(std::istream& in)
{
    CGame& game = Game();
    const int mode = FileMode();
    bool read = false;
    {
        platform::BusyCursorScope busy(Services().cursors);
        if (UsesPlainBattleFiles()) {
            const std::string content(std::istreambuf_iterator<char>(in), {});
            String error;
            bool versionMismatch = false;
            const bool readable = ReadsOnScratch(
                [&](CGame& scratch) {
                    std::istringstream trial(content);
                    return scratch.ReadBattle(trial, true);
                },
                error, versionMismatch);
            if (!readable) {
                // Nothing half-read is kept: the battle in play stays as it was.
                game.m_battleReadError = error.IsEmpty() ? String("Error reading battle file") : error;
                if (versionMismatch)
                    ShowBox("Invalid file for this version of VL", "Read Error", kBoxOk | kBoxIconExclamation);
                return false;
            }
            std::istringstream text(content);
            read = game.ReadBattle(text, true);
            if (read)
                ReadScenarioText(text);
            else
                ClearScenarioText();
            // The file's modes may be those of continuous mode, or of any
            // other hand: a campaign battle is played as the campaign set it
            // (unless continuous mode, on, reloads it).
            if (read && m_campaignGame && !IsContinuousMode())
                RestoreCampaignSides();
        } else {
            read = IsPbemOrHotSeat() ? ReadPemBattle(in) : ReadEncryptedBattle(in);
            ClearScenarioText();
        }
    }
    if (!read) {
        if (game.m_versionMismatch)
            ShowBox("Invalid file for this version of VL", "Read Error", kBoxOk | kBoxIconExclamation);
        MapView().AttachBattle(game.m_terrain, false);
        MapView().Redraw();
        UpdateStatusTexts();
        return false;
    }
    AfterSuccessfulRead();
    if (IsGameOwner() && mode != kPbem && mode != kHotSeat && m_specialMode != kNone) {
        SendBattleState();
        UpdateControlIndicator();
    }
    // Play by e-mail and hot seat load the state themselves (a replay
    // first, maybe) and may leave it completed.
    if (mode != kPbem && mode != kHotSeat) {
        OnBattleLoaded();
        BeginPlayerTurn(String());
    }
    return true;
}

bool CFileFrame::WriteDocument(std::ostream& out)
{
    if (UsesPlainBattleFiles()) {
        const bool written = Game().WriteBattle(out) && WriteScenarioText(out);
        // A record carries the battle as each save left it.
        if (written && m_specialMode == kRecord)
            SendCheckpoint();
        return written;
    }
    return IsPbemOrHotSeat() ? WritePemBattle(out) : WriteEncryptedBattle(out);
}

void CFileFrame::FillBattleFileSettings(FileDialogSettings& settings, bool save) const
{
    settings.flags = save ? kSaveFlags : kOpenFlags;
    settings.title = save ? "Save Battle As" : "Old Battle: Open a Saved Battle";
    switch (FileMode()) {
    case kPbem:
        settings.SetFilter("Play-by-e-mail battles (*.bte)|*.bte|");
        settings.SetDefaultExtension("bte");
        break;
    case kHotSeat:
        settings.SetFilter("Hot-seat battles (*.btt)|*.btt|");
        settings.SetDefaultExtension("btt");
        break;
    case kModemHost:
    case kModemCaller:
        settings.SetFilter("Network battles (*.btx)|*.btx|");
        settings.SetDefaultExtension("btx");
        settings.binary = true;
        break;
    default:
        settings.SetFilter("Saved battles (*.btl)|*.btl|");
        settings.SetDefaultExtension("btl");
        break;
    }
    if (save)
        settings.SetFileName("battle." + settings.defaultExtension);
}

void CFileFrame::PrepareOpenDialog(FileDialogSettings& settings)
{
    CDisplayFrame::PrepareOpenDialog(settings);
    FillBattleFileSettings(settings, false);
}

void CFileFrame::PrepareSaveDialog(FileDialogSettings& settings)
{
    CDisplayFrame::PrepareSaveDialog(settings);
    FillBattleFileSettings(settings, true);
}

bool CFileFrame::MaySaveOver(const std::string& path) const
{
    // The battle goes on in a file of the mode's own kind: an e-mail or
    // hot-seat battle never replaces a saved battle (or any other file) that
    // the player did not choose for it.
    const int mode = FileMode();
    if (mode != kPbem && mode != kHotSeat)
        return true;
    FileDialogSettings settings;
    FillBattleFileSettings(settings, true);
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "." + settings.defaultExtension;
}

bool CFileFrame::QuerySaveChanges()
{
    if (m_campaignGame) {
        // Only a battle in play is saved: after a failed read there is none,
        // and no file to put it in.
        if (HasBattle() && !GetPathName().empty())
            OnSaveBattle();
        return true;
    }
    return CDisplayFrame::QuerySaveChanges();
}

bool CFileFrame::BeginPlayerTurn(const String& text)
{
    if (!CDisplayFrame::BeginPlayerTurn(text))
        return false;
    // Play by e-mail: a turn that is the other player's is saved for him.
    EndPbemLocalControl();
    return true;
}

bool CFileFrame::EndPhase(bool flag)
{
    if (!CDisplayFrame::EndPhase(flag))
        return false;
    EndPbemLocalControl();
    if (m_specialMode == kHotSeat && !IsLocalInControl() && !IsReplaying()) {
        OnFileSave();
        // Read back only a file this save put in place: a failed or
        // cancelled save leaves the battle in play and the older file alone,
        // and the seat passes on from that battle, still unsaved.
        if (!IsModified() && QuerySaveChanges()) {
            OnBattleLoaded();
            // A file refused on reading back (the reason shown) leaves the
            // battle and the mode as they were: the seat still passes on.
            if (!ReadBattleFile(GetPathName()))
                HandOverInPlay();
        } else {
            HandOverInPlay();
        }
    }
    return true;
}

// ---- the File menu ----

void CFileFrame::OnOpenBattle()
{
    const int mode = FileMode();
    if (m_campaignGame)
        ReportError("Cannot open battle during Campaign Game");
    else if (mode == kModemCaller)
        ReportError("Modem host is responsible for reading battle file");
    else if (!IsLocalInControl() && mode != kModemHost && mode != kPbem)
        ReportError("Cannot read battle file while under Remote Control");
    else
        OnFileOpen();
}

void CFileFrame::OnSaveBattle()
{
    if (FileMode() == kModemCaller)
        ReportError("Modem host is responsible for saving battle file");
    else
        OnFileSave();
}

void CFileFrame::OnSaveBattleAs()
{
    if (m_campaignGame)
        ReportError("Cannot save battle during Campaign Game");
    else if (FileMode() == kModemCaller)
        ReportError("Modem host is responsible for saving battle file");
    else
        OnFileSaveAs();
}

void CFileFrame::OnReplay()
{
    if (FileMode() != kNone) {
        ShowBox("Cannot replay while using Special modes", "Replay Error", kBoxOk | kBoxIconExclamation);
        return;
    }
    if (!QuerySaveChanges())
        return;
    FileDialogSettings settings;
    settings.flags = kOpenFlags;
    settings.title = "Replay: Choose a Recorded Battle";
    settings.SetFilter("Recorded battles (*.btr)|*.btr|");
    settings.SetDefaultExtension("btr");
    if (const auto chosen = Services().fileDialogs.Run(settings.ToRequest(false)))
        StartReplay(*chosen);
}
