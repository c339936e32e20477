#pragma once

// Whether two paths name one file.

#include <QString>

namespace jex::files {

// Equal after making them absolute and clean, or, for existing files, the same file behind
// links. Two paths of files that do not exist name one file only when they are equal so.
bool isSameFile(const QString& a, const QString& b);

} // namespace jex::files
