#pragma once

// The installed runtime as the machine's registry names it: a key of the local machine whose
// "HOME" is the runtime's folder and whose "FILE" is the program's name in that folder.

#include <QString>
#include <QStringList>

namespace merrow {

// The first of the keys that exists decides. The full path of the runtime program, or an empty
// text when that key lacks either value, a value is too short (a folder of one byte, a file
// name of four) or both do not fit a 4096-byte buffer (their sizes count the ANSI bytes and a
// terminating zero each, the folder's separator added when it lacks one).
QString installedRuntime(const QStringList& keys);

} // namespace merrow
