#pragma once

#include "archiver_params.h"

namespace jex::vesk {

// Collects the target folder's subfolders and files, depth first, leaving out what the
// platform marks hidden, system files and files with an ignored suffix. Links are followed
// only when they point into the target folder; each one that leaves it is skipped with a
// warning. A folder reached a second time through a link is not visited again, so link
// cycles end.
GatheredProject gatherFiles(const ArchiverParams& params);

} // namespace jex::vesk
