#include "extras/japanese_numeral.h"

#include <jex/types/strings.h>

#include <cmath>

namespace jex::objects::core {

namespace {

const char16_t* const kCommonDigits[] = {u"〇", u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九"};
const char16_t* const kFormalDigits[] = {u"〇", u"壱", u"弐", u"参", u"四", u"五", u"六", u"七", u"八", u"九"};

// Within a group of four digits: ones, tens, hundreds, thousands.
const char16_t* const kCommonPlaces[] = {u"", u"十", u"百", u"千"};
const char16_t* const kFormalPlaces[] = {u"", u"拾", u"百", u"千"};

// Group i holds the digits of 10^(4i) to 10^(4i+3).
const char16_t* const kCommonGroups[] = {u"",   u"万",   u"億",   u"兆",     u"京",     u"垓",
                                         u"杼", u"穣",   u"溝",   u"澗",     u"正",     u"載",
                                         u"極", u"恒河沙", u"阿僧祇", u"那由他", u"不可思議", u"無量大数"};
const char16_t* const kFormalGroups[] = {u"",   u"萬",   u"億",   u"兆",     u"京",     u"垓",
                                         u"杼", u"穣",   u"溝",   u"澗",     u"正",     u"載",
                                         u"極", u"恒河沙", u"阿僧祇", u"那由他", u"不可思議", u"無量大数"};

constexpr char16_t kMinus = u'\uFF0D'; // full-width hyphen-minus
const char16_t* const kZero = u"〇";
const char16_t* const kBeyondLargestUnit = u"無量大数より大きい";
const char16_t* const kTooManyDigits = u"桁数が多すぎる";

// 10^72 is the first value the 18 groups cannot write; type 3 stops at 10^63.
constexpr double kBeyondGroups = 1e72;
constexpr double kBeyondDigits = 1e63;

struct Texts {
    const char16_t* const* digits;
    const char16_t* const* places;
    const char16_t* const* groups;
};

void writeWithUnits(string_t& result, const string_t& digits, const Texts& texts) {
    const int n = static_cast<int>(digits.size());
    const int highest = (n - 1) / 4;
    int at = 0;
    for (int group = highest; group >= 0; --group) {
        const int width = group == highest ? n - 4 * highest : 4;
        bool wrote = false;
        for (int p = width - 1; p >= 0; --p, ++at) {
            const int digit = digits[static_cast<string_t::size_type>(at)] - u'0';
            if (digit == 0)
                continue;
            // 十 and 千, never 一十 or 一千; but a lone one is 一.
            if (digit != 1 || p == 0)
                result += texts.digits[digit];
            result += texts.places[p];
            wrote = true;
        }
        if (wrote)
            result += texts.groups[group];
    }
}

} // namespace

NumeralStyle numeralStyle(int displayType) {
    switch (displayType) {
    case 2:
        return NumeralStyle::Formal;
    case 3:
        return NumeralStyle::Digits;
    default:
        return NumeralStyle::Common;
    }
}

string_t japaneseNumeral(double value, NumeralStyle style) {
    double d = std::floor(value + 0.5);
    string_t result;
    // Not a number has no digits to write: it shows as zero.
    if (std::isnan(d))
        return string_t(kZero);
    if (d < 0) {
        result += kMinus;
        d = -d;
    }
    if (d >= kBeyondGroups)
        return string_t(kBeyondLargestUnit);
    // The decimal text of the value's own text form: exact up to 15 digits, beyond them
    // 16 significant digits padded with zeros.
    string_t digits;
    for (const char16_t c : strings::from(d)) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    if (style == NumeralStyle::Digits) {
        if (d >= kBeyondDigits)
            return string_t(kTooManyDigits);
        for (const char16_t c : digits)
            result += kCommonDigits[c - u'0'];
    } else if (!digits.empty()) {
        const Texts texts = style == NumeralStyle::Formal ? Texts{kFormalDigits, kFormalPlaces, kFormalGroups}
                                                          : Texts{kCommonDigits, kCommonPlaces, kCommonGroups};
        writeWithUnits(result, digits, texts);
    }
    if (result.empty() || (result.size() == 1 && result[0] == kMinus))
        result += kZero;
    return result;
}

} // namespace jex::objects::core
