#pragma once

// How the installer writes files so that a run cut off at any moment (a kill, a power cut)
// leaves nothing that the next run cannot name, and no file cut short under its own name: every
// file is written beside its place under a fixed name, then moved into it whole.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace norvane::installer {

// The bytes replace the file whole: written beside it under a fixed name (`besidePath`), with
// the permissions when any are given, on the disk, then moved over it, so that a reader finds
// the old file or the new one. A run cut off before the move leaves only the file beside it,
// which `removeWritten` takes along.
bool replaceFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {});
// A copy of `from` written as `replaceFile` writes; false when `from` cannot be read.
bool copyFile(const QString& from, const QString& to);
// Where `replaceFile` writes the file before it moves it into place.
QString besidePath(const QString& path);
// Removes the file and what a cut-off `replaceFile` left beside it; true when neither is left.
bool removeWritten(const QString& path);
// Removes only what a cut-off `replaceFile` left beside the file: for a file that another
// program writes too, before it does; true when nothing is left there.
bool clearBeside(const QString& path);

} // namespace norvane::installer
