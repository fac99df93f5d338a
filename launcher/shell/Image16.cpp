/*
 * Holds a picture as a keyed surface whose pixels pass through Reduce16 as they are loaded.
 * ReadFile resolves a path through the asset service, reads its bytes, checks the BM signature and
 * hands them to Convert, returning the step that stopped it; LoadFile and LoadResource turn those
 * outcomes into message boxes or failure reports. Drop empties the surface, so each path that
 * rejects the bytes leaves the image without pixels, while an unresolved or unreadable file leaves
 * the pixels it had.
 */
#include "launcher/shell/Image16.h"

#include <vector>

#include "platform/gfx/Bmp.h"
#include "platform/ui/MessageBoxes.h"

using platform::gfx::BmpError;

Image16::Image16(int width, int height)
    : m_surface(width, height, 0)
{
    // Key 0 matches the fill, so a new image is wholly transparent until something is drawn into
    // it.
    m_surface.SetKey(0);
}

Image16::Image16(platform::Services& services, std::string_view path) { LoadFile(services, path); }

bool Image16::Convert(std::span<const std::uint8_t> bytes)
{
    // Decoded into a local surface and moved in only after every pixel is reduced, so m_surface
    // never holds a half-converted picture.
    platform::gfx::Surface picture;
    if (platform::gfx::ReadBmp(bytes, picture) != BmpError::None) {
        Drop();
        return false;
    }
    for (platform::gfx::Pixel& pixel : picture.Pixels())
        pixel = Reduce16(pixel);
    picture.SetKey(0);
    m_surface = std::move(picture);
    return true;
}

Image16::Read Image16::ReadFile(platform::Services& services, std::string_view path)
{
    const auto file = services.assets.Resolve(path);
    if (!file)
        return Read::CannotOpen;
    std::vector<std::uint8_t> bytes;
    if (!platform::gfx::ReadFileBytes(*file, bytes))
        return Read::CannotOpen;
    if (bytes.empty())
        return Read::Empty;
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        Drop();
        return Read::NotBmp;
    }
    return Convert(bytes) ? Read::Done : Read::Refused;
}

void Image16::LoadFile(platform::Services& services, std::string_view path)
{
    const std::string name(path);
    switch (ReadFile(services, path)) {
    case Read::Empty:
        services.boxes.Show(name, std::string(kLoadErrorCaption), platform::ui::kBoxOk, false);
        break;
    case Read::Refused:
        services.assets.ReportFailure(path, name, std::string(kLoadErrorCaption));
        break;
    default:
        break;
    }
}

bool Image16::LoadResource(platform::Services& services, std::string_view name)
{
    const std::string file = std::string(name) + ".bmp";
    const char* text = nullptr;
    if (!services.assets.Exists(file)) {
        text = "Resource Not Found";
    } else {
        switch (ReadFile(services, file)) {
        case Read::Done:
            return true;
        case Read::CannotOpen:
        case Read::Empty:
            text = "Resource Not Loaded";
            break;
        default:
            Drop();
            text = "Image not Valid";
            break;
        }
    }
    services.boxes.Show(text, std::string(kLoadErrorCaption), platform::ui::kBoxOk, false);
    return false;
}
