#pragma once

// Password cells, read once for the library that shows and exports them and for the control
// that saves its workbooks: an edit cell's password style shows its text as masking
// characters, and no book the sheet writes holds more than the mask.

#include <jex_compat/vendor/spread_api.h>

#include <QString>

namespace jex::vendor {

inline bool passwordCell(const SS_CELLTYPE& type) { return type.type == SS_TYPE_EDIT_CODE && (type.style & 0x20); }

// One "*" a character, a character outside the BMP one too.
inline QString passwordMask(const QString& text) { return QString(int(text.toUcs4().size()), QLatin1Char('*')); }

} // namespace jex::vendor
