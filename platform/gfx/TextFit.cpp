#include "platform/gfx/TextFit.h"

#include <algorithm>

#include "platform/gfx/Font.h"

namespace platform::gfx {

namespace {

    bool IsContinuationByte(std::string_view text, std::size_t at)
    {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    }

    // A cut that does not split a UTF-8 sequence: back over continuation bytes,
    // not below `lowest`.
    std::size_t CharacterBoundary(std::string_view text, std::size_t lowest, std::size_t cut)
    {
        while (cut > lowest && IsContinuationByte(text, cut))
            --cut;
        return cut;
    }

    // The longest piece of text from `start` (one character at least, at most
    // `limit` bytes) that fits the width.
    std::size_t LongestFittingEnd(
        const TextMeasure& measure, std::string_view text, std::size_t start, std::size_t limit, int width)
    {
        const std::size_t last = limit >= text.size() - start ? text.size() : start + limit;
        std::size_t lo = start + 1, hi = last;
        // Widths grow with the length: the last end that fits, by halves.
        while (lo < hi) {
            const std::size_t mid = hi - (hi - lo) / 2;
            if (measure(text.substr(start, mid - start)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        std::size_t end = CharacterBoundary(text, start, std::min(lo, last));
        // At least one whole character, whatever its width.
        if (end == start)
            for (end = start + 1; IsContinuationByte(text, end);)
                ++end;
        return end;
    }

} // namespace

int InkWidth(const Font& font, std::string_view text)
{
    int pen = 0;
    int reach = 0;
    for (const char32_t c : Font::Decode(text)) {
        const Font::Glyph& glyph = font.GetGlyph(c);
        if (glyph.width > 0)
            reach = std::max(reach, pen + glyph.left + glyph.width);
        pen += glyph.advance;
    }
    return std::max(pen, reach);
}

std::vector<std::string> WrapTextLines(
    std::string_view text, int width, const TextMeasure& measure, std::size_t maxLines, std::size_t maxLineLength)
{
    const std::size_t length = text.size();
    const auto fits = [&](std::size_t from, std::size_t to) {
        return to - from <= maxLineLength && measure(text.substr(from, to - from)) <= width;
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < length && lines.size() < maxLines) {
        std::size_t end = length;
        std::size_t next = length;
        if (!fits(start, length)) {
            // The last blank whose words before it fit; the blank is dropped.
            std::size_t blank = std::string_view::npos;
            for (std::size_t b = text.find(' ', start + 1); b != std::string_view::npos && fits(start, b);
                 b = text.find(' ', b + 1))
                blank = b;
            if (blank != std::string_view::npos) {
                end = blank;
                next = blank + 1;
            } else {
                end = LongestFittingEnd(measure, text, start, maxLineLength, width);
                next = end;
            }
        }
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> WrapTextCutLast(
    std::string_view text, int width, const TextMeasure& measure, std::size_t maxLines)
{
    if (maxLines == 0)
        return {};
    std::vector<std::string> lines = WrapTextLines(text, width, measure, maxLines + 1);
    if (lines.size() <= maxLines)
        return lines;
    // The rest from the last line's start: the lines before it, each with
    // the blank its break dropped.
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < maxLines; ++i) {
        start += lines[i].size();
        if (start < text.size() && text[start] == ' ')
            ++start;
    }
    lines.resize(maxLines);
    lines.back() = FitTextToWidth(text.substr(start), width, measure);
    return lines;
}

std::string FitTextToWidth(std::string_view text, int width, const TextMeasure& measure)
{
    if (measure(text) <= width)
        return std::string(text);
    constexpr std::string_view kEllipsis = "...";
    // The most characters that leave room for the three dots.
    std::size_t lo = 0, hi = text.size();
    const auto fitsWithDots
        = [&](std::size_t n) { return measure(std::string(text.substr(0, n)) + std::string(kEllipsis)) <= width; };
    while (lo < hi) {
        const std::size_t mid = hi - (hi - lo) / 2;
        if (fitsWithDots(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    std::size_t cut = CharacterBoundary(text, 0, lo);
    // A cut after blanks ends in the dots, not in a gap before them.
    while (cut > 0 && text[cut - 1] == ' ')
        --cut;
    if (cut == 0 && !fitsWithDots(0))
        return {};
    return std::string(text.substr(0, cut)) + std::string(kEllipsis);
}

} // namespace platform::gfx
