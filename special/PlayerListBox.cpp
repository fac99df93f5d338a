/*
 * Keeps one flags byte per row beside a dialog list box and paints each row itself once Subclass
 * has made it the list's painter. Fill, AddRow and DeleteRow change the flags and, when a control
 * is attached, the list's texts in step, so row i's text and flags match. Without a control only
 * the flags change. PaintItem draws the background, the picture, the name and then the focus
 * frame, in that order.
 */
#include "special/PlayerListBox.h"

#include "mapview/graphics/FontObjects.h"
#include "platform/gfx/Canvas.h"

using platform::Rect;
using platform::gfx::Canvas;
using platform::gfx::Surface;

namespace {

// A dotted frame of inverted pixels.
void DrawFocusFrame(Surface& item)
{
    const int w = item.Width();
    const int h = item.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && (x + y) % 2 == 0)
                item.Row(y)[x] ^= 0xFFFFFF;
}

} // namespace

CPlayerListBox::CPlayerListBox(int side)
    : m_side(side)
    , m_normal(CreateFontObject("MS Sans Serif", 14, 400))
    , m_bold(CreateFontObject("MS Sans Serif", 14, 700))
{
}

CPlayerListBox::~CPlayerListBox() = default;

void CPlayerListBox::Subclass(platform::ui::IDialogControls& controls, int id)
{
    m_controls = &controls;
    m_id = id;
    controls.SetListPainter(id, this);
}

void CPlayerListBox::Fill(const std::vector<GamePlayer>& players)
{
    m_data.clear();
    if (m_controls)
        m_controls->ListClear(m_id);
    for (const GamePlayer& player : players)
        AddRow(player);
}

int CPlayerListBox::AddRow(const GamePlayer& player)
{
    m_data.push_back(player.flags);
    if (m_controls)
        m_controls->ListAdd(m_id, player.name.str());
    // The new row is the last, so its index is the count less one.
    return int(m_data.size()) - 1;
}

void CPlayerListBox::DeleteRow(int index)
{
    if (index < 0 || index >= int(m_data.size()))
        return;
    m_data.erase(m_data.begin() + index);
    if (!m_controls)
        return;
    // The list has no single delete: it is rebuilt without the row.
    std::vector<std::string> texts;
    // The remaining texts are copied and the selection is read before the list is cleared and
    // rebuilt.
    for (int i = 0; i < m_controls->ListCount(m_id); ++i)
        if (i != index)
            texts.push_back(m_controls->ListText(m_id, i));
    const int selected = m_controls->GetListSelection(m_id);
    m_controls->ListClear(m_id);
    for (const std::string& text : texts)
        m_controls->ListAdd(m_id, text);
    // A selection below the removed row moves up one: deleting row 2 with row 5 selected selects
    // row 4. Deleting the selected row makes no SetListSelection call.
    if (selected >= 0 && selected != index)
        m_controls->SetListSelection(m_id, selected > index ? selected - 1 : selected);
}

int CPlayerListBox::GetCurSel() const { return m_controls ? m_controls->GetListSelection(m_id) : -1; }

void CPlayerListBox::SetCurSel(int index)
{
    if (m_controls)
        m_controls->SetListSelection(m_id, index);
}

void CPlayerListBox::SetItemData(int index, std::uint8_t flags)
{
    if (index >= 0 && index < int(m_data.size()))
        m_data[std::size_t(index)] = flags;
}

std::uint8_t CPlayerListBox::GetItemData(int index) const
{
    // An index out of range reads as 0, so such a row never takes the done colour.
    return index >= 0 && index < int(m_data.size()) ? m_data[std::size_t(index)] : 0;
}

void CPlayerListBox::Redraw()
{
    if (m_controls)
        m_controls->RedrawList(m_id);
}

void CPlayerListBox::PaintItem(int index, const std::string& text, platform::ui::ListItemState state, Surface& item)
{
    // A negative index paints nothing, not even the background.
    if (index < 0)
        return;
    item.Fill(kBack);
    // Positions past the pictures' eighth show none.
    const int image = index + 1;
    // Row i uses picture i + 1, so row 0 takes the second image and rows 8 and up take none. The
    // strip must also be wide enough for that picture: picture 3 needs 72 pixels.
    if (m_images && image < kImages && m_images->Width() >= (image + 1) * kImageWidth
        && m_images->Height() >= kImageHeight) {
        // Centred vertically: a 14-pixel row and a 12-pixel image give top 1. Image rows that fall
        // outside the item are skipped.
        const int top = (item.Height() - kImageHeight) / 2;
        for (int y = 0; y < kImageHeight; ++y) {
            if (top + y < 0 || top + y >= item.Height())
                continue;
            const auto* from = m_images->Row(y) + image * kImageWidth;
            auto* to = item.Row(top + y);
            for (int x = 0; x < kImageWidth && x < item.Width(); ++x)
                if ((from[x] & 0xFFFFFF) != kMask)
                    to[x] = from[x];
        }
    }
    Canvas canvas(item);
    // Row 0 is drawn in bold.
    canvas.SetFont(index == 0 ? m_bold.get() : m_normal.get());
    canvas.SetTransparentText(true);
    // The done colour shows when the row's flags hold the done bit.
    canvas.SetTextColour(GetItemData(index) & GamePlayer::kDone ? kDoneText : kText);
    canvas.DrawText(Rect { kTextLeft, 0, item.Width(), item.Height() }, text,
        platform::gfx::kTextSingleLine | platform::gfx::kTextVCentre);
    // A selected row and a focused row get the same dotted frame.
    if (state.selected || state.focused)
        DrawFocusFrame(item);
}
