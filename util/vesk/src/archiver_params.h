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
    // Files and folders of the project whose names are no text in the locale's encoding (bytes
    // that are no UTF-8): no path can name them, so neither they nor what such a folder holds
    // are gathered. Each as the project's path of its folder and its name, a byte that is no
    // character written as \xHH; and whether it is a folder.
    struct Unnamed {
        QString shown;
        bool folder;
    };
    std::vector<Unnamed> unnamed;
};

} // namespace jex::vesk
