// The compiled-formula cache: a hit moves its text to the front, the 1001st text evicts the
// least recently used one, and putting a cached text again replaces its entry.

#include <jex_ui_spread/extras/spread_formula_cache.h>

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <vector>

namespace jex::objects::spread {
namespace {

// Distinct units the cache holds without owning anything behind them.
std::array<char, 1200> unitStorage;

SpreadFormulaCache::Unit unit(std::size_t n) {
    return SpreadFormulaCache::Unit(std::shared_ptr<void>(), reinterpret_cast<vm::Executable*>(&unitStorage[n]));
}

string_t text(std::size_t n) {
    return string_t(QStringLiteral("cellValue(%1, 1);").arg(n));
}

TEST(SpreadFormulaCache, KeepsTheThousandMostRecentlyUsedTexts) {
    SpreadFormulaCache cache;
    for (std::size_t n = 0; n < 1000; ++n)
        cache.put(text(n), unit(n));
    EXPECT_EQ(cache.count(), 1000);
    EXPECT_EQ(cache.find(text(0)), unit(0)) << "a hit moves the oldest text to the front";
    cache.put(text(1000), unit(1000));
    EXPECT_EQ(cache.count(), 1000);
    EXPECT_EQ(cache.find(text(1)), nullptr) << "the least recently used text went";
    EXPECT_EQ(cache.find(text(0)), unit(0));
    EXPECT_EQ(cache.find(text(1000)), unit(1000));
    EXPECT_EQ(cache.texts().front(), text(1000));
}

TEST(SpreadFormulaCache, PuttingACachedTextReplacesItsEntry) {
    SpreadFormulaCache cache;
    cache.put(text(1), unit(1));
    cache.put(text(2), unit(2));
    EXPECT_EQ(cache.put(text(1), unit(3)), unit(3));
    EXPECT_EQ(cache.count(), 2);
    EXPECT_EQ(cache.find(text(1)), unit(3));
    EXPECT_EQ(cache.texts(), (std::list<string_t>{text(1), text(2)}));
}

// Cells of one shared formula hand the cache the very text it keeps: found by that text, the
// entry behaves as when found by an equal copy, through eviction, replacement and return.
TEST(SpreadFormulaCache, TheKeptTextItselfFindsItsEntryInEveryState) {
    std::vector<string_t> kept;
    for (std::size_t n = 0; n <= 1000; ++n)
        kept.push_back(text(n));
    SpreadFormulaCache cache;
    for (std::size_t n = 0; n < 1000; ++n)
        cache.put(kept[n], unit(n));
    EXPECT_EQ(cache.find(kept[0]), unit(0));
    cache.put(kept[1000], unit(1000));
    EXPECT_EQ(cache.find(kept[1]), nullptr) << "the evicted text is not found by its own buffer either";
    EXPECT_EQ(cache.find(kept[0]), unit(0));
    EXPECT_EQ(cache.put(kept[2], unit(3)), unit(3));
    EXPECT_EQ(cache.find(kept[2]), unit(3)) << "the replaced entry, not the one it replaced";
    EXPECT_EQ(cache.find(text(2)), unit(3));
    cache.put(kept[1], unit(1));
    EXPECT_EQ(cache.find(kept[1]), unit(1)) << "an evicted text put again";
    EXPECT_EQ(cache.count(), 1000);
    EXPECT_EQ(cache.texts().front(), kept[1]);
}

} // namespace
} // namespace jex::objects::spread
