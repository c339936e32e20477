#pragma once

#include "archiver_params.h"

#include <QStringList>

namespace jex::vesk {

// The environment variable that supplies the archive password when neither -k nor
// --key-file is given, so that it need not appear in process listings.
inline constexpr char kPasswordVariable[] = "VESK_PASSWORD";

// Reads the command line (the program name first). Refusals write their Error line, or the
// parser's message to standard error, and set `failed`; the help option prints the help to
// standard output and sets `helpShown`. Also refuses an output path at which something
// other than a regular file exists, since preparing the output must never remove a folder.
ArchiverParams parseArguments(const QStringList& arguments);

} // namespace jex::vesk
