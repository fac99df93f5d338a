#include "ai/TurnLanding.h"

#include "ai/Game.h"

void CTurnLanding::LandPhaseStart()
{
    const int phase = m_game.m_map.GetPhase();
    if (phase == 0 || phase == 2)
        LandAirStrikes();
    if (phase == 0)
        LandPlottedFires();
}

void CTurnLanding::StartLandings()
{
    m_game.m_airStrikeCursor = { 0, 0 };
    m_firesPassed = 0;
}

bool CTurnLanding::LandAirStrikes(const GoOn& goOn)
{
    // The game's scan keeps its place between two calls: a stopped one goes
    // on with the strikes not yet drawn for.
    HexPos hex;
    for (;;) {
        if (goOn && !goOn())
            return false;
        if (!m_game.NextArrivingAirStrike(hex))
            break;
        ResolveAirStrikeAtHex(hex);
    }
    // The phase's preparations read the units before anything landed; the
    // computer moves from where they stand now.
    m_game.RefreshEnemyDistances();
    return true;
}

bool CTurnLanding::ResolveAirStrikeAtHex(HexPos hex)
{
    HexPos hit = hex;
    if (!m_game.ChooseAirStrikeHex(hit)) {
        m_host.ShowMessage(String(kRecalledText), "");
        // The side goes with the value: a recalled strike leaves no trace.
        if (m_game.m_airStrikeValue.Contains(hex.column, hex.row)) {
            m_game.m_airStrikeValue.At(hex.column, hex.row) = 0;
            m_game.m_airStrikeSide.At(hex.column, hex.row) = -1;
        }
        m_host.OnEvent(CComputerTurnHost::Event::AirStrikeRecalled, { hex });
        return false;
    }
    // Both cells changed: the other copies hold the strike where it was sent.
    if (hit != hex)
        m_host.OnEvent(CComputerTurnHost::Event::AirStrikeMoved, { hex, hit });
    // The type travels with the attack; the cell keeps the strike's strength.
    const PlatoonType* aircraft = m_game.TakeRandomAircraft(m_game.m_map.GetSide(), true);
    m_computer.ResolveOpportunityFire(hit, true);
    // The air defence may have brought the strike down to nothing.
    if (m_game.m_airStrikeValue.At(hit.column, hit.row) != 0)
        m_computer.ExecuteAirAttack(hit, aircraft, m_game.PickTargetOrdinal(hit.column, hit.row));
    return true;
}

bool CTurnLanding::LandPlottedFires(const GoOn& goOn)
{
    const int side = m_game.m_map.GetSide();
    auto* node = m_game.m_pendingFire.Head();
    for (std::size_t passed = 0; node && passed < m_firesPassed; ++passed)
        node = node->next;
    while (node) {
        if (goOn && !goOn())
            return false;
        PlacedUnit* unit = m_game.IsPlottedFireValid(node->value);
        if (!unit) {
            node = m_game.m_pendingFire.Remove(node);
            continue;
        }
        if (!unit->m_type || unit->m_type->GetSide() != side) {
            node = node->next;
            ++m_firesPassed;
            continue;
        }
        const PendingFire record = node->value;
        ExecutePlottedFire(
            *unit, { record.fromColumn, record.fromRow }, { record.targetColumn, record.targetRow }, record.smoke);
        node = m_game.m_pendingFire.Remove(node);
    }
    m_firesPassed = 0;
    m_game.RefreshEnemyDistances();
    return true;
}

bool CTurnLanding::ExecutePlottedFire(PlacedUnit& unit, HexPos firer, HexPos target, bool smoke)
{
    const int side = m_game.m_map.GetSide();
    // Fire on a hex its side neither holds contact with nor sees goes astray.
    if (m_game.GetContactLevel(target.column, target.row, side) != 1
        && !m_game.CanSideSeeHex(target.column, target.row, side, 0))
        m_game.DriftImpactHex(firer.column, firer.row, target);
    m_host.OnFiringUnit(&unit);
    m_host.OnEvent(CComputerTurnHost::Event::IndirectFire, { firer, target });
    String report;
    if (smoke) {
        m_game.FireSmoke(report, unit, target.column, target.row);
        m_host.OnResolved(CComputerTurnHost::Event::IndirectFire, { firer, target }, report);
        return m_host.ShowReport(report, kSmokeCaption, 1, kReportPause);
    }
    String detail;
    m_game.ResolvePlottedFire(report, unit, firer.column, firer.row, target.column, target.row, detail);
    m_host.OnResolved(CComputerTurnHost::Event::IndirectFire, { firer, target }, report);
    return m_host.ShowReport(report, "", 1, kReportPause);
}
