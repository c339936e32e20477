// The width conversion tables: their sizes, the entries that differ from the plain rules, and
// the half-width katakana checked against Unicode's own compatibility decompositions.

#include "extras/width_tables.h"

#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include <optional>

namespace {

using jex::objects::core::WidthTables;
using Table = WidthTables::Table;

std::optional<char16_t> lookup(const Table& table, char16_t unit) {
    const auto found = table.find(unit);
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

std::string hex(char16_t unit) { return QString::number(unit, 16).toUpper().toStdString(); }

TEST(WidthTables, SizesAreFixed) {
    EXPECT_EQ(WidthTables::mHankaku2Zenkaku.size(), 158u);
    EXPECT_EQ(WidthTables::mZenkaku2HankakuExcHira.size(), 158u);
    EXPECT_EQ(WidthTables::mZenkaku2Hankaku.size(), 213u);
}

TEST(WidthTables, ConversionsOfSingleUnits) {
    constexpr auto none = std::nullopt;
    struct Row {
        char16_t unit;
        std::optional<char16_t> toFull;          // half to full
        std::optional<char16_t> toHalf;          // full to half, hiragana too
        std::optional<char16_t> toHalfExcHira;   // full to half, hiragana kept
    };
    const Row rows[] = {
        {u'A', u'\uFF21', none, none},
        {u' ', u'\u3000', none, none},
        {u'0', u'\uFF10', none, none},
        // Quotes, yen sign and tilde map to their typographic forms, not the code plus 0xFEE0.
        {u'"', u'\u201D', none, none},
        {u'\'', u'\u2019', none, none},
        {u'\\', u'\uFFE5', none, none},
        {u'`', u'\u2018', none, none},
        {u'~', u'\uFFE3', none, none},
        // The sound marks become the spacing marks, not the combining ones.
        {u'\uFF9E', u'\u309B', none, none},
        {u'\uFF9F', u'\u309C', none, none},
        {u'\uFF71', u'\u30A2', none, none},
        // Reverse direction.
        {u'\u3000', none, u' ', u' '},
        {u'\u201D', none, u'"', u'"'},
        {u'\uFFE5', none, u'\\', u'\\'},
        {u'\uFFE3', none, u'~', u'~'},
        {u'\u309B', none, u'\uFF9E', u'\uFF9E'},
        {u'\u30FC', none, u'\uFF70', u'\uFF70'},
        {u'\u30FB', none, u'\uFF65', u'\uFF65'},
        {u'\uFF21', none, u'A', u'A'},
        // Full-width forms whose half-width counterparts map elsewhere have no entry.
        {u'\uFF02', none, none, none},
        {u'\uFF07', none, none, none},
        {u'\uFF3C', none, none, none},
        {u'\uFF40', none, none, none},
        {u'\uFF5E', none, none, none},
        // Hiragana only in the table with hiragana.
        {u'\u3042', none, u'\uFF71', none},
        {u'\u3092', none, u'\uFF66', none},
        {u'\u3041', none, u'\uFF67', none},
        {u'\u3063', none, u'\uFF6F', none},
        {u'\u304B', none, u'\uFF76', none},
        {u'\u3093', none, u'\uFF9D', none},
        // Voiced, archaic and small forms that no table holds.
        {u'\u30AC', none, none, none},
        {u'\u3071', none, none, none},
        {u'\u30F4', none, none, none},
        {u'\u30F0', none, none, none},
        {u'\u30F1', none, none, none},
        {u'\u30EE', none, none, none},
        {u'\u30F5', none, none, none},
        {u'\u30F6', none, none, none},
        {u'\u3090', none, none, none},
        {u'\u3091', none, none, none},
        {u'\u308E', none, none, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(hex(row.unit));
        EXPECT_EQ(lookup(WidthTables::mHankaku2Zenkaku, row.unit), row.toFull);
        EXPECT_EQ(lookup(WidthTables::mZenkaku2Hankaku, row.unit), row.toHalf);
        EXPECT_EQ(lookup(WidthTables::mZenkaku2HankakuExcHira, row.unit), row.toHalfExcHira);
    }
}

// Every half-width katakana form maps to what its compatibility decomposition names, the two
// sound marks excepted; the reverse tables lead back.
TEST(WidthTables, HalfWidthKatakanaFollowTheirDecomposition) {
    for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
        SCOPED_TRACE(hex(half));
        const QString decomposition = QChar(half).decomposition();
        ASSERT_EQ(QChar(half).decompositionTag(), QChar::Narrow);
        ASSERT_EQ(decomposition.size(), 1);
        char16_t expected = decomposition.at(0).unicode();
        if (half == 0xFF9E) {
            expected = 0x309B;
        } else if (half == 0xFF9F) {
            expected = 0x309C;
        }
        EXPECT_EQ(lookup(WidthTables::mHankaku2Zenkaku, half), expected);
        EXPECT_EQ(lookup(WidthTables::mZenkaku2HankakuExcHira, expected), half);
        EXPECT_EQ(lookup(WidthTables::mZenkaku2Hankaku, expected), half);
    }
}

// The printable ASCII range goes to the full-width block, apart from the five typographic
// exceptions, and each full-width form leads back.
TEST(WidthTables, AsciiRoundTrips) {
    for (char16_t c = 0x20; c <= 0x7E; ++c) {
        SCOPED_TRACE(hex(c));
        const std::optional<char16_t> full = lookup(WidthTables::mHankaku2Zenkaku, c);
        ASSERT_TRUE(full.has_value());
        const bool exception = c == u' ' || c == u'"' || c == u'\'' || c == u'\\' || c == u'`' || c == u'~';
        if (!exception) {
            EXPECT_EQ(*full, char16_t(c + 0xFEE0));
        }
        EXPECT_EQ(lookup(WidthTables::mZenkaku2Hankaku, *full), c);
    }
}

// The hiragana entries are exactly the katakana letters of the table moved 0x60 down.
TEST(WidthTables, HiraganaMirrorTheKatakanaLetters) {
    int hiragana = 0;
    for (const auto& [full, half] : WidthTables::mZenkaku2Hankaku) {
        if (WidthTables::mZenkaku2HankakuExcHira.count(full))
            continue;
        ++hiragana;
        SCOPED_TRACE(hex(full));
        ASSERT_GE(full, 0x3041);
        ASSERT_LE(full, 0x3093);
        EXPECT_EQ(lookup(WidthTables::mZenkaku2HankakuExcHira, char16_t(full + 0x60)), half);
    }
    EXPECT_EQ(hiragana, 55);
    // Lookups never insert.
    EXPECT_EQ(WidthTables::mZenkaku2Hankaku.size(), 213u);
}

} // namespace
