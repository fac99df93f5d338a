/*
 * Holds width-by-height pixels, either its own or shared read-only; Own copies shared pixels
 * before any write. Every writer sets m_runsStale. For a keyed surface, FindRuns rebuilds the
 * opaque runs per row and a per-pixel column index at the next query. CellOpaqueRuns derives
 * per-rectangle blit pieces from those runs and caches them until the next change. These caches
 * are mutable so const readers can rebuild them.
 */
#include "platform/gfx/Surface.h"

#include <algorithm>

namespace platform::gfx {

Surface::Surface(int width, int height, Pixel fill) { Reset(width, height, fill); }

Surface::Surface(int width, int height, std::shared_ptr<const std::vector<Pixel>> pixels)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // Null pixels or a count that does not match the sides give an empty surface that holds no
    // pixels.
    if (m_width == 0 || m_height == 0 || !pixels || pixels->size() != std::size_t(m_width) * std::size_t(m_height))
        m_width = m_height = 0;
    else
        m_shared = std::move(pixels);
}

std::shared_ptr<const std::vector<Pixel>> Surface::SharePixels()
{
    // Owned pixels move into the shared vector; m_pixels is then emptied so Data reads only the
    // shared copy.
    if (!m_shared)
        m_shared = std::make_shared<const std::vector<Pixel>>(std::move(m_pixels));
    m_pixels = {};
    return m_shared;
}

void Surface::Reset(int width, int height, Pixel fill)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    // A zero side makes both zero, so 5 by 0 becomes 0 by 0 and IsEmpty agrees with the buffer.
    if (m_width == 0 || m_height == 0)
        m_width = m_height = 0;
    m_shared.reset();
    m_pixels.assign(std::size_t(m_width) * std::size_t(m_height), fill);
    m_runsStale = true;
}

Pixel Surface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return Data()[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
}

void Surface::SetPixel(int x, int y, Pixel colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Own();
    m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)] = colour;
    m_runsStale = true;
}

void Surface::Fill(Pixel colour)
{
    Own();
    std::fill(m_pixels.begin(), m_pixels.end(), colour);
    m_runsStale = true;
}

void Surface::Fill(Rect area, Pixel colour)
{
    area = area.Intersect(Bounds());
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(Row(y) + area.left, area.Width(), colour);
}

void Surface::SetKeyFromCorner() { SetKey(IsEmpty() ? 0 : Data()[0]); }

void Surface::SetKey(Pixel key)
{
    m_keyed = true;
    // The top byte is dropped so the key compares like SameColour.
    m_key = key & 0x00FFFFFF;
    m_runsStale = true;
}

bool Surface::IsPixelSet(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    // This compares with the corner pixel, not with the key.
    return !SameColour(GetPixel(x, y), Data()[0]);
}

std::span<const Surface::Run> Surface::OpaqueRuns(int y) const
{
    if (m_runsStale)
        FindRuns();
    // m_rowRuns has Height + 1 entries, so row y's count is the next start minus its own; y must
    // be within the surface.
    return std::span<const Run>(m_runs).subspan(
        m_rowRuns[std::size_t(y)], m_rowRuns[std::size_t(y) + 1] - m_rowRuns[std::size_t(y)]);
}

void Surface::FindRuns() const
{
    // The cell pieces derive from the runs, so they and the last-cell pointer are dropped too.
    m_cells.clear();
    m_lastCell.runs = nullptr;
    m_runs.clear();
    m_rowRuns.assign(std::size_t(m_height) + 1, 0);
    // The column index needs run counts below 65536: rows up to 131070 wide.
    const bool indexed = m_keyed && m_width <= 131070;
    m_firstEnding.assign(indexed ? std::size_t(m_width) * std::size_t(m_height) : 0, 0);
    for (int y = 0; y < m_height; ++y) {
        m_rowRuns[std::size_t(y)] = std::uint32_t(m_runs.size());
        const Pixel* row = Row(y);
        if (!m_keyed) {
            // An unkeyed row is one run over its whole width.
            m_runs.push_back({ 0, m_width });
            continue;
        }
        const std::size_t first = m_runs.size();
        int x = 0;
        while (x < m_width) {
            while (x < m_width && SameColour(row[x], m_key))
                ++x;
            const int start = x;
            while (x < m_width && !SameColour(row[x], m_key))
                ++x;
            if (x > start)
                m_runs.push_back({ start, x - start });
        }
        if (!indexed)
            continue;
        std::uint16_t* ending = m_firstEnding.data() + std::size_t(y) * std::size_t(m_width);
        std::size_t ended = first;
        for (x = 0; x < m_width; ++x) {
            // Counts runs ending at or before x. With runs [2,5) and [7,9), x 4 gives 0, x 5 gives
            // 1 and x 9 gives 2.
            while (ended < m_runs.size() && m_runs[ended].start + m_runs[ended].length <= x)
                ++ended;
            ending[x] = std::uint16_t(ended - first);
        }
    }
    // A sentinel after the last row, so the last row's count can be read like the others.
    m_rowRuns[std::size_t(m_height)] = std::uint32_t(m_runs.size());
    m_runsStale = false;
}

const Surface::CellRuns& Surface::CellOpaqueRuns(Rect cell) const
{
    if (m_runsStale)
        FindRuns();
    // Left, top, width and height are packed 16 bits each, which is why cells must lie within
    // kMaxCellSide.
    const std::uint64_t key = (std::uint64_t(std::uint16_t(cell.left)) << 48)
        | (std::uint64_t(std::uint16_t(cell.top)) << 32) | (std::uint64_t(std::uint16_t(cell.Width())) << 16)
        | std::uint64_t(std::uint16_t(cell.Height()));
    if (m_lastCell.runs && m_lastCell.key == key)
        return *m_lastCell.runs;
    if (const auto found = m_cells.find(key); found != m_cells.end()) {
        m_lastCell.key = key;
        m_lastCell.runs = &found->second;
        return found->second;
    }
    // Callers draw from fixed grids of cells; a caller asking for ever new
    // rectangles only makes the surface start over now and then.
    constexpr std::size_t kMaxCells = 4096;
    // After the clear, the new entry is made and m_lastCell is pointed at it below.
    if (m_cells.size() >= kMaxCells)
        m_cells.clear();
    CellRuns& runs = m_cells[key];
    FindCellRuns(cell, runs);
    m_lastCell.key = key;
    m_lastCell.runs = &runs;
    return runs;
}

// Clips each row's opaque runs to the cell and stores them as pieces in the cell's coordinates.
// source is the piece's offset from the cell's corner in surface rows.
void Surface::FindCellRuns(Rect cell, CellRuns& out) const
{
    // Rows with more opaque runs than this within the cell take a mask.
    constexpr std::size_t kDenseRuns = 4;
    for (int y = cell.top; y < cell.bottom; ++y) {
        const auto row = std::uint16_t(y - cell.top);
        const std::size_t first = out.pieces.size();
        for (const Run& run : OpaqueRuns(y)) {
            const int a = std::max(run.start, cell.left);
            const int b = std::min(run.start + run.length, cell.right);
            if (a < b)
                out.pieces.push_back({ row, std::uint16_t(a - cell.left), std::uint16_t(b - a), 0, 0,
                    std::uint32_t(std::size_t(row) * std::size_t(m_width) + std::size_t(a - cell.left)) });
        }
        const std::size_t count = out.pieces.size() - first;
        // Up to four pieces stay as they are; a fifth makes the row one masked piece.
        if (count <= kDenseRuns)
            continue;
        int a = out.pieces[first].x;
        int b = out.pieces.back().x + out.pieces.back().length;
        // Widened to whole groups of four pixels where the cell has room:
        // the extra pixels are masked out, and whole groups copy faster.
        const int width = cell.Width();
        // With a 5 to 10 span in a 12-wide cell, wide is 8, b becomes 12 and a becomes 4. The span
        // is shifted left rather than passing the cell's right edge.
        const int wide = std::min((b - a + 3) / 4 * 4, width);
        b = std::min(a + wide, width);
        a = b - wide;
        out.pieces.resize(first);
        const auto mask = std::uint32_t(out.masks.size());
        const Pixel* pixels = Row(y) + cell.left;
        for (int x = a; x < b; ++x) {
            // Opaque pixels get all ones and key pixels zero; masks and masked stay index-aligned.
            const Pixel m = IsKey(pixels[x]) ? Pixel(0) : ~Pixel(0);
            out.masks.push_back(m);
            out.masked.push_back(pixels[x] & m);
        }
        out.pieces.push_back({ row, std::uint16_t(a), std::uint16_t(b - a), 1, mask,
            std::uint32_t(std::size_t(row) * std::size_t(m_width) + std::size_t(a)) });
    }
}

} // namespace platform::gfx
