#pragma once

// Byte-level helpers for the East Asian double-byte code pages of Windows: lead and trail bytes,
// character classes, full-width and half-width forms, searching and case conversion in byte
// strings. The script language's native strings and the text-editing controls count and cut
// bytes with them. A double-byte character is lead * 256 + trail.

class QLocale;

#include <cstdint>

namespace jex {

enum class CodePage : int {
    SingleByte = 0,
    Japanese = 932,           // Shift_JIS
    SimplifiedChinese = 936,  // GBK
    Korean = 949,             // Unified Hangul Code
    TraditionalChinese = 950, // Big5
};

// All state is process-wide. initialize may run on any thread at any time: every other
// operation reads one consistent snapshot of the active code page.
class Mbcs {
public:
    // Activates the code page that the locale implies (as jex::ansiCodePageForLocale chooses it;
    // pages other than the four double-byte ones mean single-byte), or single-byte while native
    // strings are UTF-8 (jex::ansiCodePage() 65001), whose bytes are no double-byte characters.
    // Always 0: every page it can choose is known here.
    static int initialize(const QLocale& locale);
    static CodePage codepage();

    // Non-zero when the low 8 bits of c are a lead byte.
    static int ismbblead(std::uint32_t c);
    // Below 256 the ASCII digits; above, the full-width digits of the code page.
    static int ismbcdigit(std::uint32_t c);
    // Code page 932 only: hiragana, katakana, level-1 and level-2 kanji.
    static int ismbchira(std::uint32_t c);
    static int ismbckata(std::uint32_t c);
    static int ismbcl1(std::uint32_t c);
    static int ismbcl2(std::uint32_t c);

    // -1 when the byte at pos is the second byte of a character, scanning from start (which
    // must be a character boundary, with pos inside the same NUL-terminated string); else 0.
    static int ismbstrail(const unsigned char* start, const unsigned char* pos);
    // The next character: 2 bytes on at a lead byte, else 1; a lead byte right before the
    // terminating NUL advances to the NUL only.
    static const unsigned char* mbsinc(const unsigned char* p);
    // First character equal to c (c == 0 finds the terminating NUL), or null.
    static const unsigned char* mbschr(const unsigned char* s, std::uint32_t c);
    // First occurrence of t starting at a character boundary of s, or null.
    static const unsigned char* mbsstr(const unsigned char* s, const unsigned char* t);
    // In-place case conversion of ASCII letters and of the code page's double-byte letters.
    static unsigned char* mbslwr(unsigned char* s);
    static unsigned char* mbsupr(unsigned char* s);

    // Code page 932: single-byte (ASCII, half-width kana) to full-width and back. Voiced kana
    // lose their marks and hiragana become half-width katakana. Anything else is returned as is.
    static std::uint32_t mbbtombc(std::uint32_t c);
    static std::uint32_t mbctombb(std::uint32_t c);
};

} // namespace jex
