#pragma once

// The local 8-bit encoding: the bytes of native strings and of every byte string (std::string,
// const char*) that becomes text, which converts to and from text through these functions only.
// It is the locale's own encoding as Qt's local 8-bit conversion has it (UTF-8 in the C, C.UTF-8
// and ja_JP.UTF-8 locales alike), so that text made into bytes and read back is the same text;
// or, when JEX_ANSI_CODEPAGE asks for one, a Windows code page, in which scripts written for the
// previous generation count their bytes.

#include <QString>

#include <cstddef>
#include <string>

class QTextCodec;

namespace jex {

// Windows' number for UTF-8.
constexpr int kUtf8CodePage = 65001;

// Windows' number (65001 for UTF-8, 932, 936, 949, 950, 1252, ...) of the encoding in effect for
// this process, 0 for an encoding without one. Chosen once, on first use: the environment
// variable JEX_ANSI_CODEPAGE ("932", "cp1251", "windows-1250", "65001") chooses a Windows code
// page; without it (or when it names none) the locale's encoding holds, as Qt reads it.
int ansiCodePage();

// The codec of the encoding in effect; never null. Shared by all threads.
QTextCodec* localCodec();

// Windows' choice of ANSI code page for a locale name such as "ja_JP.UTF-8" or "zh-TW":
// ja 932, zh_TW/zh_HK/zh_MO 950, other zh 936, ko 949, anything else 1252. The double-byte
// tables of jex::Mbcs follow it.
int ansiCodePageForLocale(const QString& localeName);

// The codec for a Windows code page number, or null when this system has none for it.
// Code page 932 gets the Windows variant, in which the ASCII range maps to itself.
QTextCodec* codecForCodePage(int codePage);

// Text to local 8-bit bytes: the one conversion of text into native strings and byte strings.
// Characters a Windows code page lacks become "?"; UTF-8 keeps every one.
std::string toLocal8(const QString& text);

// Local 8-bit bytes to text, the way back; bytes that form no character are replaced as the
// codec does.
// A null pointer gives the null text.
QString fromLocal8(const char* bytes, std::size_t length);
inline QString fromLocal8(const std::string& bytes) { return fromLocal8(bytes.data(), bytes.size()); }

// Where the character that holds byte `at` of local 8-bit bytes starts: `at` itself, unless the
// encoding is UTF-8 and that byte goes on with a character begun before it. (The characters of
// a double-byte code page are jex::Mbcs's to walk.) `at` is at most the size.
std::size_t characterStart(const std::string& bytes, std::size_t at);

} // namespace jex
