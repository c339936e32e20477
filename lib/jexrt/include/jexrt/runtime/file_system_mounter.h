#pragma once

#include <jex/types/virtual_path.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace jex {

// The mount table of one script file system: real directories mounted at virtual paths over
// a root directory. Scripts never see real paths; every virtual path maps into the root or
// into the deepest mount above it, and neither ".." nor a symbolic link leads out of it. Used
// on one actor's thread only.
class FileSystemMounter {
public:
    enum class FindTarget : std::uint32_t { Files = 1, Directories = 2 };
    using Entry = std::pair<QString, QFileInfo>;
    // Keys without the trailing-separator mark; a path sorts before the paths under it.
    using MountTable = std::map<VirtualPath, QDir>;

    // The root is the system's temporary folder until set; the current directory is "/".
    FileSystemMounter();

    QDir rootDir() const { return mRoot; }
    void setRootDir(const QDir& root) { mRoot = root; }

    QString current() const;
    // Moves to the path (absolute, or relative to the current directory) when it names an
    // existing directory; false otherwise.
    bool setCurrent(const QString& path);

    VirtualPath toAbsolutePath(const QString& path) const;
    // The real path, in native form, of the path taken from the current directory; a path
    // written with a final separator gives a real path that ends with one. Empty when a
    // symbolic link on the way leads out of the root or mounted folder that serves the path,
    // and when the path holds a NUL.
    QString mapPath(const QString& path) const;
    QString mapPath(const VirtualPath& path) const;
    QFileInfo getFileInfo(const VirtualPath& path) const;

    // The entries of a directory (or, for a path that is not a directory, of its parent whose
    // names match its last part as a wildcard): real entries first, in name order, then the
    // mount points directly below it when directories are asked for. A mount point hides the
    // real entry of the same name.
    std::vector<Entry> findFiles(const VirtualPath& path, FindTarget target);

    bool isMountPoint(const VirtualPath& path) const;
    // Mounting at a mounted path replaces its directory.
    void mount(const VirtualPath& path, const QDir& directory);
    // Refused (false) while the current directory is at or below the mount point; true
    // otherwise, also when nothing was mounted there.
    bool unmount(const VirtualPath& path);
    MountTable mountPoints() const { return mMounts; }

private:
    QDir mRoot;
    VirtualPath mCurrent;
    MountTable mMounts;
};

constexpr FileSystemMounter::FindTarget operator|(FileSystemMounter::FindTarget a, FileSystemMounter::FindTarget b) {
    return FileSystemMounter::FindTarget(std::uint32_t(a) | std::uint32_t(b));
}

} // namespace jex
