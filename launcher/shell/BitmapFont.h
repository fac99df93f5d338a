#pragma once
// The launcher's glyph sheet: 16 x 16 cells, character c in column c mod 16
// and row c div 16 (codes read unsigned). Text takes the colour it is drawn
// in; only whether a glyph pixel is 0 matters.

#include <string_view>

#include "launcher/shell/Colour16.h"
#include "launcher/shell/Image16.h"

class BitmapFont {
public:
    // The sheet starts transparent.
    BitmapFont(int cellWidth, int cellHeight, int advance);

    // The opaque pixels of that rectangle of `image`, to the sheet's corner.
    void LoadGlyphs(const Image16& image, int x, int y, int columns, int rows);
    // One cell a character, `advance` apart, up to the end or a NUL.
    void DrawText(platform::gfx::Surface& target, int x, int y, std::string_view text, Colour16 colour) const;
    // The same with a one-pixel rim round every letter, in `rim`: light
    // letters in a dark rim read on any ground.
    void DrawRimmedText(
        platform::gfx::Surface& target, int x, int y, std::string_view text, Colour16 colour, Colour16 rim) const;

    const Image16& Sheet() const { return m_sheet; }

private:
    Image16 m_sheet;
    int m_cellWidth;
    int m_cellHeight;
    int m_advance;
};
