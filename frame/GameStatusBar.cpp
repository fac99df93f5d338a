/*
 * Draws a one-row status bar into the window's back buffer and then presents it: a background
 * fill, the battle values while a battle is on, the centred message pane, a control icon and the
 * right-aligned coordinates pane. Each setter stores its input and calls Paint, which redraws the
 * whole bar. SetValues and SetPaneText skip the repaint when nothing has changed. Icons are
 * 32-pixel cells cut from the mouse view's 2D nation icon sheets, laid out twelve to a row. Paint
 * does nothing until the window has a host and a non-empty client area, so OnCreate and OnSize
 * repaint once those exist.
 */
#include "frame/GameStatusBar.h"

#include "frame/Theme.h"
#include "mapview/MouseView.h"
#include "mapview/graphics/FontObjects.h"

using namespace platform;

namespace {

constexpr int kIconSize = 32;
constexpr int kSheetColumns = 12;
constexpr gfx::Pixel kWhite = 0xFFFFFF;
constexpr gfx::Pixel kBlack = 0x000000;

} // namespace

CGameStatusBar::CGameStatusBar(CMouseView* view)
    : m_view(view)
{
    m_gauge.SetColour(0xC00000);
}

CGameStatusBar::~CGameStatusBar() = default;

int CGameStatusBar::OnCreate()
{
    if (CDirectDrawWnd::OnCreate() == -1)
        return -1;
    // The font is made only after the base window is created. Until then DrawCentredText draws no
    // text.
    m_font = CreateFontObject("MS Sans Serif", 14, 700);
    Paint();
    return 0;
}

void CGameStatusBar::OnSize(Size client)
{
    CDirectDrawWnd::OnSize(client);
    if (client.width > 0 && client.height > 0)
        Paint();
}

void CGameStatusBar::SetValues(const Values& values)
{
    if (values == m_values)
        return;
    m_values = values;
    Paint();
}

void CGameStatusBar::SetPaneText(int pane, const std::string& text)
{
    // Any pane number other than 0 goes to slot 1, so pane 5 sets the coordinates text.
    std::string& slot = m_panes[pane == 0 ? 0 : 1];
    if (slot == text)
        return;
    slot = text;
    Paint();
}

void CGameStatusBar::SetControlIcon(int code)
{
    // Unlike the other setters, this repaints even when the code is unchanged.
    m_controlIcon = code;
    Paint();
}

int CGameStatusBar::GaugePercent() const
{
    // Integer division truncates: turn 3 of 8 gives 300 / 8 = 37. A zero count returns 0 instead
    // of dividing.
    return m_values.turnCount == 0 ? 0 : m_values.currentTurn * 100 / m_values.turnCount;
}

void CGameStatusBar::DrawSheetCell(int nation, int cell, Point at)
{
    // The 32-pixel cells of the 2D sheets in every view: a 3D view's sheets
    // hold larger cells, of which a 32-pixel corner is no icon.
    const BitmapSurface* sheet = m_view ? m_view->GetNationIconSheet2D(nation) : nullptr;
    if (!sheet || !sheet->IsLoaded())
        return;
    // Cell to pixel position: cell 182 is column 182 % 12 = 2 and row 15, so it is read from (64,
    // 480).
    const Point from { (cell % kSheetColumns) * kIconSize, (cell / kSheetColumns) * kIconSize };
    gfx::Canvas canvas(BackBuffer());
    canvas.DrawSurface(at, sheet->Surface(), Rect::FromPointSize(from, { kIconSize, kIconSize }), sheet->IsKeyed());
}

void CGameStatusBar::DrawCentredText(
    gfx::Canvas& canvas, int x, int middle, const std::string& text, gfx::Pixel colour, gfx::HAlign align)
{
    if (!m_font)
        return;
    canvas.SetFont(m_font.get());
    canvas.SetTextColour(colour);
    canvas.SetTransparentText(true);
    canvas.SetTextAlign(align, gfx::VAlign::Top);
    // The text's top is placed half its height above middle, which centres it vertically. Whether
    // x is its centre or its right edge depends on align.
    canvas.TextOut({ x, middle - canvas.TextExtent(text).height / 2 }, text);
}

void CGameStatusBar::Paint()
{
    if (!Host())
        return;
    const Size client = ClientSize();
    if (client.width <= 0 || client.height <= 0)
        return;
    gfx::Canvas canvas(BackBuffer());
    canvas.FillRect(Rect::FromSize(client), theme::kButtonFace);
    const int right = client.width;
    const int middle = client.height / 2;

    if (m_values.battle)
        PaintBattleValues(canvas, middle);
    DrawCentredText(canvas, client.width / 2, middle, m_panes[0], kWhite);
    // Codes outside 1 to 4 draw no icon. The icon sits 86 pixels from the right edge, to the left
    // of the coordinates text, which ends 10 pixels from the edge.
    if (m_controlIcon >= 1 && m_controlIcon <= 4)
        DrawSheetCell(0, kControlCells[m_controlIcon], { right - 86, middle - 16 });
    DrawCentredText(canvas, right - 10, middle, m_panes[1], kBlack, gfx::HAlign::Right);
    PresentClient();
}

void CGameStatusBar::PaintBattleValues(gfx::Canvas& canvas, int middle)
{
    const int left = 0;
    // The nations of the side to move.
    for (int i = 0; i < 2; ++i) {
        const int nation = m_values.nations[i];
        if (nation == -1)
            continue;
        // Nations 0 and 1 each have their own cell in their sheet; every other nation uses cell
        // 34.
        const int cell = nation == 0 ? 199 : nation == 1 ? 198 : 34;
        // A skipped -1 nation still keeps its 20-pixel slot, so the second nation is always drawn
        // at the same place.
        DrawSheetCell(nation, cell, { left - 4 + 20 * i, middle - 16 });
    }
    DrawCentredText(canvas, 50, middle, std::to_string(m_values.currentTurn), kWhite);
    m_gauge.Draw(canvas, { left + 60, middle - 4 }, GaugePercent());
    DrawCentredText(canvas, 159, middle, std::to_string(m_values.turnCount), kWhite);

    // The per-side value with its icon (sheet position 64, 480 is cell 182).
    DrawSheetCell(0, (480 / kIconSize) * kSheetColumns + 64 / kIconSize, { 169, middle - 16 });
    DrawCentredText(canvas, 201, middle, m_values.sideValue == -1 ? "?" : std::to_string(m_values.sideValue), kWhite);
    if (m_values.night) {
        // Same arithmetic as above: row 96 / 32 = 3 and column 352 / 32 = 11 give cell 3 * 12 + 11
        // = 47.
        DrawSheetCell(0, (96 / kIconSize) * kSheetColumns + 352 / kIconSize, { 229, middle - 16 });
        DrawCentredText(
            canvas, 261, middle, m_values.starshells == -1 ? "?" : std::to_string(m_values.starshells), kWhite);
    }
}
