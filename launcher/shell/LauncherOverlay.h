#pragma once
// The text of a launcher screen, written over a copy of its finished picture
// in the launcher's face (DejaVu Sans Bold, 16-pixel cells), each line opaque
// on the screens' dark brown.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Surface.h"

class LauncherOverlay {
public:
    // A line as drawn: its corner, text (without the line feed) and colour.
    struct DrawnText {
        int x = 0;
        int y = 0;
        std::string text;
        platform::gfx::Pixel colour = 0;
        bool operator==(const DrawnText&) const = default;
    };

    static constexpr platform::gfx::Pixel kBackColour = platform::gfx::Rgb(44, 39, 38);
    static platform::gfx::FontSpec FontSpec();

    LauncherOverlay(platform::gfx::Surface& picture, const platform::gfx::Font& font)
        : m_picture(picture)
        , m_font(font)
    {
    }

    // The text with its top-left at (x, y) inside its box: one trailing line
    // feed is not drawn (the caller's text stays as it is), a text wider
    // than the box from x to its right edge ends in "..." where it is cut,
    // and nothing is drawn outside the box.
    void DrawTextLine(int x, int y, std::string_view text, platform::gfx::Pixel colour, const platform::Rect& box);

    // The width the font covers with the text: its advances, or further
    // where the last glyphs reach past them.
    static int TextWidth(const platform::gfx::Font& font, std::string_view text);
    int TextWidth(std::string_view text) const { return TextWidth(m_font, text); }

    platform::gfx::Surface& Picture() { return m_picture; }
    // Tests: every line drawn from now on is also added to the list.
    void RecordInto(std::vector<DrawnText>* record) { m_record = record; }

private:
    std::vector<DrawnText>* m_record = nullptr;
    platform::gfx::Surface& m_picture;
    const platform::gfx::Font& m_font;
};
