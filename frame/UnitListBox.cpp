/*
 * Paints the items of a dialog list that shows units, and forwards list operations to the dialog's
 * controls once Subclass has stored them. Before that, these operations do nothing or return -1 or
 * 0. For each item, PaintItem gets the unit from the virtual GetUnitAt and blits up to two markers
 * from a sheet of 32-pixel cells, 12 to a row. It then fills the rest of the item white and writes
 * the text. Focus and selection are shown by XOR-inverting pixels. Derived lists choose the unit,
 * whether pictures are shown and which items are disabled.
 */
#include "frame/UnitListBox.h"

#include "ai/Game.h"
#include "frame/Theme.h"
#include "mapview/BitmapSurface.h"
#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Blit.h"
#include "platform/gfx/Canvas.h"

using platform::Rect;
using platform::gfx::Canvas;
using platform::gfx::Pixel;
using platform::gfx::Surface;

namespace {

constexpr int kSheetColumns = 12;
constexpr int kSheetCell = 32;
constexpr Pixel kItemBack = 0xFFFFFF;
constexpr Pixel kItemText = 0x000000;

// XOR with 0xFFFFFF flips every colour channel, so a second pass restores the item.
void InvertRect(Surface& item)
{
    for (int y = 0; y < item.Height(); ++y) {
        Pixel* row = item.Row(y);
        for (int x = 0; x < item.Width(); ++x)
            row[x] ^= 0xFFFFFF;
    }
}

// A dotted frame drawn by inverting every other pixel, so it shows on any
// colour and a second drawing takes it away.
void DrawFocusRect(Surface& item)
{
    const int w = item.Width();
    const int h = item.Height();
    // Only pixels where x + y is even are flipped, which gives the dotted pattern.
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            item.Row(y)[x] ^= 0xFFFFFF;
    };
    for (int x = 0; x < w; ++x) {
        dot(x, 0);
        // With one row, the bottom edge is the top edge, and flipping it a second time would erase
        // it.
        if (h > 1)
            dot(x, h - 1);
    }
    // The corners were flipped by the first loop, so the side edges skip the top and bottom rows.
    for (int y = 1; y + 1 < h; ++y) {
        dot(0, y);
        if (w > 1)
            dot(w - 1, y);
    }
}

} // namespace

CUnitListBox::CUnitListBox(const CGame* game, const BitmapSurface* sheet)
    : m_game(game)
    , m_font(CreateFontObject("MS Sans Serif", 14, 700))
    , m_sheet(sheet)
{
}

CUnitListBox::~CUnitListBox() = default;

void CUnitListBox::Subclass(platform::ui::IDialogControls& controls, int id)
{
    m_controls = &controls;
    m_id = id;
    controls.SetListPainter(id, this);
}

int CUnitListBox::AddString(const std::string& text) { return m_controls ? m_controls->ListAdd(m_id, text) : -1; }

void CUnitListBox::ResetContent()
{
    if (m_controls)
        m_controls->ListClear(m_id);
}

int CUnitListBox::GetCount() const { return m_controls ? m_controls->ListCount(m_id) : 0; }

int CUnitListBox::GetCurSel() const { return m_controls ? m_controls->GetListSelection(m_id) : -1; }

void CUnitListBox::SetCurSel(int index)
{
    if (m_controls)
        m_controls->SetListSelection(m_id, index);
}

void CUnitListBox::ToggleIcons()
{
    m_pictures = !m_pictures;
    if (m_controls)
        m_controls->RedrawList(m_id);
}

const PlacedUnit* CUnitListBox::GetUnitAt(int /*index*/) const { return nullptr; }

void CUnitListBox::DrawMarker(Surface& item, int left, int cell) const
{
    // A sheet source, when one is set, takes the place of the constructor's sheet.
    const BitmapSurface* sheet = m_sheetSource ? m_sheetSource() : m_sheet;
    if (!sheet || !sheet->IsLoaded())
        return;
    // Cell 36 is column 0, row 3: x 0, y 96 + (32 - 14) / 2 = 105, so it takes a 32x14 strip from
    // the middle of the cell. Cell 4 starts at x 128, y 9.
    const Rect from = Rect::FromPointSize(
        { (cell % kSheetColumns) * kSheetCell, (cell / kSheetColumns) * kSheetCell + (kSheetCell - kItemHeight) / 2 },
        { kMarkerWidth, kItemHeight });
    // A sheet too small for the cell draws no marker rather than reading past its edge.
    if (from.right > sheet->Width() || from.bottom > sheet->Height())
        return;
    platform::gfx::BlitOptions options;
    options.keyed = sheet->IsKeyed();
    // The marker is centred vertically in the item.
    platform::gfx::Blit(item, { left, (item.Height() - kItemHeight) / 2 }, sheet->Surface(), from, options);
}

void CUnitListBox::PaintItem(int index, const std::string& text, platform::ui::ListItemState state, Surface& item)
{
    const PlacedUnit* unit = GetUnitAt(index);
    // With no unit, the item is left unpainted. The base list never has one.
    if (!unit)
        return;
    Rect r { 0, 0, item.Width(), item.Height() };
    if (ShowsPictures() && m_pictures && HasStatus(*unit, kUnitDisrupted)) {
        DrawMarker(item, r.left, kDisruptedMarkerCell);
        // Each marker pushes the text area 32 pixels to the right, so the unavailable marker sits
        // after the disrupted one.
        r.left += kMarkerWidth;
    }
    const int side = unit->m_type ? unit->m_type->GetSide() : 0;
    // With no game, the unavailable marker is always drawn.
    if (HasStatus(*unit, kUnitUnavailable) && !(m_game && m_game->IsSideInfoHidden(side))) {
        DrawMarker(item, r.left, kUnavailableMarkerCell);
        r.left += kMarkerWidth;
    }
    Canvas canvas(item);
    // Only the area right of the markers is filled, so the markers are kept.
    canvas.FillRect(r, kItemBack);
    canvas.SetFont(m_font.get());
    canvas.SetTransparentText(true);
    canvas.SetTextColour(IsItemDisabled(index) ? theme::kGrayText : kItemText);
    canvas.DrawText(r, text, platform::gfx::kTextSingleLine | platform::gfx::kTextVCentre);
    if (state.focused)
        DrawFocusRect(item);
    // The selection inverts the whole item, markers and focus dots included.
    if (state.selected)
        InvertRect(item);
}
