#include "platform/gfx/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace platform::gfx {

bool WritePngFile(const std::filesystem::path& path, const Surface& picture)
{
    if (picture.IsEmpty())
        return false;
    std::vector<std::uint8_t> rgb(std::size_t(picture.Width()) * std::size_t(picture.Height()) * 3);
    std::size_t at = 0;
    for (Pixel p : picture.Pixels()) {
        rgb[at++] = std::uint8_t(RedOf(p));
        rgb[at++] = std::uint8_t(GreenOf(p));
        rgb[at++] = std::uint8_t(BlueOf(p));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.Width());
    image.height = png_uint_32(picture.Height());
    image.format = PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

namespace {

    constexpr png_uint_32 kMaxSide = 16384;

    // Deflate never packs more than 1032 bytes into one, so a file of n bytes
    // cannot hold more than about 1032 n bytes of rows. An interlaced picture
    // needs its whole buffer before the first pass ends; its claimed size is held
    // to what the file could hold, so a short file cannot ask for much.
    bool FileCanHoldRows(std::uintmax_t fileSize, png_uint_32 width, png_uint_32 height)
    {
        const std::uintmax_t rows = (std::uintmax_t(width) * 8 + 1) * height; // 16-bit RGBA with filter bytes
        return rows / 1032 <= fileSize + 1024;
    }

    struct PngReader {
        std::FILE* file = nullptr;
        png_structp png = nullptr;
        png_infop info = nullptr;
        std::uintmax_t fileSize = 0;

        ~PngReader()
        {
            if (png)
                png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
            if (file)
                std::fclose(file);
        }
    };

    void QuietWarning(png_structp, png_const_charp) { }

    // Reads the rows into `rgb` (three bytes a pixel), growing it as rows arrive
    // so that a file that ends early has cost only what it held. Holds no object
    // with a destructor: libpng leaves it by longjmp on any error.
    bool ReadRows(PngReader& r, std::vector<std::uint8_t>& rgb, png_uint_32& width, png_uint_32& height)
    {
        if (setjmp(png_jmpbuf(r.png)))
            return false;
        png_init_io(r.png, r.file);
        png_set_user_limits(r.png, kMaxSide, kMaxSide);
        png_read_info(r.png, r.info);
        width = png_get_image_width(r.png, r.info);
        height = png_get_image_height(r.png, r.info);
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
            return false;
        // Every kind of 8- or 16-bit PNG becomes 8-bit RGB.
        png_set_expand(r.png);
        png_set_strip_16(r.png);
        png_set_strip_alpha(r.png);
        png_set_gray_to_rgb(r.png);
        const int passes = png_set_interlace_handling(r.png);
        png_read_update_info(r.png, r.info);
        const std::size_t rowBytes = png_get_rowbytes(r.png, r.info);
        if (rowBytes != std::size_t(width) * 3)
            return false;
        if (passes > 1) {
            if (!FileCanHoldRows(r.fileSize, width, height))
                return false;
            rgb.assign(rowBytes * height, 0);
            for (int pass = 0; pass < passes; ++pass)
                for (png_uint_32 y = 0; y < height; ++y)
                    png_read_row(r.png, rgb.data() + rowBytes * y, nullptr);
        } else {
            for (png_uint_32 y = 0; y < height; ++y) {
                rgb.resize(rowBytes * (y + 1));
                png_read_row(r.png, rgb.data() + rowBytes * y, nullptr);
            }
        }
        png_read_end(r.png, nullptr);
        return true;
    }

} // namespace

bool ReadPngFile(const std::filesystem::path& path, Surface& out)
{
    PngReader r;
    std::error_code ec;
    r.fileSize = std::filesystem::file_size(path, ec);
    if (ec)
        return false;
    r.file = std::fopen(path.c_str(), "rb");
    if (!r.file)
        return false;
    std::uint8_t signature[8];
    if (std::fread(signature, 1, sizeof signature, r.file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
        return false;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
    if (!r.png)
        return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info)
        return false;
    png_set_sig_bytes(r.png, 8);
    std::vector<std::uint8_t> rgb;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadRows(r, rgb, width, height))
        return false;
    Surface picture { int(width), int(height) };
    std::size_t at = 0;
    for (Pixel& p : picture.Pixels()) {
        p = Rgb(rgb[at], rgb[at + 1], rgb[at + 2]);
        at += 3;
    }
    out = std::move(picture);
    return true;
}

} // namespace platform::gfx
