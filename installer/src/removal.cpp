#include "removal.h"

#include "file_writes.h"
#include "installation.h"

#include <merrow/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

#include <algorithm>
#include <functional>

namespace norvane::installer {

namespace {

QString dataFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

// Whether `path` lies in `folder` on the disk too: the folder that holds it, with its links
// followed, is `folder` or below it. A link that a person put in place of one of the
// installation's folders leads to what is not the installation's.
bool reachedWithin(const QString& path, const QString& folder) {
    const QString holder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !holder.isEmpty() && !root.isEmpty() && within(holder, root);
}

// Removes the folders made for the installation (its own folder and those above it included)
// that are empty by now, innermost first: a folder inside another has the longer path.
void removeMadeFolders(const Manifest& manifest, const QString& target, const std::function<bool(const QString&)>& ours) {
    QStringList folders = manifest.folders;
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir() && (within(target, folder) || ours(folder)))
            QDir().rmdir(folder);
}

// A registry left without keys goes with the folders below `base` that held only it (a run
// cut off before its first flush made the folders but not the file). An installation undone
// before its entries reached the registry leaves the file, if there is one, as it is, and takes
// only the folders made for it.
void removeEmptyRegistry(registry::Root root, const QString& base, bool written) {
    const QString file = registry::storeFile(root);
    if (!written) {
        if (QFileInfo::exists(file))
            return;
    } else {
        if (!registry::subkeys(root, QString()).isEmpty())
            return;
        removeWritten(file);
        // The lock of the file's writers, left by one that was killed while it wrote, goes too
        // (one that a running writer holds stays).
        registry::clearLeftLock(root);
    }
    for (QString folder = QFileInfo(file).path(); within(folder, base) && folder != base;
         folder = QFileInfo(folder).path())
        if (!QDir().rmdir(folder))
            break;
}

// The machine's registry lies beside the installation; the user's in the configuration folder.
void removeEmptyMachineRegistry(const QString& target, bool written) {
    removeEmptyRegistry(registry::Root::LocalMachine, QDir::cleanPath(target + QStringLiteral("/..")), written);
}

void removeEmptyUserRegistry(bool written) {
    removeEmptyRegistry(registry::Root::CurrentUser,
                        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)),
                        written);
}

QString toolOf(const QString& target) { return QDir::cleanPath(QDir(target).filePath(QStringLiteral("maintenancetool"))); }

// The product's libraries that the maintenance tool loads (the build names them).
const QStringList& toolLibraries() {
    static const QStringList names = QStringLiteral(MAINTENANCE_TOOL_LIBRARIES).split(QLatin1Char(' '));
    return names;
}

// The launcher writes its log files into "logs" beside itself: they go with the installation.
// What else that folder holds is not the product's, and stays with the folder; what is said of
// it, or empty.
QString removeLogs(const QString& target, const Log& log) {
    const QString folder = QDir(target).filePath(QStringLiteral("logs"));
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (info.isSymLink() || !info.isDir() || !reachedWithin(QDir(folder).filePath(QStringLiteral("x")), target)) {
        log(QStringLiteral("*** left alone, not of this installation: ") + folder);
        return QStringLiteral("\"%1\" stays: it is not a folder of the installation's own.").arg(folder);
    }
    static const QRegularExpression written(QStringLiteral("^debug_\\d{8}_\\d{6}_\\d+\\.log$"));
    QDir logs(folder);
    QStringList others;
    for (const QFileInfo& entry : logs.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                     QDir::Name)) {
        if (entry.isFile() && !entry.isSymLink() && written.match(entry.fileName()).hasMatch() &&
            QFile::remove(entry.filePath()))
            continue;
        others << entry.fileName();
    }
    if (others.isEmpty() && QDir().rmdir(folder))
        return QString();
    return QStringLiteral("\"%1\" stays: it holds files that Norvane KQ did not write (%2).")
        .arg(folder, others.join(QStringLiteral(", ")));
}

} // namespace

QString manifestPath(const QString& folder) { return QDir(folder).filePath(Manifest::fileName()); }

QString unfinishedPath(const QString& folder) { return QDir(folder).filePath(Manifest::unfinishedFileName()); }

QString removalPath(const QString& folder) { return QDir(folder).filePath(Manifest::removalFileName()); }

bool loadCutOffRecord(const QString& folder, Manifest& manifest) {
    if (manifest.load(unfinishedPath(folder)))
        return true;
    // The first record of an installation cut off while it wrote it, empty or cut short: that
    // run wrote nothing else into the folder yet. What can be read of it is taken.
    const QFileInfo first(besidePath(unfinishedPath(folder)));
    if (!first.isFile() || first.isSymLink())
        return false;
    if (!manifest.load(first.filePath()))
        manifest = Manifest();
    return true;
}

FolderRecord recordIn(const QString& folder) {
    FolderRecord found;
    if (folder.isEmpty())
        return found;
    if (found.manifest.load(manifestPath(folder)))
        found.state = FolderRecord::Complete;
    else if (found.manifest.load(removalPath(folder)))
        found.state = FolderRecord::Removing;
    else if (loadCutOffRecord(folder, found.manifest))
        found.state = FolderRecord::CutOff;
    return found;
}

bool holdsFiles(const QString& folder) {
    return !QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

bool within(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(folder);
    return !folder.isEmpty() && (clean == base || clean.startsWith(base + QLatin1Char('/')));
}

QString applicationsFolder() { return dataFolder() + QStringLiteral("/applications"); }

QString currentInstallation() {
    const QString program = programOfEntry(applicationsFolder() + QStringLiteral("/norvane.desktop"));
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

QString machineRegistryOf(const QString& target) {
    return QDir::cleanPath(target + QStringLiteral("/../etc/norvane/registry"));
}

Scope scopeOf(const QString& folder, const Log& log, const QString& keeper) {
    const bool owner = keeper.isEmpty() || QDir::cleanPath(keeper) == QDir::cleanPath(folder);
    if (!owner)
        log(QStringLiteral("the desktop entries, file types and scheme handlers are left alone: they belong to the "
                           "installation in \"%1\"").arg(keeper));
    return Scope{owner, owner || machineRegistryOf(keeper) != machineRegistryOf(folder)};
}

Removed removeInstalled(const Manifest& manifest, const QString& target, const Log& log, Scope scope) {
    const QString data = dataFolder();
    // The user's data folder is the user's own to lay out, links and all, and the installation
    // wrote through them; in its own folder it made every folder.
    const auto ours = [&](const QString& path) {
        if (within(path, data) || (within(path, target) && reachedWithin(path, target)))
            return true;
        log(QStringLiteral("*** left alone, not of this installation: ") + path);
        return false;
    };
    const auto inScope = [&scope](registry::Root root) {
        return scope.registry && (root == registry::Root::CurrentUser ? scope.userRegistrations : scope.machineRegistry);
    };
    // The registry's entries go first, the event link module's registration among them: when
    // its files cannot be written, nothing else has changed yet, and the record of the
    // installation stays for the run that finishes the removal.
    const auto undoOperations = [&](bool machine) {
        for (auto it = manifest.operations.rbegin(); it != manifest.operations.rend(); ++it) {
            if ((it->name == QLatin1String("RegisterModule")) != machine)
                continue;
            const bool removesFile =
                it->name == QLatin1String("CreateShortcut") || it->name == QLatin1String("MimePackage");
            if (!removesFile || ours(it->arguments.value(0)))
                undo(*it, log);
        }
    };
    Removed removed;
    if (scope.registry) {
        if (scope.machineRegistry)
            undoOperations(true);
        for (const RegistryEntry& value : manifest.registryValues)
            if (inScope(value.root))
                registry::removeValue(value.root, value.key, value.name);
        for (auto it = manifest.keys.rbegin(); it != manifest.keys.rend(); ++it)
            if (inScope(it->root) && registry::keyExists(it->root, it->key))
                registry::removeKey(it->root, it->key);
        removed.finished = registry::flush();
        if (!removed.finished)
            return removed;
    }
    if (scope.userRegistrations)
        undoOperations(false);
    const QString tool = toolOf(target);
    // A file, or what a run cut off while it wrote the file left beside it.
    const auto removeFile = [&](const QString& file) {
        const QFileInfo beside(besidePath(file));
        if ((!QFileInfo::exists(file) && !beside.exists() && !beside.isSymLink()) || !ours(file) || removeWritten(file))
            return;
        log(QStringLiteral("*** could not remove ") + file);
        removed.left.prepend(file);
    };
    // The maintenance tool goes last, but for the libraries that it loads from beside itself:
    // until it goes, a run of it finishes what a cut-off one began.
    const auto toolLoads = [](const QString& file) { return toolLibraries().contains(QFileInfo(file).fileName()); };
    for (auto it = manifest.files.crbegin(); it != manifest.files.crend(); ++it)
        if (QDir::cleanPath(*it) != tool && !toolLoads(*it))
            removeFile(*it);
    if (manifest.files.contains(tool))
        removeFile(tool);
    for (auto it = manifest.files.crbegin(); it != manifest.files.crend(); ++it)
        if (toolLoads(*it))
            removeFile(*it);
    removeMadeFolders(manifest, target, ours);
    return removed;
}

Removed removeInstallation(const Manifest& manifest, const QString& folder, const Log& log, Scope scope) {
    // From here on the folder says that its installation is being removed, whatever is gone.
    if (QFileInfo::exists(manifestPath(folder)) &&
        std::rename(QFile::encodeName(manifestPath(folder)).constData(), QFile::encodeName(removalPath(folder)).constData()) != 0)
        log(QStringLiteral("*** could not mark the installation as being removed: ") + manifestPath(folder));
    if (isTrue(manifest.values.value(QStringLiteral("AllUsers")).toString()))
        useMachineRegistryOf(folder);
    const QString stays = removeLogs(folder, log);
    Removed removed = removeInstalled(manifest, folder, log, scope);
    removed.stays = stays;
    if (!removed.finished)
        return removed;
    if (scope.machineRegistry)
        removeEmptyMachineRegistry(folder, scope.registry);
    if (scope.userRegistrations)
        removeEmptyUserRegistry(scope.registry);
    removeWritten(manifestPath(folder));
    removeWritten(unfinishedPath(folder));
    removeWritten(removalPath(folder));
    // The folders that held nothing but the records could not go while they were there.
    removeMadeFolders(manifest, folder, [](const QString&) { return false; });
    return removed;
}

} // namespace norvane::installer
