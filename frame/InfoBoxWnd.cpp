/*
 * Shows the units of one map hex as a scrolling column of panels, followed by a text description
 * of the hex, all drawn into the window's back buffer. SetHex and its variants record the hex,
 * rebuild m_entries from the stack's unit names and repaint. m_entries holds one selection flag
 * per stack node in stack order, including nodes that the listing rule hides. IsUnitListed decides
 * which nodes get a panel, and PanelAt and Paint walk the stack with that same rule, so a click
 * maps to the panel that was drawn there. Mouse input selects units, switches the bar mode, drags
 * the scroll offset and toggles the right-button listing; selection changes are reported through
 * the selection callback.
 */
#include "frame/InfoBoxWnd.h"

#include <algorithm>
#include <cmath>

#include "frame/Theme.h"
#include "mapview/MapView.h"
#include "mapview/graphics/FontObjects.h"
#include "model/Geometry.h"
#include "model/GameRecords.h"

using namespace platform;
using gfx::Canvas;
using gfx::Pixel;

namespace {

constexpr Pixel kWhite = 0xFFFFFF;
constexpr Pixel kBlack = 0x000000;
constexpr Pixel kYellow = 0xFFFF00;
constexpr Pixel kRed = 0xFF0000;
// Index 0 is used for side 0 and index 1 for any other side.
constexpr Pixel kSideColour[2] = { 0xDEA518, 0xC0C0C0 };
// Indexed by m_barMode, with one fill colour per bar mode.
constexpr Pixel kBarColour[3] = { 0x30A030, 0x3060C0, 0xC03030 };
// Cell sizes: 32 pixels in the nation icon sheets, 52 pixels in the leader sheets.
constexpr int kIconCell = 32;
constexpr int kLeaderCell = 52;
constexpr int kSheetColumns = 12;
// Names longer than this are replaced by the unit's short name.
constexpr int kNameLimit = 20;

// Unit status bits the panel shows.
constexpr std::uint32_t kFired = 0x1;
constexpr std::uint32_t kStatus8 = 0x8;
constexpr std::uint32_t kCarried = 0x10;
constexpr std::uint32_t kLoaded = 0x40;
constexpr std::uint32_t kDiggingIn = 0x200;
constexpr std::uint32_t kStatus400 = 0x400;
constexpr std::uint32_t kStatus800 = 0x800;
constexpr std::uint32_t kSavingFire = 0x1000;
constexpr std::uint32_t kSavingUnload = 0x2000;
constexpr std::uint32_t kStatus4000 = 0x4000;
constexpr std::uint32_t kStatus8100 = 0x8100;

// The number points of the three bar modes, relative to the panel.
constexpr Point kBarPoints[3] = { { 134, 61 }, { 93, 37 }, { 52, 61 } };

std::string Number(int value) { return std::to_string(value); }

} // namespace

CInfoBoxWnd::CInfoBoxWnd(CGame* game, CMapView* view)
    : m_game(game)
    , m_view(view)
{
    // The fonts are made in the constructor, so they already exist before the window is created.
    m_nameFont = CreateFontObject("Times New Roman", 14, 700);
    m_numberFont = CreateFontObject("Times New Roman", 14, 400);
    m_hexFont = CreateFontObject("Times New Roman", 20, 700);
}

CInfoBoxWnd::~CInfoBoxWnd() = default;

int CInfoBoxWnd::OnCreate()
{
    if (CDirectDrawWnd::OnCreate() == -1)
        return -1;
    AssetFiles& assets = Host()->GetServices().assets;
    // The sheet is a grid of 4 panel columns by 2 side rows, so one panel is a quarter of the
    // width and half the height. A 720-pixel-wide sheet gives 180-pixel panels. If the sheet fails
    // to load, the panel size stays at its default.
    m_panelSheet = std::make_unique<BitmapSurface>(assets, "infobox.bmp");
    if (m_panelSheet->IsLoaded()) {
        m_panelSheet->SetColorKeyFromCorner();
        m_panelWidth = m_panelSheet->Width() / 4;
        m_panelHeight = m_panelSheet->Height() / 2;
    }
    // The backdrop and the leader sheets are optional: only the demo's nations have them.
    const auto optional = [&](const std::string& name) {
        // A missing file gives a null sheet. Every draw path checks for null and draws nothing
        // from it.
        return assets.Resolve(name) ? std::make_unique<BitmapSurface>(assets, name) : nullptr;
    };
    m_backdrop = optional("blankbox0.bmp");
    for (int nation = 0; nation < kNations; ++nation) {
        m_leaderSheets[nation] = optional("leader" + Number(nation) + ".bmp");
        m_campaignLeaderSheets[nation] = optional("campleader" + Number(nation) + ".bmp");
    }
    // Builds m_entries for whatever hex is current once the assets are in place.
    FillList();
    return 0;
}

void CInfoBoxWnd::OnSize(Size client)
{
    CDirectDrawWnd::OnSize(client);
    if (client.width > 0 && client.height > 0)
        Refresh();
}

// ---- the unit list ----

const UnitList* CInfoBoxWnd::Stack() const
{
    // Returns null when there is no game or the hex is off the map; every caller checks for this.
    if (!m_game || !m_game->m_map.IsOnMap(m_column, m_row))
        return nullptr;
    return &m_game->m_stacks.At(m_column, m_row);
}

const UnitNode* CInfoBoxWnd::NodeAt(int index) const
{
    const UnitList* stack = Stack();
    if (!stack || index < 0)
        return nullptr;
    const UnitNode* node = stack->Head();
    // Follows at most index links and returns null if the stack is shorter.
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    return node;
}

std::vector<std::string> CInfoBoxWnd::StackNames() const
{
    std::vector<std::string> names;
    const UnitList* stack = Stack();
    // Also returns an empty list when the game reports no units in the hex, even if a stack list
    // exists.
    if (!stack || !m_game->HexHasUnits(m_column, m_row))
        return names;
    for (const UnitNode* node = stack->Head(); node; node = node->next)
        names.push_back(node->value.GetName().str());
    return names;
}

void CInfoBoxWnd::FillList()
{
    m_entries.clear();
    for (std::string& name : StackNames())
        m_entries.push_back({ std::move(name), false });
}

bool CInfoBoxWnd::ListsStack() const
{
    const std::vector<std::string> names = StackNames();
    // The four-iterator std::equal also requires equal lengths, so this is true only when the
    // entries match the stack's names one for one, in order.
    return std::equal(names.begin(), names.end(), m_entries.begin(), m_entries.end(),
        [](const std::string& name, const Entry& entry) { return name == entry.name; });
}

void CInfoBoxWnd::NotifySelection()
{
    if (m_onSelection)
        m_onSelection->Invoke();
}

void CInfoBoxWnd::SetHex(int column, int row, const std::vector<int>& selected)
{
    m_column = column;
    m_row = row;
    // Scrolling restarts at the top, and FillList clears every flag, so only the given indices end
    // up selected. Out-of-range indices are ignored.
    m_scroll = 0;
    FillList();
    for (int index : selected)
        if (index >= 0 && index < static_cast<int>(m_entries.size()))
            m_entries[static_cast<std::size_t>(index)].selected = true;
    Refresh();
    NotifySelection();
}

void CInfoBoxWnd::SetHexAndSelectUnit(int column, int row, int index, bool select)
{
    m_column = column;
    m_row = row;
    m_scroll = 0;
    FillList();
    // SelectUnit repaints and notifies, so nothing more is needed here.
    SelectUnit(index, select);
}

void CInfoBoxWnd::SelectUnit(int index, bool select)
{
    const int count = static_cast<int>(m_entries.size());
    if (index >= 0 && index < count) {
        m_entries[static_cast<std::size_t>(index)].selected = select;
        // A loaded unit also selects the entry after it, and a carried unit the entry before it.
        // For example, toggling loaded entry 2 toggles entry 3 with it.
        if (const UnitNode* node = NodeAt(index)) {
            // A linked entry outside the list is skipped.
            if (HasStatus(node->value, kLoaded) && index + 1 < count)
                m_entries[static_cast<std::size_t>(index + 1)].selected = select;
            else if (HasStatus(node->value, kCarried) && index - 1 >= 0)
                m_entries[static_cast<std::size_t>(index - 1)].selected = select;
        }
    }
    // Repaints and notifies even when the index was out of range.
    Refresh();
    NotifySelection();
}

void CInfoBoxWnd::SelectAll()
{
    for (Entry& entry : m_entries)
        entry.selected = true;
    Refresh();
    NotifySelection();
}

void CInfoBoxWnd::SaveSelection()
{
    m_savedSelection.clear();
    int index = 0;
    const UnitList* stack = Stack();
    // Stores node addresses rather than indices, so RestoreSelection can find the same units at
    // new positions after the stack changes.
    for (const UnitNode* node = stack ? stack->Head() : nullptr; node; node = node->next, ++index)
        if (index < static_cast<int>(m_entries.size()) && m_entries[static_cast<std::size_t>(index)].selected)
            m_savedSelection.push_back(node);
}

void CInfoBoxWnd::RestoreSelection()
{
    for (Entry& entry : m_entries)
        entry.selected = false;
    int index = 0;
    const UnitList* stack = Stack();
    for (const UnitNode* node = stack ? stack->Head() : nullptr; node; node = node->next, ++index) {
        // Saved nodes that are no longer in the stack never match. Matches are flagged at their
        // current positions.
        const bool saved = std::find(m_savedSelection.begin(), m_savedSelection.end(), node) != m_savedSelection.end();
        if (saved && index < static_cast<int>(m_entries.size()))
            m_entries[static_cast<std::size_t>(index)].selected = true;
    }
    Refresh();
    NotifySelection();
}

std::vector<int> CInfoBoxWnd::GetSelectedIndices() const
{
    std::vector<int> out;
    // Stops after kMaxSelectionRead indices, keeping the lowest ones.
    for (int i = 0; i < static_cast<int>(m_entries.size()) && static_cast<int>(out.size()) < kMaxSelectionRead; ++i)
        if (m_entries[static_cast<std::size_t>(i)].selected)
            out.push_back(i);
    return out;
}

int CInfoBoxWnd::GetRequiredWidth() const
{
    // The frame lays the box out without a border of its own.
    return m_panelWidth + 4;
}

// ---- the listing rule ----

bool CInfoBoxWnd::IsUnitListed(const UnitNode* node) const
{
    if (!node)
        return false;
    const PlacedUnit& unit = node->value;
    // v is the listing used when the right button is held over a hidden side. A carried unit
    // behind a carrier is left out, and a loaded unit is kept only if it is a carrier itself.
    bool v = true;
    const UnitList* stack = Stack();
    const bool hasPrevious = stack && node != stack->Head();
    if (HasStatus(unit, kCarried) && hasPrevious)
        v = !(node->prev->value.m_type && node->prev->value.m_type->IsCarrier());
    else if (HasStatus(unit, kLoaded))
        v = unit.m_type && unit.m_type->IsCarrier();
    // A hidden target is never listed, whatever the button state.
    if (m_game->IsTargetHidden(unit, m_column, m_row))
        return false;
    // Normally carried units are left out, so only their carriers show.
    if (!m_rightHeld)
        return !HasStatus(unit, kCarried);
    const int side = m_game->SideInHex(m_column, m_row);
    if (side >= 0 && m_game->IsSideHidden(side))
        return v;
    // With the right button held, loaded units are left out instead, so the units they carry show.
    return !HasStatus(unit, kLoaded);
}

int CInfoBoxWnd::PanelAt(int y, int* panelTop) const
{
    const UnitList* stack = Stack();
    if (!stack || !m_game->HexHasUnits(m_column, m_row))
        return -1;
    // Panels start at -m_scroll, each m_panelHeight tall. The result is the node's stack index,
    // which is also its m_entries index, not its listed position. With a height of 170 and no
    // scroll, y = 200 falls in the second listed panel, whose top is 170.
    int top = -m_scroll;
    int index = 0;
    for (const UnitNode* node = stack->Head(); node; node = node->next, ++index) {
        if (!IsUnitListed(node))
            continue;
        if (top + m_panelHeight > y) {
            if (panelTop)
                *panelTop = top;
            // y lies above top only when it is above the first panel. The top is still reported in
            // that case.
            return y >= top ? index : -1;
        }
        top += m_panelHeight;
    }
    return -1;
}

// ---- the mouse ----

void CInfoBoxWnd::OnMouse(const MouseEvent& event)
{
    switch (event.kind) {
    case MouseKind::LeftDown: {
        int top = 0;
        const int index = PanelAt(event.point.y, &top);
        // A hit on a bar number consumes the press. Otherwise the press also starts a drag, even
        // after a selection toggle.
        if (index >= 0 && ClickPanel(index, { event.point.x, event.point.y - top }))
            return;
        m_dragAnchor = event.point;
        break;
    }
    case MouseKind::Move:
        // An anchor x of -1 means no drag is in progress.
        if (m_dragAnchor.x != -1 && (event.buttons & kMouseLeft) && !(event.point == m_dragAnchor)) {
            // Upward without limit; downward back to the top.
            m_scroll = std::max(0, m_scroll + m_dragAnchor.y - event.point.y);
            m_dragAnchor = event.point;
            Refresh();
        }
        break;
    case MouseKind::LeftUp:
        m_dragAnchor = { -1, -1 };
        break;
    case MouseKind::RightDown:
        // IsUnitListed reads m_rightHeld, so holding the button swaps which units of a carrier
        // pair are shown.
        m_rightHeld = true;
        Refresh();
        break;
    case MouseKind::RightUp:
        m_rightHeld = false;
        Refresh();
        break;
    default:
        break;
    }
}

bool CInfoBoxWnd::ClickPanel(int index, Point inPanel)
{
    for (int mode = 0; mode < 3; ++mode) {
        // The hit box spans 9 pixels either side horizontally and 13 vertically, around a point 6
        // pixels above the number's baseline. For mode 0 that is x 125 to 143 and y 42 to 68.
        if (std::abs(inPanel.x - kBarPoints[mode].x) < 10 && std::abs(inPanel.y - (kBarPoints[mode].y - 6)) < 14) {
            m_barMode = mode;
            // The callback runs before the repaint, while m_barMode is already changed.
            if (m_onBarMode)
                m_onBarMode->Invoke();
            Refresh();
            return true;
        }
    }
    // Clicks on the name strip (within 64 pixels of the panel's centre and 6 pixels of y 8)
    // neither select nor switch anything.
    const bool onName = std::abs(inPanel.x - m_panelWidth / 2) < 65 && std::abs(inPanel.y - 8) < 7;
    if (!onName && index >= 0 && index < static_cast<int>(m_entries.size()))
        SelectUnit(index, !m_entries[static_cast<std::size_t>(index)].selected);
    // Returns false even after a toggle, so OnMouse still records a drag anchor.
    return false;
}

// ---- painting ----

void CInfoBoxWnd::Refresh()
{
    if (!Host())
        return;
    const Size client = ClientSize();
    if (client.width <= 0 || client.height <= 0)
        return;
    Paint(BackBuffer());
    PresentClient();
}

void CInfoBoxWnd::Paint(gfx::Surface& target)
{
    Canvas canvas(target);
    const Size client = ClientSize();
    canvas.FillRect(Rect::FromSize(client), theme::kButtonFace);
    if (m_backdrop && m_backdrop->Height() > 0) {
        // The backdrop tiles downward from -m_scroll, so it scrolls with the panels. The
        // positive-height check keeps the loop from never advancing.
        for (int y = -m_scroll; y < client.height; y += m_backdrop->Height())
            canvas.DrawSurface(
                { 0, y }, m_backdrop->Surface(), Rect::FromSize({ m_backdrop->Width(), m_backdrop->Height() }), false);
    }
    int y = -m_scroll;
    const UnitList* stack = Stack();
    if (stack && m_game->HexHasUnits(m_column, m_row)) {
        int index = 0;
        for (const UnitNode* node = stack->Head(); node; node = node->next, ++index) {
            if (!IsUnitListed(node))
                continue;
            const bool selected
                = index < static_cast<int>(m_entries.size()) && m_entries[static_cast<std::size_t>(index)].selected;
            // DrawUnitPanel moves y down one panel height, so the hex description starts right
            // below the last panel.
            DrawUnitPanel(target, node, m_column, m_row, selected, 0, y);
        }
    }
    DrawHexDescription(canvas, 0, y);
}

// Two different game queries: info-hidden sides get placeholder texts, while fogged sides
// (IsSideHidden) lose marks and pair values.
bool CInfoBoxWnd::IsHidden(int side) const { return m_game->IsSideInfoHidden(side); }

bool CInfoBoxWnd::IsFogged(int side) const { return m_game->IsSideHidden(side); }

void CInfoBoxWnd::DrawSheetCell(Canvas& canvas, const BitmapSurface* sheet, int cell, int cellSize, Point topLeft)
{
    if (!sheet || !sheet->IsLoaded() || cell < 0)
        return;
    // For 52-pixel leader cells, cell 13 is read from (52, 52).
    const Point from { (cell % kSheetColumns) * cellSize, (cell / kSheetColumns) * cellSize };
    // Cells outside the picture draw nothing.
    if (from.x + cellSize > sheet->Width() || from.y + cellSize > sheet->Height())
        return;
    canvas.DrawSurface(topLeft, sheet->Surface(), Rect::FromPointSize(from, { cellSize, cellSize }), sheet->IsKeyed());
}

void CInfoBoxWnd::DrawMark(Canvas& canvas, int side, int cell, Point centre)
{
    // A 16-pixel square in the side colour is filled behind the mark. The mark is drawn from
    // nation 0's sheet, centred on the same point.
    canvas.FillRect({ centre.x - 7, centre.y - 8, centre.x + 9, centre.y + 8 }, kSideColour[side == 0 ? 0 : 1]);
    const BitmapSurface* sheet = m_view ? m_view->GetNationIconSheet(0) : nullptr;
    DrawSheetCell(canvas, sheet, cell, kIconCell, { centre.x - 16, centre.y - 16 });
}

CInfoBoxWnd::PanelTexts CInfoBoxWnd::DescribeUnit(const PlacedUnit& unit, int column, int row) const
{
    PanelTexts t;
    const PlatoonType* type = unit.m_type;
    const int side = type ? type->GetSide() : 0;
    const bool hidden = IsHidden(side);
    const bool threePhase = m_game->IsOptionSet(0x80);
    const std::string name = unit.GetName().str();
    // Info-hidden units show "Unknown".
    t.name = hidden ? "Unknown" : name.size() > kNameLimit ? unit.GetShortName().str() : name;
    // Concealed units show "?" for strength even when their side is not hidden.
    t.strength = m_game->IsUnitConcealed(unit, column, row) ? "?" : Number(unit.m_strength);
    if (hidden) {
        // Whole strings moved in: the optimiser misreads short literal copies.
        t.action = std::string(2, '?');
        t.fire = std::string(2, '?');
        t.morale = std::string(1, '?');
        t.defense = std::string(1, '?');
        t.assault = std::string(1, '?');
    } else {
        if (threePhase) {
            const int tenths = m_game->GetMoveRangeTenths(unit);
            // The move range is in tenths: 25 gives "2.5", and 30 gives "3".
            t.action
                = tenths % 10 == 0 ? Number(tenths / 10) : Number(tenths / 10) + "." + Number(std::abs(tenths % 10));
            t.fire = type ? Number(CGameWeapons::GetMaximumRange(type)) : "0";
        } else {
            t.action = Number(unit.m_actionPoints);
            t.fire = type ? Number(type->m_fireApCost) : "0";
        }
        t.morale = Number(m_game->GetStackMorale(unit, column, row));
        t.defense = type ? Number(type->m_value13) : "0";
        t.assault = type ? Number(type->m_value12) : "0";
    }
    // Labels by mode: "Strength" and "Morale" name their modes. Otherwise the label is "Move" with
    // option 0x80 set, or "Action" without it.
    t.bar = std::string(m_barMode == kBarStrength ? "Strength"
            : m_barMode == kBarMorale             ? "Morale"
            : threePhase                          ? "Move"
                                                  : "Action");
    return t;
}

std::vector<int> CInfoBoxWnd::StatusMarks(const PlacedUnit& unit, int column, int row) const
{
    std::vector<int> marks;
    const int side = unit.m_type ? unit.m_type->GetSide() : 0;
    const bool hidden = IsHidden(side);
    const bool fogged = IsFogged(side);
    const bool threePhase = m_game->IsOptionSet(0x80);
    // True when the unit belongs to the map's side to move.
    const bool toMove = side == m_game->m_map.GetSide();
    const auto has = [&](std::uint32_t bits) { return (unit.m_status & bits) != 0; };
    // The marks are drawn in push order, top to bottom, so this order sets their layout.
    if (has(kStatus4000) && !fogged)
        marks.push_back(213);
    if (has(kStatus8))
        marks.push_back(188);
    if (m_game->m_map.IsOnMap(column, row)) {
        const int contact = m_game->GetEnemyContact(column, row);
        // Whether contact is shown depends on the other side's fog, not the unit's own.
        if (contact != 0 && !IsFogged(OtherSide(side)))
            marks.push_back(contact == 1 ? 191 : 185);
    }
    if (has(kDiggingIn) && !hidden)
        marks.push_back(197);
    // Without option 0x80 this reads the unit's status bit. With it, the game is asked whether the
    // unit can fire, and only for the side to move.
    if (!threePhase ? (has(kSavingFire) && !fogged) : (m_game->CheckUnitCanFire(unit) && !fogged && toMove))
        marks.push_back(180);
    if (!threePhase ? (has(kSavingUnload) && !fogged)
                    : (m_game->CheckPhaseAllowsMove(unit) && !has(kStatus400) && toMove && !fogged))
        marks.push_back(181);
    if (has(kStatus400) && !hidden)
        marks.push_back(187);
    if (has(kFired) && !hidden)
        marks.push_back(186);
    if (has(kStatus8100) && !hidden)
        marks.push_back(212);
    if (has(kStatus800) && !hidden)
        marks.push_back(214);
    return marks;
}

std::vector<int> CInfoBoxWnd::CapabilityMarks(const PlacedUnit& unit) const
{
    std::vector<int> marks;
    const PlatoonType* type = unit.m_type;
    if (!type)
        return marks;
    const int side = type->GetSide();
    // Move flag 0x40 wins over 0x20, so at most one of the two marks appears.
    if (type->m_moveFlags & 0x40)
        marks.push_back(211);
    else if (type->m_moveFlags & 0x20)
        marks.push_back(210);
    if (type->m_extraFlags & 0x2)
        marks.push_back(192);
    if (type->m_targetFlags & 0x8)
        marks.push_back(215);
    // Either flag gives mark 182, and it is added only once.
    if ((type->m_targetFlags & 0x10) || (type->m_extraFlags & 0x2))
        marks.push_back(182);
    if (type->m_targetFlags & 0x6)
        marks.push_back(195);
    if (type->m_moveFlags & 0x80)
        marks.push_back(194);
    if (type->IsFootMovement() && !HasStatus(unit, kStatus800))
        marks.push_back(193);
    // Skipped when the unit is digging in and its side is not fogged.
    if ((type->m_extraFlags & 0x1) && m_game->IsOptionSet(0x40) && !(HasStatus(unit, kDiggingIn) && !IsFogged(side)))
        marks.push_back(197);
    if (type->m_carryFlags & 0x18)
        marks.push_back(202);
    if (type->m_carryFlags & 0x68)
        marks.push_back(196);
    if (type->m_extraFlags & 0x20)
        marks.push_back(39);
    // Requires option 0x100 and a node that reports being the first non-leader of its company.
    if (unit.m_node && unit.m_node->IsFirstNonLeaderOfCompany() && !IsFogged(side) && m_game->IsOptionSet(0x100))
        marks.push_back(38);
    return marks;
}

void CInfoBoxWnd::DrawUnitPanel(
    gfx::Surface& target, const UnitNode* node, int column, int row, bool selected, int x, int& y)
{
    if (!node)
        return;
    Canvas canvas(target);
    const PlacedUnit& unit = node->value;
    const PlatoonType* type = unit.m_type;
    // The side is folded to 0 or 1 so it can pick the sheet row and index kSideColour.
    const int side = type ? (type->GetSide() == 0 ? 0 : 1) : 0;
    const int nation = type ? type->GetNation() : -1;
    const bool leader = type && type->IsLeader();
    const int W = m_panelWidth;
    const int H = m_panelHeight;
    const bool hidden = IsHidden(side);

    // 1. The panel cell.
    const int cellColumn = (leader ? 2 : 0) + (selected ? 1 : 0);
    if (m_panelSheet && m_panelSheet->IsLoaded()) {
        canvas.DrawSurface({ x, y }, m_panelSheet->Surface(),
            Rect::FromPointSize({ cellColumn * W, side * H }, { W, H }), m_panelSheet->IsKeyed());
    } else {
        // Without the sheet, a 2-pixel frame in the highlight or side colour surrounds a
        // shadow-coloured fill.
        canvas.FillRect(Rect::FromPointSize({ x, y }, { W, H }), selected ? theme::kHighlight : kSideColour[side]);
        canvas.FillRect(Rect::FromPointSize({ x + 2, y + 2 }, { W - 4, H - 4 }), theme::kButtonShadow);
    }
    // 2. The picture: a campaign leader, a leader, or the unit's own picture.
    const Point centre { x + W / 2, y + H / 2 };
    const bool validNation = nation >= 0 && nation < kNations;
    const int nodeId = unit.m_node ? unit.m_node->m_id : 0;
    // The campaign leader picture is used when the node's id equals m_campaignForceId. Leader
    // sheets use the node id modulo 84, and leaders without a node use cell 0.
    if (validNation && unit.m_node && nodeId == m_campaignForceId) {
        DrawSheetCell(canvas, m_campaignLeaderSheets[static_cast<std::size_t>(nation)].get(), nodeId % 24, kLeaderCell,
            { centre.x - 26, centre.y - 26 });
    } else if (validNation && leader) {
        DrawSheetCell(canvas, m_leaderSheets[static_cast<std::size_t>(nation)].get(), unit.m_node ? nodeId % 84 : 0,
            kLeaderCell, { centre.x - 26, centre.y - 26 });
    } else if (m_view) {
        // The unit's full-size picture, turned as it stands on the map.
        const HexPos v = m_view->RotateHex(column, row);
        const BitmapSurface* picture = m_view->GetUnitSurface(unit, 0, v.column, v.row);
        if (picture && picture->IsLoaded()) {
            // The picture holds kPositions frames side by side. ScreenFacingIndex picks the frame
            // for the unit's facing.
            const int w = picture->Width() / CAnimationView::kPositions;
            const int h = picture->Height();
            const int cell = m_view->ScreenFacingIndex(unit.m_facing);
            canvas.DrawSurface({ centre.x - w / 2, centre.y - h / 2 }, picture->Surface(),
                Rect::FromPointSize({ cell * w, 0 }, { w, h }), picture->IsKeyed());
        }
    }
    // 3. The texts.
    const PanelTexts t = DescribeUnit(unit, column, row);
    canvas.SetTransparentText(true);
    canvas.SetTextAlign(gfx::HAlign::Centre, gfx::VAlign::Baseline);
    canvas.SetFont(m_nameFont.get());
    canvas.SetTextColour(kBlack);
    // The name is drawn black one pixel up-left of the white copy, which gives it a shadow.
    canvas.TextOut({ x + 93, y + 11 }, t.name);
    canvas.SetTextColour(kWhite);
    canvas.TextOut({ x + 94, y + 12 }, t.name);
    canvas.SetFont(m_numberFont.get());
    const auto number = [&](Point at, const std::string& text, Pixel colour) {
        canvas.SetTextColour(colour);
        canvas.TextOut({ x + at.x, y + at.y }, text);
    };
    // Strength turns yellow when below the type's full strength.
    number({ 93, 37 }, t.strength, type && unit.m_strength < type->m_fullStrength ? kYellow : kWhite);
    number({ 134, 61 }, t.action, kWhite);
    number({ 52, 109 }, t.fire, kWhite);
    Pixel moraleColour = kWhite;
    if (!hidden) {
        const int morale = m_game->GetStackMorale(unit, column, row);
        const int full = unit.m_node ? unit.m_node->m_rating : 6;
        // Morale is red above the unit's rating and yellow below the node's rating (6 without a
        // node). Info-hidden units stay white.
        if (morale > unit.m_rating)
            moraleColour = kRed;
        else if (morale < full)
            moraleColour = kYellow;
    }
    number({ 52, 61 }, t.morale, moraleColour);
    // Defence turns red for types with target flag 0x1.
    number({ 93, 134 }, t.defense, !hidden && type && (type->m_targetFlags & 0x1) ? kRed : kWhite);
    number({ 134, 109 }, t.assault, kWhite);
    // 4. The carrier mark.
    const BitmapSurface* nationSheet = m_view ? m_view->GetNationIconSheet(nation) : nullptr;
    const bool inLoad = HasStatus(unit, kCarried) || HasStatus(unit, kLoaded);
    const bool carrier = type && (type->IsCarrier() || (type->m_moveFlags & 0x400));
    if (inLoad || carrier) {
        // Nations above 1 use cells 32 and 33. Nations 0 and 1 add the side, so a carried unit of
        // side 1 uses 175.
        const int cell = nation > 1 ? (inLoad ? 32 : 33) : (inLoad ? 174 : 176) + side;
        DrawSheetCell(canvas, nationSheet, cell, kIconCell, { x + 146, y + 109 });
    }
    // 5, 6. The status and capability marks.
    Point at { x + 10, y + 14 };
    for (int cell : StatusMarks(unit, column, row)) {
        DrawMark(canvas, side, cell, at);
        at.y += 16;
    }
    at = { x + 10, y + 136 };
    for (int cell : CapabilityMarks(unit)) {
        DrawMark(canvas, side, cell, at);
        at.y -= 16;
    }
    // 7. The bar.
    canvas.SetFont(m_numberFont.get());
    canvas.SetTextColour(kWhite);
    canvas.TextOut({ x + 24, y + 151 + kBarHeight }, t.bar);
    if (!hidden) {
        // Action mode uses the action points directly as the percent. Every mode is clamped to 0
        // to 100.
        int percent = unit.m_actionPoints;
        if (m_barMode == kBarStrength)
            percent = type && type->m_fullStrength > 0 ? unit.m_strength * 100 / type->m_fullStrength : 0;
        else if (m_barMode == kBarMorale) {
            const int full = unit.m_node ? unit.m_node->m_rating : 6;
            percent = full > 0 ? unit.m_rating * 100 / full : 0;
        }
        percent = std::clamp(percent, 0, 100);
        // A 2-pixel white tick marks the fire cost's share of the bar. It is drawn before the
        // fill, which paints over any part it overlaps.
        if (m_barMode == kBarAction && !m_game->IsOptionSet(0x80) && type && type->m_fireApCost != 0) {
            const int mx = x + 48 + kBarWidth * type->m_fireApCost / 100;
            canvas.FillRect({ mx - 1, y + 149, mx + 1, y + 159 }, kWhite);
        }
        canvas.FillRect(
            Rect::FromPointSize({ x + 48, y + 151 }, { kBarWidth * percent / 100, kBarHeight }), kBarColour[m_barMode]);
    }
    // 8. The side mark.
    const int sideCell = nation > 1 ? 35 : (side == 1 ? 208 : 209);
    DrawSheetCell(canvas, nationSheet, sideCell, kIconCell, { x + 149, y + 9 });
    // y is passed by reference, so the caller's next panel starts below this one.
    y += H;
}

void CInfoBoxWnd::DrawStackUnitPanel(gfx::Surface& target, int index, int column, int row, int x, int y)
{
    if (!m_game || !m_game->m_map.IsOnMap(column, row))
        return;
    // Draws a panel for any hex. y is taken by value here, so the caller's position is not
    // advanced. A negative index skips the walk and then returns.
    const UnitNode* node = m_game->m_stacks.At(column, row).Head();
    for (int i = 0; node && i < index; ++i)
        node = node->next;
    if (!node || index < 0)
        return;
    // Selection is shown only for the hex this box currently lists.
    const bool selected = column == m_column && row == m_row && index < static_cast<int>(m_entries.size())
        && m_entries[static_cast<std::size_t>(index)].selected;
    DrawUnitPanel(target, node, column, row, selected, x, y);
}

std::string CInfoBoxWnd::PairText(const int values[2]) const
{
    // Each half turns into "?" when its own side is fogged, for example "3/?".
    const bool hidden0 = IsFogged(0);
    const bool hidden1 = IsFogged(1);
    return (hidden0 ? std::string("?") : Number(values[0])) + "/" + (hidden1 ? std::string("?") : Number(values[1]));
}

std::vector<std::string> CInfoBoxWnd::DescribeHex() const
{
    std::vector<std::string> lines;
    if (!m_game || !m_game->m_map.IsOnMap(m_column, m_row))
        return lines;
    const int x = m_column;
    const int y = m_row;
    const int flags = m_game->m_hexFlags.At(x, y);
    String text;
    // The first line's name is chosen in order of precedence: damage, rubble, a bridge, a pontoon,
    // then the terrain name.
    if (flags & 0x200)
        text = "Damaged";
    else if (flags & 0x100)
        text = "Rubble";
    else if (m_game->m_map.IsRoadAcrossWater(x, y))
        text = "Bridge";
    else if (m_game->HasPontoon(x, y))
        PontoonBridgeText(m_game->m_pontoons.At(x, y), text);
    else
        m_game->GetHexTerrainName(text, x, y);
    std::string first = text.str();
    if (m_game->IsHexContentShown(x, y)) {
        // These suffixes are appended in this fixed order, and only when the game shows the hex's
        // contents.
        for (const auto& [bit, mark] :
            { std::pair { 0x10, " (IP)" }, { 0x80, " (TR)" }, { 0x20, " (BK)" }, { 0x400, " (PB)" },
                { 0x2000, " (CV)" }, { 0x1, " (MN1)" }, { 0x2, " (MN2)" }, { 0x4, " (MN3)" }, { 0x8, " (BLK)" } })
            if (flags & bit)
                first += mark;
    }
    lines.push_back(first);
    String elevation;
    m_game->m_map.GetElevationText(elevation, x, y);
    lines.push_back(elevation.str());
    lines.push_back("Objective");
    const ObjectiveCell& objective = m_game->m_objectives.At(x, y);
    // A negative value v stands for -1 - v, so -1 shows 0 and -3 shows 2. Such values show "?"
    // while the default side of the objective's nation is fogged.
    if (objective.value < 0 && IsFogged(DefaultSideOfNation(objective.nation)))
        lines.push_back("?");
    else
        lines.push_back(Number(objective.value < 0 ? -1 - objective.value : objective.value));
    lines.push_back("Wrecks");
    lines.push_back(Number(m_game->GetWreckValue(x, y)));
    lines.push_back("Concealment");
    lines.push_back(Number(m_game->GetHexConcealment(x, y)));
    lines.push_back("Visibility");
    lines.push_back(Number(m_game->m_visibility));
    lines.push_back("Air Power");
    lines.push_back(PairText(m_game->m_airPower));
    lines.push_back("Smoke");
    lines.push_back(PairText(m_game->m_smoke));
    // The starshell pair appears only at night, so the line count varies.
    if (m_game->m_night) {
        lines.push_back("Starshells");
        lines.push_back(PairText(m_game->m_starshells));
    }
    lines.push_back("Ammo");
    lines.push_back(PairText(m_game->m_ammo));
    return lines;
}

void CInfoBoxWnd::DrawHexDescription(Canvas& canvas, int x0, int y0)
{
    canvas.SetFont(m_hexFont.get());
    canvas.SetTransparentText(true);
    const std::vector<std::string> lines = DescribeHex();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const bool left = n % 2 == 0;
        // Lines alternate label and value, two to a row, with rows 20 pixels apart. Values are
        // right-aligned at x0 + 178.
        const Point at { left ? x0 + 4 : x0 + 178, y0 + 16 + static_cast<int>(n / 2) * 20 };
        canvas.SetTextAlign(left ? gfx::HAlign::Left : gfx::HAlign::Right, gfx::VAlign::Baseline);
        canvas.SetTextColour(kBlack);
        canvas.TextOut(at, lines[n]);
        canvas.SetTextColour(kWhite);
        // The white copy is offset (2, 1) from the black one, which leaves a shadow behind the
        // text.
        canvas.TextOut({ at.x + 2, at.y + 1 }, lines[n]);
    }
}
