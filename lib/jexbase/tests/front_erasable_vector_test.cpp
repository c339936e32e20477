#include <jex/types/front_erasable_vector.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using jex::FrontErasableVector;

// Owning elements show that every erased element is released and none is released twice.
FrontErasableVector<std::unique_ptr<int>> numbered(int count) {
    FrontErasableVector<std::unique_ptr<int>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<int>(i));
    return items;
}

std::vector<int> contents(const FrontErasableVector<std::unique_ptr<int>>& items) {
    std::vector<int> found;
    for (const std::unique_ptr<int>& item : items)
        found.push_back(*item);
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(*items[i], found[i]) << "indexing agrees with iteration at " << i;
    return found;
}

TEST(FrontErasableVector, ErasuresAtEitherEndAndInsideKeepTheOrder) {
    struct Case {
        const char* what;
        std::vector<int> erasedPositions;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"front, repeatedly past the compaction", {0, 0, 0, 0, 0, 0}, {6, 7, 8, 9}},
        {"back", {9, 8}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"inside the front half", {2, 1}, {0, 3, 4, 5, 6, 7, 8, 9}},
        {"inside the back half", {7, 5}, {0, 1, 2, 3, 4, 6, 8, 9}},
        {"mixed until one is left", {0, 8, 3, 0, 1, 0, 2, 0, 0}, {8}},
        {"everything from the front", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        FrontErasableVector<std::unique_ptr<int>> items = numbered(10);
        for (int position : c.erasedPositions) {
            const int next = position + 1 < int(items.size()) ? *items[std::size_t(position) + 1] : -1;
            const auto after = items.erase(items.begin() + position);
            if (next >= 0)
                EXPECT_EQ(**after, next) << c.what << ": erase returns the following element";
            else
                EXPECT_EQ(after, items.end()) << c.what;
        }
        EXPECT_EQ(contents(items), c.expected) << c.what;
        EXPECT_EQ(items.empty(), c.expected.empty()) << c.what;
    }
}

TEST(FrontErasableVector, GrowsAtBothEndsAfterFrontErasures) {
    FrontErasableVector<std::unique_ptr<int>> items = numbered(6);
    items.erase(items.begin());
    items.erase(items.begin());
    items.insert(items.begin(), std::make_unique<int>(-1));
    items.insert(items.begin() + 2, std::make_unique<int>(-2));
    items.push_back(std::make_unique<int>(6));
    EXPECT_EQ(contents(items), (std::vector<int>{-1, 2, -2, 3, 4, 5, 6}));
    EXPECT_EQ(*items.back(), 6);
}

} // namespace
