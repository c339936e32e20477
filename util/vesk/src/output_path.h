#pragma once

#include <QString>

namespace jex::vesk {

// Whether `path` is `folder` or lies below it, comparing absolute paths without regard to
// letter case. Links in the parts of either path that exist are resolved first, so a link
// into the folder counts as inside it.
bool isSameOrInside(const QString& path, const QString& folder);

// Whether both paths exist and name the same file or folder.
bool isSameFile(const QString& a, const QString& b);

// Whether the output path may be cleared before a run: nothing is there, or a regular file
// (not a link, a folder or a device).
bool isReplaceableOutput(const QString& path);

// Removes the regular file at the output path, never a folder. Returns whether nothing is
// there afterwards.
bool clearOutput(const QString& path);

} // namespace jex::vesk
