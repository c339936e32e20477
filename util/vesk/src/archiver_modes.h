#pragma once

#include "archiver_params.h"

#include <jex/archive/archive_stream.h>

#include <QDir>

#include <cstdint>
#include <memory>

namespace jex::vesk {

// Packs the gathered files into one archive file at the output path, reading and writing
// them a batch at a time. The output's folder must exist.
bool archiveFiles(const ArchiverParams& params, const std::vector<QString>& files);

// Copies the gathered folders and files into `into`, which takes the output's place later.
bool exportFiles(const ArchiverParams& params, const GatheredProject& project, const QDir& into);

// The most that all entries of an archive of that many bytes may extract to together: a
// hundred times its size, never less than 1 GiB. What honest writers compress stays far
// below; an archive of entries that each inflate a thousandfold would fill the disk.
std::uint64_t extractionBudget(std::uint64_t archiveSize);

// Writes every entry of the opened archive into `into`, which takes the output's place later,
// one entry at a time. A failing entry is named with the reason.
bool extractArchive(const ArchiverParams& params, archive::ArchiveReader& archive, const QDir& into);

} // namespace jex::vesk
