#include "removal.h"

#include "file_writes.h"
#include "installation.h"

#include <merrow/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
// cut off before its first flush made the folders but not the file).
void removeEmptyRegistry(registry::Root root, const QString& base) {
    const QString file = registry::storeFile(root);
    if (!registry::subkeys(root, QString()).isEmpty())
        return;
    removeWritten(file);
    for (QString folder = QFileInfo(file).path(); within(folder, base) && folder != base;
         folder = QFileInfo(folder).path())
        if (!QDir().rmdir(folder))
            break;
}

// The machine's registry lies beside the installation; the user's in the configuration folder.
void removeEmptyMachineRegistry(const QString& target) {
    removeEmptyRegistry(registry::Root::LocalMachine, QDir::cleanPath(target + QStringLiteral("/..")));
}

void removeEmptyUserRegistry() {
    removeEmptyRegistry(registry::Root::CurrentUser,
                        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
}

} // namespace

QString manifestPath(const QString& folder) { return QDir(folder).filePath(Manifest::fileName()); }

QString unfinishedPath(const QString& folder) { return QDir(folder).filePath(Manifest::unfinishedFileName()); }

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

Scope scopeOf(const QString& folder, const Log& log) {
    const QString current = currentInstallation();
    const bool owner = current.isEmpty() || QDir::cleanPath(current) == QDir::cleanPath(folder);
    if (!owner)
        log(QStringLiteral("the desktop entries, file types and scheme handlers are left alone: they belong to the "
                           "installation in \"%1\"").arg(current));
    return Scope{owner, owner || machineRegistryOf(current) != machineRegistryOf(folder)};
}

QStringList removeInstalled(const Manifest& manifest, const QString& target, const Log& log, Scope scope) {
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
        return root == registry::Root::CurrentUser ? scope.userRegistrations : scope.machineRegistry;
    };
    for (auto it = manifest.operations.rbegin(); it != manifest.operations.rend(); ++it) {
        const bool machine = it->name == QLatin1String("RegisterModule");
        if (!(machine ? scope.machineRegistry : scope.userRegistrations))
            continue;
        const bool removesFile = it->name == QLatin1String("CreateShortcut") || it->name == QLatin1String("MimePackage");
        if (!removesFile || ours(it->arguments.value(0)))
            undo(*it, log);
    }
    for (const RegistryEntry& value : manifest.registryValues)
        if (inScope(value.root))
            registry::removeValue(value.root, value.key, value.name);
    for (auto it = manifest.keys.rbegin(); it != manifest.keys.rend(); ++it)
        if (inScope(it->root) && registry::keyExists(it->root, it->key))
            registry::removeKey(it->root, it->key);
    registry::flush();
    QStringList left;
    for (auto it = manifest.files.crbegin(); it != manifest.files.crend(); ++it) {
        if (!QFileInfo::exists(*it) || !ours(*it) || QFile::remove(*it))
            continue;
        log(QStringLiteral("*** could not remove ") + *it);
        left.prepend(*it);
    }
    removeMadeFolders(manifest, target, ours);
    return left;
}

QStringList removeInstallation(const Manifest& manifest, const QString& folder, const Log& log, Scope scope) {
    if (isTrue(manifest.values.value(QStringLiteral("AllUsers")).toString()))
        useMachineRegistryOf(folder);
    const QStringList left = removeInstalled(manifest, folder, log, scope);
    if (scope.machineRegistry)
        removeEmptyMachineRegistry(folder);
    if (scope.userRegistrations)
        removeEmptyUserRegistry();
    removeWritten(manifestPath(folder));
    removeWritten(unfinishedPath(folder));
    // The folders that held nothing but the records could not go while they were there.
    removeMadeFolders(manifest, folder, [](const QString&) { return false; });
    return left;
}

} // namespace norvane::installer
