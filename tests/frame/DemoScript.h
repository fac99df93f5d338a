#pragma once
// The demo battle's script of orders for both sides, given as a player gives
// them on one frame: units selected in the info box, the frame's commands
// (load, dig in, air strike, the Artillery Dialog, assault, next phase) and
// right-clicks on the map in move or fire mode. The play-through plays it in
// one frame; network play gives each side's orders on the copy of that side.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/ArrivedDialog.h"
#include "frame/ArtilleryDialog.h"
#include "frame/ReportDialog.h"
#include "model/Geometry.h"
#include "model/OrgTree.h"
#include "tests/frame/ModeFrame.h"

namespace demo_script {

inline constexpr int kNextPhase = 201;
inline constexpr int kLoadUnload = 303;
inline constexpr int kDigIn = 304;
inline constexpr int kAirAttack = 309;
inline constexpr int kArtillery = 310;
inline constexpr int kAddToAssault = 402;
inline constexpr int kResolveAssault = 403;
inline constexpr int kArrived = 502;
inline constexpr int kMoveFire = 1601;

inline std::string HexText(int x, int y)
{
    std::ostringstream text;
    text << '(' << x << ", " << y << ')';
    return text.str();
}
inline std::string HexText(HexPos hex) { return HexText(hex.column, hex.row); }

using platform::testing::ScriptedDialogHost;

// One battle in a frame played by the script: its orders and every report.
class ScriptedBattle {
public:
    ScriptedBattle(
        ModeFrame& frame, platform::testing::HeadlessFrameHost& host, platform::testing::HeadlessServices& services)
        : m_frame(frame)
        , m_host(host)
        , m_services(services)
    {
    }

    CGame& Game() { return m_frame.Game(); }

    void Log(const std::string& line) { m_log += line + "\n"; }
    void LogText(const std::string& heading, const std::string& text)
    {
        Log(heading + (text.empty() ? " -" : ""));
        if (!text.empty())
            Log(text + (text.back() == '\n' ? "" : "\n") + ".");
    }
    // The boxes shown since the last look, then the status text when an
    // order set one.
    void Flush()
    {
        for (const auto& box : m_services.boxes.shown)
            LogText("box \"" + box.caption + "\":", box.text);
        m_services.boxes.shown.clear();
        // The pane shows the side to move when nothing else is said.
        String turn;
        Game().GetStatusText(turn);
        const std::string status = m_frame.StatusBar().GetPaneText(0);
        if (!status.empty() && status != turn.str())
            Log("status: " + status);
        m_frame.SetStatusText("");
    }
    // A report window as it opens.
    void LogWindow(const std::string& kind, const CReportDialog& window)
    {
        Flush();
        LogText(kind + (window.Title().empty() ? "" : " \"" + window.Title() + "\"") + ":", window.Text());
    }

    // Where the unit of the node is and its stack position (0 when it is
    // not on the map).
    bool Find(int node, int& x, int& y, int& position)
    {
        CGame& game = Game();
        for (x = 0; x < game.m_stacks.Width(); ++x)
            for (y = 0; y < game.m_stacks.Height(); ++y) {
                position = 1;
                for (const PlacedUnit& unit : game.m_stacks.At(x, y)) {
                    if (unit.m_node && unit.m_node->m_id == node)
                        return true;
                    ++position;
                }
            }
        position = 0;
        return false;
    }
    // The unit's list entry, and its passenger's when it carries one.
    std::vector<int> Entries(int x, int y, int position)
    {
        std::vector<int> entries { position - 1 };
        const UnitNode* node = Game().GetStackNode(x, y, position);
        if (node && (node->value.m_status & kUnitCarrying) != 0)
            entries.push_back(position);
        return entries;
    }

    // The nearest hex, to the reference hex, held by the other side of the
    // side to move that the side to move has armed contact with; ties in
    // scan order. (-1, -1) when there is none.
    HexPos NearestEnemy(int x, int y)
    {
        CGame& game = Game();
        const int side = game.m_map.GetSide();
        HexPos best { -1, -1 };
        int bestDistance = 0;
        for (int cx = 0; cx < game.m_stacks.Width(); ++cx)
            for (int cy = 0; cy < game.m_stacks.Height(); ++cy) {
                const int holder = game.SideInHex(cx, cy);
                if (holder < 0 || holder == side || game.GetContactLevel(cx, cy, side) != 1)
                    continue;
                const int distance = HexDistance(x, y, cx, cy);
                if (best.column == -1 || distance < bestDistance) {
                    best = { cx, cy };
                    bestDistance = distance;
                }
            }
        return best;
    }

    // ---- a player's hands ----

    // Move or fire mode by the tool bar's switch.
    void SetMoveMode(bool move)
    {
        if (m_frame.IsMoveMode() != move)
            m_host.Command(kMoveFire);
    }
    // A right-click on the map hex, Alt held or not.
    void RightClick(HexPos hex, bool alt = false)
    {
        platform::Modifiers keys;
        keys.alt = alt;
        m_services.keys.Set(keys);
        CMapView& view = m_frame.MapView();
        const HexPos v = view.RotateHex(hex);
        if (!view.IsHexInCentralView(hex.column, hex.row, false))
            view.ScrollHexIntoView(hex.column, hex.row, false);
        const platform::Point centre = view.Geometry().GetHexCentre(v.column, v.row);
        const platform::Point origin = view.ScrollOrigin();
        platform::MouseEvent event;
        event.kind = platform::MouseKind::RightDown;
        event.point = { centre.x - origin.x, centre.y - origin.y };
        m_host.ChildHost(view)->SendMouse(event);
        m_services.keys.Set({});
    }
    // The units of the nodes (all in one hex, with their passengers)
    // selected in the info box, their hex current; false when they are not
    // on the map together.
    bool Select(const std::vector<int>& nodes, HexPos& hex, const std::string& line)
    {
        std::vector<int> entries;
        for (int node : nodes) {
            int x = 0, y = 0, position = 0;
            if (!Find(node, x, y, position) || (!entries.empty() && (x != hex.column || y != hex.row))) {
                Log(line + " not on the map together");
                return false;
            }
            hex = { x, y };
            for (int entry : Entries(x, y, position))
                entries.push_back(entry);
        }
        m_frame.SelectUnitsInHex(hex.column, hex.row, entries);
        return true;
    }

    // ---- orders ----

    void FireAtNearest(int node)
    {
        int x = 0, y = 0, position = 0;
        if (!Find(node, x, y, position)) {
            Log("fire " + std::to_string(node) + ": not on the map");
            return;
        }
        const HexPos target = NearestEnemy(x, y);
        if (target.column == -1) {
            Log("fire " + std::to_string(node) + ": no enemy in sight");
            return;
        }
        Fire(node, target);
    }
    // High explosive at the enemy nearest to the firing unit, smoke at the
    // hex.
    void MissionAtNearest(int node, int x, int y, bool smoke)
    {
        int fx = 0, fy = 0, position = 0;
        if (!smoke && Find(node, fx, fy, position))
            x = fx, y = fy;
        Mission(node, smoke ? HexPos { x, y } : NearestEnemy(x, y), smoke);
    }
    void AirStrikeAtNearest(int x, int y) { AirStrike(NearestEnemy(x, y)); }

    // The unit fires by a right-click in fire mode (the Target dialog, when
    // it asks, taken with its preselection).
    void Fire(int node, HexPos target)
    {
        const std::string line = "fire " + std::to_string(node) + " at " + HexText(target) + ":";
        int x = 0, y = 0, position = 0;
        if (!Find(node, x, y, position)) {
            Log(line + " not on the map");
            return;
        }
        Log(line);
        m_frame.SelectUnitsInHex(x, y, { position - 1 });
        SetMoveMode(false);
        RightClick(target);
        SetMoveMode(true);
        Flush();
        Ordered();
    }

    // The units walk toward the hex by a right-click in move mode.
    void Move(const std::vector<int>& nodes, int toX, int toY)
    {
        const std::string line = "move " + std::to_string(nodes.front()) + " to " + HexText(toX, toY) + ":";
        HexPos from;
        if (!Select(nodes, from, line))
            return;
        SetMoveMode(true);
        RightClick({ toX, toY });
        int x = 0, y = 0, position = 0;
        Log(line + " from " + HexText(from) + " to " + (Find(nodes.front(), x, y, position) ? HexText(x, y) : "gone"));
        Flush();
        Ordered();
    }

    // The off-map unit's mission from the Artillery Dialog: its entry
    // selected, a right-click on the hex (with Alt for smoke), the dialog
    // closed by OK.
    void Mission(int node, HexPos target, bool smoke)
    {
        const std::string line
            = std::string(smoke ? "smoke " : "mission ") + std::to_string(node) + " at " + HexText(target) + ":";
        Log(line);
        m_host.Command(kArtillery);
        CArtilleryDialog& dialog = m_frame.ArtilleryDialog();
        int index = -1;
        for (int i = 0; dialog.IsOpen() && i < dialog.List().Count() && index < 0; ++i) {
            const PlacedUnit* unit = dialog.List().FindUnit(dialog.List().At(i));
            if (unit && unit->m_node && unit->m_node->m_id == node)
                index = i;
        }
        auto* controls = m_services.dialogs.ModelessControls(dialog);
        if (!dialog.IsOpen()) {
            Flush();
            return;
        }
        if (index < 0) {
            Log("not in the Artillery Dialog");
        } else {
            controls->SelectListItem(CArtilleryDialog::kList, index);
            RightClick(target, smoke);
        }
        if (dialog.IsOpen())
            controls->Click(platform::ui::kEndOk);
        SetMoveMode(true);
        Flush();
        Ordered();
    }

    // Units > Air Strike on the hex made current.
    void AirStrike(HexPos target)
    {
        Log("air strike at " + HexText(target) + ":");
        if (target.column >= 0)
            m_frame.SelectUnitsInHex(target.column, target.row, {});
        m_host.Command(kAirAttack);
        Flush();
        Ordered();
    }

    // A unit command on the unit of the node (with its passenger).
    void UnitCommand(const std::string& name, int command, const std::vector<int>& nodes)
    {
        const std::string line = name + " " + std::to_string(nodes.back()) + ":";
        HexPos hex;
        if (!Select(nodes, hex, line))
            return;
        Log(line);
        m_host.Command(command);
        Flush();
        Ordered();
    }
    void LoadUnload(int node) { UnitCommand("load/unload", kLoadUnload, { node }); }
    // A carrier and the unit it takes aboard, in one hex, both selected.
    void Board(int carrier, int passenger)
    {
        UnitCommand("load onto " + std::to_string(carrier), kLoadUnload, { carrier, passenger });
    }
    void DigIn(int node) { UnitCommand("dig in", kDigIn, { node }); }

    // The groups due placed from the Arrived dialog, the last line first so
    // that the earlier places stay.
    void PlaceArrivedGroups()
    {
        for (int tries = 0; tries < 8 && Game().IsReinforcementDue(); ++tries) {
            std::string line;
            m_services.dialogs.Script(
                "ArrivedDialog", [&line](platform::ui::Dialog&, ScriptedDialogHost::Controls& controls) {
                    const int last = controls.ListCount(CArrivedDialog::kList) - 1;
                    if (last >= 0) {
                        line = controls.ListText(CArrivedDialog::kList, last);
                        controls.SelectListItem(CArrivedDialog::kList, last);
                    }
                    controls.Click(platform::ui::kEndOk);
                    return 0;
                });
            m_host.Command(kArrived);
            Log("reinforcement " + line + ":");
            Flush();
            Ordered();
        }
    }

    // The units assault the first enemy hex next to the first of them that
    // has one, N to NW: a right-click there from that unit's hex opens the
    // assault, the others join by Assault > Add, then Assault > Resolve.
    void AssaultNearest(const std::vector<int>& nodes)
    {
        for (int node : nodes) {
            int x = 0, y = 0, position = 0;
            if (!Find(node, x, y, position))
                continue;
            for (HexSide side : { HexSide::North, HexSide::NorthEast, HexSide::SouthEast, HexSide::South,
                     HexSide::SouthWest, HexSide::NorthWest }) {
                HexPos next;
                const int holder
                    = Game().m_map.GetNeighbour(side, x, y, next) ? Game().SideInHex(next.column, next.row) : -1;
                if (holder >= 0 && holder != Game().m_map.GetSide()) {
                    Assault(node, nodes, next);
                    return;
                }
            }
        }
        Log("assault: no enemy next to the units");
    }
    void Assault(int first, const std::vector<int>& nodes, HexPos target)
    {
        const std::string line = "assault on " + HexText(target) + ":";
        Log(line);
        HexPos from;
        Select({ first }, from, line);
        SetMoveMode(true);
        RightClick(target);
        Flush();
        for (int node : nodes) {
            if (node == first || !Select({ node }, from, line))
                continue;
            m_host.Command(kAddToAssault);
            Flush();
        }
        m_host.Command(kResolveAssault);
        Flush();
        Ordered();
    }

    // ---- the phase change ----

    // Turn > Next Phase; false when the battle is over.
    bool EndPhase()
    {
        m_host.Command(kNextPhase);
        Flush();
        if (m_frame.IsScenarioOver())
            return false;
        Log(Heading());
        return true;
    }

    std::string Heading()
    {
        String clock;
        Game().GetStatusText(clock);
        return "== " + clock.str() + ", turn " + std::to_string(Game().GetCurrentTurn()) + " ==";
    }

    std::string m_log;
    // Runs after each order the script gave (network play waits there for
    // the other copies).
    std::function<void()> m_afterOrder;

private:
    void Ordered()
    {
        if (m_afterOrder)
            m_afterOrder();
    }

    ModeFrame& m_frame;
    platform::testing::HeadlessFrameHost& m_host;
    platform::testing::HeadlessServices& m_services;
};

// The orders of both sides, by turn (counter) and side; each is given in
// every phase of that side in that turn (one phase in plain turns, three in
// three-phase turns), so that what a phase does not allow is refused and
// logged. Targets are the nearest enemy hexes the side has armed contact
// with.
inline void PlayPhase(ScriptedBattle& battle)
{
    battle.PlaceArrivedGroups();
    CGame& game = battle.Game();
    const int counter = game.m_map.GetCounter();
    const int side = game.m_map.GetSide();
    if (side == 0) {
        switch (counter) {
        case 0:
            battle.DigIn(112);
            battle.LoadUnload(148); // the half-track sets its rifles down
            battle.Move({ 113 }, 20, 14);
            battle.FireAtNearest(142);
            battle.MissionAtNearest(144, 20, 14, false);
            battle.AirStrikeAtNearest(18, 12);
            break;
        case 6:
            battle.Board(148, 114);
            battle.Move({ 148 }, 18, 15);
            battle.FireAtNearest(145);
            battle.MissionAtNearest(144, 20, 14, true);
            battle.FireAtNearest(113);
            break;
        case 12:
            battle.Move({ 113 }, 21, 13);
            battle.Move({ 123 }, 19, 22);
            break;
        case 18:
            battle.Move({ 162 }, 8, 14);
            // Supply may have left the battery unavailable at the first try.
            battle.MissionAtNearest(144, 20, 14, true);
            break;
        case 24:
            battle.Move({ 162 }, 14, 14);
            battle.Move({ 163, 164 }, 8, 14);
            battle.Move({ 113 }, 21, 13);
            battle.AirStrikeAtNearest(18, 13);
            break;
        case 30:
            battle.Move({ 162 }, 20, 14);
            break;
        case 36:
            battle.Move({ 162 }, 20, 14);
            break;
        case 42:
            // Units that moved in a turn do not assault in it.
            battle.AssaultNearest({ 162, 113 });
            break;
        case 48:
            // Where the enemy held on out of reach, close in and try again.
            battle.Move({ 162 }, 21, 14);
            break;
        case 54:
            battle.AssaultNearest({ 162, 113 });
            break;
        default:
            if (counter >= 30 && counter <= 48)
                battle.FireAtNearest(142);
            break;
        }
    } else {
        switch (counter) {
        case 0:
            battle.FireAtNearest(212);
            battle.MissionAtNearest(244, 22, 13, false);
            battle.AirStrikeAtNearest(22, 13);
            break;
        case 6:
            battle.MissionAtNearest(244, 22, 13, true);
            battle.Move({ 214 }, 22, 12);
            battle.FireAtNearest(242);
            break;
        case 12:
            battle.DigIn(214);
            battle.FireAtNearest(212);
            break;
        case 18:
            battle.FireAtNearest(242);
            battle.MissionAtNearest(244, 22, 13, true);
            break;
        case 24:
        case 30:
            battle.Move({ 213 }, 21, 14);
            break;
        default:
            if (counter >= 18 && counter <= 48)
                battle.FireAtNearest(242);
            break;
        }
    }
}

// Every report window and dialog the script meets closed by OK as it comes
// up: the headquarters reports and results windows handed to the window
// call, the Target and Victory dialogs to the named one. The Arrived dialog
// is cancelled: groups are placed when the script asks. The 2D view is set,
// where a click lands on the hex under it.
inline void ScriptDemoPlay(platform::testing::HeadlessServices& services,
    std::function<void(const std::string& kind, const CReportDialog& window)> window,
    std::function<void(const std::string& name)> named)
{
    const auto report = [window](const std::string& kind) {
        return [window, kind](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls&) {
            window(kind, static_cast<CReportDialog&>(dialog));
            dialog.OnOk();
            return 0;
        };
    };
    const auto closed = [named](const std::string& name) {
        return [named, name](platform::ui::Dialog& dialog, ScriptedDialogHost::Controls&) {
            named(name);
            dialog.OnOk();
            return 0;
        };
    };
    services.dialogs.ScriptEvery("CommandDialog", report("HQ report"));
    services.dialogs.ScriptEvery("ResultsDialog", report("results"));
    services.dialogs.ScriptEvery("TargetDialog", closed("Target dialog"));
    services.dialogs.ScriptEvery("VictoryDialog_AI", closed("Victory dialog"));
    services.dialogs.ScriptEvery("ArrivedDialog", [](platform::ui::Dialog& dialog, auto&) {
        dialog.OnCancel();
        return 0;
    });
    services.profile.SetInt("Options", "initial", 1);
}

} // namespace demo_script
