#pragma once

#include <jex/types/string.h>

#include <vector>

namespace jex::vesk {

enum class ArchiverMode { Export, Archive, Extract };

// The program's outcome; scripts and build tools rely on these numbers.
enum ExitCode : int {
    ExitSuccess = 0,
    ExitCommandLine = 1,   // the command line was refused
    ExitOutputInUse = 2,   // what was at the output path could not be removed
    ExitExportFailed = 3,
    ExitArchiveFailed = 4,
    ExitReadFailed = 5,    // the archive to extract could not be read
    ExitExtractFailed = 6,
};

struct ArchiverParams {
    bool failed = false;
    // The help text was printed; the run ends successfully without doing anything.
    bool helpShown = false;
    ArchiverMode mode = ArchiverMode::Archive;
    string_t cryptoKey;
    string_t targetPath;
    string_t outputPath;
    std::vector<string_t> ignoreFileExtensions;
    bool isRemoveComment = false;
    bool isVerboseMode = false;
};

// A gathered project: paths relative to the target folder with "/" as separator.
// The folder list starts with the target folder itself (the empty path).
struct GatheredProject {
    std::vector<QString> folders;
    std::vector<QString> files;
};

} // namespace jex::vesk
