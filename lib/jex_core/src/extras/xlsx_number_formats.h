#pragma once

// The number formats a workbook may name by id alone, without a code of its own: the built-in
// formats of the en-US locale.

#include <QString>

namespace jex::xlsx {

// The code of a built-in id; empty for an id that names none.
QString builtInNumberFormat(int id);
// The id of a built-in code, compared exactly; -1 for a code of the workbook's own.
int builtInNumberFormatId(const QString& code);

} // namespace jex::xlsx
