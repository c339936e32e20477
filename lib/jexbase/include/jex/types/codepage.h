#pragma once

// The local 8-bit ("ANSI") code page: the Windows code page that the user's locale implies.
// Scripts count bytes and exchange native strings in it, so it is never UTF-8. Byte strings
// (std::string, const char*) convert to and from text through these functions only.

#include <QString>

#include <cstddef>
#include <string>

class QTextCodec;

namespace jex {

// The code page number (932, 936, 949, 950, 1252, ...) in effect for this process. Chosen once,
// on first use: the environment variable JEX_ANSI_CODEPAGE ("932", "cp1251", "windows-1250")
// overrides the choice from the locale (LC_ALL, else LC_CTYPE, else LANG).
int ansiCodePage();

// The codec of ansiCodePage(); never null. Shared by all threads.
QTextCodec* localCodec();

// Windows' choice of ANSI code page for a locale name such as "ja_JP.UTF-8" or "zh-TW":
// ja 932, zh_TW/zh_HK/zh_MO 950, other zh 936, ko 949, anything else 1252.
int ansiCodePageForLocale(const QString& localeName);

// The codec for a Windows code page number, or null when this system has none for it.
// Code page 932 gets the Windows variant, in which the ASCII range maps to itself.
QTextCodec* codecForCodePage(int codePage);

// Text to local 8-bit bytes; characters the code page lacks become "?".
std::string toLocal8(const QString& text);

// Local 8-bit bytes to text; bytes that form no character are replaced as the codec does.
// A null pointer gives the null text.
QString fromLocal8(const char* bytes, std::size_t length);
inline QString fromLocal8(const std::string& bytes) { return fromLocal8(bytes.data(), bytes.size()); }

} // namespace jex
