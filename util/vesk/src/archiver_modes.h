#pragma once

#include "archiver_params.h"

#include <jex/archive/archive_stream.h>

#include <QDir>

#include <memory>

namespace jex::vesk {

// Packs the gathered files into one archive file at the output path, reading and writing
// them a batch at a time. The output's folder must exist.
bool archiveFiles(const ArchiverParams& params, const std::vector<QString>& files);

// Copies the gathered folders and files into `into`, which takes the output's place later.
bool exportFiles(const ArchiverParams& params, const GatheredProject& project, const QDir& into);

// Writes every entry of the opened archive into `into`, which takes the output's place later,
// one entry at a time.
bool extractArchive(const ArchiverParams& params, archive::ArchiveReader& archive, const QDir& into);

} // namespace jex::vesk
