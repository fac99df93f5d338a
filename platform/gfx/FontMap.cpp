/*
 * Turns a face name and bold and italic flags into a font file path under one folder. Names
 * compare without regard to ASCII case.
 */
#include "platform/gfx/FontMap.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform::gfx {

namespace {

    bool SameName(std::string_view a, std::string_view b)
    {
        // tolower gets unsigned char values, as it requires.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
            return std::tolower(x) == std::tolower(y);
        });
    }

} // namespace

std::filesystem::path FontMap::FontFolder()
{
    const char* folder = std::getenv("VL_FONT_DIR");
    // An empty variable counts as unset.
    return folder && *folder ? std::filesystem::path(folder) : std::filesystem::path("/usr/share/fonts/truetype");
}

std::filesystem::path FontMap::FallbackFileFor(bool bold)
{
    return FontFolder() / (bold ? "dejavu/DejaVuSans-Bold.ttf" : "dejavu/DejaVuSans.ttf");
}

std::filesystem::path FontMap::FileFor(std::string_view face, bool bold, bool italic)
{
    // This name ignores the bold and italic flags.
    if (SameName(face, "DejaVu Sans Bold"))
        return FontFolder() / "dejavu/DejaVuSans-Bold.ttf";
    const bool serif = SameName(face, "Times Roman") || SameName(face, "Times New Roman");
    // Every name other than the two serif ones, including unknown names, maps to the sans family.
    std::string name = serif ? "liberation2/LiberationSerif-" : "liberation2/LiberationSans-";
    if (bold && italic)
        name += "BoldItalic";
    else if (bold)
        name += "Bold";
    else if (italic)
        name += "Italic";
    else
        name += "Regular";
    return FontFolder() / (name + ".ttf");
}

} // namespace platform::gfx
