#pragma once
// A launcher picture: its pixels reduced to the launcher's 16-bit colours
// once, when loaded, and kept as our pixels, keyed on 0 (every colour that
// reduces to 0 is transparent). An image whose load failed has no pixels and
// draws nothing.
//
// Loading a file: one that cannot be found or opened leaves the image as it
// was (a screen whose backdrop is missing shows the one before); an empty one
// is told in a "Load Error" box with the path and leaves it too; a file that
// is not a BMP leaves it without pixels, silently; any other refusal leaves
// it without pixels and is told once per path.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "launcher/shell/Colour16.h"
#include "platform/core/Services.h"
#include "platform/gfx/Surface.h"

inline constexpr std::string_view kLoadErrorCaption = "Load Error";

class Image16 {
public:
    // No pixels.
    Image16() = default;
    // width x height pixels, all 0 (transparent).
    Image16(int width, int height);
    // Loaded from a file of the data folder (see LoadFile).
    Image16(platform::Services& services, std::string_view path);

    bool HasPixels() const { return !m_surface.IsEmpty(); }
    int Width() const { return m_surface.Width(); }
    int Height() const { return m_surface.Height(); }
    const platform::gfx::Surface& Surface() const { return m_surface; }
    platform::gfx::Surface& Surface() { return m_surface; }

    void LoadFile(platform::Services& services, std::string_view path);
    // A picture the launcher carries itself, "<name>.bmp" of the data folder:
    // told as "Resource Not Found", "Resource Not Loaded" (unreadable or
    // empty) or "Image not Valid", each under "Load Error"; false then.
    bool LoadResource(platform::Services& services, std::string_view name);
    // The picture of a whole BMP file in memory; false (and no pixels) when
    // it is refused.
    bool Convert(std::span<const std::uint8_t> bytes);

private:
    enum class Read { Done, CannotOpen, Empty, NotBmp, Refused };
    Read ReadFile(platform::Services& services, std::string_view path);
    void Drop() { m_surface = {}; }

    platform::gfx::Surface m_surface;
};
