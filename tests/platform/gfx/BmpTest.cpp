/*
 * Tests the BMP reader and writer, and PNG round trips. Input images are built by Handmade and
 * then edited in place with Put at fixed header offsets. Valid images are read at each supported
 * bit depth, both bottom-up and top-down. Each spoilt image must yield a specific BmpError and
 * leave the destination surface as it was, whether read from memory or from a file. The last test
 * checks that repeat reads of an unchanged file share one pixel buffer until the file changes, and
 * that writing to one surface does not show in another.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "HandmadeBmp.h"
#include "TempDir.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/MonoMask.h"
#include "platform/gfx/Png.h"

using namespace platform;
using namespace platform::gfx;
using namespace handmade_bmp;

namespace {

TEST(Bmp, ReadsEveryBitCountBothWaysUp)
{
    for (int bits : { 4, 8 }) {
        for (int height : { 2, -2 }) {
            Surface s;
            ASSERT_EQ(ReadBmp(Handmade(bits, height), s), BmpError::None) << bits << " " << height;
            ASSERT_EQ(s.GetSize(), (Size { 3, 2 }));
            EXPECT_EQ(s.GetPixel(0, 0), 0u);
            EXPECT_EQ(s.GetPixel(2, 0), 0x505050u);
            EXPECT_EQ(s.GetPixel(2, 1), 0x787878u);
        }
    }
    for (int bits : { 24, 32 }) {
        for (int height : { 2, -2 }) {
            Surface s;
            ASSERT_EQ(ReadBmp(Handmade(bits, height), s), BmpError::None) << bits << " " << height;
            // Handmade gives true-colour pixel (x, y) the colour Rgb(x, y, 7).
            EXPECT_EQ(s.GetPixel(2, 1), Rgb(2, 1, 7));
            EXPECT_EQ(s.GetPixel(0, 0), Rgb(0, 0, 7));
        }
    }
    // 1 bit: indices x + y of 0 or 1 are black or the second entry.
    Bytes mono = Handmade(1);
    // The colour table starts after the 14 + 40 header bytes, with 4 bytes per entry, so offset 58
    // is the second entry.
    Put(mono, 58, 0xFFFFFF, 4); // white second entry
    Surface s;
    ASSERT_EQ(ReadBmp(mono, s), BmpError::None);
    EXPECT_EQ(s.GetPixel(0, 0), 0u);
    EXPECT_EQ(s.GetPixel(1, 0), 0xFFFFFFu);
    // The white pixel counts as transparent in a mask built from the picture.
    EXPECT_TRUE(MonoMask::FromPicture(s).IsTransparent(1, 0));
}

TEST(Bmp, SkipsALongerInfoHeader)
{
    Bytes b = Handmade(24);
    // 84 extra zero bytes grow the 40-byte info header to 124. The header size at 14 and the pixel
    // offset at 10 are patched to match.
    b.insert(b.begin() + 54, 84, 0); // a 124-byte header
    Put(b, 14, 124, 4);
    Put(b, 10, 54 + 84, 4);
    Surface s;
    ASSERT_EQ(ReadBmp(b, s), BmpError::None);
    EXPECT_EQ(s.GetPixel(1, 1), Rgb(1, 1, 7));
}

struct Refusal {
    const char* name;
    int bits;
    std::function<void(Bytes&)> spoil;
    BmpError expected;
};

class Refusals : public ::testing::TestWithParam<Refusal> { };

TEST_P(Refusals, LeaveThePictureUntouched)
{
    const Refusal& r = GetParam();
    Bytes b = Handmade(r.bits);
    r.spoil(b);
    // A marked 1 by 1 surface. Any partial write by a failed read would change its size or its
    // pixel.
    Surface s(1, 1, 0x123456);
    EXPECT_EQ(ReadBmp(b, s), r.expected) << r.name;
    EXPECT_EQ(s.GetSize(), (Size { 1, 1 })) << r.name;
    EXPECT_EQ(s.GetPixel(0, 0), 0x123456u) << r.name;
    // A file of the same bytes, read row by row, is refused alike.
    TempDir dir;
    const auto path = dir.Path() / "spoilt.bmp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    EXPECT_EQ(ReadBmpFile(path, s), r.expected) << r.name;
    EXPECT_EQ(s.GetSize(), (Size { 1, 1 })) << r.name;
    EXPECT_EQ(s.GetPixel(0, 0), 0x123456u) << r.name;
}

// Put edits standard header fields: offset 10 pixel offset, 14 info size, 18 width, 22 height, 26
// planes, 28 bit count, 30 compression, 46 colours used. 16385 is one past the widest width
// accepted. At 32 bits, a width of 16384 passes the size check, but its rows overrun the file.
// With colours used set to 2, an 8-bit image using index 2 or above is refused.
INSTANTIATE_TEST_SUITE_P(Bmp, Refusals,
    ::testing::Values(Refusal { "no BM", 24, [](Bytes& b) { b[1] = 'X'; }, BmpError::NotBmp },
        Refusal { "empty", 24, [](Bytes& b) { b.clear(); }, BmpError::NotBmp },
        Refusal { "cut in the file header", 24, [](Bytes& b) { b.resize(12); }, BmpError::Truncated },
        Refusal { "cut in the info header", 24, [](Bytes& b) { b.resize(40); }, BmpError::Truncated },
        Refusal { "short info header", 24, [](Bytes& b) { Put(b, 14, 12, 4); }, BmpError::HeaderTooSmall },
        Refusal { "two planes", 24, [](Bytes& b) { Put(b, 26, 2, 2); }, BmpError::Planes },
        Refusal { "run-length compression", 8, [](Bytes& b) { Put(b, 30, 1, 4); }, BmpError::Compression },
        Refusal { "bit fields", 32, [](Bytes& b) { Put(b, 30, 3, 4); }, BmpError::Compression },
        Refusal { "16 bits", 24, [](Bytes& b) { Put(b, 28, 16, 2); }, BmpError::BitCount },
        Refusal { "zero bits", 24, [](Bytes& b) { Put(b, 28, 0, 2); }, BmpError::BitCount },
        Refusal { "zero width", 24, [](Bytes& b) { Put(b, 18, 0, 4); }, BmpError::Dimensions },
        Refusal { "negative width", 24, [](Bytes& b) { Put(b, 18, 0xFFFFFFFD, 4); }, BmpError::Dimensions },
        Refusal { "zero height", 24, [](Bytes& b) { Put(b, 22, 0, 4); }, BmpError::Dimensions },
        Refusal { "too wide", 24, [](Bytes& b) { Put(b, 18, 16385, 4); }, BmpError::Dimensions },
        Refusal {
            "too high top-down", 24, [](Bytes& b) { Put(b, 22, std::uint32_t(-16385), 4); }, BmpError::Dimensions },
        Refusal { "rows past the file", 24, [](Bytes& b) { b.pop_back(); }, BmpError::PastFile },
        Refusal { "pixel offset past the file", 24, [](Bytes& b) { Put(b, 10, 0xFFFFFFF0, 4); }, BmpError::PastFile },
        Refusal { "huge width in 64 bits", 32, [](Bytes& b) { Put(b, 18, 16384, 4); }, BmpError::PastFile },
        Refusal { "colour table past the file", 8, [](Bytes& b) { b.resize(54 + 100); }, BmpError::PastFile },
        Refusal { "palette index past the table", 8, [](Bytes& b) { Put(b, 46, 2, 4); }, BmpError::PaletteIndex }));

TEST(Bmp, MissingFileCannotBeOpened)
{
    Surface s;
    EXPECT_EQ(ReadBmpFile("/nonexistent/picture.bmp", s), BmpError::CannotOpen);
    TempDir dir;
    // A folder path cannot be opened as a picture either.
    EXPECT_EQ(ReadBmpFile(dir.Path(), s), BmpError::CannotOpen);
}

TEST(Bmp, TwentyFourBitFilesRoundTrip)
{
    TempDir dir;
    Surface picture(5, 3); // odd width: rows are padded
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.SetPixel(x, y, Rgb(x * 50, y * 100, 255 - x));
    const auto path = dir.Path() / "picture.bmp";
    ASSERT_TRUE(WriteBmpFile(path, picture));
    Surface back;
    ASSERT_EQ(ReadBmpFile(path, back), BmpError::None);
    ASSERT_EQ(back.GetSize(), picture.GetSize());
    EXPECT_TRUE(std::equal(back.Pixels().begin(), back.Pixels().end(), picture.Pixels().begin()));
}

TEST(Bmp, OneBitFilesRoundTrip)
{
    Surface mask(11, 4, 0xFFFFFF); // 11 wide: bits cross a byte
    for (int x = 0; x < 11; x += 3)
        mask.SetPixel(x, x % 4, 0);
    mask.SetPixel(10, 3, 0x202020); // dark counts as black
    Surface back;
    ASSERT_EQ(ReadBmp(WriteBmp(mask, 1), back), BmpError::None);
    ASSERT_EQ(back.GetSize(), mask.GetSize());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(back.GetPixel(x, y), mask.GetPixel(x, y) == 0xFFFFFF ? 0xFFFFFFu : 0u) << x << "," << y;
}

TEST(Png, WrittenFilesReadBack)
{
    TempDir dir;
    Surface picture(7, 2);
    for (int x = 0; x < 7; ++x)
        picture.SetPixel(x, 1, Rgb(x * 30, 200, x));
    const auto path = dir.Path() / "shot.png";
    ASSERT_TRUE(WritePngFile(path, picture));
    Surface back;
    ASSERT_TRUE(ReadPngFile(path, back));
    ASSERT_EQ(back.GetSize(), picture.GetSize());
    EXPECT_TRUE(std::equal(back.Pixels().begin(), back.Pixels().end(), picture.Pixels().begin()));
    EXPECT_FALSE(ReadPngFile(dir.Path() / "none.png", back));
    // An empty surface cannot be written.
    EXPECT_FALSE(WritePngFile(dir.Path() / "empty.png", Surface()));
}

} // namespace

// A picture file read again shares the pixels already read while it is
// unchanged; a changed file is read anew, and a surface changed after the
// read leaves the next read as the file is.
TEST(Bmp, AFileReadAgainSharesItsPicturesPixelsUntilTheFileChanges)
{
    TempDir dir;
    const auto path = dir.Path() / "sheet.bmp";
    Surface picture(4, 3, Rgb(10, 20, 30));
    ASSERT_TRUE(WriteBmpFile(path, picture));
    Surface first;
    Surface second;
    ASSERT_EQ(ReadBmpFile(path, first), BmpError::None);
    ASSERT_EQ(ReadBmpFile(path, second), BmpError::None);
    // Compared through const access: the two surfaces must point at the same pixel storage.
    EXPECT_EQ(std::as_const(first).Pixels().data(), std::as_const(second).Pixels().data());
    // Writing to first must show neither in second nor in a later read of the file.
    first.SetPixel(0, 0, 0);
    Surface third;
    ASSERT_EQ(ReadBmpFile(path, third), BmpError::None);
    EXPECT_EQ(third.GetPixel(0, 0), Rgb(10, 20, 30));
    EXPECT_EQ(second.GetPixel(0, 0), Rgb(10, 20, 30));

    // Written again, other pixels and another time: read as it is now.
    picture.Fill(Rgb(40, 50, 60));
    ASSERT_TRUE(WriteBmpFile(path, picture));
    // The rewrite has the same size, so its write time is also moved 5 seconds on, making both the
    // pixels and the time differ.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    Surface changed;
    ASSERT_EQ(ReadBmpFile(path, changed), BmpError::None);
    EXPECT_EQ(changed.GetPixel(3, 2), Rgb(40, 50, 60));
    EXPECT_EQ(second.GetPixel(3, 2), Rgb(10, 20, 30));
}
