#pragma once

#include <QString>

namespace jex::vesk {

// Whether `path` is `folder` or lies below it, comparing absolute paths without regard to
// letter case. Links in the parts of either path that exist are resolved first, so a link
// into the folder counts as inside it.
bool isSameOrInside(const QString& path, const QString& folder);

// Whether both paths exist and name the same file or folder.
bool isSameFile(const QString& a, const QString& b);

// Whether the output path may be replaced by a run: nothing is there, or a regular file
// (not a link, a folder or a device).
bool isReplaceableOutput(const QString& path);

// Whether the file holds an archive.
bool isArchiveFile(const QString& path);

// Whether what is at the output path (nothing, or a regular file) can be replaced: a new
// file can be made in its folder.
bool canReplaceOutput(const QString& path);

} // namespace jex::vesk
