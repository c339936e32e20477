#include <jex/types/symbol.h>

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <thread>
#include <unordered_set>

using jex::string_t;
using jex::symbol_t;

namespace {

symbol_t sym(const char16_t* text) { return symbol_t(string_t(text)); }

// The same literal text at two distinct addresses, for cache tests that need control
// over which address is used.
const char16_t kAbcd[] = u"abcd";

} // namespace

TEST(SymbolHash, MatchesStandardCrc32OfLowerCasedBytes) {
    struct Case {
        const char16_t* text;
        std::size_t hash;
    };
    const Case cases[] = {
        {u"", 0},
        {u"abc", 0x352441C2},
        {u"ABC", 0x352441C2},
        {u"aBc", 0x352441C2},
        {u"a", 0xE8B7BE43},
        {u"123456789", 0xCBF43926},  // the standard CRC-32 check value
        {u"The quick brown fox", 0xDF245101},  // only the first 16 units count ("the quick brown ")
        {u"the quick brown ", 0xDF245101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(symbol_t::calcHash(string_t(c.text)), c.hash);
        EXPECT_EQ(sym(c.text).hash(), c.hash);
    }
}

TEST(SymbolHash, FeedsOnlyTheLowByteOfEachUnit) {
    // U+0161 and U+0061 share the low byte 0x61, so they hash alike but are not equal.
    const symbol_t a = sym(u"a");
    const symbol_t s = symbol_t(string_t(std::u16string(1, char16_t(0x0161))));
    EXPECT_EQ(a.hash(), s.hash());
    EXPECT_NE(a, s);
    // Only A-Z are lowered before hashing: U+00C4 and U+00E4 differ in the low byte.
    EXPECT_NE(symbol_t::calcHash(u"\u00C4", 1), symbol_t::calcHash(u"\u00E4", 1));
}

TEST(SymbolHash, SuppliedHashIsKept) {
    const symbol_t s(string_t(u"abc"), std::size_t(0x352441C2));
    EXPECT_EQ(s.hash(), 0x352441C2u);
    EXPECT_EQ(s, sym(u"ABC"));
}

TEST(SymbolEquality, FoldsOnlyAsciiCapitals) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool equal;
    };
    const Case cases[] = {
        {u"ABC", u"abc", true},
        {u"aBc", u"AbC", true},
        {u"abc", u"abd", false},
        {u"abc", u"abcd", false},
        {u"\u00C4", u"\u00E4", false},  // Latin-1 letters are compared exactly
        {u"\uFF21", u"\uFF41", false},  // so are full-width ones
        {u"", u"", true},
        {u"@", u"`", false},  // neighbours of the A-Z range are not folded
        {u"[", u"{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " / " + QString::fromUtf16(c.b).toStdString());
        EXPECT_EQ(sym(c.a) == sym(c.b), c.equal);
        EXPECT_EQ(sym(c.a) != sym(c.b), !c.equal);
        EXPECT_EQ(sym(c.a).compare(sym(c.b)) == 0, c.equal);
    }
}

TEST(SymbolEquality, SeventeenthUnitDecidesEqualityButNotHash) {
    const symbol_t a = sym(u"abcdefghijklmnopA");
    const symbol_t b = sym(u"abcdefghijklmnopB");
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, b);
    EXPECT_LT(a.compare(b), 0);
    EXPECT_EQ(a.compare(b), -1);
}

TEST(SymbolOrdering, FoldedDifferenceOrLengthSign) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int result;
    };
    const Case cases[] = {
        {u"a", u"c", -2}, {u"ab", u"abc", -1}, {u"abc", u"ab", 1}, {u"ABC", u"abc", 0},
        {u"a", u"B", -1}, {u"Z", u"a", 25},    {u"", u"a", -1},    {u"", u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " / " + QString::fromUtf16(c.b).toStdString());
        const symbol_t a = sym(c.a), b = sym(c.b);
        EXPECT_EQ(a.compare(b), c.result);
        EXPECT_EQ(a < b, c.result < 0);
        EXPECT_EQ(a <= b, c.result <= 0);
        EXPECT_EQ(a > b, c.result > 0);
        EXPECT_EQ(a >= b, c.result >= 0);
    }
}

TEST(Symbol, EmptyFormsAreEqual) {
    const symbol_t def;
    const symbol_t fromEmpty = sym(u"");
    const symbol_t interned = symbol_t::intern(fromEmpty);
    EXPECT_TRUE(def.empty());
    EXPECT_EQ(def.hash(), 0u);
    EXPECT_EQ(def.size(), 0u);
    EXPECT_EQ(def, fromEmpty);
    EXPECT_EQ(def, interned);
    // Interning an empty text gives the shared empty record.
    EXPECT_EQ(&interned.str(), &def.str());
    EXPECT_EQ(&symbol_t().str(), &def.str());
}

TEST(Symbol, CopyAndMove) {
    symbol_t a = sym(u"Name");
    symbol_t copy = a;
    EXPECT_EQ(&copy.str(), &a.str());
    symbol_t moved = std::move(a);
    EXPECT_EQ(&moved.str(), &copy.str());
    a = copy;  // a moved-from symbol may be assigned to
    EXPECT_EQ(a, copy);
    EXPECT_EQ(symbol_t::fromString(string_t(u"x")).str(), string_t(u"x"));
    EXPECT_EQ(a.length(), 4u);
}

TEST(Symbol, MovedFromInternsAsEmpty) {
    symbol_t a = sym(u"gone");
    symbol_t b = std::move(a);
    EXPECT_TRUE(symbol_t::intern(a).empty());
    EXPECT_FALSE(b.empty());
}

// The default symbol holds no record; every other way to an empty symbol must answer exactly
// like it, as a value and as a key.
TEST(Symbol, EveryEmptyFormAnswersAsTheEmptyText) {
    symbol_t movedFrom = sym(u"gone");
    const symbol_t taker = std::move(movedFrom);
    const symbol_t copiedDefault = symbol_t();
    symbol_t assigned = sym(u"x");
    assigned = symbol_t();
    const struct {
        const char* what;
        symbol_t symbol; // a copy answers like its source
    } cases[] = {
        {"default", copiedDefault},
        {"moved from", movedFrom},
        {"assigned a default", assigned},
        {"made of the empty text", sym(u"")},
        {"interned empty text", symbol_t::intern(sym(u""))},
        {"empty literal", symbol_t::fromStringLiteral(kAbcd, 0)},
    };
    const symbol_t nonEmpty = sym(u"a");
    std::unordered_set<symbol_t> keys{symbol_t()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.symbol.empty());
        EXPECT_EQ(c.symbol.size(), 0u);
        EXPECT_EQ(c.symbol.hash(), 0u);
        EXPECT_TRUE(c.symbol.str().empty());
        EXPECT_EQ(c.symbol, symbol_t());
        EXPECT_EQ(symbol_t(), c.symbol);
        EXPECT_EQ(c.symbol.compare(symbol_t()), 0);
        EXPECT_LT(c.symbol, nonEmpty);
        EXPECT_GT(nonEmpty, c.symbol);
        EXPECT_NE(c.symbol, nonEmpty);
        EXPECT_EQ(keys.count(c.symbol), 1u);
        EXPECT_TRUE(symbol_t::intern(c.symbol).empty());
    }
    EXPECT_EQ(taker, sym(u"GONE"));
}

TEST(SymbolIntern, ExactTextsShareARecordPerThread) {
    const symbol_t upper1 = sym(u"InternName");
    const symbol_t upper2 = sym(u"InternName");
    const symbol_t lower = sym(u"internname");
    ASSERT_NE(&upper1.str(), &upper2.str());

    const symbol_t i1 = symbol_t::intern(upper1);
    const symbol_t i2 = symbol_t::intern(upper2);
    const symbol_t i3 = symbol_t::intern(lower);
    EXPECT_EQ(&i1.str(), &upper1.str());  // the first one becomes the interned record
    EXPECT_EQ(&i2.str(), &i1.str());
    EXPECT_NE(&i3.str(), &i1.str());  // interning is case-sensitive
    EXPECT_EQ(i3, i1);                // equality is not

    const string_t* otherThreadRecord = nullptr;
    std::thread([&] {
        const symbol_t there = symbol_t::intern(sym(u"InternName"));
        otherThreadRecord = &there.str();
        EXPECT_EQ(there, i1);
        // Keep it alive until compared, so the address cannot be reused.
        EXPECT_NE(otherThreadRecord, &i1.str());
    }).join();
}

TEST(SymbolIntern, DeadRecordsAreNotReturned) {
    const string_t* first = nullptr;
    {
        const symbol_t s = symbol_t::intern(sym(u"TransientIntern"));
        first = &s.str();
        EXPECT_NE(first, nullptr);
    }
    const symbol_t fresh = sym(u"TransientIntern");
    const symbol_t again = symbol_t::intern(fresh);
    EXPECT_EQ(&again.str(), &fresh.str());
    EXPECT_EQ(again.str(), string_t(u"TransientIntern"));
}

TEST(SymbolIntern, SameHashDifferentTextKeepsBoth) {
    // Equal in the first 16 units, so same hash bucket, different records.
    const symbol_t a = symbol_t::intern(sym(u"abcdefghijklmnop-1"));
    const symbol_t b = symbol_t::intern(sym(u"abcdefghijklmnop-2"));
    ASSERT_EQ(a.hash(), b.hash());
    EXPECT_NE(&a.str(), &b.str());
    EXPECT_EQ(&symbol_t::intern(sym(u"abcdefghijklmnop-2")).str(), &b.str());
    EXPECT_EQ(&symbol_t::intern(sym(u"abcdefghijklmnop-1")).str(), &a.str());
}

TEST(SymbolLiteral, CachedPerAddressAndInterned) {
    static const char16_t text[] = u"LiteralName";
    const symbol_t& a = symbol_t::fromStringLiteral(text, 11);
    const symbol_t& b = symbol_t::fromStringLiteral(text, 11);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.str(), string_t(u"LiteralName"));
    EXPECT_EQ(a.hash(), symbol_t::calcHash(text, 11));
    // It shares the thread's interned record.
    EXPECT_EQ(&symbol_t::intern(sym(u"LiteralName")).str(), &a.str());
}

TEST(SymbolLiteral, NullOrEmptyGiveTheEmptySymbol) {
    EXPECT_TRUE(symbol_t::fromStringLiteral(nullptr, 0).empty());
    EXPECT_TRUE(symbol_t::fromStringLiteral(nullptr, 5).empty());
    EXPECT_TRUE(symbol_t::fromStringLiteral(kAbcd, 0).empty());
}

// Same address, different lengths: each length gets its own text. (A cache keyed by the
// address alone would answer the second call with the first call's text.)
TEST(SymbolLiteral, SameAddressDifferentLengthsAreNotConfused) {
    static const char16_t text[] = u"a::b";
    const symbol_t& part = symbol_t::fromStringLiteral(text, 1);
    const symbol_t& whole = symbol_t::fromStringLiteral(text, 4);
    EXPECT_EQ(part.str(), string_t(u"a"));
    EXPECT_EQ(whole.str(), string_t(u"a::b"));
    EXPECT_EQ(&symbol_t::fromStringLiteral(text, 1), &part);
    EXPECT_EQ(&symbol_t::fromStringLiteral(text, 4), &whole);
}

// A different text at a reused address is not answered with the old symbol, and the
// reference handed out before stays valid.
TEST(SymbolLiteral, ReusedAddressWithNewTextIsNotStale) {
    char16_t buffer[] = u"first";
    const symbol_t& before = symbol_t::fromStringLiteral(buffer, 5);
    EXPECT_EQ(before.str(), string_t(u"first"));
    std::copy_n(u"other", 5, buffer);
    const symbol_t& after = symbol_t::fromStringLiteral(buffer, 5);
    EXPECT_EQ(after.str(), string_t(u"other"));
    EXPECT_EQ(before.str(), string_t(u"first"));
    EXPECT_EQ(&symbol_t::fromStringLiteral(buffer, 5), &after);
}

TEST(SymbolLiteral, PerThreadObjectsOutliveTheirThread) {
    static const char16_t text[] = u"ThreadLiteral";
    const symbol_t* there = nullptr;
    std::thread([&] { there = &symbol_t::fromStringLiteral(text, 13); }).join();
    const symbol_t& here = symbol_t::fromStringLiteral(text, 13);
    ASSERT_NE(there, nullptr);
    EXPECT_NE(there, &here);
    EXPECT_NE(&there->str(), &here.str());  // two threads, two records
    EXPECT_EQ(*there, here);
    EXPECT_EQ(there->str(), string_t(u"ThreadLiteral"));
}

TEST(Symbol, UnorderedContainersIgnoreAsciiCase) {
    std::unordered_set<symbol_t> set;
    set.insert(sym(u"Key"));
    EXPECT_EQ(set.count(sym(u"KEY")), 1u);
    EXPECT_EQ(set.count(sym(u"kez")), 0u);
    EXPECT_EQ(std::hash<symbol_t>()(sym(u"abc")), 0x352441C2u);
}

TEST(Symbol, WritesTextToStream) {
    QString out;
    QTextStream stream(&out);
    stream << sym(u"Hello");
    stream.flush();
    EXPECT_EQ(out, QStringLiteral("Hello"));
}

TEST(Symbol, SharedAcrossThreads) {
    const symbol_t shared = sym(u"Shared");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([shared] {
            for (int i = 0; i < 1000; ++i) {
                symbol_t copy = shared;
                EXPECT_EQ(copy, sym(u"SHARED"));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
}
