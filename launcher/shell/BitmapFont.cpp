/*
 * Builds a glyph sheet of 16 by 16 cells from keyed art and draws strings by recolouring one cell
 * per character; the rimmed form first stamps the text in the rim colour at the eight neighbouring
 * offsets.
 */
#include "launcher/shell/BitmapFont.h"

#include "launcher/shell/Blitters.h"

BitmapFont::BitmapFont(int cellWidth, int cellHeight, int advance)
    : m_sheet(16 * cellWidth, 16 * cellHeight)
    , m_cellWidth(cellWidth)
    , m_cellHeight(cellHeight)
    , m_advance(advance)
{
}

void BitmapFont::LoadGlyphs(const Image16& image, int x, int y, int columns, int rows)
{
    BlitImageKeyed(m_sheet, 0, 0, image, x, y, columns, rows);
}

void BitmapFont::DrawText(platform::gfx::Surface& target, int x, int y, std::string_view text, Colour16 colour) const
{
    int i = 0;
    for (char ch : text) {
        if (ch == '\0')
            break;
        const auto c = static_cast<unsigned char>(ch);
        // Code 65, for example, reads from column 1, row 4 of the sheet.
        BlitRecolourToTarget(target, x + i * m_advance, y, m_sheet, (c % 16) * m_cellWidth, (c / 16) * m_cellHeight,
            m_cellWidth, m_cellHeight, colour);
        ++i;
    }
}

void BitmapFont::DrawRimmedText(
    platform::gfx::Surface& target, int x, int y, std::string_view text, Colour16 colour, Colour16 rim) const
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                DrawText(target, x + dx, y + dy, text, rim);
    // The letters go last so they cover the rim passes' pixels inside each glyph.
    DrawText(target, x, y, text, colour);
}
