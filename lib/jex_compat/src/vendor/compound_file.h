#pragma once

// The container of the older Office files (the Compound File Binary format): a small file system
// of streams in one file. The library writes one stream, the book's "Workbook" stream, and reads
// a named stream of the root storage back out of any such file.

#include <QByteArray>
#include <QString>

namespace jex::vendor {

// A compound file (version 3, 512-byte sectors) holding the one stream under the name given.
QByteArray compoundFileOf(const QString& streamName, const QByteArray& stream);

// The stream of that name in the file's root storage (names compared without letter case);
// false with the reason in `why` for bytes that are no compound file, a damaged one, or one
// without the stream.
bool streamOfCompoundFile(const QByteArray& file, const QString& streamName, QByteArray& stream, QString& why);

// Whether the root storage of a compound file holds a stream of that name.
bool compoundFileHasStream(const QByteArray& file, const QString& streamName);

} // namespace jex::vendor
