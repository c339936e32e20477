#pragma once

#include <QByteArray>
#include <QString>

namespace jex::compiler::jexexp {

enum class WriteResult {
    Unchanged,   // the file already held exactly these bytes
    Created,     // an empty file was made where none was
    Updated,     // new bytes were written
    CannotOpen,  // the file could not be read or opened for writing
    CannotWrite, // writing or replacing the file failed; the old content is intact
};

// Brings the file at `path` to hold exactly `bytes`. A file that already does is left
// alone (its time stamp too, so builds depending on it stay up to date); otherwise the
// new content replaces the old one in one step, so no half-written file is ever seen.
WriteResult writeIfChanged(const QString& path, const QByteArray& bytes);

// Whether the file at `path` is a regular file whose content starts with `marker`.
bool startsWith(const QString& path, const QByteArray& marker);

} // namespace jex::compiler::jexexp
