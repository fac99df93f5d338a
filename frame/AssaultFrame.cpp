/*
 * Routes the Assault menu's ids 401 to 404 through a command table ahead of the units layer, and
 * drives the game's assault through them: joining units, showing odds, clearing and resolving. The
 * game refuses in one of two ways, with an empty status text or with a filled refusal string, and
 * each handler stops there with an error box. Resolving runs in a fixed order: the effect plays,
 * the game resolves, the hex is marked changed, the hex and the report are sent, and only then
 * does the results box open.
 */
#include "frame/AssaultFrame.h"

#include <array>

#include "platform/ui/MessageBoxes.h"

using namespace platform::ui;

namespace {

const std::array<CommandTable<CAssaultFrame>::Entry, 4> kEntries { {
    { 401, 401, &CAssaultFrame::OnCancelAssault },
    { 402, 402, &CAssaultFrame::OnAddToAssault },
    { 403, 403, &CAssaultFrame::OnResolveAssault },
    { 404, 404, &CAssaultFrame::OnShowOdds },
} };
const CommandTable<CAssaultFrame> kCommands { kEntries };

} // namespace

// Ids that the table's Run does not take fall through to CUnitsFrame, so the units layer keeps its
// own commands.
bool CAssaultFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CUnitsFrame::OnCommand(id); }

bool CAssaultFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || CUnitsFrame::OnUpdateCommand(ui);
}

void CAssaultFrame::AddSelectionToAssault()
{
    ClearMarkedHex();
    CGame& game = Game();
    // Kept so the old target can be repainted if the game moves the assault to another hex.
    const HexPos before = game.m_assaultHex;
    const HexPos from = CurrentMapHex();
    const HexPos target = ClickedMapHex();
    const std::vector<int> positions = SelectedPositions();
    if (!CheckUnitsCommand(positions, from))
        return;
    if (positions.empty()) {
        ShowBox(kNoAttackers, kStatusCaption, kBoxOk);
        return;
    }
    const String text = game.AddUnitsToAssault(
        from.column, from.row, positions.data(), static_cast<int>(positions.size()), target.column, target.row);
    // Runs before the empty-text check, so the old target's marking is redrawn even when this call
    // then fails.
    if (game.m_map.IsOnMap(before.column, before.row) && before != game.m_assaultHex)
        MapView().RepaintHexAndNeighbours(before.column, before.row);
    if (text.IsEmpty()) {
        ReportError(kCannotAssault);
        return;
    }
    // A refused hex leaves no assault to mark.
    if (game.m_assaultHex == target) {
        MapView().SetAssaultMarker(true);
        MapView().RepaintHexAndNeighbours(from.column, from.row);
    }
    ShowBox(text.str(), kStatusCaption, kBoxOk);
}

void CAssaultFrame::OnAddToAssault(int /*id*/)
{
    if (!IsLocalInControl()) {
        ReportError("Cannot add to assault while under Remote Control");
        return;
    }
    ClearMarkedHex();
    const HexPos from = CurrentMapHex();
    const std::vector<int> positions = SelectedPositions();
    if (!CheckUnitsCommand(positions, from))
        return;
    String refusal;
    Game().AddSelectionToAssault(refusal, from.column, from.row, positions.data(), static_cast<int>(positions.size()));
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return;
    }
    SetModifiedFlag(true);
    RefreshCurrentHex();
    // The odds box follows every successful addition; the id passed is ignored.
    OnShowOdds(404);
}

void CAssaultFrame::OnShowOdds(int /*id*/)
{
    String odds;
    Game().GetOddsText(odds);
    ShowBox(odds.str(), kOddsCaption, kBoxOk);
}

void CAssaultFrame::OnCancelAssault(int /*id*/)
{
    if (!IsLocalInControl()) {
        ReportError("Cannot clear assault while under Remote Control");
        return;
    }
    ClearAssaultDisplay();
}

void CAssaultFrame::OnResolveAssault(int /*id*/)
{
    if (!IsLocalInControl()) {
        ReportError("Cannot resolve assault while under Remote Control");
        return;
    }
    ClearMarkedHex();
    ClearUndoDisplay();
    CGame& game = Game();
    String refusal;
    game.CanResolveAssault(refusal);
    if (!refusal.IsEmpty()) {
        ReportError(refusal.str());
        return;
    }
    // Copied before ResolveAssault so that the effect, the changed mark and the sent hex all use
    // the hex that was resolved, whatever the game keeps in m_assaultHex afterwards.
    const HexPos hex = game.m_assaultHex;
    PlayAssaultEffect(hex.column, hex.row);
    String report;
    game.ResolveAssault(report);
    MarkHexChanged(hex.column, hex.row, true);
    SendAssault(hex);
    SendReport(report.str());
    ShowResultReport(1, kResultsCaption, report.str(), 0);
}
