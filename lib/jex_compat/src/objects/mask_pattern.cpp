#include "objects/mask_pattern.h"

#include <jex/types/mbcs.h>

#include <algorithm>

namespace jex::objects::compatible {

using namespace maskbits;

namespace {

bool isLead(unsigned char byte) {
    return Mbcs::ismbblead(byte) != 0;
}

// The full-width forms below are code page 932 code points; another code page has none.
bool isJapanese() {
    return Mbcs::codepage() == CodePage::Japanese;
}

bool between(std::int64_t c, std::int64_t low, std::int64_t high) {
    return c >= low && c <= high;
}

} // namespace

std::int64_t characterCodeAt(const std::string& text, std::size_t pos) {
    if (pos >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (isLead(lead) && pos + 1 < text.size() && text[pos + 1] != '\0')
        return std::int64_t(lead) * 256 + static_cast<unsigned char>(text[pos + 1]);
    return lead;
}

std::int64_t characterClass(std::int64_t c, bool spaceAllowed) {
    if (c < 0x20)
        return -1;
    if (c == 0x20)
        return spaceAllowed ? -1 : 0;
    if (between(c, '0', '9'))
        return 0x001;
    if (between(c, 'A', 'Z') || between(c, 'a', 'z'))
        return 0x002;
    if (c < 0xFF)
        return between(c, 0xA6, 0xDF) && isJapanese() ? 0x008 : 0x004;
    const auto code = std::uint32_t(c);
    if (Mbcs::ismbcdigit(code))
        return 0x010;
    if (!isJapanese())
        return 0x040;
    if (Mbcs::ismbckata(code) || c == 0x815B)
        return 0x080;
    if (Mbcs::ismbchira(code))
        return 0x100;
    if (Mbcs::ismbcl1(code) || Mbcs::ismbcl2(code))
        return 0x200;
    if (c >= 0xFA5C)
        return c <= 0xFC4B ? 0x200 : 0x040;
    if (between(c, 0x8260, 0x8279) || between(c, 0x8281, 0x829A))
        return 0x020;
    if (between(c, 0xF040, 0xF9FF))
        return 0x240;
    return 0x040;
}

bool passesInputMode(std::int64_t mode, std::int64_t code) {
    constexpr std::int64_t kExSpace = 0x40000000;
    if (code < 0x20)
        return false;
    if (mode == 0)
        return true;
    if (code == 0x8140 && isJapanese())
        return (mode & 0x3F0) != 0;
    return (characterClass(code, (mode & kExSpace) == 0) & mode) != 0;
}

void MaskPattern::compile(const std::string& pattern) {
    mFlags.clear();
    mTemplate.clear();
    mPlaceholder = '_';
    mLength = 0;
    if (pattern.empty())
        return;
    const std::size_t n = pattern.size();
    mFlags.assign(n + 1, 0);
    mTemplate.assign(n + 1, '\0');
    const auto byte = [&pattern, n](std::size_t i) -> unsigned char {
        return i < n ? static_cast<unsigned char>(pattern[i]) : 0;
    };
    for (std::size_t i = 0; i < n;) {
        if (isLead(byte(i))) {
            i += 2;
        } else if (byte(i) == '\\') {
            i += byte(i + 1) ? 2 : 1;
        } else if (byte(i) == ';') {
            if (i + 2 == n)
                mPlaceholder = pattern[i + 1];
            break;
        } else {
            ++i;
        }
    }
    std::uint64_t pos = 0;
    std::uint64_t caseFlag = 0;
    const auto input = [&](std::uint64_t descriptor) {
        mFlags[pos] = descriptor;
        mTemplate[pos] = mPlaceholder;
        ++pos;
    };
    const auto literal = [&](char c) {
        mFlags[pos] = 0;
        mTemplate[pos] = c;
        ++pos;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = byte(i);
        if (isLead(b) && i + 1 < n) {
            literal(pattern[i]);
            literal(pattern[++i]);
            continue;
        }
        switch (b) {
        case '0': input(kRequired | kDigit); break;
        case '9': input(kDigit); break;
        case '#': input(kDigit | kSign | kSpace); break;
        case 'L':
        case '?': input((kRequired | kLetter) + caseFlag); break;
        case 'l': input(kLetter + caseFlag); break;
        case 'A': input((kRequired | kLetter | kDigit) + caseFlag); break;
        case 'a': input((kLetter | kDigit) + caseFlag); break;
        case '&':
        case 'C': input(0x7F + caseFlag); break;
        case 'c': input(0x3F + caseFlag); break;
        case '>': caseFlag = kUpper; break;
        case '<':
            if (byte(i + 1) == '>') {
                ++i;
                caseFlag = 0;
            } else {
                caseFlag = kLower;
            }
            break;
        case '\\':
            if (i + 1 < n)
                ++i;
            literal(pattern[i]);
            break;
        case ';':
            i = n;
            break;
        default: literal(pattern[i]); break;
        }
    }
    mTemplate[pos] = '\0';
    mFlags[pos] = 0;
    mLength = pos;
}

std::int64_t MaskPattern::validateChar(std::uint64_t pos, std::int64_t c) const {
    const std::uint64_t d = pos < mFlags.size() ? mFlags[pos] : 0;
    if (c < 0x20 || d == 0)
        return 0;
    const auto has = [d](std::uint64_t bit) { return (d & bit) != 0; };
    if (between(c, '0', '9'))
        return has(kDigit) ? c : 0;
    if (between(c, 'A', 'Z'))
        return has(kLetter) ? (has(kLower) ? c + 0x20 : c) : 0;
    if (between(c, 'a', 'z'))
        return has(kLetter) ? (has(kUpper) ? c - 0x20 : c) : 0;
    if (c == '+' || c == '-')
        return has(kSign) ? c : 0;
    if (c == ' ')
        return has(kSpace) ? c : 0;
    if (c <= 0xFF)
        return has(kOther) ? c : 0;
    if (has(kWide) && pos + 1 < mFlags.size() && mFlags[pos + 1] == d)
        return c;
    if (isJapanese()) {
        if (between(c, 0x824F, 0x8258))
            return has(kDigit) ? c - 0x821F : 0;
        if (between(c, 0x8260, 0x8279))
            return has(kLetter) ? (has(kLower) ? c - 0x81FF : c - 0x821F) : 0;
        if (between(c, 0x8281, 0x829A))
            return has(kLetter) ? (has(kUpper) ? c - 0x8240 : c - 0x8220) : 0;
        if (c == 0x817B || c == 0x817C)
            return has(kSign) ? (c == 0x817B ? '+' : '-') : 0;
        if (c == 0x8140)
            return has(kSpace) ? ' ' : 0;
    }
    if (has(kOther)) {
        const auto single = std::int64_t(Mbcs::mbctombb(std::uint32_t(c)));
        if (single != c && single < 0x80)
            return single;
    }
    return 0;
}

bool MaskPattern::validateText(const std::string& display) const {
    if (!hasMask())
        return true;
    std::uint64_t pos = 0;
    std::size_t t = 0;
    const auto textByte = [&display](std::size_t i) -> unsigned char {
        return i < display.size() ? static_cast<unsigned char>(display[i]) : 0;
    };
    while (pos < mTemplate.size() && mTemplate[pos] != '\0') {
        const bool ended = textByte(t) == 0;
        if (mFlags[pos] != 0) {
            if (ended) {
                if (mFlags[pos] & kRequired)
                    return false;
                ++pos;
                continue;
            }
            if (textByte(t) == static_cast<unsigned char>(mPlaceholder)) {
                if (mFlags[pos] & kRequired)
                    return false;
                ++pos;
                ++t;
                continue;
            }
            const std::int64_t code = characterCodeAt(display, t);
            if (validateChar(pos, code) == 0)
                return false;
            const std::size_t width = code > 0xFF ? 2 : 1;
            pos += width;
            t += width;
        } else {
            if (!ended && textByte(t) != static_cast<unsigned char>(mTemplate[pos]))
                return false;
            ++pos;
            if (!ended)
                ++t;
        }
    }
    return true;
}

std::string MaskPattern::displayText(const std::string& source, bool hasLiterals) const {
    if (!hasMask())
        return source;
    std::string display;
    std::size_t s = 0;
    for (std::uint64_t pos = 0; pos < mTemplate.size() && mTemplate[pos] != '\0'; ++pos) {
        const bool ended = s >= source.size() || source[s] == '\0';
        if (mFlags[pos] != 0) {
            display.push_back(ended ? mPlaceholder : source[s]);
            if (!ended)
                ++s;
        } else {
            display.push_back(mTemplate[pos]);
            if (hasLiterals && !ended)
                ++s;
        }
    }
    return display;
}

std::string MaskPattern::valueText(const std::string& display) const {
    if (!hasMask())
        return display;
    std::string value;
    std::size_t t = 0;
    for (std::uint64_t pos = 0; pos < mTemplate.size() && mTemplate[pos] != '\0'; ++pos) {
        const bool ended = t >= display.size() || display[t] == '\0';
        if (mFlags[pos] != 0)
            value.push_back(ended ? mPlaceholder : display[t]);
        if (!ended)
            ++t;
    }
    return value;
}

void MaskPattern::clearRange(MaskEditInfo& info, std::uint64_t a, std::uint64_t b) const {
    constexpr std::uint64_t kAllOnes = ~std::uint64_t(0);
    a = a == kAllOnes ? 0 : std::min(a, mLength);
    b = b == kAllOnes ? 0 : std::min(b, mLength);
    for (std::uint64_t pos = a; pos < b && pos < info.text.size(); ++pos) {
        if (!isInput(pos))
            continue;
        const bool lead = isLead(info.at(pos));
        info.text[pos] = mPlaceholder;
        if (lead && pos + 1 < info.text.size()) {
            info.text[++pos] = mPlaceholder;
        }
    }
}

std::uint64_t MaskPattern::write(MaskEditInfo& info, std::uint64_t pos, std::int64_t code) const {
    if (info.text.size() < pos + 3)
        info.text.resize(pos + 3, '\0');
    if (code > 0xFF) {
        const bool cutsNext = isLead(info.at(pos + 1));
        info.text[pos] = char(code >> 8);
        info.text[pos + 1] = char(code & 0xFF);
        if (cutsNext) {
            info.text[pos + 2] = mPlaceholder;
            return pos + 3;
        }
        return pos + 2;
    }
    const bool cutsOwn = isLead(info.at(pos));
    info.text[pos] = char(code);
    if (cutsOwn) {
        info.text[pos + 1] = mPlaceholder;
        return pos + 2;
    }
    return pos + 1;
}

bool MaskPattern::findEditPosition(MaskEditInfo& info) const {
    if (!hasMask())
        return false;
    for (std::uint64_t pos = info.selStart; pos < mLength; ++pos) {
        if (isInput(pos)) {
            info.foundStart = pos;
            info.foundEnd = pos + (isLead(info.at(pos)) ? 2 : 1);
            return true;
        }
    }
    return false;
}

bool MaskPattern::findLeftPosition(MaskEditInfo& info) const {
    if (!hasMask())
        return false;
    const auto* start = reinterpret_cast<const unsigned char*>(info.text.c_str());
    for (std::uint64_t pos = info.selStart; pos-- > 0;) {
        if (pos < info.text.size() && Mbcs::ismbstrail(start, start + pos))
            continue;
        if (isInput(pos)) {
            info.foundStart = pos;
            info.foundEnd = pos + (isLead(info.at(pos)) ? 2 : 1);
            return true;
        }
    }
    for (std::uint64_t pos = 0; pos < mLength; ++pos) {
        if (isInput(pos)) {
            info.foundStart = pos;
            info.foundEnd = pos + (isLead(info.at(pos)) ? 2 : 1);
            return true;
        }
    }
    return false;
}

bool MaskPattern::findRightPosition(MaskEditInfo& info) const {
    if (!hasMask())
        return false;
    std::uint64_t pos = info.selStart + (isLead(info.at(info.selStart)) ? 2 : 1);
    while (pos < mLength && !isInput(pos))
        pos += isLead(info.at(pos)) ? 2 : 1;
    if (pos >= mLength) {
        info.foundStart = info.foundEnd = mLength;
        return true;
    }
    info.foundStart = pos;
    info.foundEnd = pos + (isLead(info.at(pos)) ? 2 : 1);
    return true;
}

} // namespace jex::objects::compatible
