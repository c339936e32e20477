#pragma once

#include "archiver_params.h"

namespace jex::vesk {

// Collects the target folder's subfolders and files, depth first, leaving out what the
// platform marks hidden, system files and files with an ignored suffix. Every folder is
// gathered under its own path. Links are followed only when they point into the target
// folder; each one that leaves it is skipped with a warning. A link to a folder is followed
// only to a folder that is not gathered otherwise (a hidden one), after the real folders;
// one to a folder gathered already is skipped with a warning that names where it is, so link
// cycles end and no folder is gathered twice.
GatheredProject gatherFiles(const ArchiverParams& params);

} // namespace jex::vesk
