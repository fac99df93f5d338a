/*
 * Reads and writes uncompressed BMP pictures. Decode checks the file header and the info header
 * through a byte-reader callback, so the same parser serves a span in memory (ReadBmp) and a
 * seekable file stream (ReadBmpFile). It checks every field it uses before it allocates a Surface,
 * then fills the rows bottom-up or top-down. ReadBmpFile records each decoded file in a
 * process-wide map guarded by a mutex, keyed by canonical path and checked against size and
 * modification time, and hands out shared pixels while some surface, or the keep flag, still holds
 * them. WriteBmp emits a bottom-up 24-bit or 1-bit file with a 40-byte info header.
 */
#include "platform/gfx/Bmp.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace platform::gfx {

namespace {

    // The file header's byte count; the info header, whose first field is its own size, starts at
    // this offset.
    constexpr std::uint64_t kFileHeader = 14;
    // Caps each side, so a header cannot ask for an outsized surface and the 64-bit row arithmetic
    // below stays small.
    constexpr int kMaxSide = 16384;

    // Little-endian 16-bit field at `at`; the caller has already checked that both bytes exist.
    std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at)
    {
        return std::uint32_t(b[at] | (b[at + 1] << 8));
    }
    std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at)
    {
        // Each byte is widened before it is shifted, so the top byte cannot shift into int's sign
        // bit.
        return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
            | (std::uint32_t(b[at + 3]) << 24);
    }

    void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        // Little-endian: the low byte goes first.
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    }
    void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        Put16(out, v & 0xFFFF);
        Put16(out, v >> 16);
    }

    // Light when the channel sum is at least 384 (an average of 128 or more): (128, 128, 128) sums
    // to 384 and is light, (127, 128, 128) sums to 383 and is dark.
    bool IsLight(Pixel p) { return RedOf(p) + GreenOf(p) + BlueOf(p) >= 3 * 128; }

} // namespace

namespace {

    // Reads into.size() bytes at `at` of a picture's bytes; false when they
    // are not all there.
    using ByteReader = std::function<bool(std::uint64_t at, std::span<std::uint8_t> into)>;

    // The picture of `size` bytes that `read` reaches, row by row: a file is
    // read without a copy of its whole self (the sheets run to megabytes).
    BmpError Decode(std::uint64_t size, const ByteReader& read, Surface& out, BmpInfo* info)
    {
        // Room for the file header and the smallest accepted info header; a shorter file gets a
        // shorter span, so the first read asks only for bytes that exist.
        std::array<std::uint8_t, kFileHeader + 40> head {};
        const std::span<std::uint8_t> bytes(head.data(), std::size_t(std::min<std::uint64_t>(size, head.size())));
        if (!read(0, bytes))
            return BmpError::PastFile;
        // size is tested first because for a 0- or 1-byte file the span is too short to index.
        if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M')
            return BmpError::NotBmp;
        // The header-size field ends at byte 18.
        if (size < kFileHeader + 4)
            return BmpError::Truncated;
        const std::uint64_t headerSize = U32(bytes, kFileHeader);
        if (headerSize < 40)
            return BmpError::HeaderTooSmall;
        // With headerSize of at least 40, this guarantees that all 54 bytes of `head` were read,
        // so every offset up to 46 + 4 below is in range.
        if (size < kFileHeader + headerSize)
            return BmpError::Truncated;
        const std::uint64_t dataOffset = U32(bytes, 10);
        const std::int32_t width = std::int32_t(U32(bytes, 18));
        const std::int32_t rawHeight = std::int32_t(U32(bytes, 22));
        const std::uint32_t planes = U16(bytes, 26);
        const std::uint32_t bits = U16(bytes, 28);
        const std::uint32_t compression = U32(bytes, 30);
        const std::uint32_t coloursUsed = U32(bytes, 46);
        if (planes != 1)
            return BmpError::Planes;
        if (compression != 0)
            return BmpError::Compression;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
            return BmpError::BitCount;
        const bool topDown = rawHeight < 0;
        // 64-bit before negation, so a height of INT32_MIN cannot overflow; the check below then
        // rejects it.
        const std::int64_t height = topDown ? -std::int64_t(rawHeight) : std::int64_t(rawHeight);
        if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
            return BmpError::Dimensions;

        std::vector<Pixel> table;
        if (bits <= 8) {
            // A count of 0 means a full table, and larger counts are clamped to 2^bits: 4 bits
            // with 0 gives 16 entries, and 8 bits with 300 gives 256.
            std::uint64_t count = coloursUsed == 0 ? (1u << bits) : coloursUsed;
            count = std::min<std::uint64_t>(count, 1u << bits);
            // The table follows the info header at whatever length the header gives, so a longer
            // header is skipped.
            const std::uint64_t tableAt = kFileHeader + headerSize;
            if (tableAt + count * 4 > size)
                return BmpError::PastFile;
            std::vector<std::uint8_t> entries(std::size_t(count * 4));
            if (!read(tableAt, entries))
                return BmpError::PastFile;
            for (std::size_t at = 0; at < entries.size(); at += 4)
                table.push_back(Rgb(entries[at + 2], entries[at + 1], entries[at]));
        }
        // Rows are padded to a multiple of 4 bytes: 10 pixels at 1 bit take 4 bytes, and at 24
        // bits 32 bytes.
        const std::uint64_t stride = ((std::uint64_t(width) * bits + 31) / 32) * 4;
        if (dataOffset + stride * std::uint64_t(height) > size)
            return BmpError::PastFile;

        // Built locally, so `out` is replaced only when the whole picture decodes.
        Surface picture(width, int(height));
        std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
        for (std::int64_t y = 0; y < height; ++y) {
            // A file that shrank while it was read.
            if (!read(dataOffset + stride * std::uint64_t(y), row))
                return BmpError::PastFile;
            const std::uint8_t* line = row.data();
            // In a bottom-up file, the file's first row is the picture's last.
            Pixel* to = picture.Row(int(topDown ? y : height - 1 - y));
            for (int x = 0; x < width; ++x) {
                if (bits == 24) {
                    to[x] = Rgb(line[x * 3 + 2], line[x * 3 + 1], line[x * 3]);
                    continue;
                }
                if (bits == 32) {
                    to[x] = Rgb(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
                    continue;
                }
                const std::uint32_t bitAt = std::uint32_t(x) * bits;
                // Sub-byte pixels are packed leftmost in the high bits: at 4 bits, x = 3 gives
                // bitAt 12, byte 1 and shift 0 (low nibble); at 1 bit, x = 2 gives shift 5.
                const std::uint32_t shift = 8 - bits - (bitAt % 8);
                const std::uint32_t index = (line[bitAt / 8] >> shift) & ((1u << bits) - 1);
                // A short colour table leaves higher indices undefined, so they are refused rather
                // than read past the table.
                if (index >= table.size())
                    return BmpError::PaletteIndex;
                to[x] = table[index];
            }
        }
        out = std::move(picture);
        if (info)
            *info = { int(bits), int(table.size()) };
        return BmpError::None;
    }

} // namespace

BmpError ReadBmp(std::span<const std::uint8_t> bytes, Surface& out, BmpInfo* info)
{
    return Decode(
        bytes.size(),
        [&](std::uint64_t at, std::span<std::uint8_t> into) {
            // Compared by subtraction, so at + size cannot wrap around.
            if (at > bytes.size() || into.size() > bytes.size() - at)
                return false;
            std::copy_n(bytes.begin() + std::ptrdiff_t(at), into.size(), into.begin());
            return true;
        },
        out, info);
}

bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::error_code error;
    // The size is taken after the open succeeds; a read that stops early at end of file sets only
    // failbit, so it still returns true with the shorter vector.
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    out.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank since its size was taken keeps what was read.
    out.resize(static_cast<std::size_t>(file.gcount()));
    return !file.bad();
}

namespace {

    // Pictures read from files, by file: a picture read again while a
    // surface still holds it (or, when kept, at all) shares its pixels
    // instead of being read and decoded anew.
    struct ReadPicture {
        // size and modified must both match the file before the entry is reused.
        std::uint64_t size = 0;
        std::filesystem::file_time_type modified;
        int width = 0;
        int height = 0;
        BmpInfo info;
        // Holds the pixels only while some surface holds them.
        std::weak_ptr<const std::vector<Pixel>> pixels;
        // A strong reference, set only while keeping is on, that keeps the pixels alive with no
        // surface.
        std::shared_ptr<const std::vector<Pixel>> kept;
    };
    struct ReadPictures {
        // Guards keep and byFile; decoding runs outside it.
        std::mutex lock;
        bool keep = false;
        std::map<std::filesystem::path, ReadPicture> byFile; // by the file's own path, links followed
    };
    ReadPictures& Pictures()
    {
        // A function-local static, so it is built on first use.
        static ReadPictures pictures;
        return pictures;
    }

} // namespace

void KeepPicturesRead(bool keep)
{
    ReadPictures& pictures = Pictures();
    const std::lock_guard<std::mutex> guard(pictures.lock);
    pictures.keep = keep;
    // Entries stay in the map; their pixels live on only while a surface still holds them.
    // Switching keeping on pins only pictures decoded afterwards, not ones served from the map.
    if (!keep)
        for (auto& entry : pictures.byFile)
            entry.second.kept.reset();
}

BmpError ReadBmpFile(const std::filesystem::path& path, Surface& out, BmpInfo* info)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // canonical fails for a missing file and resolves links, so every path to one file finds the
    // same entry.
    const fs::path file = fs::canonical(path, error);
    if (error || !fs::is_regular_file(file, error))
        return BmpError::CannotOpen;
    std::ifstream stream(file, std::ios::binary);
    const std::uint64_t size = fs::file_size(file, error);
    const fs::file_time_type modified = fs::last_write_time(file, error);
    if (!stream || error)
        return BmpError::CannotOpen;
    ReadPictures& pictures = Pictures();
    {
        const std::lock_guard<std::mutex> guard(pictures.lock);
        const auto found = pictures.byFile.find(file);
        // A changed size or time, or an expired weak pointer, falls through to a fresh decode.
        if (found != pictures.byFile.end() && found->second.size == size && found->second.modified == modified) {
            if (auto pixels = found->second.pixels.lock()) {
                out = Surface(found->second.width, found->second.height, std::move(pixels));
                if (info)
                    *info = found->second.info;
                return BmpError::None;
            }
        }
    }
    BmpInfo read;
    Surface picture;
    // The rows are asked in file order: the stream seeks only to the first.
    std::uint64_t position = 0;
    const BmpError result = Decode(
        size,
        [&](std::uint64_t at, std::span<std::uint8_t> into) {
            // Reads that follow on from the last one skip the seek; a stream already in a failed
            // state fails the seek and the read.
            if (at != position && !stream.seekg(std::streamoff(at)))
                return false;
            stream.read(reinterpret_cast<char*>(into.data()), std::streamsize(into.size()));
            // Advances by the bytes actually read, so a short read forces a seek next time.
            position = at + std::uint64_t(stream.gcount());
            // A short read reports false, which Decode turns into PastFile.
            return std::size_t(stream.gcount()) == into.size();
        },
        picture, &read);
    // A failed decode leaves the map untouched.
    if (result != BmpError::None)
        return result;
    {
        const std::lock_guard<std::mutex> guard(pictures.lock);
        ReadPicture& entry = pictures.byFile[file];
        // The whole entry is overwritten, which drops any earlier strong reference unless keeping
        // is on now.
        entry = { size, modified, picture.Width(), picture.Height(), read, {}, {} };
        const auto pixels = picture.SharePixels();
        entry.pixels = pixels;
        if (pictures.keep)
            entry.kept = pixels;
    }
    out = std::move(picture);
    if (info)
        *info = read;
    return BmpError::None;
}

std::vector<std::uint8_t> WriteBmp(const Surface& picture, int bitCount)
{
    const bool mono = bitCount == 1;
    // Any count other than 1 gives 24 bits.
    const std::uint32_t bits = mono ? 1 : 24;
    const std::uint32_t width = std::uint32_t(picture.Width());
    const std::uint32_t height = std::uint32_t(picture.Height());
    const std::uint32_t stride = ((width * bits + 31) / 32) * 4;
    // Two 4-byte table entries for the 1-bit form.
    const std::uint32_t tableSize = mono ? 8 : 0;
    const std::uint32_t dataOffset = 14 + 40 + tableSize;
    std::vector<std::uint8_t> out;
    out.reserve(dataOffset + std::size_t(stride) * height);
    out.push_back('B');
    out.push_back('M');
    // File header (total size, reserved, pixel offset), then the 40-byte info header: width, a
    // positive height meaning bottom-up, 1 plane, bits, no compression, image size, the two
    // resolution fields, colours used and colours important.
    Put32(out, dataOffset + stride * height);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    Put32(out, stride * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, mono ? 2 : 0);
    Put32(out, 0);
    if (mono) {
        // Index 0 is black and index 1 white, so a set bit means a light pixel.
        Put32(out, 0x000000);
        Put32(out, 0xFFFFFF);
    }
    // Counts from height - 1 down to 0 without unsigned wraparound, writing the bottom row first
    // as a positive height needs.
    for (std::uint32_t row = height; row-- > 0;) {
        const Pixel* from = picture.Row(int(row));
        const std::size_t start = out.size();
        // Zero-filled, so padding bytes and unset 1-bit pixels (black) need no write.
        out.resize(start + stride, 0);
        for (std::uint32_t x = 0; x < width; ++x) {
            if (mono) {
                if (IsLight(from[x]))
                    out[start + x / 8] |= std::uint8_t(0x80 >> (x % 8));
                continue;
            }
            // Stored as blue, green, red.
            out[start + x * 3] = std::uint8_t(BlueOf(from[x]));
            out[start + x * 3 + 1] = std::uint8_t(GreenOf(from[x]));
            out[start + x * 3 + 2] = std::uint8_t(RedOf(from[x]));
        }
    }
    return out;
}

bool WriteBmpFile(const std::filesystem::path& path, const Surface& picture, int bitCount)
{
    const std::vector<std::uint8_t> bytes = WriteBmp(picture, bitCount);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    // Checked after close, so a failed open, write or flush gives false.
    return bool(file);
}

} // namespace platform::gfx
