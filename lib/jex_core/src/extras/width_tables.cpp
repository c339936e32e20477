#include "extras/width_tables.h"

namespace jex::objects::core {

namespace {

using Table = WidthTables::Table;

// The full-width forms of U+FF61 to U+FF9F in code order: the compatibility decompositions,
// except that the two sound marks map to the spacing marks U+309B and U+309C.
constexpr char16_t kHalfKatakanaFullForms[] = {
    u'\u3002', u'\u300C', u'\u300D', u'\u3001', u'\u30FB', u'\u30F2', u'\u30A1', u'\u30A3', // FF61
    u'\u30A5', u'\u30A7', u'\u30A9', u'\u30E3', u'\u30E5', u'\u30E7', u'\u30C3', u'\u30FC', // FF69
    u'\u30A2', u'\u30A4', u'\u30A6', u'\u30A8', u'\u30AA', u'\u30AB', u'\u30AD', u'\u30AF', // FF71
    u'\u30B1', u'\u30B3', u'\u30B5', u'\u30B7', u'\u30B9', u'\u30BB', u'\u30BD', u'\u30BF', // FF79
    u'\u30C1', u'\u30C4', u'\u30C6', u'\u30C8', u'\u30CA', u'\u30CB', u'\u30CC', u'\u30CD', // FF81
    u'\u30CE', u'\u30CF', u'\u30D2', u'\u30D5', u'\u30D8', u'\u30DB', u'\u30DE', u'\u30DF', // FF89
    u'\u30E0', u'\u30E1', u'\u30E2', u'\u30E4', u'\u30E6', u'\u30E8', u'\u30E9', u'\u30EA', // FF91
    u'\u30EB', u'\u30EC', u'\u30ED', u'\u30EF', u'\u30F3', u'\u309B', u'\u309C',           // FF99
};
static_assert(sizeof(kHalfKatakanaFullForms) / sizeof(char16_t) == 0xFF9F - 0xFF61 + 1);

// ASCII characters whose full-width form is not the code plus 0xFEE0: quotes, yen, macron.
constexpr struct {
    char16_t half;
    char16_t full;
} kAsciiExceptions[] = {
    {u'"', u'\u201D'}, {u'\'', u'\u2019'}, {u'\\', u'\uFFE5'}, {u'`', u'\u2018'}, {u'~', u'\uFFE3'},
};

Table makeHankaku2Zenkaku() {
    Table table;
    table.emplace(u' ', u'\u3000');
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        table.emplace(c, char16_t(c + 0xFEE0));
    for (const auto& exception : kAsciiExceptions)
        table[exception.half] = exception.full;
    char16_t half = 0xFF61;
    for (const char16_t full : kHalfKatakanaFullForms)
        table.emplace(half++, full);
    return table;
}

// Every value of the half-to-full table is distinct, so the reverse loses nothing.
Table reversed(const Table& table) {
    Table result;
    for (const auto& [from, to] : table)
        result.emplace(to, from);
    return result;
}

// The reverse table plus, for each full-width katakana letter it holds, the hiragana 0x60
// below it (the prolonged sound mark and the punctuation lie outside the letters).
Table withHiragana(const Table& fullToHalf) {
    Table result = fullToHalf;
    for (const auto& [full, half] : fullToHalf) {
        if (full >= 0x30A1 && full <= 0x30F3)
            result.emplace(char16_t(full - 0x60), half);
    }
    return result;
}

} // namespace

const Table WidthTables::mHankaku2Zenkaku = makeHankaku2Zenkaku();
const Table WidthTables::mZenkaku2HankakuExcHira = reversed(WidthTables::mHankaku2Zenkaku);
const Table WidthTables::mZenkaku2Hankaku = withHiragana(WidthTables::mZenkaku2HankakuExcHira);

} // namespace jex::objects::core
