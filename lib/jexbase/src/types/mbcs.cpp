#include <jex/types/mbcs.h>

#include <jex/types/codepage.h>

#include <QLocale>

#include "types/mbcs_state.h"

#include <cstring>

namespace jex {

using mbcs::State;

namespace {

bool inRange(std::uint32_t c, std::uint16_t first, std::uint16_t last) { return c >= first && c <= last; }

// The case partner of a double-byte character, or c itself. The differences apply to the whole
// code: in Big5 "W" to "Z" (A2E5-A2E8) and their small forms (A340-A343) differ in the lead byte.
std::uint32_t lowerOf(const State& s, std::uint32_t c) {
    using namespace mbcs;
    if (inRange(c, s.info[Upper1First], s.info[Upper1Last]))
        return c + s.info[Difference1];
    if (inRange(c, s.info[Upper2First], s.info[Upper2Last]))
        return c + s.info[Difference2];
    if (s.codePage == CodePage::Japanese) { // Cyrillic; 0x847F is no character
        if (inRange(c, 0x8440, 0x844E))
            return c + 0x30;
        if (inRange(c, 0x844F, 0x8460))
            return c + 0x31;
    }
    return c;
}

std::uint32_t upperOf(const State& s, std::uint32_t c) {
    using namespace mbcs;
    if (inRange(c, s.info[Lower1First], s.info[Lower1Last]))
        return c - s.info[Difference1];
    if (inRange(c, s.info[Lower2First], s.info[Lower2Last]))
        return c - s.info[Difference2];
    if (s.codePage == CodePage::Japanese) {
        if (inRange(c, 0x8470, 0x847E))
            return c - 0x30;
        if (inRange(c, 0x8480, 0x8491))
            return c - 0x31;
    }
    return c;
}

template <typename DoubleByte>
unsigned char* convertCase(unsigned char* s, std::uint8_t singleByteClass, DoubleByte convert) {
    if (!s)
        return s;
    const State& st = mbcs::state();
    for (unsigned char* p = s; *p;) {
        if (st.isLead(*p)) {
            if (!p[1])
                break;
            const std::uint32_t c = convert(st, (std::uint32_t{p[0]} << 8) | p[1]);
            p[0] = static_cast<unsigned char>(c >> 8);
            p[1] = static_cast<unsigned char>(c);
            p += 2;
        } else {
            if (st.classes[*p] & singleByteClass)
                *p = st.caseMap[*p];
            ++p;
        }
    }
    return s;
}

bool isLevelKanji(std::uint32_t c, std::uint32_t first, std::uint32_t last) {
    const State& s = mbcs::state();
    return s.codePage == CodePage::Japanese && s.isLead(c >> 8) && (s.classes[c & 0xFF] & mbcs::TrailByte) &&
           c >= first && c <= last;
}

} // namespace

int Mbcs::initialize(const QLocale& locale) {
    // UTF-8 native strings have no double-byte characters: their bytes read as lead and trail
    // bytes of the locale's Windows code page would cut characters and hide matches.
    const int page = ansiCodePage() == kUtf8CodePage ? 0 : ansiCodePageForLocale(locale.name());
    const State* next = &mbcs::stateFor(page);
    // Callers re-select the same page constantly; skipping that store keeps readers' cache warm.
    if (mbcs::activeState.load(std::memory_order_relaxed) != next)
        mbcs::activeState.store(next, std::memory_order_release);
    return 0;
}

CodePage Mbcs::codepage() { return mbcs::state().codePage; }

int Mbcs::ismbblead(std::uint32_t c) { return mbcs::state().isLead(c); }

int Mbcs::ismbcdigit(std::uint32_t c) {
    if (c < 0x100)
        return c >= '0' && c <= '9';
    const State& s = mbcs::state();
    return inRange(c, s.info[mbcs::DigitFirst], s.info[mbcs::DigitLast]);
}

int Mbcs::ismbchira(std::uint32_t c) {
    return mbcs::state().codePage == CodePage::Japanese && c >= 0x829F && c <= 0x82F1;
}

int Mbcs::ismbckata(std::uint32_t c) {
    return mbcs::state().codePage == CodePage::Japanese && c >= 0x8340 && c <= 0x8396 && c != 0x837F;
}

int Mbcs::ismbcl1(std::uint32_t c) { return isLevelKanji(c, 0x889F, 0x9872); }

int Mbcs::ismbcl2(std::uint32_t c) { return isLevelKanji(c, 0x989F, 0xEAA4); }

int Mbcs::ismbstrail(const unsigned char* start, const unsigned char* pos) {
    const State& s = mbcs::state();
    if (!s.multibyte || !start || pos <= start)
        return 0;
    // Stops at the terminating NUL, so a pos beyond the string never reads past it.
    for (const unsigned char* p = start; p < pos && *p; ++p) {
        if (s.isLead(*p)) {
            // A NUL is never a trail byte: a cut character ends the string.
            if (!*++p)
                return 0;
            if (p == pos)
                return -1;
        }
    }
    return 0;
}

const unsigned char* Mbcs::mbsinc(const unsigned char* p) {
    if (!p)
        return p;
    return mbcs::state().isLead(*p) && p[1] ? p + 2 : p + 1;
}

const unsigned char* Mbcs::mbschr(const unsigned char* s, std::uint32_t c) {
    if (!s)
        return nullptr;
    const State& st = mbcs::state();
    if (!st.multibyte) {
        // No byte equals a value above 0xFF; strchr would search for its low byte.
        return c > 0xFF ? nullptr
                        : reinterpret_cast<const unsigned char*>(std::strchr(reinterpret_cast<const char*>(s), static_cast<int>(c)));
    }
    for (const unsigned char* p = s;;) {
        if (st.isLead(*p)) {
            if (!p[1])
                return nullptr;
            if (((std::uint32_t{p[0]} << 8) | p[1]) == c)
                return p;
            p += 2;
        } else {
            if (*p == c)
                return p;
            if (!*p)
                return nullptr;
            ++p;
        }
    }
}

const unsigned char* Mbcs::mbsstr(const unsigned char* s, const unsigned char* t) {
    if (!s || !t)
        return nullptr;
    const State& st = mbcs::state();
    const char* text = reinterpret_cast<const char*>(s);
    const char* sought = reinterpret_cast<const char*>(t);
    if (!st.multibyte)
        return reinterpret_cast<const unsigned char*>(std::strstr(text, sought));
    const std::size_t length = std::strlen(text);
    const std::size_t soughtLength = std::strlen(sought);
    if (length == 0 || soughtLength > length)
        return nullptr;
    for (std::size_t i = 0; i <= length - soughtLength; i += st.isLead(s[i]) ? 2 : 1) {
        if (std::memcmp(text + i, sought, soughtLength) == 0)
            return s + i;
    }
    return nullptr;
}

unsigned char* Mbcs::mbslwr(unsigned char* s) { return convertCase(s, mbcs::UpperAscii, lowerOf); }

unsigned char* Mbcs::mbsupr(unsigned char* s) { return convertCase(s, mbcs::LowerAscii, upperOf); }

} // namespace jex
