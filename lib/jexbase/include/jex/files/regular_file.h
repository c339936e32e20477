#pragma once

// Opening and copying files of the disk without waiting on a FIFO or a device, and without
// losing what a copy replaces when it fails half-way.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace jex::files {

// Opens the file with the mode when its path names a regular file, or, for a mode that
// writes, nothing yet (the file is then made). The path is opened without blocking and
// checked on the open descriptor: the open of a FIFO would wait for its other end, and a
// file swapped for one after a check by name would still be used. A mode that writes
// without reading or appending empties the file, as Qt's open does, once it is known to be
// a regular file. Files built into the
// program (paths that begin with ":") are opened for reading by Qt.
bool openRegularFile(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The most bytes a file read whole into memory may hold unless a setting says otherwise.
constexpr qint64 kReadLimit = qint64(256) << 20;

// Reads the whole file at path into bytes when it is a regular file (opened as
// openRegularFile opens it) of at most limit bytes, counted as it is read since the file may
// grow meanwhile. False, with the reason in error, when it is not.
bool readRegularFile(const QString& path, QByteArray& bytes, QString& error, qint64 limit = kReadLimit);

// Copies the regular file from onto to: the bytes go to a new file beside to, which takes
// to's place only once every byte is on disk, so that a failed copy (a full disk, a source
// that cannot be read or is no regular file) leaves to as it was. The copy has the source's
// permissions. False when anything failed.
bool copyFileReplacing(const QString& from, const QString& to);

} // namespace jex::files
