/*
 * Lets the computer play either side of a battle from this frame. Menu commands reach handlers
 * through a fixed table, and the side-mode handler sets a side to manual, computer, or computer
 * with fog of war, then starts the computer's turn when it is due. Turns run through m_computer, a
 * CComputerTurn driver; DriveComputer wraps a run or resume in a CComputerPhaseScope, which for
 * its lifetime installs a stop request that halts the driver and queues a resume. CTurnHost is
 * what the driver calls back: it pumps pending input between steps, sets the busy cursor,
 * refreshes and scrolls to hexes, and passes fire, moves, assaults and reports to the frame's Send
 * calls.
 */
#include "frame/AiFrame.h"

#include <array>

#include "frame/AdvantageDialog.h"
#include "platform/core/Cursors.h"
#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

// The first two numbers bound the ids an entry handles: 900 to 905 all reach OnSideMode, which
// decodes the id; entries without a second member have no update handler.
const std::array<CommandTable<CAiFrame>::Entry, 5> kEntries { {
    { 900, 905, &CAiFrame::OnSideMode, &CAiFrame::OnUpdateSideMode },
    { 906, 906, &CAiFrame::OnActivateAi, &CAiFrame::OnUpdateActivateAi },
    { 907, 907, &CAiFrame::OnSetAdvantage },
    { 1505, 1505, &CAiFrame::OnContinuousMode },
    { 1511, 1511, &CAiFrame::OnClearComputerFog },
} };
const CommandTable<CAiFrame> kCommands { kEntries };

bool OnMap(CGame& game, HexPos hex) { return game.m_map.IsOnMap(hex.column, hex.row); }

} // namespace

CAiFrame::CAiFrame(platform::Services& services, FrameResources resources)
    : CSpecialFrame(services, std::move(resources))
    , m_computer(Game(), m_turnHost)
{
}

CAiFrame::~CAiFrame() = default;

// The table goes first; the base frame sees only ids the table does not run.
bool CAiFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CSpecialFrame::OnCommand(id); }

bool CAiFrame::OnUpdateCommand(CmdUI& ui) { return kCommands.Update(*this, ui) || CSpecialFrame::OnUpdateCommand(ui); }

// ---- hooks ----

bool CAiFrame::BeginPlayerTurn(const String& text)
{
    if (!CSpecialFrame::BeginPlayerTurn(text))
        return false;
    // The driver's step is reset only when the base frame accepted the new turn.
    m_computer.ResetStepForPhase();
    return true;
}

void CAiFrame::OnBattleLoaded()
{
    CSpecialFrame::OnBattleLoaded();
    // Each load bumps the counter a queued resume checks, so a resume queued under an earlier
    // battle does nothing.
    ++m_battlesLoaded;
    m_computer.m_state = CComputerTurn::kInitialFire;
    m_computer.ForgetStop();
}

// ---- commands ----

void CAiFrame::OnSideMode(int id)
{
    if (IsCampaignGame()) {
        ReportError(kCampaignRefusal);
        return;
    }
    // Ids decode as side = id < 903 ? 0 : 1 and kind = (id - 900) % 3: 904 gives side 1, kind 1,
    // so side 1 becomes computer-played without fog.
    const int side = id < 903 ? 0 : 1;
    const int kind = (id - 900) % 3;
    // Switching to manual goes through even without plain battle files; only the two computer
    // kinds are refused.
    if (kind != 0 && !UsesPlainBattleFiles()) {
        ReportError(kModemRefusal);
        return;
    }
    CGame& game = Game();
    if (kind == 0)
        game.SetSideManual(side);
    else if (kind == 1)
        game.SetSideComputer(side);
    else
        game.SetSideComputerFow(side);
    AfterSideModesChanged();
    // After a computer kind the turn starts at once if the computer is to move.
    if (kind != 0)
        StartComputerTurnIfNeeded(true);
}

void CAiFrame::OnUpdateSideMode(CmdUI& ui)
{
    const CGame& game = Game();
    const int side = ui.id < 903 ? 0 : 1;
    const int mode = game.m_aiMode[side];
    switch ((ui.id - 900) % 3) {
    case 0:
        ui.checked = mode == kAiManual;
        break;
    case 1:
        // Kinds 1 and 2 share kAiPlanningComputer and differ only in whether m_aiFog for the side
        // is zero.
        ui.checked = mode == kAiPlanningComputer && game.m_aiFog[side] == 0;
        break;
    default:
        ui.checked = mode == kAiPlanningComputer && game.m_aiFog[side] != 0;
        break;
    }
}

void CAiFrame::OnActivateAi(int /*id*/)
{
    if (!UsesPlainBattleFiles()) {
        ReportError(kModemRefusal);
        return;
    }
    if (m_computer.IsRunning()) {
        // The computer stops once the step in hand is done.
        m_computer.RequestStop();
        return;
    }
    ClearMarkedHex();
    // With the computer to move, its turn starts through StartComputerTurn, which honours
    // IsStopAsked; otherwise RunComputerTurn is called directly.
    if (IsComputerToMove())
        StartComputerTurn(true);
    else
        RunComputerTurn();
}

// Unchecks as soon as a stop is requested, before the running step ends.
void CAiFrame::OnUpdateActivateAi(CmdUI& ui) { ui.checked = m_computer.IsRunning() && !m_computer.IsStopRequested(); }

void CAiFrame::OnSetAdvantage(int /*id*/)
{
    CAdvantageDialog dialog(Game().m_advantage);
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        return;
    // The refusal comes only after OK; a cancelled dialog leaves the advantage and the modified
    // flag untouched.
    if (!UsesPlainBattleFiles()) {
        ReportError(kAdvantageRefusal);
        return;
    }
    Game().m_advantage = dialog.m_advantage;
    SetModifiedFlag(true);
}

void CAiFrame::OnContinuousMode(int /*id*/)
{
    ToggleContinuousMode();
    RunComputerTurn();
}

bool CAiFrame::RestoreCampaignSides()
{
    CGame& game = Game();
    // Any campaign side other than 1 makes side 0 the player's. The player's side becomes manual
    // and the other ends computer-played with fog: manual gets SetSideComputerFow, computer
    // without fog gets fog 1, computer with fog is left as is.
    const int player = m_campaignSide == 1 ? 1 : 0;
    const int other = 1 - player;
    bool changed = false;
    if (game.m_aiMode[player] != kAiManual) {
        game.SetSideManual(player);
        changed = true;
    }
    if (game.m_aiMode[other] == kAiManual) {
        game.SetSideComputerFow(other);
        changed = true;
    } else if (game.m_aiFog[other] == 0) {
        game.SetSideFogOfWar(other, 1);
        changed = true;
    }
    // The driver playing the player's phase stops before its next step.
    if (changed && m_computer.IsRunning() && !IsComputerToMove())
        m_computer.RequestStop();
    return changed;
}

void CAiFrame::OnClearComputerFog(int /*id*/)
{
    // Fog goes off for both sides before the map and current hex are redrawn.
    for (int side = 0; side < 2; ++side)
        Game().SetSideFogOfWar(side, 0);
    MapView().Redraw();
    RefreshCurrentHex();
}

// ---- the driver ----

void CAiFrame::StartComputerTurnIfNeeded(bool run)
{
    if (IsComputerToMove())
        StartComputerTurn(run);
}

void CAiFrame::StartComputerTurn(bool run)
{
    // The scope holds the busy cursor even on the early return; the EndBusy and BeginBusy around
    // the run put its state back before the scope ends.
    platform::BusyCursorScope busy(Services().cursors);
    if (!run || IsStopAsked())
        return;
    // The computer's own steps show the wait cursor while it chooses.
    Services().cursors.EndBusy();
    RunComputerTurn();
    Services().cursors.BeginBusy();
}

CComputerTurn::Outcome CAiFrame::RunComputerTurn()
{
    // A run already under way is continued directly, without a second phase scope; only a fresh
    // run goes through DriveComputer.
    if (m_computer.IsRunning())
        return m_computer.RunComputerTurn();
    return DriveComputer(false);
}

CAiFrame::CComputerPhaseScope::CComputerPhaseScope(CAiFrame& frame, bool active)
    : m_frame(frame)
    , m_active(active)
{
    // An inactive scope changes nothing here or in the destructor.
    if (!m_active)
        return;
    ++frame.m_computerPhases;
    // A stop already asked of the box or the driver the phase runs in still
    // comes first.
    m_outer = frame.Guard().GetStopRequest();
    // The handler runs the outer request, then stops the driver, then queues a resume only when a
    // stop is asked and none is pending, so repeated stops queue at most one.
    frame.Guard().SetStopRequest([&frame, outer = m_outer] {
        if (outer)
            outer();
        frame.m_computer.RequestStop();
        // The resume comes after the request (its kind is the highest) and
        // finds nothing to do when the window went or another battle came.
        if (frame.IsStopAsked() && !frame.Guard().IsPending(kResumeComputerKind))
            frame.Guard().RunTopLevel(kResumeComputerKind, [&frame, battle = frame.m_battlesLoaded] {
                // The resume captured the load count when queued: queued at count 3, a new battle
                // loaded makes it 4 and the resume is skipped.
                if (frame.m_battlesLoaded == battle)
                    frame.ResumeComputerTurn();
            });
    });
}

CAiFrame::CComputerPhaseScope::~CComputerPhaseScope()
{
    if (!m_active)
        return;
    // Puts back the saved request, so nested scopes must end in the reverse order they began.
    m_frame.Guard().SetStopRequest(m_outer);
    --m_frame.m_computerPhases;
}

CComputerTurn::Outcome CAiFrame::DriveComputer(bool resume)
{
    // The const scope lives across the call, keeping the stop request installed for exactly the
    // run or resume.
    const CComputerPhaseScope phase(*this, true);
    return resume ? m_computer.ResumeComputerTurn() : m_computer.RunComputerTurn();
}

void CAiFrame::ResumeComputerTurn()
{
    if (m_computer.IsRunning())
        return;
    // The request that stopped the computer was taken back: its stop with it.
    m_computer.WithdrawStop();
    // The stop is withdrawn even when one of these checks then ends the resume.
    if (!Host() || IsStopAsked() || !IsComputerToMove())
        return;
    platform::BusyCursorScope busy(Services().cursors);
    Services().cursors.EndBusy();
    DriveComputer(true);
    Services().cursors.BeginBusy();
}

bool CAiFrame::ResolveOpportunityFire(int x, int y, bool airStrike)
{
    return m_computer.ResolveOpportunityFire({ x, y }, airStrike);
}

bool CAiFrame::ExecuteOpportunityFire(bool airStrike)
{
    // The info box keeps the units the player had selected.
    InfoBox().SaveSelection();
    // The result is held so the selection comes back and the panels and reachable hexes are
    // refreshed before returning.
    const bool result = m_computer.ExecuteOpportunityFire(airStrike);
    ClearUndoDisplay();
    InfoBox().RestoreSelection();
    RefreshPanels();
    ShowReachableHexes();
    return result;
}

bool CAiFrame::ResolveMineAttack(const std::vector<int>& positions, int x, int y)
{
    // The player's selection is saved and restored around the mine attack, as for opportunity
    // fire.
    InfoBox().SaveSelection();
    const bool attacked = m_computer.ResolveMineAttack(positions, { x, y });
    InfoBox().RestoreSelection();
    return attacked;
}

bool CAiFrame::ExecuteAirAttack(int x, int y, const PlatoonType* aircraft, int ordinal)
{
    return m_computer.ExecuteAirAttack({ x, y }, aircraft, ordinal);
}

// ---- the frame as the driver's host ----

bool CAiFrame::CTurnHost::ShowReport(const String& text, const char* caption, int level, int pauseMs)
{
    return m_frame.ShowResultReport(level, caption, text.str(), pauseMs);
}

void CAiFrame::CTurnHost::ShowMessage(const String& text, const char* caption)
{
    m_frame.ShowMessage(text.str(), caption, kBoxOk);
}

void CAiFrame::CTurnHost::PlaySound(const char* name) { m_frame.PlayWave(name, false); }

bool CAiFrame::CTurnHost::EndPhase()
{
    // The phase change is sent before the local phase ends; EndPhase's result goes back to the
    // driver.
    m_frame.SendNextPhase();
    return m_frame.EndPhase(false);
}

void CAiFrame::CTurnHost::BetweenSteps()
{
    // Clicks and menu commands reach the frame here; a top-level one waits
    // for the driver's end and stops it.
    m_frame.Services().pump.PumpPending();
    m_frame.Guard().RunExclusiveAtSafePoint();
    m_frame.ClearUndoDisplay();
    m_frame.ClearAssaultDisplay();
    m_frame.ClearOrderAids();
    m_frame.MapView().RepaintChangedMarks();
}

void CAiFrame::CTurnHost::SetBusy(bool busy)
{
    if (busy)
        m_frame.Services().cursors.BeginBusy();
    else
        m_frame.Services().cursors.EndBusy();
}

void CAiFrame::CTurnHost::RefreshPair(HexPos first, HexPos second)
{
    CGame& game = m_frame.Game();
    // The span needs both ends on the map, yet each on-map end is still refreshed alone: first on
    // the map and second at {-1, -1} refreshes only first.
    if (OnMap(game, first) && OnMap(game, second))
        m_frame.MapView().RepaintSpan(first.column, first.row, second.column, second.row);
    for (const HexPos hex : { first, second })
        if (OnMap(game, hex))
            m_frame.RefreshHex(hex.column, hex.row);
}

void CAiFrame::CTurnHost::SendFire(HexPos from, HexPos target, bool smoke)
{
    // The firing unit's line travels with the fire; without one there is
    // nothing to show.
    if (m_firingUnit)
        m_frame.SendDirectFire(
            *m_firingUnit, from, static_cast<int>(m_frame.Game().m_traceFirerSide.Value()), target, smoke);
}

void CAiFrame::CTurnHost::OnEvent(Event event, const std::vector<HexPos>& hexes)
{
    CGame& game = m_frame.Game();
    // With fewer than two hexes the missing ones are {-1, -1}.
    const HexPos first = hexes.empty() ? HexPos { -1, -1 } : hexes.front();
    const HexPos second = hexes.size() > 1 ? hexes[1] : HexPos { -1, -1 };
    switch (event) {
    case Event::DirectFire:
    case Event::OpportunityFire:
        if (OnMap(game, first)) {
            m_frame.RefreshHex(first.column, first.row);
            m_frame.SendHex(first.column, first.row);
        }
        // Only direct fire scrolls to its target.
        if (event == Event::DirectFire && OnMap(game, second))
            m_frame.ScrollToHex(second.column, second.row, false);
        if (m_firingUnit)
            m_frame.PlayFireEffect(*m_firingUnit, first.column, first.row, second.column, second.row, false);
        SendFire(first, second, false);
        break;
    case Event::IndirectFire:
        // Only a mission landing has its firing unit; the computer's choice
        // of a mission was sent as plotted.
        if (!m_firingUnit)
            break;
        // With fire deferred to the phase change the player follows it from
        // the firer, along its trace.
        if (game.IsOptionSet(kOptionPlottedIndirectFire) && OnMap(game, first) && OnMap(game, second)) {
            HexSide toward;
            // The trace runs from first toward second, with the opposite side marked at second.
            toward.SetBetween(first.column, first.row, second.column, second.row);
            game.SetFireTrace(toward, first.column, first.row, toward.Opposite(), second.column, second.row);
            m_frame.ScrollToHex(first.column, first.row, false);
        }
        if (m_firingUnit)
            m_frame.PlayFireEffect(*m_firingUnit, first.column, first.row, second.column, second.row, false);
        SendFire(first, second, false);
        break;
    case Event::Move: {
        m_frame.SetModifiedFlag(true);
        // previous starts at first, so for hexes A, B, C the moves sent are A to A, A to B, B to
        // C; last keeps the last visible hex, and the view scrolls only if there was one.
        HexPos previous = first;
        HexPos last { -1, -1 };
        for (const HexPos hex : hexes) {
            m_frame.SendMove(previous, hex);
            m_frame.SendRemoveUnits(hex);
            previous = hex;
            // What the side to move cannot see stays hidden from the screen.
            if (!OnMap(game, hex) || !game.IsHexVisibleToMover(hex.column, hex.row))
                continue;
            m_frame.RefreshHex(hex.column, hex.row);
            m_frame.RepaintNeighbours(hex.column, hex.row);
            last = hex;
        }
        if (OnMap(game, last))
            m_frame.ScrollToHex(last.column, last.row, false);
        break;
    }
    case Event::MineAttack:
        m_frame.PlayMineEffect(first.column, first.row, 0);
        break;
    case Event::Assault:
        if (OnMap(game, first))
            m_frame.ScrollToHex(first.column, first.row, false);
        m_frame.PlayAssaultEffect(first.column, first.row);
        break;
    case Event::AirStrike:
        if (OnMap(game, first))
            m_frame.ScrollToHex(first.column, first.row, false);
        m_frame.PlayAirStrikeEffect(nullptr, first.column, first.row);
        break;
    case Event::AirStrikeRecalled:
        // The cell the strike was sent to is empty again, here and there.
        if (OnMap(game, first)) {
            m_frame.RefreshHex(first.column, first.row);
            m_frame.SendHex(first.column, first.row);
        }
        break;
    case Event::AirStrikeMoved:
        for (const HexPos hex : { first, second })
            if (OnMap(game, hex)) {
                m_frame.RefreshHex(hex.column, hex.row);
                m_frame.SendHex(hex.column, hex.row);
            }
        break;
    }
    // The firing unit is cleared after every event, so one set for an event never carries into the
    // next.
    m_firingUnit = nullptr;
}

void CAiFrame::CTurnHost::OnResolved(Event event, const std::vector<HexPos>& hexes, const String& report)
{
    const HexPos first = hexes.empty() ? HexPos { -1, -1 } : hexes.front();
    const HexPos second = hexes.size() > 1 ? hexes[1] : HexPos { -1, -1 };
    m_frame.SetModifiedFlag(true);
    switch (event) {
    case Event::MineAttack:
        // Returns early, having sent the report itself, so the shared SendReport below is not
        // reached.
        m_frame.SendMineAttack(first);
        m_frame.SendReport(report.str());
        if (m_frame.Game().m_map.IsOnMap(first.column, first.row))
            m_frame.RefreshHex(first.column, first.row);
        return;
    case Event::AirStrike:
        if (m_frame.Game().m_map.IsOnMap(first.column, first.row))
            m_frame.RefreshHex(first.column, first.row);
        // Id 0 is sent when no aircraft was set; it is cleared afterwards.
        m_frame.SendAirAttack(m_aircraft ? m_aircraft->m_id : 0, first);
        m_aircraft = nullptr;
        break;
    case Event::Assault:
        // Sent once resolved: its hexes carry the outcome.
        m_frame.SendAssault(first);
        if (m_frame.Game().m_map.IsOnMap(first.column, first.row)) {
            m_frame.RefreshHex(first.column, first.row);
            m_frame.RepaintNeighbours(first.column, first.row);
        }
        break;
    default:
        // Every other event sends a fire result for the pair before the two hexes are refreshed.
        m_frame.SendFireResult(first, second);
        RefreshPair(first, second);
        // Units the fire drove off or destroyed may have stood in a hex
        // beside it, their counters reaching into it.
        if (m_frame.Game().m_map.IsOnMap(second.column, second.row))
            m_frame.RepaintNeighbours(second.column, second.row);
        break;
    }
    m_frame.SendReport(report.str());
}

void CAiFrame::CTurnHost::OnFirePlotted(HexPos firer, HexPos target, int position, int offMapPlace, bool smoke)
{
    m_frame.SetModifiedFlag(true);
    m_frame.SendIndirectFire(firer, target, position, offMapPlace, smoke);
    // Its target's mark shows at once.
    m_frame.MapView().RepaintChangedMarks();
}
