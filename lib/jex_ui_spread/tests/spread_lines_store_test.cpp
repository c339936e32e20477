// The store of a sheet's line records beside a plain list of every line: after each of a long
// run of resizes, insertions, removals, resets and edits, over a few pages' lines and across the
// edges of its pages, every line reads as the list says, and finding and testing lines answer as
// a walk over the list does; a copy keeps its lines when the original changes.

#include <jex_ui_spread/extras/spread_lines.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace jex::test {
namespace {

using objects::spread::SpreadLine;
using objects::spread::SpreadLines;

// A small generator of its own, so that every run makes the same steps.
class Steps {
public:
    explicit Steps(std::uint32_t seed) : mState(seed) {}
    std::int64_t below(std::int64_t n) {
        mState = mState * 1664525u + 1013904223u;
        return n <= 0 ? 0 : std::int64_t((mState >> 8) % std::uint32_t(n));
    }

private:
    std::uint32_t mState;
};

SpreadLine lineOfSize(std::int64_t size) { return SpreadLine(size, size % 3 == 0); }

bool tall(const SpreadLine& line) { return line.size() >= 27; }

void expectSame(const SpreadLines& lines, const std::vector<SpreadLine>& list, int step) {
    ASSERT_EQ(lines.size(), std::int64_t(list.size())) << "step " << step;
    for (std::int64_t i = 0; i < lines.size(); ++i)
        ASSERT_TRUE(lines[i] == list[std::size_t(i)]) << "step " << step << " line " << i;
}

std::int64_t findInList(const std::vector<SpreadLine>& list, std::int64_t from, int step) {
    for (std::int64_t i = from; i >= 0 && i < std::int64_t(list.size()); i += step)
        if (tall(list[std::size_t(i)]))
            return i;
    return -1;
}

TEST(SpreadLinesStore, EveryStepLeavesTheLinesAPlainListWouldHold) {
    for (const std::uint32_t seed : {1u, 7u, 2024u, 99991u}) {
        SCOPED_TRACE(seed);
        Steps steps(seed);
        SpreadLines lines;
        std::vector<SpreadLine> list;
        for (int step = 0; step < 1500; ++step) {
            const std::int64_t count = lines.size();
            const SpreadLine fresh = lineOfSize(20 + steps.below(10));
            switch (steps.below(7)) {
            case 0: {
                // Mostly near the present count, now and then far past a page's edge.
                const std::int64_t to = steps.below(4) == 0 ? steps.below(700) : count + steps.below(80) - 40;
                lines.resize(to, fresh);
                if (to >= 0)
                    list.resize(std::size_t(to), fresh);
                else
                    list.clear();
                break;
            }
            case 1: {
                const std::int64_t at = steps.below(count + 1), n = steps.below(140);
                lines.insert(at, n, fresh);
                list.insert(list.begin() + at, std::size_t(n), fresh);
                break;
            }
            case 2: {
                const std::int64_t first = steps.below(count + 1), end = first + steps.below(140);
                lines.erase(first, end);
                list.erase(list.begin() + first, list.begin() + std::min<std::int64_t>(end, count));
                break;
            }
            case 3: {
                // To the end now and then, where the tail itself becomes the fresh record.
                const std::int64_t first = steps.below(count + 1);
                const std::int64_t last = steps.below(2) ? count - 1 : first + steps.below(150);
                std::unordered_set<std::int64_t> kept;
                if (steps.below(3) == 0)
                    for (int k = 0; k < 4; ++k)
                        kept.insert(first + 1 + steps.below(last - first + 1));
                lines.reset(first, last, fresh, kept);
                for (std::int64_t i = first; i <= std::min(last, count - 1); ++i)
                    if (!kept.count(i + 1))
                        list[std::size_t(i)] = fresh;
                break;
            }
            case 4:
            case 5:
                for (int k = 0; k < 8 && count > 0; ++k) {
                    const std::int64_t i = steps.below(count);
                    const std::int64_t size = 20 + steps.below(10);
                    lines.edit(i).setSize(size);
                    list[std::size_t(i)].setSize(size);
                }
                break;
            default: {
                const bool lock = steps.below(2) != 0;
                lines.forEach([lock](SpreadLine& line) { line.setDefaultLockValue(lock); });
                for (SpreadLine& line : list)
                    line.setDefaultLockValue(lock);
                break;
            }
            }
            expectSame(lines, list, step);
            const std::int64_t from = steps.below(count + 2) - 1;
            EXPECT_EQ(lines.find(from, 1, tall), findInList(list, from, 1)) << "step " << step;
            EXPECT_EQ(lines.find(from, -1, tall), findInList(list, from, -1)) << "step " << step;
            const std::int64_t first = steps.below(count + 2) - 1, last = first + steps.below(200);
            bool anyTall = false;
            for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= std::min(last, lines.size() - 1); ++i)
                anyTall = anyTall || tall(list[std::size_t(i)]);
            EXPECT_EQ(lines.any(first, last, tall), anyTall) << "step " << step;
        }
    }
}

TEST(SpreadLinesStore, ACopyKeepsItsLinesWhenTheOriginalChanges) {
    SpreadLines lines;
    lines.resize(300, lineOfSize(25));
    lines.edit(5).setSize(40);
    lines.edit(200).setSize(41);
    const SpreadLines copy = lines;
    lines.edit(5).setSize(50);
    lines.insert(0, 70, lineOfSize(22));
    lines.reset(0, lines.size() - 1, lineOfSize(23));
    ASSERT_EQ(copy.size(), 300);
    EXPECT_EQ(copy[5].size(), 40);
    EXPECT_EQ(copy[200].size(), 41);
    EXPECT_EQ(copy[6].size(), 25);
    EXPECT_EQ(copy[299].size(), 25);
}

} // namespace
} // namespace jex::test
