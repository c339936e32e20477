#pragma once

// The names of the disk: how long a name its file system takes, and a free name beside a
// file for what is written before it takes the file's place.

#include <QString>

#include <optional>

namespace jex::files {

// A part of a path whose name is longer than its file system takes.
struct OverlongName {
    QString name;
    int bytes = 0; // its length in the disk's encoding
    int limit = 0; // the longest name that file system takes, in bytes
};

// The first part of the path (after its folder's parts) whose name is longer than the file
// system of the path's nearest existing folder takes; nothing when every part fits.
std::optional<OverlongName> overlongName(const QString& path);

// A path beside path that names nothing yet: path's own name (cut short where needed), a "."
// and six random letters or digits. Its name fits wherever path's own does, however long that
// is, so that a copy made beside a file can always take its place.
QString sideName(const QString& path);

} // namespace jex::files
