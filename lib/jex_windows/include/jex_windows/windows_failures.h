#pragma once

// The raisers that the Windows library's classes share: a system failure and a COM failure as
// errors of the library's catalogue, and the name rule of external events.

#include <jex/types/string.h>

#include <QtGlobal>

#include <cstdint>

namespace jex::exceptions::Windows {

// General_WindowsError with the system's text for the code (an errno value here); a code the
// system has no text for reads "コード" and the code in decimal.
[[noreturn]] Q_DECL_EXPORT void throwWindowsError(std::uint32_t code);
// General_COMError with the operation and the code as a signed 64-bit value in lower-case
// hexadecimal: a failure code reads as sixteen digits beginning with eight f.
[[noreturn]] Q_DECL_EXPORT void throwComError(const string_t& operation, std::int32_t code);
// 1 to 30 UTF-16 units: an underscore, an ASCII letter, a kana, a kanji, a full-width digit or
// the long-vowel mark first, then any of those or ASCII digits.
Q_DECL_EXPORT bool isValidEventName(const string_t& name);

} // namespace jex::exceptions::Windows
