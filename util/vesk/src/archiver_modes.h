#pragma once

#include "archiver_params.h"

#include <jex/archive/archive.h>

#include <memory>

namespace jex::vesk {

// Packs the gathered files into one archive file at the output path. The output's folder
// must exist.
bool archiveFiles(const ArchiverParams& params, const std::vector<QString>& files);

// Copies the gathered folders and files below the output folder.
bool exportFiles(const ArchiverParams& params, const GatheredProject& project);

// Writes every entry of the archive below the output folder.
bool extractArchive(const ArchiverParams& params, const archive::Archive& archive);

} // namespace jex::vesk
