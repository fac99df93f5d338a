/*
 * Drives the computer's side one action at a time. RunComputerTurn loops while the side to move is
 * not manual: each pass lets the host pump messages, checks for a stop, restarts the action count
 * when the clock's phase changes, then asks the Announce method of the current step state for an
 * action. A chosen action is carried out by the matching Resolve method. A state with nothing left
 * moves on through NextStepState, and its phase-ending transitions show the completion text and
 * ask the host to end the phase. A cancelled text anywhere sets the stop request, which the next
 * check turns into a Stopped outcome.
 */
#include "ai/ComputerTurn.h"

#include <algorithm>
#include <utility>

#include "ai/Game.h"
#include "model/Geometry.h"

// Reads the step order as a table over three option bits. With no options an Initial Phase runs 0,
// 6, 7, 1, 3, 4, 5 and ends with next state 0. With plotted indirect fire it runs 0, 6, 1, 3, 4,
// 5, 7; with air strikes in the Final Phase and no plotting it runs 0, 7, 1, 3, 4, 5, 6. Under
// three-phase turns the Initial Move ends the phase with 2, and Defensive Fire ends with 3: the
// first states of the next two phases.
StepAdvance NextStepState(int state, int options)
{
    const bool deferred = (options & kOptionPlottedIndirectFire) != 0;
    const bool late = (options & kOptionAirInFinalPhase) != 0;
    const bool threePhase = (options & kOptionThreePhase) != 0;
    auto stay = [](int next) { return StepAdvance { true, false, next }; };
    auto end = [](int next) { return StepAdvance { true, true, next }; };
    switch (state) {
    case CComputerTurn::kInitialFire:
        return stay(late ? (deferred ? 1 : 7) : 6);
    case CComputerTurn::kInitialMove:
        return threePhase ? end(2) : stay(3);
    case CComputerTurn::kDefensiveFire:
        return end(3);
    case CComputerTurn::kFinalFire:
        return stay(4);
    case CComputerTurn::kFinalAssault:
        return stay(5);
    case CComputerTurn::kFinalMove:
        if (late)
            return stay(6);
        return deferred ? stay(7) : end(0);
    case CComputerTurn::kAirStrikes:
        if (late)
            return deferred ? stay(7) : end(0);
        return deferred ? stay(1) : stay(7);
    case CComputerTurn::kIndirectFire:
        return deferred ? end(0) : stay(1);
    default:
        // A state outside 0 to 7 gets the default with valid false; AdvanceStep then fails and
        // NextPhaseState stops its walk.
        return StepAdvance {};
    }
}

CComputerTurn::Outcome CComputerTurn::RunComputerTurn()
{
    // A nested start leaves the running driver, and a stop asked of it, alone.
    if (m_running)
        return Outcome::AlreadyRunning;
    // The flag is cleared as it is played, so one planned Banzai attack sounds once.
    if (m_game.m_banzaiSound) {
        m_game.m_banzaiSound = false;
        m_host.PlaySound(kBanzaiSound);
    }
    m_running = true;
    // m_resuming is cleared here, so a resume applies to this run only; otherwise the state starts
    // at its phase's first step.
    if (!std::exchange(m_resuming, false))
        ResetStepForPhase();
    Outcome outcome = Outcome::SideManual;
    // Checked on each pass, so a phase end that hands the move to a manual side ends the run with
    // SideManual.
    while (m_game.m_aiMode[m_game.m_map.GetSide()] != kAiManual) {
        m_host.BetweenSteps();
        // A stop asked between steps ends the driver before anything more
        // is chosen: a choice already changes the battle.
        if (m_stopRequest) {
            outcome = Outcome::Stopped;
            break;
        }
        m_game.ClearUndo();
        EnterPhase();
        if (AnnounceStep()) {
            // Counted before resolving, and the limit is checked after. With 12 units the limit is
            // 340, so the 340th action is resolved and then the phase is finished with the limit
            // text.
            ++m_actions;
            if (!ResolveStep()) {
                outcome = Outcome::Stopped;
                break;
            }
            // The limit ends the phase where the step order would have ended it, with the state
            // NextPhaseState finds.
            if (m_actions >= m_actionLimit && !FinishComputerPhase(NextPhaseState(), true)) {
                outcome = m_stopRequest ? Outcome::Stopped : Outcome::BattleOver;
                break;
            }
        } else if (!AdvanceStep()) {
            // A stop, or a state outside the step range, counts as Stopped; otherwise the host's
            // EndPhase reported the battle over.
            outcome = m_stopRequest || m_state > kIndirectFire ? Outcome::Stopped : Outcome::BattleOver;
            break;
        }
    }
    // The stop is served (one asked before the start stopped it at once).
    m_stopRequest = false;
    m_running = false;
    // Only a stopped run leaves a phase key for ResumeComputerTurn to match; any other outcome
    // clears it.
    m_stoppedKey = outcome == Outcome::Stopped ? m_phaseKey : -1;
    return outcome;
}

CComputerTurn::Outcome CComputerTurn::ResumeComputerTurn()
{
    if (m_running)
        return Outcome::AlreadyRunning;
    // The resume goes on from m_state only while the clock is still in the phase of the stop;
    // otherwise the run starts at the phase's first step.
    m_resuming = m_stoppedKey != -1 && m_stoppedKey == PhaseKey();
    return RunComputerTurn();
}

std::int64_t CComputerTurn::PhaseKey() const
{
    const BattleClock& clock = m_game.m_map;
    // One number per turn, side and phase. For example, counter 4, side 1 and phase 2 give (4 * 2
    // + 1) * 3 + 2 = 29; keys differ as long as side is 0 or 1 and phase is 0 to 2.
    return (static_cast<std::int64_t>(clock.GetCounter()) * 2 + clock.GetSide()) * 3 + clock.GetPhase();
}

void CComputerTurn::ResetStepForPhase()
{
    const int phase = m_game.m_map.GetPhase();
    // Phase 0 starts with Initial Fire, phase 1 with Defensive Fire, and any other phase with
    // Final Fire.
    m_state = phase == 0 ? kInitialFire : phase == 1 ? kDefensiveFire : kFinalFire;
}

bool CComputerTurn::AdvanceStep()
{
    if (m_stopRequest)
        return false;
    const StepAdvance advance = NextStepState(m_state, m_game.m_options);
    if (!advance.valid)
        return false;
    // A phase-ending transition sets the state only through FinishComputerPhase, after its text
    // was shown.
    if (advance.endsPhase)
        return FinishComputerPhase(advance.next);
    m_state = advance.next;
    return true;
}

bool CComputerTurn::FinishComputerPhase(int nextState, bool limitReached)
{
    // A cancelled text sets the stop and leaves m_state as it was; the phase is not ended.
    if (!m_host.ShowReport(String(limitReached ? kLimitText : kCompletedText), kReportCaption, 3, 0)) {
        m_stopRequest = true;
        return false;
    }
    m_state = nextState;
    return m_host.EndPhase();
}

int CComputerTurn::NextPhaseState() const
{
    int state = m_state;
    // Eight states bound the walk. If no phase-ending transition is met within it, or a state is
    // invalid, the next phase starts with Initial Fire.
    for (int step = 0; step < 8; ++step) {
        const StepAdvance advance = NextStepState(state, m_game.m_options);
        if (!advance.valid)
            break;
        if (advance.endsPhase)
            return advance.next;
        state = advance.next;
    }
    return kInitialFire;
}

void CComputerTurn::EnterPhase()
{
    const std::int64_t key = PhaseKey();
    // The same phase keeps its count and limit, so stopping and running again within a phase does
    // not give it a fresh limit.
    if (key == m_phaseKey)
        return;
    m_phaseKey = key;
    m_actions = 0;
    // Nothing else bounds a phase: a unit may fire for nothing and again.
    int units[2] = { 0, 0 };
    m_game.CountUnitsPerSide(units);
    const int side = m_game.m_map.GetSide();
    // 20 actions per unit of the side to move, plus 100; for example 12 units give 340. A side
    // outside 0 or 1 gets only 100.
    m_actionLimit = 20 * (IsSide(side) ? units[side] : 0) + 100;
}

bool CComputerTurn::AnnounceStep()
{
    // The busy cursor covers only the choice, not the reports or their pauses.
    m_host.SetBusy(true);
    const bool chosen = AnnounceState();
    m_host.SetBusy(false);
    return chosen;
}

bool CComputerTurn::AnnounceState()
{
    switch (m_state) {
    case kInitialFire:
    case kDefensiveFire:
    case kFinalFire:
        return AnnounceDirectFire();
    case kInitialMove:
    case kFinalMove:
        return AnnounceMove();
    case kFinalAssault:
        return AnnounceAssault();
    case kAirStrikes:
        return AnnounceAirStrike();
    case kIndirectFire:
        return AnnounceIndirectFire();
    default:
        return false;
    }
}

bool CComputerTurn::ResolveStep()
{
    // A text cancelled during the announce half ends here, before the chosen action is carried
    // out.
    if (m_stopRequest)
        return false;
    switch (m_state) {
    case kInitialFire:
    case kDefensiveFire:
    case kFinalFire:
        return ResolveDirectFire();
    case kInitialMove:
    case kFinalMove:
        // A move is made while it is announced, so it has nothing left to resolve.
        return true;
    case kFinalAssault:
        return ResolveAssault();
    case kAirStrikes:
        return ResolveAirStrike();
    case kIndirectFire:
        return ResolveIndirectFire();
    default:
        return false;
    }
}

void CComputerTurn::Announce(const String& text, int pauseMs)
{
    if (!m_host.ShowReport(text, kReportCaption, 3, pauseMs))
        m_stopRequest = true;
}

bool CComputerTurn::AnnounceDirectFire()
{
    HexPos firer;
    HexPos target;
    PlacedUnit unit;
    const String text = m_game.ChooseDirectFire(firer, target, unit);
    if (text.IsEmpty())
        return false;
    m_host.OnFiringUnit(&unit);
    m_host.OnEvent(CComputerTurnHost::Event::DirectFire, { firer, target });
    // On cancel the fire trace is cleared and the stop is set. The method still returns true, so
    // ResolveStep sees the stop and the fire is never executed.
    if (!m_host.ShowReport(text, kReportCaption, 3, 0)) {
        m_game.ClearFireTrace();
        m_stopRequest = true;
    }
    return true;
}

bool CComputerTurn::ResolveDirectFire()
{
    HexPos shown;
    HexPos target;
    const String report = m_game.ExecuteDirectFire(shown, target);
    m_host.OnResolved(CComputerTurnHost::Event::DirectFire, { shown, target }, report);
    const bool result = m_host.ShowReport(report, "", 1, kReportPause);
    // Opportunity fire follows the report only at an on-map hex; its result does not change what
    // this method returns.
    if (m_game.m_map.IsOnMap(shown.column, shown.row))
        ResolveOpportunityFire(shown, false);
    return result;
}

bool CComputerTurn::AnnounceMove()
{
    m_host.BeforeMove();
    HexList list;
    const String text = m_game.DoNextMove(list);
    if (text.IsEmpty())
        return false;
    std::vector<HexPos> hexes;
    // The hexes are copied in list order, so the last one is where the move ended.
    for (const HexListNode* node = list.Head(); node; node = node->next)
        hexes.push_back(node->value);
    m_host.OnEvent(CComputerTurnHost::Event::Move, hexes);
    Announce(text, kMovePause);
    // The mines answer the units where the move ended, seen or not.
    std::vector<int> positions;
    // At most 100 mine positions are kept, and only the hex where the move ended is checked.
    const int count = std::min(m_game.GetMineAttacks(positions), 100);
    positions.resize(static_cast<std::size_t>(count));
    if (count > 0 && !hexes.empty())
        ResolveMineAttack(positions, hexes.back());
    // A pending opportunity fire runs after the mines; its report result is not passed on.
    if (m_game.IsFirePending())
        ExecuteOpportunityFire(false);
    return true;
}

bool CComputerTurn::AnnounceAssault()
{
    HexPos defending;
    const String text = m_game.ChooseAssault(defending);
    if (text.IsEmpty())
        return false;
    m_host.OnEvent(CComputerTurnHost::Event::Assault, { defending });
    Announce(text, 0);
    return true;
}

bool CComputerTurn::ResolveAssault()
{
    HexPos defending;
    const String report = m_game.ExecuteAssault(defending);
    m_host.OnResolved(CComputerTurnHost::Event::Assault, { defending }, report);
    return m_host.ShowReport(report, "", 1, kReportPause);
}

bool CComputerTurn::AnnounceAirStrike()
{
    HexPos hex;
    const String text = m_game.ChooseAirStrike(hex);
    if (text.IsEmpty())
        return false;
    // A hidden side's strike is chosen without its text being shown.
    if (!m_game.IsSideHidden(m_game.m_map.GetSide()))
        Announce(text, kMovePause);
    return true;
}

bool CComputerTurn::ResolveAirStrike()
{
    // Air strikes of the Final Phase land at a later phase start.
    if (m_game.IsOptionSet(kOptionAirInFinalPhase))
        return true;
    HexPos hex;
    int ordinal = 1;
    // The ordinal stays 1 unless the game sets it.
    m_game.GetChosenAirStrike(hex, ordinal);
    const PlatoonType* aircraft = m_game.TakeRandomAircraft(m_game.m_map.GetSide(), true);
    return ExecuteAirAttack(hex, aircraft, ordinal);
}

bool CComputerTurn::ExecuteAirAttack(HexPos hex, const PlatoonType* aircraft, int ordinal)
{
    m_host.OnAircraft(aircraft);
    m_host.OnEvent(CComputerTurnHost::Event::AirStrike, { hex });
    String report;
    m_game.ResolveAirStrike(report, hex.column, hex.row, aircraft, ordinal);
    m_host.OnResolved(CComputerTurnHost::Event::AirStrike, { hex }, report);
    return m_host.ShowReport(report, "", 1, kAirReportPause);
}

bool CComputerTurn::AnnounceIndirectFire()
{
    HexPos firer;
    HexPos target;
    int position = 0;
    int record = 0;
    int smoke = 0;
    const String text = m_game.ChooseIndirectFire(firer, target, position, record, smoke);
    if (text.IsEmpty())
        return false;
    // A starshell at night is fired at once; everything else is plotted.
    m_starshell = smoke != 0 && m_game.m_night != 0;
    if (!m_starshell) {
        PlacedUnit* unit = nullptr;
        if (record > 0) {
            int index = 1;
            // The record is a 1-based place in the off-map list. A record past the end leaves no
            // unit, so nothing is plotted, but the text is still announced.
            for (OffMapUnit& entry : m_game.m_offMapUnits)
                if (index++ == record) {
                    unit = &entry.unit;
                    break;
                }
        } else if (UnitNode* node = m_game.GetStackNode(firer.column, firer.row, position)) {
            unit = &node->value;
        }
        if (unit) {
            m_game.PlotIndirectFire(*unit, firer.column, firer.row, target.column, target.row, smoke != 0);
            m_host.OnFirePlotted(firer, target, position, record, smoke != 0);
        }
    }
    m_host.OnEvent(CComputerTurnHost::Event::IndirectFire, { firer, target });
    Announce(text, 0);
    return true;
}

bool CComputerTurn::ResolveIndirectFire()
{
    const int kind = m_game.m_missionKind;
    // Only a smoke mission at night (the starshell) is resolved now; any other mission returns
    // true, as it lands at a later phase start.
    if (m_game.m_night == 0 || (kind != CGameAiIndirect::kOffMapSmoke && kind != CGameAiIndirect::kOnMapSmoke))
        return true;
    String text;
    String result;
    HexPos shown;
    HexPos target;
    const String report = m_game.ExecuteIndirectFire(text, shown, target, result);
    m_host.OnResolved(CComputerTurnHost::Event::IndirectFire, { shown, target }, report);
    return m_host.ShowReport(report, "", 1, kReportPause);
}

bool CComputerTurn::ResolveOpportunityFire(HexPos hex, bool airStrike)
{
    if (!m_game.CheckOpportunityFire(hex.column, hex.row, airStrike))
        return false;
    ExecuteOpportunityFire(airStrike);
    return true;
}

bool CComputerTurn::ExecuteOpportunityFire(bool airStrike)
{
    // The fire goes on while further enemy units answer at the same hex.
    const HexPos target = m_game.m_opTargetHex;
    bool result = true;
    do {
        m_host.OnFiringUnit(m_game.GetPendingFiringUnit());
        m_host.OnEvent(CComputerTurnHost::Event::OpportunityFire, { m_game.m_opFirerHex, target });
        // The firer is read before the fire runs, so the resolved event names the hex that fired.
        const HexPos firer = m_game.m_opFirerHex;
        String report;
        m_game.ExecutePendingFire(report, airStrike);
        m_host.OnResolved(CComputerTurnHost::Event::OpportunityFire, { firer, target }, report);
        // Each report overwrites the result, so only the last report decides what is returned.
        result = m_host.ShowReport(report, "", 1, kReportPause);
        m_game.ClearUndo();
    } while (m_game.m_map.IsOnMap(target.column, target.row)
        && m_game.CheckOpportunityFire(target.column, target.row, airStrike));
    return result;
}

bool CComputerTurn::ResolveMineAttack(const std::vector<int>& positions, HexPos hex)
{
    const int count = static_cast<int>(positions.size());
    if (!m_game.m_map.IsOnMap(hex.column, hex.row)
        || !m_game.IsMineAttackTriggered(positions.data(), count, hex.column, hex.row))
        return false;
    m_host.OnEvent(CComputerTurnHost::Event::MineAttack, { hex });
    String report;
    m_game.CheckMinefieldAttack(report, positions.data(), count, hex.column, hex.row);
    // The enemy learns where only when it may see the hex or holds contact.
    const int enemy = OtherSide(m_game.m_map.GetSide());
    // While the enemy's information is hidden and it holds no contact at the hex, the host gets
    // only the unknown-location text.
    const bool unknown = m_game.IsSideInfoHidden(enemy) && m_game.GetContactLevel(hex.column, hex.row, enemy) == 0;
    m_host.OnResolved(CComputerTurnHost::Event::MineAttack, { hex }, unknown ? String(kUnknownMineText) : report);
    // The report box shows the full report only when the hex's content is shown; the box's cancel
    // is ignored.
    const String shown = m_game.IsHexContentShown(hex.column, hex.row) ? report : String(kUnknownMineText);
    m_host.ShowReport(shown, kMineCaption, 1, 0);
    return true;
}
