#include <jexrt/runtime/file_system_mounter.h>

#include <QRegularExpression>
#include <QStandardPaths>

#include <optional>

namespace jex {

namespace {

bool has(FileSystemMounter::FindTarget target, FileSystemMounter::FindTarget bit) {
    return (std::uint32_t(target) & std::uint32_t(bit)) != 0;
}

// The real path when, with its symbolic links followed, it stays inside the base folder;
// empty otherwise. The deepest entry on the way that exists (a dangling link included) is
// resolved: what lies below it does not exist yet and so holds no link. A path holding a NUL
// names nothing: the disk would read its name only up to the NUL, past every check made here.
QString keptInside(const QString& base, const QString& real) {
    if (real.contains(QChar::Null))
        return QString();
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    if (canonicalBase.isEmpty())
        return real; // nothing exists below a folder that does not exist
    const QString cleanBase = QDir::cleanPath(base);
    QString probe = QDir::cleanPath(QDir::fromNativeSeparators(real));
    while (probe.size() > cleanBase.size()) {
        const QFileInfo info(probe);
        if (info.exists() || info.isSymLink())
            break;
        probe = info.path();
    }
    const QString canonical = QFileInfo(probe).canonicalFilePath();
    if (canonical.isEmpty())
        return QString(); // a link that leads nowhere may be made to lead anywhere
    if (canonical == canonicalBase || canonical.startsWith(canonicalBase + QLatin1Char('/')) ||
        canonicalBase == QLatin1String("/"))
        return real;
    return QString();
}

QDir initialRoot() {
    const QStringList temp = QStandardPaths::standardLocations(QStandardPaths::TempLocation);
    return temp.isEmpty() ? QDir(QString()) : QDir(temp.first());
}

} // namespace

FileSystemMounter::FileSystemMounter() : mRoot(initialRoot()), mCurrent(string_t(QStringLiteral("/"))) {}

QString FileSystemMounter::current() const {
    return mCurrent.toString().q_str();
}

bool FileSystemMounter::setCurrent(const QString& path) {
    VirtualPath target(mCurrent, string_t(path));
    if (!QFileInfo(mapPath(target)).isDir())
        return false;
    mCurrent = std::move(target);
    return true;
}

VirtualPath FileSystemMounter::toAbsolutePath(const QString& path) const {
    return VirtualPath(mCurrent, string_t(path));
}

QString FileSystemMounter::mapPath(const QString& path) const {
    return mapPath(toAbsolutePath(path));
}

QString FileSystemMounter::mapPath(const VirtualPath& path) const {
    // The map sorts a path before the paths under it, so the first ancestor found from the
    // end is the deepest mount that holds the path.
    QString base;
    QString real;
    auto mount = mMounts.rbegin();
    while (mount != mMounts.rend() && !mount->first.subpathOf(path))
        ++mount;
    if (mount != mMounts.rend()) {
        base = mount->second.absolutePath();
        real = base + path.toString(mount->first.count()).q_str();
    } else {
        base = mRoot.absolutePath();
        real = base + path.toString().q_str();
    }

    real = keptInside(base, QDir::toNativeSeparators(QDir::cleanPath(real)));
    if (!real.isEmpty() && path.hasLastSeparater() && !real.endsWith(QDir::separator()))
        real += QDir::separator();
    return real;
}

QFileInfo FileSystemMounter::getFileInfo(const VirtualPath& path) const {
    return QFileInfo(mapPath(path));
}

std::vector<FileSystemMounter::Entry> FileSystemMounter::findFiles(const VirtualPath& path, FindTarget target) {
    std::vector<Entry> found;
    const QString real = mapPath(path);
    if (real.isEmpty())
        return found;
    QDir dir(real);
    VirtualPath listed = path;
    std::optional<QRegularExpression> pattern;
    if (!QFileInfo(real).isDir()) {
        // A file, a wildcard or nothing: list the parent through the last part as a filter.
        const QFileInfo named(QDir::cleanPath(real));
        const QString name = named.fileName();
        dir.setPath(named.absolutePath());
        dir.setNameFilters({name});
        pattern.emplace(QRegularExpression::wildcardToRegularExpression(name));
        listed.chdir(string_t(QStringLiteral("..")));
    }
    listed = std::move(listed).appendLastSeparator();

    QDir::Filters filters = QDir::NoDotAndDotDot;
    if (has(target, FindTarget::Files))
        filters |= QDir::Files;
    if (has(target, FindTarget::Directories))
        filters |= QDir::Dirs;
    if (!(filters & (QDir::Files | QDir::Dirs)))
        return found;
    dir.setFilter(filters);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);

    for (const QFileInfo& info : dir.entryInfoList()) {
        if (isMountPoint(VirtualPath(listed, string_t(info.fileName()))))
            continue;
        found.emplace_back(info.fileName(), info);
    }

    if (has(target, FindTarget::Directories)) {
        for (const auto& [point, mounted] : mMounts) {
            if (point.count() != listed.count() + 1 || !listed.subpathOf(point))
                continue;
            const QString name = point.last().q_str();
            if (pattern && !pattern->match(name).hasMatch())
                continue;
            found.emplace_back(name, QFileInfo(mounted.absolutePath()));
        }
    }
    return found;
}

bool FileSystemMounter::isMountPoint(const VirtualPath& path) const {
    return mMounts.find(path) != mMounts.end();
}

void FileSystemMounter::mount(const VirtualPath& path, const QDir& directory) {
    mMounts.erase(path);
    mMounts.emplace(path.removeLastSeparator(), directory);
}

bool FileSystemMounter::unmount(const VirtualPath& path) {
    if (path.subpathOf(mCurrent))
        return false;
    mMounts.erase(path);
    return true;
}

} // namespace jex
