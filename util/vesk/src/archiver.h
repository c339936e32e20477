#pragma once

#include <QStringList>

namespace jex::vesk {

// One run of the archiver on a command line (program name first): parses it, prepares the
// output and runs the chosen mode. Messages go to the log; the result is the exit code.
int runArchiver(const QStringList& arguments);

} // namespace jex::vesk
