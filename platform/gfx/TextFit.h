#pragma once
// Texts made to fit a field of a given width, measured as the text is drawn:
// wrapped at blanks into lines, or cut to one line ending in "...". The
// launcher's screens and the battle window's pages share these.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gfx {

class Font;

// How many pixels wide a text is drawn.
using TextMeasure = std::function<int(std::string_view)>;

// The width the font covers with the text: its advances, or further where
// the last glyphs reach past them.
int InkWidth(const Font& font, std::string_view text);

// The text wrapped at blanks into lines each at most `width` pixels wide (a
// word wider than that breaks where the width ends, losing no character, and
// no line holds more than maxLineLength bytes); at most maxLines lines. The
// blank at a break is dropped. An empty text gives no lines.
std::vector<std::string> WrapTextLines(std::string_view text, int width, const TextMeasure& measure,
    std::size_t maxLines, std::size_t maxLineLength = std::string_view::npos);

// The text wrapped as above into at most maxLines lines; when it does not
// all fit, the last line holds the rest cut to the width and ending in "...".
std::vector<std::string> WrapTextCutLast(
    std::string_view text, int width, const TextMeasure& measure, std::size_t maxLines);

// One line for a field `width` pixels wide: the text itself when it fits,
// else as much of it as fits followed by "..." (nothing when not even the
// dots fit).
std::string FitTextToWidth(std::string_view text, int width, const TextMeasure& measure);

} // namespace platform::gfx
