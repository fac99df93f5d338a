/*
 * Renders characters with FreeType into cached one-byte-per-pixel coverage bitmaps and measures
 * UTF-8 text with them. The constructor opens a library and the face FontMap names for the spec,
 * then sizes it. Impl owns those handles, plus a fallback face opened at the first character the
 * main face lacks. GetGlyph caches by character, picks the face through FaceFor and copies the
 * rendered bitmap. Extent sums the advances of Decode's code points. A font whose construction
 * failed keeps a null face, and GetGlyph then stores and returns a default Glyph.
 */
#include "platform/gfx/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/gfx/FontMap.h"

namespace platform::gfx {

namespace {

    // A positive height requests a cell height (ascender plus descender), and zero or negative
    // requests the nominal size of its absolute value. With zero resolutions the height is in
    // pixels, in 26.6 fixed point, so -13 becomes 832.
    bool RequestSize(FT_Face face, int height)
    {
        FT_Size_RequestRec request {};
        request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
        request.height = FT_Long(height > 0 ? height : -height) * 64;
        return FT_Request_Size(face, &request) == 0;
    }

} // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // For characters the face lacks, opened at the first such one.
    FT_Face fallback = nullptr;
    bool fallbackTried = false;

    // ASCII is always taken from the main face without a look-up. Other characters come from the
    // fallback only when the main face's index is 0 and the fallback has a glyph, so the main face
    // stays the answer when both lack it.
    FT_Face FaceFor(char32_t c, const FontSpec& spec)
    {
        if (c < 0x80 || FT_Get_Char_Index(face, c) != 0)
            return face;
        // A character the face has no glyph for (the replacement character
        // in a repaired name, say) is drawn from a face that has more.
        if (!fallbackTried) {
            // Set before the attempt, so a missing or unsizable fallback file is tried once, not
            // once per character.
            fallbackTried = true;
            const auto file = FontMap::FallbackFileFor(spec.weight >= 600);
            if (FT_New_Face(library, file.c_str(), 0, &fallback) != 0) {
                fallback = nullptr;
            } else if (!RequestSize(fallback, spec.height == 0 ? -13 : spec.height)) {
                FT_Done_Face(fallback);
                fallback = nullptr;
            }
        }
        if (fallback && FT_Get_Char_Index(fallback, c) != 0)
            return fallback;
        return face;
    }

    // Faces are released before the library they were opened from.
    ~Impl()
    {
        if (fallback)
            FT_Done_Face(fallback);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

Font::Font(FontSpec spec)
    : m_spec(std::move(spec))
    , m_impl(std::make_unique<Impl>())
{
    // Each failure below returns with a null face, so IsValid is false and every glyph stays
    // default.
    if (FT_Init_FreeType(&m_impl->library) != 0) {
        m_impl->library = nullptr;
        return;
    }
    const auto file = FontMap::FileFor(m_spec.face, m_spec.weight >= 600, m_spec.italic);
    if (FT_New_Face(m_impl->library, file.c_str(), 0, &m_impl->face) != 0) {
        m_impl->face = nullptr;
        return;
    }
    if (!RequestSize(m_impl->face, m_spec.height == 0 ? -13 : m_spec.height)) {
        FT_Done_Face(m_impl->face);
        m_impl->face = nullptr;
        return;
    }
    const FT_Size_Metrics& metrics = m_impl->face->size->metrics;
    // 26.6 metrics are rounded up to whole pixels: an ascender of 700 gives (700 + 63) / 64 = 11.
    // The descender is negative in FreeType, hence the negation.
    m_ascent = int((metrics.ascender + 63) / 64);
    m_descent = int((-metrics.descender + 63) / 64);
}

Font::~Font() = default;

bool Font::IsValid() const { return m_impl->face != nullptr; }

const Font::Glyph& Font::GetGlyph(char32_t c) const
{
    auto found = m_glyphs.find(c);
    if (found != m_glyphs.end())
        return found->second;
    // The entry is inserted before rendering, so a character that fails to load stays cached as
    // the default Glyph and is not retried.
    Glyph& glyph = m_glyphs[c];
    if (!m_impl->face)
        return glyph;
    FT_Face face = m_impl->FaceFor(c, m_spec);
    // A monochrome request yields 1-bit bitmaps, which the loop below expands.
    const FT_Int32 flags = FT_LOAD_RENDER | (m_spec.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Char(face, c, flags) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    // The advance is rounded to the nearest pixel: 26.6 units plus 32, divided by 64.
    glyph.advance = int((slot->advance.x + 32) / 64);
    glyph.coverage.assign(std::size_t(glyph.width) * std::size_t(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            std::uint8_t value;
            // A mono byte packs eight pixels, most significant bit first; each bit becomes full
            // (255) or no coverage.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            else
                value = row[x];
            glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)] = value;
        }
    }
    return glyph;
}

Size Font::Extent(std::string_view text) const
{
    if (!IsValid())
        return { 0, 0 };
    int width = 0;
    for (char32_t c : Decode(text))
        width += GetGlyph(c).advance;
    return { width, CellHeight() };
}

// Decodes UTF-8 into code points. A bad lead byte, a sequence cut off by the end, or a bad
// continuation byte makes the whole text be re-read as one code point per byte.
std::u32string Font::Decode(std::string_view text)
{
    std::u32string out;
    // A code point never takes less than one byte, so the byte count bounds the result.
    out.reserve(text.size());
    std::size_t i = 0;
    bool valid = true;
    while (i < text.size() && valid) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead announces: 110xxxxx gives 1, 1110xxxx gives 2,
        // 11110xxx gives 3. A stray continuation byte or any other pattern gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The sequence occupies bytes i to i + extra, so the last of them must lie before the end.
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            valid = false;
            break;
        }
        // The lead keeps its payload bits: 0x1F, 0x0F or 0x07. For C3 A9, c is 3, then (3 << 6) |
        // 0x29 = 0xE9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    if (valid)
        return out;
    out.clear();
    for (char ch : text)
        out.push_back(static_cast<unsigned char>(ch));
    return out;
}

} // namespace platform::gfx
