#include "installation.h"

#include "operations.h"

#include <merrow/registry.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <functional>

namespace norvane::installer {

namespace {

// What one entry and all of the archive may inflate to: well above the product's files.
constexpr std::size_t kEntryLimit = std::size_t(1) << 30;
constexpr std::size_t kTotalLimit = std::size_t(4) << 30;

const QString kUninstallKey = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

QString manifestPath(const QString& folder) { return QDir(folder).filePath(Manifest::fileName()); }

bool holdsFiles(const QString& folder) {
    return !QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty();
}

// The folders `mkpath` would make for `folder`, outermost first.
QStringList missingFolders(const QString& folder) {
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at) && at != QLatin1String("/");
         at = QFileInfo(at).path())
        missing.prepend(at);
    return missing;
}

bool makeFolder(const QString& folder, Manifest& manifest) {
    const QStringList missing = missingFolders(folder);
    if (!QDir().mkpath(folder))
        return false;
    manifest.folders << missing;
    return true;
}

bool within(const QString& path, const QString& folder) {
    const QString clean = QDir::cleanPath(path);
    return !folder.isEmpty() && (clean == folder || clean.startsWith(folder + QLatin1Char('/')));
}

// Removes the folders made for the installation (its own folder and those above it included)
// that are empty by now, innermost first.
void removeMadeFolders(const Manifest& manifest, const QString& target, const std::function<bool(const QString&)>& ours) {
    for (auto it = manifest.folders.crbegin(); it != manifest.folders.crend(); ++it)
        if (within(QDir::cleanPath(target), QDir::cleanPath(*it)) || ours(*it))
            QDir().rmdir(*it);
}

QString dataFolder() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString applicationsFolder() { return dataFolder() + QStringLiteral("/applications"); }

// The folder of the installation whose launcher the user's desktop starts: every installation
// writes the same entry, so the last one written owns the user's registrations. Empty when
// there is none.
QString currentInstallation() {
    const QString program = programOfEntry(applicationsFolder() + QStringLiteral("/norvane.desktop"));
    return program.isEmpty() ? QString() : QFileInfo(program).absolutePath();
}

QString machineRegistryOf(const QString& target) {
    return QDir::cleanPath(target + QStringLiteral("/../etc/norvane/registry"));
}

// What of an installation the maintenance tool removes: always its own files; the user's
// registrations (desktop entries, file types, default programs, the user's registry) only
// while they are still its own; the machine's registry entries unless another installation
// keeps its entries in the same place.
struct Scope {
    bool userRegistrations = true;
    bool machineRegistry = true;
};

// Removes what the manifest lists, in the scope. Only what lies in the installation's folder
// or the user's data folder (desktop entries, file types) is removed: a manifest that names
// anything else was not written by this installer, and nothing of it is touched.
void removeInstalled(const Manifest& manifest, const QString& target, const Log& log, Scope scope = {}) {
    const QString data = dataFolder();
    const auto ours = [&](const QString& path) {
        if (within(path, QDir::cleanPath(target)) || within(path, data))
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
    for (auto it = manifest.files.crbegin(); it != manifest.files.crend(); ++it)
        if (ours(*it) && QFileInfo::exists(*it) && !QFile::remove(*it))
            log(QStringLiteral("*** could not remove ") + *it);
    removeMadeFolders(manifest, target, ours);
}

// A registry left without keys goes with its empty folders below `base`.
void removeEmptyRegistry(registry::Root root, const QString& base) {
    const QString file = registry::storeFile(root);
    if (!registry::subkeys(root, QString()).isEmpty() || !QFileInfo::exists(file))
        return;
    QFile::remove(file);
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

// Removes an installation's manifest, then what it made, in the scope.
void removeInstallation(const Manifest& manifest, const QString& folder, const Log& log, Scope scope) {
    if (isTrue(manifest.values.value(QStringLiteral("AllUsers")).toString()))
        useMachineRegistryOf(folder);
    removeInstalled(manifest, folder, log, scope);
    if (scope.machineRegistry)
        removeEmptyMachineRegistry(folder);
    if (scope.userRegistrations)
        removeEmptyUserRegistry();
    QFile::remove(manifestPath(folder));
    QDir().rmdir(folder);
    // Those above the folder could not go while the manifest held it.
    removeMadeFolders(manifest, folder, [](const QString&) { return false; });
}

// The files of an installation that its administrator edits: an edited one outlives a
// reinstallation and a move to another folder, and the package's own goes beside it.
const QStringList& administratorFiles() {
    static const QStringList files{QStringLiteral("settings.jexconf")};
    return files;
}

QString digestOf(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What the selected packages write at `relative`; null when none carries it.
QByteArray packaged(InstallerCore& core, PackageArchive& archive, const QString& relative) {
    for (Component* component : core.components()) {
        if (!component->selected())
            continue;
        for (const PackageFile& file : component->files())
            if (QDir::cleanPath(file.path) == relative)
                return archive.bytes(QStringLiteral("packages/%1/data/%2").arg(component->name(), file.path));
    }
    return QByteArray();
}

// Whether the administrator's file `relative` in `folder` differs from what the installation
// of `manifest` wrote there; an installation that recorded nothing is compared with what this
// one brings.
bool edited(const QString& folder, const QString& relative, const Manifest& manifest, const QByteArray& incoming) {
    QFile file(QDir(folder).filePath(relative));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = file.readAll();
    const QString recorded = manifest.packageDigests.value(relative).toString();
    return recorded.isEmpty() ? content != incoming : digestOf(content) != recorded;
}

// An edited administrator's file that this installation keeps, and where it lies now.
struct KeptFile {
    QString relative;
    QString from;
    bool besideIt = false; // the package's own was written beside it
};

QString keptNotice(const KeptFile& kept, const QString& to) {
    const QString beside = kept.besideIt ? QStringLiteral(", and the package's new one is written beside it as \"%1\"")
                                               .arg(to + QStringLiteral(".new"))
                                         : QString();
    if (QDir::cleanPath(kept.from) == to)
        return QStringLiteral("\"%1\" has been edited: it is kept%2.").arg(to, beside);
    return QStringLiteral("\"%1\" has been edited: it is kept as \"%2\"%3.").arg(kept.from, to, beside);
}

void writeUninstallEntry(InstallerCore& core, const QString& target, bool allUsers) {
    const QString key = (allUsers ? QStringLiteral("HKLM") : QStringLiteral("HKCU")) + kUninstallKey +
                        core.value(QStringLiteral("ProductUUID"));
    const QString tool = QDir(target).filePath(QStringLiteral("maintenancetool"));
    const QString executable = core.value(QStringLiteral("TargetExecutableName"));
    qint64 bytes = 0;
    for (QDirIterator it(target, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    const QString text = QStringLiteral("REG_SZ");
    core.createRegKey(key);
    core.setRegValue(key, QStringLiteral("DisplayName"), text, core.value(QStringLiteral("ProductDisplayName")));
    core.setRegValue(key, QStringLiteral("DisplayVersion"), text, core.value(QStringLiteral("ProductVersion")));
    core.setRegValue(key, QStringLiteral("DisplayIcon"), text,
                     executable.isEmpty() ? tool : QDir(target).filePath(executable));
    core.setRegValue(key, QStringLiteral("Publisher"), text, core.value(QStringLiteral("Publisher")));
    core.setRegValue(key, QStringLiteral("UrlInfoAbout"), text, core.value(QStringLiteral("Url")));
    core.setRegValue(key, QStringLiteral("InstallDate"), text, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    core.setRegValue(key, QStringLiteral("InstallLocation"), text, target);
    core.setRegValue(key, QStringLiteral("UninstallString"), text, tool);
    core.setRegValue(key, QStringLiteral("ModifyPath"), text, tool + QStringLiteral(" --manage-packages"));
    core.setRegValue(key, QStringLiteral("EstimatedSize"), QStringLiteral("REG_DWORD"), (bytes + 1023) / 1024);
    core.setRegValue(key, QStringLiteral("NoModify"), QStringLiteral("REG_DWORD"),
                     isTrue(core.value(QStringLiteral("SupportsModify"))) ? 0 : 1);
    core.setRegValue(key, QStringLiteral("NoRepair"), QStringLiteral("REG_DWORD"), 1);
    Manifest& manifest = core.manifest();
    for (const char* name : {"InstallMode", "StartMenuPath"}) {
        const QVariant value = core.getRegValue(key, QString::fromLatin1(name));
        if (value.isValid())
            manifest.values.insert(QString::fromLatin1(name), value.toString());
    }
}

} // namespace

void useMachineRegistryOf(const QString& target) { registry::setMachineFolder(machineRegistryOf(target)); }

bool isTrue(const QString& value) {
    return !value.isEmpty() && value != QLatin1String("0") && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

TargetCheck checkTarget(const QString& folder, bool force) {
    if (!holdsFiles(folder))
        return {};
    if (Manifest().load(manifestPath(folder)))
        return force ? TargetCheck{}
                     : TargetCheck{TargetCheck::Ask,
                                   QStringLiteral("The folder \"%1\" holds an installation of Norvane KQ. Replace it?")
                                       .arg(folder)};
    return {TargetCheck::Refuse,
            QStringLiteral("The folder \"%1\" is not empty and holds no installation of Norvane KQ.").arg(folder)};
}

QString replacedInstallation(const QString& folder) {
    const QString current = currentInstallation();
    if (current.isEmpty() || QDir::cleanPath(current) == QDir::cleanPath(folder) ||
        !QFileInfo::exists(manifestPath(current)))
        return QString();
    return current;
}

QString replacementNotice(const QString& replaced) {
    return QStringLiteral("Norvane KQ is installed in \"%1\": this installation replaces it, and its files are "
                          "removed (one installation per user).")
        .arg(replaced);
}

PackageArchive::PackageArchive(const QByteArray& bytes)
    : mReader(std::make_unique<jex::archive::ZipReader>(jex::binary_t(bytes), kEntryLimit, kTotalLimit)) {}

PackageArchive::~PackageArchive() = default;

bool PackageArchive::open() {
    if (!mReader->open())
        return false;
    mConfiguration = QJsonDocument::fromJson(text(QStringLiteral("config.json")).toUtf8()).object();
    return !mConfiguration.isEmpty();
}

QByteArray PackageArchive::bytes(const QString& name) {
    if (const auto read = mRead.constFind(name); read != mRead.constEnd())
        return *read;
    jex::binary_t body;
    if (!mReader->contains(name) || !mReader->read(name, body))
        return QByteArray();
    mRead.insert(name, static_cast<QByteArray&>(body));
    return static_cast<QByteArray&>(body);
}

std::vector<PackageFile> PackageArchive::files(const QString& package) {
    std::vector<PackageFile> list;
    const QJsonArray array =
        QJsonDocument::fromJson(text(QStringLiteral("packages/%1/files.json").arg(package)).toUtf8()).array();
    for (const QJsonValue& item : array)
        list.push_back({item.toObject().value("path").toString(), item.toObject().value("executable").toBool()});
    return list;
}

bool PackageArchive::extract(const QString& package, const PackageFile& file, const QString& to) {
    const QString name = QStringLiteral("packages/%1/data/%2").arg(package, file.path);
    if (!mReader->contains(name))
        return false;
    // Read before (an administrator's file, compared with the one installed), or read now.
    QByteArray body = mRead.take(name);
    jex::binary_t read;
    if (body.isNull()) {
        if (!mReader->read(name, read))
            return false;
        body = static_cast<QByteArray&>(read);
    }
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly) || out.write(body) < 0 || !out.commit())
        return false;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (file.executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return QFile::setPermissions(to, permissions);
}

QString install(InstallerCore& core, PackageArchive& archive,
                const std::function<QString(Component*)>& createOperations) {
    const QString target = QDir::cleanPath(core.value(QStringLiteral("TargetDir")));
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return QStringLiteral("no target folder was chosen");
    const Log log = [&core](const QString& line) { core.log(line); };
    const TargetCheck check = checkTarget(target, true);
    if (check.verdict == TargetCheck::Refuse)
        return check.message;
    const bool allUsers = isTrue(core.value(QStringLiteral("AllUsers")));
    // An installation in another folder that owns the user's registrations: this one takes
    // them over, and the other's files go once this one is complete (one installation of the
    // product per user, as its one uninstall entry says).
    const QString current = replacedInstallation(target);
    Manifest replaced;
    const bool replaces = !current.isEmpty() && replaced.load(manifestPath(current));
    if (replaces)
        core.tell(replacementNotice(current));
    Manifest earlier;
    const bool reinstalls = earlier.load(manifestPath(target));
    // The administrator's edited files stay: in place through a reinstallation, and from the
    // replaced installation into this folder.
    std::vector<KeptFile> kept;
    // What the package writes of each, for the next installation to tell an edit from it.
    QVariantMap incomingDigests;
    for (const QString& relative : administratorFiles()) {
        const QByteArray incoming = packaged(core, archive, relative);
        incomingDigests.insert(relative, digestOf(incoming));
        if (reinstalls && edited(target, relative, earlier, incoming)) {
            kept.push_back({relative, QDir(target).filePath(relative)});
            earlier.files.removeAll(QDir::cleanPath(kept.back().from));
        } else if (replaces && edited(current, relative, replaced, incoming)) {
            kept.push_back({relative, QDir(current).filePath(relative)});
        }
    }
    const auto keptAt = [&kept](const QString& relative) {
        return std::find_if(kept.begin(), kept.end(), [&](const KeptFile& k) { return k.relative == relative; });
    };
    if (reinstalls) {
        // The earlier installation goes first, so the new manifest holds all that is there.
        if (isTrue(earlier.values.value(QStringLiteral("AllUsers")).toString()))
            useMachineRegistryOf(target);
        removeInstalled(earlier, target, log);
        QFile::remove(manifestPath(target));
    }
    if (allUsers)
        useMachineRegistryOf(target);
    core.recordRegistryWrites(!allUsers);
    Manifest& manifest = core.manifest();
    manifest.values.insert(QStringLiteral("TargetDir"), target);
    manifest.values.insert(QStringLiteral("AllUsers"), allUsers ? QStringLiteral("true") : QStringLiteral("false"));
    const auto failed = [&](const QString& error) {
        log(QStringLiteral("*** ") + error + QStringLiteral(": undoing the installation"));
        // What the administrator made stays, also when this installation fails.
        for (const KeptFile& k : kept)
            if (QDir::cleanPath(k.from) == QDir::cleanPath(QDir(target).filePath(k.relative)))
                manifest.files.removeAll(QDir::cleanPath(k.from));
        removeInstalled(manifest, target, log);
        return error;
    };
    if (!makeFolder(target, manifest))
        return failed(QStringLiteral("the folder \"%1\" could not be made").arg(target));
    for (Component* component : core.components()) {
        if (!component->selected())
            continue;
        const QString error = createOperations(component);
        if (!error.isEmpty())
            return failed(error);
        for (const RecordedOperation& operation : component->operations()) {
            if (operation.name == QLatin1String("Extract")) {
                const PackageFile* file = nullptr;
                for (const PackageFile& candidate : component->files())
                    if (candidate.path == operation.arguments.value(1))
                        file = &candidate;
                const QString to = QDir::cleanPath(QDir(target).filePath(operation.arguments.value(1)));
                if (!within(to, target))
                    return failed(QStringLiteral("\"%1\" lies outside the installation's folder").arg(to));
                const QString relative = QDir(target).relativeFilePath(to);
                const auto keep = keptAt(relative);
                const QString written = keep == kept.end() ? to : to + QStringLiteral(".new");
                if (administratorFiles().contains(relative))
                    manifest.packageDigests.insert(relative, incomingDigests.value(relative));
                if (!file || !makeFolder(QFileInfo(to).path(), manifest) ||
                    !archive.extract(component->name(), *file, written))
                    return failed(QStringLiteral("\"%1\" could not be written").arg(written));
                manifest.files << written;
                if (keep != kept.end())
                    keep->besideIt = true;
                continue;
            }
            RecordedOperation resolved{operation.name, {}};
            for (const QString& argument : operation.arguments)
                resolved.arguments << core.replaceVariables(argument);
            const QString error = perform(resolved, manifest, log);
            if (!error.isEmpty())
                return failed(error);
        }
    }
    for (KeptFile& k : kept) {
        const QString to = QDir::cleanPath(QDir(target).filePath(k.relative));
        if (QDir::cleanPath(k.from) != to) {
            if (!makeFolder(QFileInfo(to).path(), manifest) || !QFile::copy(k.from, to))
                return failed(QStringLiteral("\"%1\" could not be kept as \"%2\"").arg(k.from, to));
        }
        manifest.files << to;
        core.tell(keptNotice(k, to));
    }
    writeUninstallEntry(core, target, allUsers);
    if (!registry::flush())
        return failed(QStringLiteral("the registry could not be written"));
    // The replaced installation's machine entries go with it unless they lie where this one
    // keeps its own; the keys it made where this one writes too are this one's to remove now.
    const bool ownMachineRegistry = replaces && isTrue(replaced.values.value(QStringLiteral("AllUsers")).toString()) &&
                                    (!allUsers || machineRegistryOf(current) != machineRegistryOf(target));
    std::vector<RegistryEntry> adopted;
    for (const RegistryEntry& key : replaced.keys)
        if ((key.root == registry::Root::CurrentUser || !ownMachineRegistry) &&
            std::find(manifest.keys.begin(), manifest.keys.end(), key) == manifest.keys.end())
            adopted.push_back(key);
    manifest.keys.insert(manifest.keys.begin(), adopted.begin(), adopted.end());
    if (!manifest.save(manifestPath(target)))
        return failed(QStringLiteral("the manifest could not be written into \"%1\"").arg(target));
    refreshDesktopEntries(applicationsFolder(), log);
    if (replaces) {
        log(QStringLiteral("the installation in \"%1\" is replaced by this one").arg(current));
        removeInstallation(replaced, current, log, Scope{false, ownMachineRegistry});
        if (allUsers)
            useMachineRegistryOf(target);
    }
    return QString();
}

QString uninstall(InstallerCore& core, const QString& folder) {
    Manifest manifest;
    if (!manifest.load(manifestPath(folder)))
        return QStringLiteral("\"%1\" holds no installation of Norvane KQ").arg(folder);
    const Log log = [&core](const QString& line) { core.log(line); };
    // The user's registrations belong to the installation that wrote them last.
    const QString current = currentInstallation();
    const bool owner = current.isEmpty() || QDir::cleanPath(current) == QDir::cleanPath(folder);
    if (!owner)
        log(QStringLiteral("the desktop entries, file types and scheme handlers are left alone: they belong to the "
                           "installation in \"%1\"").arg(current));
    removeInstallation(manifest, folder, log,
                       Scope{owner, owner || machineRegistryOf(current) != machineRegistryOf(folder)});
    if (owner)
        refreshDesktopEntries(applicationsFolder(), log);
    return QString();
}

} // namespace norvane::installer
