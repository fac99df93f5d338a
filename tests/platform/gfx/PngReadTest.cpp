// PNG files that lie about their size, end early or are interlaced. A short
// file whose header claims a huge picture must fail before anything of the
// claimed size is made: the program's allocations are watched here through a
// replaced operator new (this file only adds the watch; every other test of
// the program runs through it unchanged).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "TempDir.h"
#include "platform/gfx/Png.h"
#include "tests/AllocationWatch.h"

namespace {

using platform::gfx::Pixel;
using platform::gfx::ReadPngFile;
using platform::gfx::Rgb;
using platform::gfx::Surface;

// Signature, a header of 16384 x 16384 RGB pixels (interlaced or not), and
// the first 15 bytes of a deflate stream: 60 bytes in all.
std::vector<std::uint8_t> HugeClaim(bool interlaced)
{
    std::vector<std::uint8_t> bytes { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
        0x48, 0x44, 0x52, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0xAA,
        0x87, 0xD3, 0x00, 0x00, 0x00, 0x0F, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0xED, 0xC1, 0x31, 0x01, 0x00, 0x00,
        0x00, 0xC2, 0xA0, 0xF5, 0x4F, 0x6D, 0x0C, 0x23, 0x01, 0xC0, 0x0A };
    if (interlaced) {
        bytes[28] = 0x01; // the header's interlace byte, with its checksum
        const std::uint8_t crc[4] = { 0x51, 0xAD, 0xB7, 0x45 };
        std::copy(crc, crc + 4, bytes.begin() + 29);
    }
    return bytes;
}

// A 5 x 3 picture stored interlaced: pixel (x, y) is (40 x, 80 y, 20 (x + y)).
const std::vector<std::uint8_t> kInterlaced { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02, 0x00, 0x00, 0x01, 0xA3, 0x53,
    0x62, 0x39, 0x00, 0x00, 0x00, 0x31, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x0D, 0x89, 0x41, 0x11, 0x00, 0x30, 0x0C,
    0x83, 0x22, 0xA2, 0x22, 0x22, 0xA2, 0x22, 0x10, 0x31, 0x11, 0x95, 0x13, 0xA9, 0x0B, 0x7C, 0xB8, 0x43, 0x2A, 0x11,
    0xD5, 0x0D, 0x13, 0x92, 0x6B, 0xCF, 0x69, 0xE5, 0xEC, 0xE5, 0x49, 0x8C, 0x31, 0xEC, 0xD1, 0xFF, 0x3E, 0x24, 0x37,
    0x0C, 0xE5, 0x4B, 0x69, 0xD7, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82 };

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(PngRead, AShortFileClaimingAHugePictureFailsCheaply)
{
    TempDir dir;
    const Surface before(3, 2, Rgb(1, 2, 3));
    for (bool interlaced : { false, true }) {
        const auto path = dir.Path() / "huge.png";
        WriteBytes(path, HugeClaim(interlaced));
        Surface out = before;
        g_largestRequest = 0;
        g_watching = true;
        const bool read = ReadPngFile(path, out);
        g_watching = false;
        EXPECT_FALSE(read) << "interlaced " << interlaced;
        EXPECT_EQ(out.GetSize(), before.GetSize()) << "a failed read leaves the picture untouched";
        // One row of the claimed picture is 48 KB; the whole would be 800 MB.
        EXPECT_LT(g_largestRequest, 256u * 1024u) << "largest single allocation, interlaced " << interlaced;
    }
}

TEST(PngRead, InterlacedAndCutShortFiles)
{
    TempDir dir;
    const auto path = dir.Path() / "interlaced.png";
    WriteBytes(path, kInterlaced);
    Surface picture;
    ASSERT_TRUE(ReadPngFile(path, picture));
    ASSERT_EQ(picture.Width(), 5);
    ASSERT_EQ(picture.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.GetPixel(x, y), Rgb(40 * x, 80 * y, 20 * (x + y))) << x << "," << y;

    // Every cut of a whole file fails and leaves the picture as it was.
    for (std::size_t length : { std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(20), std::size_t(33),
             std::size_t(60), kInterlaced.size() - 12 }) {
        WriteBytes(path, std::vector<std::uint8_t>(kInterlaced.begin(), kInterlaced.begin() + long(length)));
        Surface out = picture;
        EXPECT_FALSE(ReadPngFile(path, out)) << length << " bytes";
        EXPECT_EQ(out.GetPixel(4, 2), picture.GetPixel(4, 2)) << length << " bytes";
    }
}

} // namespace
