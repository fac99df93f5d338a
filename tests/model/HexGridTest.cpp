#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "model/HexGrid.h"
#include "model/Lists.h"

namespace {

struct Cell {
    int value = 0;
    int owner = -1;
};

} // namespace

TEST(HexGridTest, OneSetMakesEmptiesChecksAndFreesEveryRegisteredGrid)
{
    HexGridSet grids;
    HexGrid<int> marks;
    HexGrid<Cell> cells;
    grids.Register(marks, -1);
    grids.Register(cells, Cell { 0, -1 });
    EXPECT_EQ(grids.Count(), 2u);
    EXPECT_FALSE(grids.Contains(0, 0)) << "no size yet";

    grids.Allocate(3, 2);
    EXPECT_EQ(cells.Width(), 3);
    EXPECT_EQ(cells.Height(), 2);
    EXPECT_EQ(marks.At(2, 1), -1) << "made with the empty value of its grid";
    EXPECT_EQ(cells.At(2, 1).owner, -1);
    EXPECT_TRUE(grids.Contains(2, 1));
    EXPECT_FALSE(grids.Contains(3, 0));
    EXPECT_FALSE(grids.Contains(0, -1));

    // A grid registered later is made at once at the set's size.
    HexGrid<RecordList<int>> lists;
    grids.Register(lists, RecordList<int>());
    ASSERT_EQ(lists.Width(), 3);
    lists.At(1, 1).Append(7);
    marks.At(0, 1) = 4;
    cells.At(1, 0).value = 9;

    grids.Empty();
    EXPECT_EQ(marks.At(0, 1), -1);
    EXPECT_EQ(cells.At(1, 0).value, 0);
    EXPECT_TRUE(lists.At(1, 1).IsEmpty());
    EXPECT_EQ(lists.Height(), 2) << "emptying keeps the sizes";

    // A hex is in the set only when every grid holds it.
    marks.Allocate(2, 2, -1);
    EXPECT_FALSE(grids.Contains(2, 1));
    EXPECT_TRUE(grids.Contains(1, 1));

    grids.Free();
    EXPECT_FALSE(marks.IsAllocated());
    EXPECT_FALSE(lists.IsAllocated());
    EXPECT_EQ(cells.Width(), 0);
    EXPECT_FALSE(grids.Contains(0, 0));
}

// Emptying skips a grid nothing has reached since the set emptied it; every
// way of changing a cell must make the next emptying do its work.
TEST(HexGridTest, EmptyingSkipsOnlyGridsNothingHasChangedSince)
{
    HexGridSet grids;
    HexGrid<int> marks;
    grids.Register(marks, -1);
    grids.Allocate(2, 2);

    struct Change {
        const char* name;
        void (*apply)(HexGrid<int>&);
    };
    const Change changes[] = {
        { "a cell written", [](HexGrid<int>& g) { g.At(1, 1) = 5; } },
        { "a cell written through a kept reference",
            [](HexGrid<int>& g) {
                int& cell = g.At(1, 1);
                cell = 6;
            } },
        { "a fill by the owner", [](HexGrid<int>& g) { g.Fill(7); } },
        { "a re-made grid", [](HexGrid<int>& g) { g.Allocate(2, 2, 8); } },
        { "a copy over it",
            [](HexGrid<int>& g) {
                HexGrid<int> other(2, 2, 9);
                g = other;
            } },
        { "a grid moved over it", [](HexGrid<int>& g) { g = HexGrid<int>(2, 2, 10); } },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        grids.Empty();
        grids.Empty(); // a second emptying of an empty grid changes nothing
        change.apply(marks);
        ASSERT_NE(marks.At(1, 1), -1);
        grids.Empty();
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y)
                EXPECT_EQ(std::as_const(marks).At(x, y), -1);
    }

    // A copy of an emptied grid is not taken as emptied by its own set.
    HexGridSet otherSet;
    HexGrid<int> copy;
    otherSet.Register(copy, 0);
    otherSet.Allocate(2, 2);
    grids.Empty();
    copy = marks; // every cell -1, not the other set's empty 0
    otherSet.Empty();
    EXPECT_EQ(std::as_const(copy).At(0, 0), 0);
}
