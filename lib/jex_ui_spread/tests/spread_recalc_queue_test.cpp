// The recalculation queue against an ordered set of positions, the order a run starts its walk
// in: over thousands of random insertions of each shape the queue holds the same positions in
// the same order, whatever is read between the insertions and across swaps.

#include <jex_ui_spread/extras/spread_recalc_queue.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace jex::objects::spread {
namespace {

struct QueueShape {
    const char* name;
    std::int64_t rows;
    std::int64_t columns;
    // Chance in 100 that an insertion starts an in-order run (a range's cells), and its length.
    int runChance;
    int runLength;
    // Chance in 100 of a read between two insertions.
    int readChance;
    // Each cell comes before the one queued last (a sheet walked from its end).
    bool backwards;
};

void expectSameAsSet(const SpreadRecalcQueue& queue, const std::set<SpreadIndex>& expected,
                     const char* shape, int step) {
    ASSERT_EQ(queue.size(), expected.size()) << shape << " at " << step;
    ASSERT_EQ(queue.empty(), expected.empty()) << shape << " at " << step;
    ASSERT_TRUE(std::equal(queue.begin(), queue.end(), expected.begin(), expected.end()))
        << shape << " at " << step;
}

TEST(SpreadRecalcQueue, HoldsWhatAnOrderedSetHoldsInItsOrder) {
    const QueueShape shapes[] = {
        {"random cells of a small block, many queued twice", 8, 6, 0, 0, 10, false},
        {"random cells of a wide sheet", 2000, 40, 0, 0, 5, false},
        {"in-order runs between random cells", 300, 12, 20, 25, 5, false},
        {"in-order runs only, reread often", 100, 10, 100, 30, 50, false},
        {"backwards, each cell twice", 200, 8, 0, 0, 0, true},
    };
    for (const QueueShape& shape : shapes) {
        std::mt19937 random(20261229);
        std::uniform_int_distribution<std::int64_t> row(1, shape.rows), column(1, shape.columns);
        std::uniform_int_distribution<int> percent(0, 99);
        SpreadRecalcQueue queue, other;
        std::set<SpreadIndex> expected, otherExpected;
        for (int step = 0; step < 4000; ++step) {
            const SpreadIndex at = shape.backwards ? SpreadIndex(shape.rows - step % shape.rows,
                                                                 shape.columns - (step / shape.rows) % shape.columns)
                                                   : SpreadIndex(row(random), column(random));
            const int run = percent(random) < shape.runChance ? shape.runLength : 1;
            for (int i = 0; i < run; ++i) {
                const SpreadIndex cell(at.row() + (at.column() + i - 1) / shape.columns,
                                       (at.column() + i - 1) % shape.columns + 1);
                queue.insert(cell);
                expected.insert(cell);
            }
            if (percent(random) < shape.readChance) {
                const SpreadIndex probe(row(random), column(random));
                ASSERT_EQ(queue.count(probe), expected.count(probe)) << shape.name << " at " << step;
                ASSERT_EQ(queue.size(), expected.size()) << shape.name << " at " << step;
            }
            // As a run takes the queue: the taken cells are the set's, the queue starts empty.
            if (step % 1000 == 999) {
                expectSameAsSet(queue, expected, shape.name, step);
                other.swap(queue);
                otherExpected.swap(expected);
                expectSameAsSet(queue, expected, shape.name, step);
                expectSameAsSet(other, otherExpected, shape.name, step);
                other = SpreadRecalcQueue();
                otherExpected.clear();
                expectSameAsSet(other, otherExpected, shape.name, step);
            }
        }
        expectSameAsSet(queue, expected, shape.name, 4000);
        expectSameAsSet(other, otherExpected, shape.name, 4000);
    }
}

} // namespace
} // namespace jex::objects::spread
