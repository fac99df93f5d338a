/*
 * Manages the map's cell grid and the helpers the generation passes share: the size check, making
 * and freeing the cells, hexside bits kept on both hexes of a side, ragged terrain patches,
 * elevation caps and the two label lists. AllocateMapCells must run before anything that reads
 * m_geometry or the cells, and FreeMapCells invalidates them again. The hills and terrain passes
 * work on a column-major copy of one field (a plane): FillPlane makes it, PlaneOrCellBytes hands
 * out whichever view exists, and EmptyPlane copies it back. Random draws for a whole window come
 * from DrawWindow's reused buffer, so a span it returns is valid only until its next call.
 */
#include "launcher/generator/RandomMap.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

std::string RandomMap::DataFilePath(std::string_view name) const
{
    // With no data folder the bare name is returned, so opening it resolves against the working
    // folder.
    if (m_dataFolder.empty())
        return std::string(name);
    return (m_dataFolder / std::string(name)).string();
}

bool RandomMap::IsValidMapSize(int width, int height)
{
    // The parity tests of the geometry need an even width.
    return width % 2 == 0 && width >= kMinMapSize && width <= kMaxMapSize && height >= kMinMapSize
        && height <= kMaxMapSize;
}

bool RandomMap::AllocateMapCells()
{
    // Freeing first means a refused size leaves no grid behind: HasCells is false after a false
    // return.
    FreeMapCells();
    if (!IsValidMapSize(m_mapWidth, m_mapHeight))
        return false;
    // The geometry comes before the cells because its CellCount sizes the vector.
    m_geometry.emplace(m_mapWidth, m_mapHeight);
    m_walkLimitHits = 0;
    m_cells.resize(static_cast<std::size_t>(m_geometry->CellCount()));
    // RollRandom(6) of a value is 1 and one more for each bound it reaches;
    // the values come in runs of a window.
    static constexpr std::array<int, 5> kSixBounds = { LauncherRandom::RollAtMostBound(6, 1),
        LauncherRandom::RollAtMostBound(6, 2), LauncherRandom::RollAtMostBound(6, 3),
        LauncherRandom::RollAtMostBound(6, 4), LauncherRandom::RollAtMostBound(6, 5) };
    constexpr std::size_t kRun = 4096;
    // Cells draw in runs so the draw buffer stays at most 4096 values; 10000 cells, for example,
    // take runs of 4096, 4096 and 1808.
    for (std::size_t first = 0; first < m_cells.size(); first += kRun) {
        const std::size_t count = std::min(kRun, m_cells.size() - first);
        const std::uint16_t* draw = DrawWindow(static_cast<int>(count)).data();
        for (std::size_t n = first; n < first + count; ++n, ++draw) {
            // The roll counts the bounds the draw reaches: below the first bound it stays 1, at or
            // above all five it is 6.
            int roll = 1;
            for (const int bound : kSixBounds)
                roll += static_cast<int>(*draw >= bound);
            MapCell& cell = m_cells[n];
            cell.terrain = ' ';
            cell.elevation = m_mapBaseElevation;
            cell.random = static_cast<std::int8_t>(roll);
            cell.layers.fill(0);
        }
    }
    return true;
}

void RandomMap::FreeMapCells()
{
    m_levelPlane.clear();
    m_terrainPlane.clear();
    m_geometry.reset();
    m_cells.clear();
    m_cells.shrink_to_fit();
}

bool RandomMap::HasNeighbourCell(int i, int d) const
{
    return m_geometry->NeighbourColumn(i, d) != -1 && m_geometry->NeighbourRow(i, d) != -1;
}

void RandomMap::SetHexside(int i, int d, int layer)
{
    // An index off the grid or an unknown layer is ignored without effect.
    if (i < 0 || i >= m_geometry->CellCount() || layer < 0 || layer >= kMapCellLayerCount)
        return;
    const auto index = static_cast<std::size_t>(layer);
    Cell(i).layers[index] |= DirectionBit(d);
    // At the map's edge NeighbourCell gives -1, and the feature is then set on this hex alone.
    const int neighbour = NeighbourCell(i, d);
    if (neighbour >= 0)
        Cell(neighbour).layers[index] |= DirectionBit(OppositeDirection(d));
}

void RandomMap::ClearHexside(int i, int d, int layer)
{
    if (i < 0 || i >= m_geometry->CellCount() || layer < 0 || layer >= kMapCellLayerCount)
        return;
    const auto index = static_cast<std::size_t>(layer);
    // Only d's bit is cleared; the other direction bits of the layer stay.
    Cell(i).layers[index] &= static_cast<std::uint8_t>(~DirectionBit(d));
    const int neighbour = NeighbourCell(i, d);
    if (neighbour >= 0)
        Cell(neighbour).layers[index] &= static_cast<std::uint8_t>(~DirectionBit(OppositeDirection(d)));
}

bool RandomMap::IsWaterCell(int i) const
{
    const char terrain = Cell(i).terrain;
    return terrain == 'w' || terrain == 'h';
}

namespace {

// A window [left, left + w) x [upper, upper + h) cut at the map's edges, the
// way the patch passes cut it.
struct CutWindow {
    int left;
    int upper;
    int w;
    int h;
};

// Unlike RaiseHill's inclusive cut, the right and lower ends here are exclusive, so the last
// column stays reachable: left 7 with w 5 on width 10 becomes w 3, columns 7..9. A window wholly
// off the map gets a w or h of 0 or less, and loops over it do nothing.
CutWindow CutToMap(int left, int upper, int w, int h, int width, int height)
{
    if (left < 0) {
        w += left;
        left = 0;
    }
    if (upper < 0) {
        h += upper;
        upper = 0;
    }
    if (left + w >= width)
        w = width - left;
    if (upper + h >= height)
        h = height - upper;
    return { left, upper, w, h };
}

} // namespace

void RandomMap::PaintTerrainPatch(int x, int y, int size, char letter)
{
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    const CutWindow window = CutToMap(x - (size >> 1), y - (size >> 1), size, size, width, height);
    const int right = window.left + window.w;
    const int lower = window.upper + window.h;
    // RollRandom(4) - 1 <= e by the bound of e + 1: every value paints from
    // three rings in.
    static constexpr std::array<int, 4> kPaintBounds
        = { LauncherRandom::RollAtMostBound(4, 1), LauncherRandom::RollAtMostBound(4, 2),
              LauncherRandom::RollAtMostBound(4, 3), LauncherRandom::RollAtMostBound(4, 4) };
    // One draw per cell of the cut window, consumed in the same column-then-row order as the loops
    // below.
    const std::uint16_t* draw = DrawWindow(std::max(right - window.left, 0) * std::max(lower - window.upper, 0)).data();
    const HexBytes terrains = PlaneOrCellBytes(m_terrainPlane, offsetof(MapCell, terrain));
    for (int i = window.left; i < right; ++i) {
        // Distance to the nearer vertical edge, with right exclusive: a window from 0 to 4 gives
        // columns 0..3 distances 0, 1, 2, 1.
        const int across = std::min(std::abs(i - window.left), std::abs(i - right));
        char* const column = i >= 0 && i < width ? terrains.At(i, 0) : nullptr;
        for (int j = window.upper; j < lower; ++j, ++draw) {
            const int e = std::min({ across, std::abs(j - window.upper), std::abs(j - lower) });
            // e above 3 uses the innermost bound, so every cell three or more rings in is tested
            // against it.
            const int paint = static_cast<int>(*draw < kPaintBounds[static_cast<std::size_t>(std::min(e, 3))]);
            if (column && j >= 0 && j < height) {
                // By arithmetic: the rings' draws would mispredict a branch.
                char& terrain = column[terrains.rowStep * j];
                // With paint 1 the mask is all ones and the byte becomes letter; with paint 0 it
                // is left as it was.
                terrain = static_cast<char>(terrain ^ ((terrain ^ letter) & -paint));
            }
        }
    }
}

RandomMap::HexBytes RandomMap::CellBytes(std::size_t offset)
{
    const auto cellStep = static_cast<std::ptrdiff_t>(sizeof(MapCell));
    // At(x, y) lands on the field at offset of cell x + width * y, since a row step is a whole row
    // of cells.
    return { reinterpret_cast<char*>(m_cells.data()) + offset, cellStep, cellStep * m_geometry->Width() };
}

RandomMap::HexBytes RandomMap::PlaneOrCellBytes(std::vector<char>& plane, std::size_t offset)
{
    if (plane.empty())
        return CellBytes(offset);
    // The plane is column-major (column step height, row step 1), matching the x * height + y
    // index FillPlane and EmptyPlane use.
    return { plane.data(), m_geometry->Height(), 1 };
}

void RandomMap::FillPlane(std::vector<char>& plane, std::size_t offset)
{
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    plane.resize(static_cast<std::size_t>(m_geometry->CellCount()));
    const HexBytes cells = CellBytes(offset);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            plane[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)]
                = *cells.At(x, y);
    }
}

void RandomMap::EmptyPlane(std::vector<char>& plane, std::size_t offset)
{
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    const HexBytes cells = CellBytes(offset);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            *cells.At(x, y)
                = plane[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)];
    }
    // Clearing the plane makes PlaneOrCellBytes fall back to the cells once the pass is done.
    plane.clear();
}

std::span<const std::uint16_t> RandomMap::DrawWindow(int count)
{
    // A count of 0 or less gives an empty span; the buffer only grows, and each call overwrites
    // the previous window's values.
    const auto size = static_cast<std::size_t>(std::max(count, 0));
    if (m_windowDraws.size() < size)
        m_windowDraws.resize(size);
    const std::span<std::uint16_t> draws(m_windowDraws.data(), size);
    m_random.NextValues(draws);
    return draws;
}

void RandomMap::CapElevationInWindow(int x, int y, int size, int level)
{
    if (level < 0)
        level = 0;
    // Width is drawn before height, both from 3 x size, which fixes the order of draws this step
    // takes.
    const int w = m_random.RollRandom(static_cast<std::int16_t>(3 * size));
    const int h = m_random.RollRandom(static_cast<std::int16_t>(3 * size));
    const int width = m_geometry->Width();
    const int height = m_geometry->Height();
    const CutWindow window = CutToMap(x - (size >> 1), y - (size >> 1), w, h, width, height);
    const int right = std::min(window.left + window.w, width);
    const int lower = std::min(window.upper + window.h, height);
    for (int i = window.left; i < right; ++i) {
        for (int j = window.upper; j < lower; ++j) {
            MapCell& cell = Cell(m_geometry->CellIndex(i, j));
            if (cell.elevation > level)
                cell.elevation = static_cast<std::int8_t>(level);
        }
    }
}

bool RandomMap::AddTownLabel(int column, int row)
{
    // At kMaxLabels the label is dropped and false tells the caller.
    if (static_cast<int>(m_townLabels.size()) >= kMaxLabels)
        return false;
    m_townLabels.push_back({ column, row });
    return true;
}

bool RandomMap::AddRiverLabel(int column, int row)
{
    if (static_cast<int>(m_riverLabels.size()) >= kMaxLabels)
        return false;
    m_riverLabels.push_back({ column, row });
    return true;
}

void RandomMap::ClearLabels()
{
    m_townLabels.clear();
    m_riverLabels.clear();
}
