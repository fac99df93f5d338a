#pragma once
// One value per hex of the map, stored column by column. Every per-hex grid
// of the game object is one of these; a grid is re-made whenever the map's
// size changes, so cells never outlive the map they describe.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T> class HexGrid {
public:
    HexGrid() = default;
    HexGrid(int width, int height, const T& fill) { Allocate(width, height, fill); }
    // A copy holds the cells, not the mark below: the mark is its set's.
    HexGrid(const HexGrid& other)
        : m_width(other.m_width)
        , m_height(other.m_height)
        , m_cells(other.m_cells)
    {
    }
    HexGrid(HexGrid&& other) noexcept
        : m_width(std::exchange(other.m_width, 0))
        , m_height(std::exchange(other.m_height, 0))
        , m_cells(std::move(other.m_cells))
    {
        other.m_cells.clear();
        other.m_unchanged = false;
    }
    HexGrid& operator=(const HexGrid& other)
    {
        m_width = other.m_width;
        m_height = other.m_height;
        m_cells = other.m_cells;
        m_unchanged = false;
        return *this;
    }
    HexGrid& operator=(HexGrid&& other) noexcept
    {
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_cells = std::move(other.m_cells);
        other.m_cells.clear();
        m_unchanged = other.m_unchanged = false;
        return *this;
    }

    void Allocate(int width, int height, const T& fill)
    {
        width = width > 0 ? width : 0;
        height = height > 0 ? height : 0;
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        // The same size again (a reload of the same map) keeps the memory;
        // another size gets memory of its own, none left over from the old.
        if (width == m_width && height == m_height && m_cells.size() == count)
            m_cells.assign(count, fill);
        else
            std::vector<T>(count, fill).swap(m_cells);
        m_width = width;
        m_height = height;
        m_unchanged = false;
    }
    void Free()
    {
        m_cells.clear();
        m_cells.shrink_to_fit();
        m_width = m_height = 0;
        m_unchanged = false;
    }
    void Fill(const T& value)
    {
        m_unchanged = false;
        if constexpr (std::is_trivially_copyable_v<T>) {
            // A first block filled cell by cell, then copied over the rest:
            // a plain fill with a small record goes a cell at a time.
            constexpr std::size_t kBlock = sizeof(T) >= 512 ? 1 : 512 / sizeof(T);
            T* const cells = m_cells.data();
            const std::size_t count = m_cells.size();
            const std::size_t first = std::min(count, kBlock);
            std::fill(cells, cells + first, value);
            for (std::size_t at = first; at < count; at += kBlock)
                std::memcpy(static_cast<void*>(cells + at), cells, std::min(kBlock, count - at) * sizeof(T));
        } else {
            m_cells.assign(m_cells.size(), value);
        }
    }
    // Every cell of a grid of lists made empty in place: most hexes hold
    // none, and an empty one is left as it is, not given an empty copy.
    void FreeLists()
    {
        m_unchanged = false;
        for (T& cell : m_cells)
            if (!cell.IsEmpty())
                cell.Free();
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsAllocated() const { return !m_cells.empty(); }
    bool Contains(int column, int row) const { return column >= 0 && column < m_width && row >= 0 && row < m_height; }

    // Callers check Contains first: a hex off the grid is a caller's fault.
    T& At(int column, int row)
    {
        m_unchanged = false; // the cell may be written through the reference
        return m_cells[Index(column, row)];
    }
    const T& At(int column, int row) const { return m_cells[Index(column, row)]; }
    // The column's cells, row 0 first: for walks over every hex, which then
    // index by row alone.
    const T* Column(int column) const { return m_cells.data() + Index(column, 0); }

    // The grid's set marks it when it has just emptied it; anything that may
    // change a cell after that clears the mark. A battle read empties every
    // grid, and a grid still marked then needs no pass over its memory.
    void MarkUnchanged() { m_unchanged = true; }
    bool IsUnchanged() const { return m_unchanged; }

private:
    std::size_t Index(int column, int row) const
    {
        return static_cast<std::size_t>(column) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(row);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<T> m_cells;
    bool m_unchanged = false;
};

// Every per-hex grid of one game object, each with the value of an empty hex,
// so that making, freeing and emptying the grids and checking a hex against
// them walks one list: a layer registers each of its grids once, in its
// constructor, and never lists them again. The set refers to grids it does
// not own; it must not outlive them, and nothing walks it once the layers
// that own them are being destroyed.
class HexGridSet {
public:
    HexGridSet() = default;
    HexGridSet(const HexGridSet&) = delete;
    HexGridSet& operator=(const HexGridSet&) = delete;

    // The grid joins the set, made at the set's size with every hex empty.
    template <typename T> void Register(HexGrid<T>& grid, std::type_identity_t<T> empty)
    {
        grid.Allocate(m_width, m_height, empty);
        grid.MarkUnchanged();
        m_grids.push_back(std::make_unique<Entry<T>>(grid, std::move(empty)));
    }

    // Every grid made at this size, every hex empty.
    void Allocate(int width, int height)
    {
        m_width = width;
        m_height = height;
        for (const auto& grid : m_grids)
            grid->Allocate(width, height);
    }
    bool HasSize(int width, int height) const { return width == m_width && height == m_height; }
    void Free()
    {
        m_width = m_height = 0;
        for (const auto& grid : m_grids)
            grid->Free();
    }
    // Every hex of every grid empty again; the sizes stay.
    void Empty()
    {
        for (const auto& grid : m_grids)
            grid->Empty();
    }
    // Every grid holds the hex.
    bool Contains(int column, int row) const
    {
        for (const auto& grid : m_grids)
            if (!grid->Contains(column, row))
                return false;
        return true;
    }
    std::size_t Count() const { return m_grids.size(); }

private:
    class Grid {
    public:
        virtual ~Grid() = default;
        virtual void Allocate(int width, int height) = 0;
        virtual void Free() = 0;
        virtual void Empty() = 0;
        virtual bool Contains(int column, int row) const = 0;
    };

    template <typename T> class Entry final : public Grid {
    public:
        Entry(HexGrid<T>& grid, T empty)
            : m_grid(grid)
            , m_empty(std::move(empty))
        {
        }
        void Allocate(int width, int height) override
        {
            m_grid.Allocate(width, height, m_empty);
            m_grid.MarkUnchanged();
        }
        void Free() override { m_grid.Free(); }
        void Empty() override
        {
            if (m_grid.IsUnchanged())
                return; // every hex still holds the empty value
            if constexpr (requires(T & cell) { cell.Free(); }) {
                if (m_empty.IsEmpty())
                    m_grid.FreeLists();
                else
                    m_grid.Fill(m_empty);
            } else {
                m_grid.Fill(m_empty);
            }
            m_grid.MarkUnchanged();
        }
        bool Contains(int column, int row) const override { return m_grid.Contains(column, row); }

    private:
        HexGrid<T>& m_grid;
        T m_empty;
    };

    std::vector<std::unique_ptr<Grid>> m_grids;
    int m_width = 0;
    int m_height = 0;
};
