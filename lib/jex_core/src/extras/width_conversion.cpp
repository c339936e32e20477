#include "extras/width_conversion.h"

#include "extras/width_tables.h"

#include <algorithm>
#include <iterator>

namespace jex::objects::core {

namespace {

// Katakana lie 0x60 above their hiragana.
constexpr char16_t kKatakanaOffset = 0x60;

// Hiragana with the voiced mark, each one unit above its unmarked letter (the small tsu
// between ぢ and つ keeps this from being a plain range).
constexpr char16_t kVoicedHiragana[] = {
    u'\u304C', u'\u304E', u'\u3050', u'\u3052', u'\u3054', // が ぎ ぐ げ ご
    u'\u3056', u'\u3058', u'\u305A', u'\u305C', u'\u305E', // ざ じ ず ぜ ぞ
    u'\u3060', u'\u3062', u'\u3065', u'\u3067', u'\u3069', // だ ぢ づ で ど
    u'\u3070', u'\u3073', u'\u3076', u'\u3079', u'\u307C', // ば び ぶ べ ぼ
};
// Hiragana with the semi-voiced mark, each two units above its unmarked letter.
constexpr char16_t kSemiVoicedHiragana[] = {u'\u3071', u'\u3074', u'\u3077', u'\u307A', u'\u307D'};

constexpr char16_t kKatakanaU = u'\u30A6';  // ウ
constexpr char16_t kKatakanaVu = u'\u30F4'; // ヴ
constexpr char16_t kFullVoicedMark = u'\u309B';
constexpr char16_t kFullSemiVoicedMark = u'\u309C';
constexpr char16_t kHalfVoicedMark = u'\uFF9E';
constexpr char16_t kHalfSemiVoicedMark = u'\uFF9F';

template <std::size_t N>
bool contains(const char16_t (&list)[N], char16_t c) {
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

bool isVoicedHiragana(char16_t c) { return contains(kVoicedHiragana, c); }
bool isVoicedKatakana(char16_t c) { return c == kKatakanaVu || contains(kVoicedHiragana, char16_t(c - kKatakanaOffset)); }
bool isSemiVoicedHiragana(char16_t c) { return contains(kSemiVoicedHiragana, c); }
bool isSemiVoicedKatakana(char16_t c) { return contains(kSemiVoicedHiragana, char16_t(c - kKatakanaOffset)); }

// The letter without its voiced mark: ヴ is the one kana not one unit above its letter.
char16_t unvoiced(char16_t c) { return c == kKatakanaVu ? kKatakanaU : char16_t(c - 1); }

// The kana a letter becomes with the voiced (semi-voiced) mark joined; 0 when there is none.
char16_t withVoicedMark(char16_t d) {
    if (d == kKatakanaU)
        return kKatakanaVu;
    // Not through isVoicedKatakana: ヴ follows ン, which takes no mark.
    const char16_t joined = char16_t(d + 1);
    return isVoicedHiragana(joined) || isVoicedHiragana(char16_t(joined - kKatakanaOffset)) ? joined : 0;
}
char16_t withSemiVoicedMark(char16_t d) {
    const char16_t joined = char16_t(d + 2);
    return isSemiVoicedHiragana(joined) || isSemiVoicedKatakana(joined) ? joined : 0;
}

// Appends the table's form of the unit, or the unit itself when the table lacks it.
void appendMapped(string_t& result, const WidthTables::Table& table, char16_t c) {
    const auto found = table.find(c);
    result += found != table.end() ? found->second : c;
}

} // namespace

string_t toHalfWidth(const string_t& text, bool withMarks, bool keepHiragana) {
    const WidthTables::Table& table =
        keepHiragana ? WidthTables::mZenkaku2HankakuExcHira : WidthTables::mZenkaku2Hankaku;
    string_t result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        const auto found = table.find(c);
        if (found != table.end()) {
            result += found->second;
            continue;
        }
        const bool voiced = isVoicedKatakana(c) || (!keepHiragana && isVoicedHiragana(c));
        const bool semiVoiced = !voiced && (isSemiVoicedKatakana(c) || (!keepHiragana && isSemiVoicedHiragana(c)));
        if (voiced || semiVoiced) {
            appendMapped(result, table, voiced ? unvoiced(c) : char16_t(c - 2));
            if (withMarks)
                result += voiced ? kHalfVoicedMark : kHalfSemiVoicedMark;
            continue;
        }
        result += c;
    }
    return result;
}

string_t toFullWidth(const string_t& text, bool joinMarks) {
    const WidthTables::Table& table = WidthTables::mHankaku2Zenkaku;
    string_t result;
    result.reserve(text.size());
    for (const char16_t u : text) {
        const auto found = table.find(u);
        if (found == table.end()) {
            result += u;
            continue;
        }
        const char16_t c = found->second;
        if (joinMarks && (c == kFullVoicedMark || c == kFullSemiVoicedMark) && !result.empty()) {
            const char16_t d = result.back();
            const char16_t joined = c == kFullVoicedMark ? withVoicedMark(d) : withSemiVoicedMark(d);
            if (joined != 0) {
                result.back() = joined;
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace jex::objects::core
