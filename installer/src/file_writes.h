#pragma once

// How the installer writes files so that a run cut off at any moment (a kill, a power cut)
// leaves nothing that the next run cannot name: no file under a name of chance beside the
// ones it writes.

#include <QByteArray>
#include <QString>

namespace norvane::installer {

// The bytes replace the file whole: written beside it under a fixed name, then moved over it,
// so that a reader finds the old file or the new one. A run cut off before the move leaves
// only the file beside it, which `removeWritten` takes along.
bool replaceFile(const QString& path, const QByteArray& bytes);
// The bytes written straight into the file: for a file that the installation's record names
// before it is written, so that a file cut short is removed with the rest.
bool writeFile(const QString& path, const QByteArray& bytes);
// A copy of `from` written as `writeFile` writes; false when `from` cannot be read.
bool copyFile(const QString& from, const QString& to);
// Removes the file and what a cut-off `replaceFile` left beside it; true when neither is left.
bool removeWritten(const QString& path);

} // namespace norvane::installer
