#pragma once

// Whether an installation can make, and write into, the folder a person or the command line
// chose: judged before anything is written, by the target folder page as the person types and
// by the installation itself, in the same words either way.

#include <QString>

namespace norvane::installer {

// Why the folder cannot be made or written: a file stands in its place or on its way, a name
// or the whole path is longer than the file system takes, or this user may not write into it
// or into the folder it would be made in. Empty when an installation can go there.
QString folderRefusal(const QString& folder);

} // namespace norvane::installer
