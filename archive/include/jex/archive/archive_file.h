#pragma once

#include <jex/types/binary.h>

#include <QString>

namespace jex::archive {

enum class FileWriteStatus {
    Ok = 0,
    OpenFailed,  // the temporary file beside the target could not be created
    WriteFailed, // writing, flushing or the final rename failed; the target is unchanged
};

// Writes bytes to a file so that readers see either the old file or the whole new one:
// the bytes go to a temporary file in the same folder, which then replaces the target by
// rename. On failure the temporary file is removed and the target is left as it was.
// The folder must exist.
FileWriteStatus writeFileAtomically(const QString& path, const binary_t& bytes);

} // namespace jex::archive
