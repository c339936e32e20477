#pragma once

// The library's locale: fixed Japanese (ja_JP) values, whatever the machine's settings, so that
// its cells and the control's number settings read the same everywhere.

#include <cstdint>

namespace jex::vendor {

// The value under a locale value number (SS_LOCALE_…); null for a number the table lacks.
const char16_t* localeValue(std::int32_t id);
// The first unit of a one-character value, for a record's separator field.
char16_t localeCharacter(std::int32_t id);

} // namespace jex::vendor
