#pragma once

#include <jex/types/binary.h>

#include <QFileInfo>

namespace jex::vesk {

// Reads the whole file into `bytes`. On failure writes its Error line and returns false.
bool readFile(const QFileInfo& file, binary_t& bytes);

// Replaces the file with `bytes`. The bytes go to a temporary file beside it first, so a
// failed write leaves no truncated file, and a link at the path is replaced rather than
// followed. On failure writes its Error line and returns false.
bool writeFile(const QFileInfo& file, const binary_t& bytes);

} // namespace jex::vesk
