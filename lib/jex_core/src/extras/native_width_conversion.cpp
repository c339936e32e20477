#include "extras/native_width_conversion.h"

#include <jex/types/mbcs.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace jex::objects::core {

namespace {

// Code page 932 kana that take a voiced mark; each voiced kana is its letter plus 1, except
// that katakana U becomes VU.
constexpr std::uint16_t kVoicedBases[] = {
    0x82A9, 0x82AB, 0x82AD, 0x82AF, 0x82B1, 0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB, // hiragana k, s
    0x82BD, 0x82BF, 0x82C2, 0x82C4, 0x82C6, 0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9, // hiragana t, h
    0x834A, 0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, // katakana k, s
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, // katakana t, h
    0x8345,                                                                         // katakana u
};
// Kana that take a semi-voiced mark (the h rows); each marked kana is its letter plus 2.
constexpr std::uint16_t kSemiVoicedBases[] = {
    0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A,
};

constexpr std::uint16_t kMbcsKatakanaU = 0x8345;
constexpr std::uint16_t kMbcsKatakanaVu = 0x8394;
constexpr std::uint32_t kMbcsFullVoicedMark = 0x814A;
constexpr std::uint32_t kMbcsFullSemiVoicedMark = 0x814B;
constexpr char kMbcsHalfVoicedMark = '\xDE';
constexpr char kMbcsHalfSemiVoicedMark = '\xDF';

template <std::size_t N>
bool containsCode(const std::uint16_t (&list)[N], std::uint32_t code) {
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

std::uint32_t voicedOf(std::uint32_t base) { return base == kMbcsKatakanaU ? kMbcsKatakanaVu : base + 1; }

bool isVoiced(std::uint32_t code) {
    return code == kMbcsKatakanaVu || (code != kMbcsKatakanaU + 1 && containsCode(kVoicedBases, code - 1));
}
bool isSemiVoiced(std::uint32_t code) { return containsCode(kSemiVoicedBases, code - 2); }

bool isLead(char byte) { return Mbcs::ismbblead(static_cast<unsigned char>(byte)) != 0; }

void appendCode(std::string& text, std::uint32_t code) {
    text += static_cast<char>(code >> 8);
    text += static_cast<char>(code & 0xFF);
}

std::string beforeNul(std::string text) {
    text.resize(std::strlen(text.c_str()));
    return text;
}

} // namespace

std::string nativeToFullWidth(const std::string& text, bool joinMarks) {
    const bool marks = joinMarks && Mbcs::codepage() == CodePage::Japanese;
    std::string result;
    result.reserve(text.size() * 2);
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char b = text[at];
        if (isLead(b)) {
            result += b;
            if (at + 1 < text.size())
                result += text[++at];
            continue;
        }
        const std::uint32_t m = Mbcs::mbbtombc(static_cast<unsigned char>(b));
        if (m == static_cast<unsigned char>(b)) {
            result += b;
            continue;
        }
        // The mark joins whatever the last two bytes written form, when that is a kana for it.
        if (marks && (m == kMbcsFullVoicedMark || m == kMbcsFullSemiVoicedMark) && result.size() >= 2) {
            const std::uint32_t j = (std::uint32_t{static_cast<unsigned char>(result[result.size() - 2])} << 8) |
                                    static_cast<unsigned char>(result.back());
            const bool voiced = m == kMbcsFullVoicedMark && containsCode(kVoicedBases, j);
            if (voiced || (m == kMbcsFullSemiVoicedMark && containsCode(kSemiVoicedBases, j))) {
                result.resize(result.size() - 2);
                appendCode(result, voiced ? voicedOf(j) : j + 2);
                continue;
            }
        }
        appendCode(result, m);
    }
    return beforeNul(std::move(result));
}

std::string nativeToHalfWidth(const std::string& text, bool withMarks) {
    const bool marks = withMarks && Mbcs::codepage() == CodePage::Japanese;
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char b = text[at];
        if (!isLead(b) || at + 1 == text.size()) {
            result += b;
            continue;
        }
        const std::uint32_t c = (std::uint32_t{static_cast<unsigned char>(b)} << 8) |
                                static_cast<unsigned char>(text[++at]);
        const std::uint32_t d = Mbcs::mbctombb(c);
        if (d == c) {
            appendCode(result, c);
            continue;
        }
        result += static_cast<char>(d);
        if (marks && isVoiced(c))
            result += kMbcsHalfVoicedMark;
        else if (marks && isSemiVoiced(c))
            result += kMbcsHalfSemiVoicedMark;
    }
    return beforeNul(std::move(result));
}

} // namespace jex::objects::core
