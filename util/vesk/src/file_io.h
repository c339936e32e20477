#pragma once

#include <jex/types/binary.h>

#include <QFile>
#include <QFileInfo>

namespace jex::vesk {

// Opens the file for reading; only a regular file (or a link to one) is opened. On failure
// writes its Error line and returns false.
bool openForReading(const QFileInfo& file, QFile& in);

// Reads the whole file into `bytes`. On failure writes its Error line and returns false.
bool readFile(const QFileInfo& file, binary_t& bytes);

// Opens the file for writing, replacing what it holds. On failure writes its Error line and
// returns false.
bool openForWriting(const QFileInfo& file, QFile& out);
// Closes a file opened by openForWriting once its bytes are written (`written` saying whether
// every write took them). On failure writes its Error line and returns false.
bool closeWritten(const QFileInfo& file, QFile& out, bool written);

// Writes `bytes` to a new file, plainly: extraction and export write many files into a
// folder of their own, where forcing each to disk costs far more than it protects. On
// failure writes its Error line and returns false.
bool writeFile(const QFileInfo& file, const binary_t& bytes);

// Copies a file plainly, piece by piece. On failure writes its Error line and returns false.
bool copyFile(const QFileInfo& source, const QFileInfo& destination);

// Replaces the file with `bytes`. The bytes go to a temporary file beside it first, so a
// failed write leaves no truncated file, and a link at the path is replaced rather than
// followed. On failure writes its Error line and returns false.
bool replaceFile(const QFileInfo& file, const binary_t& bytes);

} // namespace jex::vesk
