/*
 * Keeps a floating panel window in step with the game. The setters record a hex and a stack
 * position, or a unit record with position -1, then UpdateStackWindow checks the hex and moves to
 * the first unit that may be shown. Repaint draws the map or grey behind the info box's panel.
 * Each change of place or shown state goes out through the placer. m_hidden is a sticky hide that
 * only a new entry, selection or record clears, while m_shown follows what may be seen.
 */
#include "frame/StackWnd.h"

#include <algorithm>

#include "frame/InfoBoxWnd.h"
#include "mapview/MapView.h"

using namespace platform;

namespace {

// The status bit that IsUnitShown reads as a passenger.
constexpr std::uint32_t kCarried = 0x10;

} // namespace

CStackWnd::CStackWnd(CMapView* view, CInfoBoxWnd* infoBox)
    : m_view(view)
    , m_infoBox(infoBox)
{
}

CStackWnd::~CStackWnd() = default;

int CStackWnd::OnCreate()
{
    if (CDirectDrawWnd::OnCreate() == -1)
        return -1;
    FitToPanel();
    return 0;
}

void CStackWnd::OnSize(Size client)
{
    // A zero or negative size leaves the back buffer as it is.
    if (client.width > 0 && client.height > 0)
        ResizeBackBuffer(client.width, client.height);
    CDirectDrawWnd::OnSize(client);
}

void CStackWnd::FitToPanel()
{
    m_place = Rect::FromPointSize(m_place.TopLeft(), { m_infoBox->PanelWidth(), m_infoBox->PanelHeight() });
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CStackWnd::PlaceAtStart()
{
    // Uses the current size, so FitToPanel comes first; bounds 0,0-800,600 and a 200x100 window
    // give centre (600,150) and top-left (500,100).
    const Point centre { m_bounds.left + m_bounds.Width() * 3 / 4, m_bounds.top + m_bounds.Height() / 4 };
    m_place
        = Rect::FromPointSize({ centre.x - m_place.Width() / 2, centre.y - m_place.Height() / 2 }, m_place.GetSize());
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CStackWnd::SetShown(bool shown)
{
    // No placer call when nothing changes.
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CStackWnd::ShowStackWindow(bool show)
{
    m_hidden = !show;
    SetShown(show);
}

void CStackWnd::SetStackEntry(int column, int row, int index)
{
    m_hidden = false;
    m_column = column;
    m_row = row;
    m_index = index;
    UpdateStackWindow();
}

void CStackWnd::SetFromSelection(int column, int row, const std::vector<int>& indices)
{
    // An empty selection starts at position 0.
    SetStackEntry(column, row, indices.empty() ? 0 : indices.front());
}

void CStackWnd::ShowUnitRecord(const PlacedUnit& unit, int column, int row)
{
    m_hidden = false;
    // Position -1 marks record mode, which UpdateStackWindow, Repaint and the mouse handler check.
    m_index = -1;
    m_unit = unit;
    m_column = column;
    m_row = row;
    UpdateStackWindow();
}

int CStackWnd::StackCount() const
{
    const CGame* game = m_view->GetGame();
    if (!game || !game->m_map.IsOnMap(m_column, m_row))
        return 0;
    return static_cast<int>(game->m_stacks.At(m_column, m_row).Count());
}

bool CStackWnd::IsUnitShown(int index) const
{
    const CGame* game = m_view->GetGame();
    if (!game || !game->m_map.IsOnMap(m_column, m_row) || index < 0)
        return false;
    const UnitNode* previous = nullptr;
    const UnitNode* node = game->m_stacks.At(m_column, m_row).Head();
    for (int i = 0; node && i < index; ++i) {
        previous = node;
        node = node->next;
    }
    if (!node)
        return false;
    // A passenger after a carrier is hidden only when the hex's side is hidden; a target the game
    // hides is never shown, and any other unit of a visible side is.
    bool shown = true;
    // A passenger rides in the carrier listed before it.
    if (HasStatus(node->value, kCarried) && previous && previous->value.m_type)
        shown = !previous->value.m_type->IsCarrier();
    if (game->IsTargetHidden(node->value, m_column, m_row))
        return false;
    return game->IsSideHidden(game->SideInHex(m_column, m_row)) ? shown : true;
}

int CStackWnd::NextShown(int index, int count) const
{
    for (int step = 0; step < count; ++step) {
        // With count 4 and index 2 the candidates are 2, 3, 0, 1.
        const int candidate = (index + step) % count;
        if (IsUnitShown(candidate))
            return candidate;
    }
    return -1;
}

void CStackWnd::UpdateStackWindow()
{
    if (m_hidden)
        return;
    if (m_index == -1) {
        SetShown(true);
        Repaint();
        return;
    }
    const CGame* game = m_view->GetGame();
    if (!game || !game->HexHasUnits(m_column, m_row)) {
        ShowStackWindow(false);
        return;
    }
    const int count = StackCount();
    // A position past the stack's end hides the window until a new entry comes.
    if (m_index >= count) {
        ShowStackWindow(false);
        return;
    }
    const int next = NextShown(m_index, count);
    if (next == -1) {
        // Nothing of the hex may be shown: out of sight, not hidden for good.
        SetShown(false);
        return;
    }
    m_index = next;
    SetShown(true);
    Repaint();
}

void CStackWnd::MoveTopRightTo(int x, int y)
{
    // x 700 with a 200-wide window puts the left edge at 500.
    m_place = Rect::FromPointSize({ x - m_place.Width(), y }, m_place.GetSize());
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CStackWnd::MoveBy(int dx, int dy)
{
    Rect moved = m_place.Offset(dx, dy);
    // Within the frame's client area.
    if (!m_bounds.IsEmpty()) {
        // The max keeps each upper limit at least the lower one, so a window wider or taller than
        // the bounds pins to their left or top; bounds 0-800 and width 200 clamp a left of 650 to
        // 600.
        const int x = std::clamp(moved.left, m_bounds.left, std::max(m_bounds.left, m_bounds.right - moved.Width()));
        const int y = std::clamp(moved.top, m_bounds.top, std::max(m_bounds.top, m_bounds.bottom - moved.Height()));
        moved = Rect::FromPointSize({ x, y }, moved.GetSize());
    }
    m_place = moved;
    if (m_placer)
        m_placer(m_place, m_shown);
}

void CStackWnd::SetOpaque(bool opaque)
{
    m_opaque = opaque;
    Repaint();
}

void CStackWnd::Repaint()
{
    if (!Host() || !m_shown)
        return;
    const Size client = ClientSize();
    if (client.width <= 0 || client.height <= 0)
        return;
    gfx::Surface& back = BackBuffer();
    // Otherwise the map view draws the map under the window as its background.
    if (m_opaque) {
        gfx::Canvas canvas(back);
        canvas.FillRect(Rect::FromSize(client), kOpaqueGrey);
    } else {
        m_view->DrawMapUnderWindow(*this);
    }
    if (m_index == -1) {
        int y = 0;
        // The record is in no stack, so it is wrapped in a node for the panel drawer.
        UnitNode node(m_unit);
        m_infoBox->DrawUnitPanel(back, &node, m_column, m_row, false, 0, y);
    } else {
        m_infoBox->DrawStackUnitPanel(back, m_index, m_column, m_row, 0, 0);
    }
    PresentClient();
}

void CStackWnd::OnMouse(const MouseEvent& event)
{
    // Drag points are taken in frame-client points, since the window moves under the cursor and
    // its own points would shift with each move.
    const Point inFrame { event.point.x + m_place.left, event.point.y + m_place.top };
    switch (event.kind) {
    case MouseKind::RightDown: {
        const CGame* game = m_view->GetGame();
        if (m_index == -1 || !game || !game->HexHasUnits(m_column, m_row))
            break;
        const int count = StackCount();
        if (count == 0)
            break;
        // Stepping starts one past the current unit and wraps, so count 3 at position 2 starts at
        // 0; with none shown the position stays.
        const int next = NextShown((m_index + 1) % count, count);
        if (next != -1)
            m_index = next;
        Repaint();
        break;
    }
    case MouseKind::LeftDown:
        if (m_index == -1)
            break;
        // A click the panel uses starts no drag.
        if (m_infoBox->ClickPanel(m_index, event.point)) {
            Repaint();
            break;
        }
        Repaint();
        m_dragAnchor = inFrame;
        break;
    case MouseKind::Move:
        // An anchor x of -1 means no drag is under way.
        if (m_dragAnchor.x != -1 && (event.buttons & kMouseLeft) && !(inFrame == m_dragAnchor)) {
            MoveBy(inFrame.x - m_dragAnchor.x, inFrame.y - m_dragAnchor.y);
            m_dragAnchor = inFrame;
        }
        break;
    case MouseKind::LeftUp:
        m_dragAnchor = { -1, -1 };
        Repaint();
        break;
    default:
        break;
    }
    // The keys stay the frame's: every press of a button (a drag's moves and
    // its release aside) hands the keyboard back at its end.
    switch (event.kind) {
    case MouseKind::LeftDown:
    case MouseKind::LeftDouble:
    case MouseKind::RightDown:
    case MouseKind::RightDouble:
        if (m_giveFocusBack)
            m_giveFocusBack();
        break;
    default:
        break;
    }
}
