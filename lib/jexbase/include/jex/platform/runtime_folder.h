#pragma once

#include <QString>

namespace jex {

// A program started where the environment names no runtime folder (XDG_RUNTIME_DIR unset or
// empty: a shell reached through su or ssh without a login session) would have Qt print
// "QStandardPaths: XDG_RUNTIME_DIR not set" on the person's terminal. Called first thing in
// main, before anything asks for the folder: it names the user's private folder in the
// temporary folder, "runtime-" followed by the user's name (the one Qt falls back on), made
// with mode 0700 when missing and given that mode when it has another. When that path is not a
// folder of this user's own (a link, a file, another user's folder), a new private folder
// beside it is named instead. Processes started the same way share the folder, and the programs
// they start inherit it. A set variable is left as it is. The folder named, or empty when none
// could be made.
QString provideRuntimeFolder();

} // namespace jex
