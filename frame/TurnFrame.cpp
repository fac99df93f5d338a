#include "frame/TurnFrame.h"

#include <array>
#include <functional>

#include "platform/core/Cursors.h"
#include "rules/CampaignOutcome.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

const std::array<CommandTable<CTurnFrame>::Entry, 2> kEntries { {
    { 201, 202, &CTurnFrame::OnNextTurn },
    { 1505, 1505, &CTurnFrame::OnContinuousMode },
} };
const CommandTable<CTurnFrame> kCommands { kEntries };

} // namespace

CTurnFrame::CTurnFrame(platform::Services& services, FrameResources resources)
    : CStatusFrame(services, std::move(resources))
    , m_phaseBox(std::make_unique<CPhaseDialog>(services, Game(), MapView()))
    , m_landing(Game(), TurnHost(), ComputerTurn())
{
}

CTurnFrame::~CTurnFrame() = default;

bool CTurnFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CStatusFrame::OnCommand(id); }

bool CTurnFrame::OnUpdateCommand(CmdUI& ui) { return kCommands.Update(*this, ui) || CStatusFrame::OnUpdateCommand(ui); }

// ---- commands ----

void CTurnFrame::OnNextTurn(int /*id*/)
{
    if (m_campaignSetupMode) {
        m_campaignSetupMode = false;
        UpdateStatusTexts();
        ShowBox(kLeavingSetup, kNextPhaseCaption, kBoxOk);
        StartComputerTurnIfNeeded(true);
        return;
    }
    if (!IsLocalInControl()) {
        ReportError(kRemoteRefusal);
        return;
    }
    if (IsComputerToMove()) {
        StartComputerTurn(true);
        return;
    }
    // The player places what arrived before the phase ends.
    if (HasArrivedGroupDue() && RunArrivedDialog())
        return;
    if (Options().ask && ShowBox(kAskText, kAskCaption, kBoxOkCancel) != kAnswerOk)
        return;
    if (!IsLocalCommander()) {
        MarkLocalPlayerDone();
        return;
    }
    if (Options().save && m_specialMode != kModemCaller && !IsReplaying()) {
        OnFileSave();
        UpdateMapWindows();
    }
    SendNextPhase();
    EndPhase(true);
}

void CTurnFrame::OnContinuousMode(int id)
{
    // The computer's turn that the layer below starts runs the next phase
    // boxes before it returns: the box closes itself from the first one.
    const bool turningOn = !IsContinuousMode();
    if (turningOn && !m_phaseBox->IsContinuous())
        m_phaseBox->ToggleContinuous();
    CStatusFrame::OnContinuousMode(id);
}

// ---- hooks ----

bool CTurnFrame::BeginPlayerTurn(const String& text)
{
    if (!CStatusFrame::BeginPlayerTurn(text))
        return false;
    SyncMoveModeWithPhase();
    PlayMusic();
    if (!RunPhaseBox())
        return false;
    UpdateMapWindows();
    return true;
}

bool CTurnFrame::EndPhase(bool flag)
{
    if (!CStatusFrame::EndPhase(flag))
        return false;
    // Set-up is the first phase only, whoever ends it (the computer too,
    // under continuous mode): the next phase's status bar is a battle's.
    m_campaignSetupMode = false;
    ClearMarkedHex();
    ClearUndoDisplay();
    ClearAssaultDisplay();
    ClearOrderAids();
    if (!Game().NextPhase()) {
        EndScenario();
        return false;
    }
    return AdvancePhase(flag);
}

bool CTurnFrame::AdvancePhase(bool flag)
{
    // A phase the computer is to play is its from the start.
    const CComputerPhaseScope computerPhase(*this, flag && IsComputerToMove());
    CGame& game = Game();
    UpdateControlIndicator();
    UpdateStatusTexts();
    RefreshCurrentHex();
    SetModifiedFlag(true);
    m_phaseStartStep = PhaseStartStep::PhaseBox;
    m_phaseStartReport = String();
    m_landing.StartLandings();
    if (IsLocalCommander()) {
        String text;
        HexList hexes;
        std::vector<int> offMap;
        std::vector<int> groups;
        std::vector<int> released;
        {
            platform::BusyCursorScope busy(Services().cursors);
            SyncMoveModeWithPhase();
            game.BeginPhase(text, hexes, offMap, groups, released);
            const int side = game.m_map.GetSide() == 1 ? 1 : 0;
            if (Options().bullet && game.m_aiMode[side] == kAiManual)
                game.SaveFiringApForSide();
            if (game.m_night)
                MapView().Redraw();
            else
                MapView().RepaintHexList(hexes);
            RefreshCurrentHex();
            SendHexes(hexes);
            SendAirStrikeUpdates(offMap);
            SendReinforcementUpdates(groups);
            SendReleases(released);
        }
        if (!text.IsEmpty())
            SendPhaseReport(text.str());
        m_phaseStartStep = PhaseStartStep::HqReport;
        m_phaseStartReport = text;
    }
    return GoOnWithPhaseStart(flag);
}

bool CTurnFrame::GoOnWithPhaseStart(bool flag)
{
    // A close or a new battle asked for now is answered where the phase start
    // stands, before anything more lands: taken back, the computer's going
    // on, kept behind it, finds the rest to do here.
    const CTurnLanding::GoOn goOn = [this] { return !IsStopAsked() || !Guard().IsPending(kResumeComputerKind); };
    CGame& game = Game();
    const int phase = game.m_map.GetPhase();
    if (m_phaseStartStep == PhaseStartStep::HqReport) {
        if (!goOn())
            return false;
        m_phaseStartStep = PhaseStartStep::AirStrikes;
        if (!m_phaseStartReport.IsEmpty())
            ShowHqReport(m_phaseStartReport.str(), game.m_map.GetSide() == 1 ? 1 : 0);
    }
    if (m_phaseStartStep == PhaseStartStep::AirStrikes) {
        if ((phase == 0 || phase == 2) && !m_landing.LandAirStrikes(goOn))
            return false;
        m_phaseStartStep = PhaseStartStep::PlottedFires;
    }
    if (m_phaseStartStep == PhaseStartStep::PlottedFires) {
        if (phase == 0 && !LandPlottedFires(goOn))
            return false;
        m_phaseStartStep = PhaseStartStep::PhaseBox;
        // The phase start changed more than its messages name (spotting,
        // supply marks, a rating raised a step): every other copy takes the
        // battle as it now stands.
        if (IsModemMode())
            SendCheckpoint();
    }
    if (m_phaseStartStep == PhaseStartStep::PhaseBox && !goOn())
        return false;
    m_phaseStartStep = PhaseStartStep::Done;
    return FinishPhaseStart(flag);
}

void CTurnFrame::OnBattleLoaded()
{
    CStatusFrame::OnBattleLoaded();
    m_phaseStartStep = PhaseStartStep::Done;
}

void CTurnFrame::ResumeComputerTurn()
{
    if (m_phaseStartStep == PhaseStartStep::Done || ComputerTurn().IsRunning()) {
        CStatusFrame::ResumeComputerTurn();
        return;
    }
    // The request that stopped the phase start was taken back: so was the
    // computer's stop.
    ComputerTurn().WithdrawStop();
    if (!Host() || IsStopAsked())
        return;
    const CComputerPhaseScope computerPhase(*this, IsComputerToMove());
    // Whoever ran the phase start (the player's Next, the computer ending
    // its phase) has ended: the computer plays from here.
    GoOnWithPhaseStart(true);
}

bool CTurnFrame::FinishPhaseStart(bool flag)
{
    PlayMusic();
    // A box still up from the phase before ends as if clicked.
    if (m_phaseBox->IsRunning())
        m_phaseBox->OnOk();
    if (!RunPhaseBox())
        return false;
    UpdateMapWindows();
    StartComputerTurnIfNeeded(flag);
    return true;
}

bool CTurnFrame::RunPhaseBox()
{
    if (IsStopAsked())
        return false;
    if (!IsLocalInControl())
        return true;
    m_phaseBox->ResetEnd();
    // A new battle or a close asked for meanwhile cancels the box (and stops
    // whatever runs under it); the request runs once the handler has ended.
    const std::function<void()> outer = Guard().GetStopRequest();
    Guard().SetStopRequest([this, outer] {
        if (m_phaseBox->IsRunning())
            m_phaseBox->OnCancel();
        if (outer)
            outer();
    });
    const int end = Services().dialogs.RunModal(*m_phaseBox);
    Guard().SetStopRequest(outer);
    return end == kEndOk;
}

// ---- what lands at a phase start ----

bool CTurnFrame::ResolveAirStrikeAtHex(int x, int y) { return m_landing.ResolveAirStrikeAtHex({ x, y }); }

bool CTurnFrame::LandPlottedFires(const CTurnLanding::GoOn& goOn)
{
    if (!m_landing.LandPlottedFires(goOn))
        return false;
    SendPendingFiresDone();
    UpdateMapWindows();
    return true;
}

bool CTurnFrame::ExecutePlottedFire(PlacedUnit& unit, int x, int y, int tx, int ty, bool smoke)
{
    return m_landing.ExecutePlottedFire(unit, { x, y }, { tx, ty }, smoke);
}

void CTurnFrame::ExecuteIndirectFire(const int* positions, int count, int x, int y, int tx, int ty)
{
    CGame& game = Game();
    const UnitNode* firer = count > 0 ? game.GetStackNode(x, y, positions[0]) : nullptr;
    if (!firer)
        return;
    // A copy: the fire may change the stack the firer stands in.
    const PlacedUnit unit = firer->value;
    const bool deferred = game.IsOptionSet(kOptionPlottedIndirectFire);
    if (deferred) {
        HexSide toward;
        toward.SetBetween(x, y, tx, ty);
        game.SetFireTrace(toward, x, y, toward.Opposite(), tx, ty);
        ScrollToHex(tx, ty, false);
    }
    PlayFireEffect(unit, x, y, tx, ty, false);
    SendDirectFire(unit, { x, y }, static_cast<int>(game.m_traceFirerSide.Value()), { tx, ty }, false);
    String report;
    String detail;
    game.ResolveIndirectFire(report, positions, count, x, y, tx, ty, detail);
    SendFireResult({ x, y }, { tx, ty });
    // Also without a trace of its own: the effect drew the last one, which
    // the result may have turned off.
    MapView().RepaintSpan(x, y, tx, ty);
    RefreshHex(x, y);
    RefreshHex(tx, ty);
    SendReport(report.str());
    ShowResultReport(1, "", report.str(), 0);
}

void CTurnFrame::FireStarshellFromHex(const int* positions, int count, int x, int y, int tx, int ty)
{
    CGame& game = Game();
    const UnitNode* firer = count > 0 ? game.GetStackNode(x, y, positions[0]) : nullptr;
    if (!firer)
        return;
    const PlacedUnit unit = firer->value;
    HexPos impact { tx, ty };
    game.ScatterImpactHex(impact);
    String out;
    game.FireStarshell(out, positions, count, x, y, impact.column, impact.row);
    if (!out.IsEmpty()) {
        // A starshell that failed to fire shows nothing on the map.
        ReportError(out.str());
        return;
    }
    PlayStarshellEffect(unit, x, y, impact.column, impact.row);
    SendDirectFire(unit, { x, y }, 0, impact, false);
    SendFireResult({ x, y }, impact);
    RefreshHex(x, y);
    RefreshHex(impact.column, impact.row);
    MapView().Redraw();
}

void CTurnFrame::FireStarshellMission(const PlacedUnit& unit, int x, int y, int tx, int ty)
{
    CGame& game = Game();
    HexPos impact { tx, ty };
    game.ScatterImpactHex(impact);
    String out;
    game.FireStarshellMission(out, unit, x, y, impact.column, impact.row);
    if (!out.IsEmpty()) {
        ReportError(out.str());
        return;
    }
    PlayStarshellEffect(unit, x, y, impact.column, impact.row);
    SendDirectFire(unit, { x, y }, 0, impact, false);
    SendFireResult({ x, y }, impact);
    if (game.m_map.IsOnMap(x, y))
        RefreshHex(x, y);
    RefreshHex(impact.column, impact.row);
    MapView().Redraw();
}

void CTurnFrame::PrepareTargetDialog(CTargetDialog& dialog)
{
    if (!MapView().AreGraphicalIcons())
        dialog.SetPictures(false);
}

// ---- the end ----

void CTurnFrame::EndScenario()
{
    m_scenarioOver = true;
    if (m_campaignGame)
        m_campaignResult.ended = true;
    ShowBox(kTimeLimitText, kNextPhaseCaption, kBoxOk);
    UpdateMapWindows();
    OnVictory(605);
    // Nobody plays on; the commands would refuse it in a campaign.
    for (int side = 0; side < 2; ++side)
        Game().SetSideManual(side);
    ShowSideModes();
    if (m_campaignGame)
        ComputeCampaignResult();
    EndPbemLocalControl();
    if (m_startedByLauncher && m_specialMode != kModemHost && m_specialMode != kModemCaller && m_specialMode != kPbem
        && Host())
        Host()->PostClose();
}

void CTurnFrame::EndPbemLocalControl()
{
    if (IsLocalInControl() || m_specialMode != kPbem || IsReplaying())
        return;
    ShowBox(kPbemEndText, kPbemCaption, kBoxOk);
    OnFileSave();
}

void CTurnFrame::ComputeCampaignResult()
{
    // The campaign's parameter file lies beside the battle's data files.
    const CampaignOutcome outcome = ComputeCampaignOutcome(Game(), m_campaignSide, m_campaignForceId, ".");
    m_campaignResult.first = outcome.resultA;
    m_campaignResult.second = outcome.resultB;
    if (outcome.level >= 0)
        ShowEndOfBattleScreen(m_campaignSide, outcome.level);
}
