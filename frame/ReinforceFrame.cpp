/*
 * Adds the reinforcement commands to the AI frame through a command table and passes anything else
 * to CAiFrame: 501 runs the schedule dialog, 502 the arrived-units dialog after three refusal
 * checks, 503 the releases dialog. The schedule and arrived dialogs live as long as the frame and
 * call back into it: a hex picked in the schedule scrolls the map, and the arrived dialog can ask
 * for its selected group's placement. PlaceArrivedGroup places through the game, giving the units
 * their statuses back on a refusal, then repaints, scrolls and sends the placement.
 */
#include "frame/ReinforceFrame.h"

#include <array>
#include <cstdint>
#include <vector>

#include "frame/ReleaseDialog.h"

using namespace platform::ui;

namespace {

const std::array<CommandTable<CReinforceFrame>::Entry, 3> kEntries { {
    { 501, 501, &CReinforceFrame::OnScheduled },
    { 502, 502, &CReinforceFrame::OnArrived },
    { 503, 503, &CReinforceFrame::OnReleases },
} };
const CommandTable<CReinforceFrame> kCommands { kEntries };

// The group at a place of the game's list, from 1.
ReinforcementGroup* GroupAt(CGame& game, int place)
{
    // Counts from 1 along the list; 0, a negative place or one past the end gives null.
    int at = 0;
    for (ReinforcementGroup& group : game.m_reinforcements)
        if (++at == place)
            return &group;
    return nullptr;
}

} // namespace

CReinforceFrame::CReinforceFrame(platform::Services& services, FrameResources resources)
    : CAiFrame(services, std::move(resources))
    , m_schedule(std::make_unique<CScheduleDialog>(Game(), services.dialogs))
    , m_arrived(std::make_unique<CArrivedDialog>(Game()))
{
    m_schedule->SetHexSelected([this](HexPos hex) { OnScheduleSelection(hex); });
    m_arrived->SetPlaceGroup([this] { PlaceArrivedGroup(); });
}

CReinforceFrame::~CReinforceFrame() = default;

bool CReinforceFrame::OnCommand(int id) { return kCommands.Run(*this, id) || CAiFrame::OnCommand(id); }

bool CReinforceFrame::OnUpdateCommand(CmdUI& ui)
{
    return kCommands.Update(*this, ui) || CAiFrame::OnUpdateCommand(ui);
}

void CReinforceFrame::OnScheduled(int /*id*/)
{
    Services().dialogs.RunModal(*m_schedule);
    UpdateMapWindows();
}

void CReinforceFrame::OnArrived(int /*id*/)
{
    if (IsCampaignSetupMode()) {
        ReportError("Not allowed in Campaign Setup Mode");
        return;
    }
    if (!IsLocalInControl()) {
        ReportError("Cannot show arrived units while under remote control");
        return;
    }
    if (!IsLocalCommander()) {
        ReportError("Only Commander can place reinforcements");
        return;
    }
    RunArrivedDialog();
}

bool CReinforceFrame::RunArrivedDialog()
{
    // Anything but OK leaves the groups and map as they were and returns false.
    if (Services().dialogs.RunModal(*m_arrived) != kEndOk)
        return false;
    UpdateMapWindows();
    PlaceArrivedGroup();
    return true;
}

bool CReinforceFrame::HasArrivedGroupDue() const { return Game().IsReinforcementDue(); }

void CReinforceFrame::PlaceArrivedGroup()
{
    const int place = m_arrived->SelectedPlace();
    // No selection, 0 or below, places nothing.
    if (place <= 0)
        return;
    CGame& game = Game();
    // The units' flags before the option's toggle, given back on a refusal
    // (toggling again would not always restore them).
    std::vector<std::uint32_t> statuses;
    const bool bullet = Options().bullet;
    // With the bullet option the group's unit statuses are saved in list order, before the toggle
    // on that place.
    if (bullet) {
        if (ReinforcementGroup* group = GroupAt(game, place))
            for (const PlacedUnit& unit : group->m_units)
                statuses.push_back(unit.m_status);
        game.ToggleGroupSaveApForFiring(place);
    }
    // The placement discards the movement undo; its marks are repainted.
    HexList undoHexes;
    game.CollectUndoHexes(undoHexes);
    String refusal;
    HexPos entry;
    HexList hexes;
    game.PlaceReinforcementSelection(refusal, place, entry, hexes);
    if (!refusal.IsEmpty()) {
        // The group stays in the list, its units as they were.
        if (ReinforcementGroup* group = bullet ? GroupAt(game, place) : nullptr) {
            // Restored by position: the i-th unit gets the i-th saved status, and units past the
            // saved count keep theirs.
            std::size_t i = 0;
            for (PlacedUnit& unit : group->m_units)
                if (i < statuses.size())
                    unit.m_status = statuses[i++];
        }
        ReportError(refusal.str());
        return;
    }
    // On success both the old undo marks and the placed hexes are repainted, and the map scrolls
    // to the entry hex.
    SetModifiedFlag(true);
    ClearUndoDisplay();
    MapView().RepaintHexList(undoHexes);
    MapView().RepaintHexList(hexes);
    ScrollToHex(entry.column, entry.row, false);
    SendReinforcementPlaced(place, hexes);
}

void CReinforceFrame::OnScheduleSelection(HexPos hex)
{
    if (Game().m_map.IsOnMap(hex.column, hex.row))
        ScrollToHex(hex.column, hex.row, false);
}

void CReinforceFrame::OnReleases(int /*id*/)
{
    CReleaseDialog dialog(Game());
    dialog.SetOrganizationSelected([this](const OrgNode* node) { OnReleaseSelection(node); });
    // OK keeps the highlight left by the last selection; any other ending clears it with mode 0.
    if (Services().dialogs.RunModal(dialog) != kEndOk)
        MapView().SetHighlightMode(0);
}

void CReinforceFrame::OnReleaseSelection(const OrgNode* node)
{
    if (!node)
        return;
    MapView().HighlightOrganization(node);
    HexPos centre;
    Game().GetFormationCentre(centre, node);
    // A centre column of -1 leaves the map where it is.
    if (centre.column != -1)
        ScrollToHex(centre.column, centre.row, false);
}
