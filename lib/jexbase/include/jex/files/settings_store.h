#pragma once

// Where an INI store (QSettings) of the user or the administrator is opened: a FIFO or a device
// put in the place of its file must not stop a start.

#include <QString>

namespace jex::files {

// The path itself when it names a regular file or nothing yet. Anything else (a FIFO, whose
// read would wait for a writer for ever, a device, a folder) gets a warning in the log and
// an empty path instead, on which QSettings keeps its values in memory only: the defaults
// serve, and nothing is written in the other thing's place.
QString settingsStorePath(const QString& path);

} // namespace jex::files
