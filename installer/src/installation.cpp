#include "installation.h"

#include "file_writes.h"
#include "operations.h"
#include "leftovers.h"
#include "removal.h"
#include "run_record.h"
#include "target_folder.h"

#include <merrow/registry.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>

namespace norvane::installer {

namespace {

// What one entry and all of the archive may inflate to: well above the product's files.
constexpr std::size_t kEntryLimit = std::size_t(1) << 30;
constexpr std::size_t kTotalLimit = std::size_t(4) << 30;

const QString kUninstallKey = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// The folders `mkpath` would make for `folder`, outermost first.
QStringList missingFolders(const QString& folder) {
    QStringList missing;
    for (QString at = QDir::cleanPath(folder); !QFileInfo::exists(at) && at != QLatin1String("/");
         at = QFileInfo(at).path())
        missing.prepend(at);
    return missing;
}

// The record of the installation being written, kept in its folder: saved before each step
// that writes anything, with that step already in it, so that a run cut off at any point
// leaves a record of all it may have written.
class Journal {
public:
    Journal(const Manifest& manifest, const QString& folder) : mManifest(manifest), mPath(unfinishedPath(folder)) {}

    // Saves the record with what `step` adds to it; false when it cannot be written, and then
    // the step must not be taken.
    bool ahead(const std::function<void(Manifest&)>& step = {}) const {
        Manifest next = mManifest;
        if (step)
            step(next);
        return next.save(mPath);
    }

private:
    const Manifest& mManifest;
    QString mPath;
};

// Records the folder and those above it that are missing, to be made once the record that
// names them is saved.
void recordFolders(const QString& folder, Manifest& manifest) {
    for (const QString& missing : missingFolders(folder))
        if (!manifest.folders.contains(missing))
            manifest.folders << missing;
}

// The folders of an earlier record that hold `target`: they outlive the earlier
// installation's removal, and go with this one.
void adoptFolders(Manifest& manifest, const Manifest& earlier, const QString& target) {
    for (const QString& folder : earlier.folders)
        if (within(target, folder) && !manifest.folders.contains(folder))
            manifest.folders << folder;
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
// of `record` wrote there; an installation that recorded nothing is compared with what this
// one brings. What a cut-off installation names as written (not kept, with the package's own
// beside it) is its own, whole, empty or cut short.
bool edited(const QString& folder, const QString& relative, const FolderRecord& record, const QByteArray& incoming) {
    const Manifest& manifest = record.manifest;
    const QString path = QDir::cleanPath(QDir(folder).filePath(relative));
    if (record.state == FolderRecord::CutOff && manifest.files.contains(path) &&
        !manifest.files.contains(path + QStringLiteral(".new")))
        return false;
    QFile file(path);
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

// The installation in another folder that `replaced` names keeps its machine entries apart from
// this one's: they go with it.
bool ownMachineRegistry(const Leftover& replaced, const QString& target, bool allUsers) {
    return isTrue(replaced.record.manifest.values.value(QStringLiteral("AllUsers")).toString()) &&
           (!allUsers || machineRegistryOf(replaced.folder) != machineRegistryOf(target));
}

// Removes the folders made for an earlier run that nothing holds now, innermost first.
void removeEmptyFolders(QStringList folders) {
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : folders)
        QDir().rmdir(folder);
}

// The folders made for an installation that this run takes away: a run cut off after its
// record went leaves them to the next run.
void addMadeFolders(RunRecord& run, const Leftover& leftover) {
    for (const QString& folder : leftover.record.manifest.folders)
        if (!run.made.contains(folder))
            run.made << folder;
}

// What of an installation's operations the user has one set of, whichever installation wrote
// it last: the desktop entries, the default programs and the file types.
bool sharedRegistration(const RecordedOperation& operation) {
    return operation.name == QLatin1String("CreateShortcut") || operation.name == QLatin1String("DefaultHandler") ||
           operation.name == QLatin1String("MimePackage");
}

// Writes the shared registrations of the installation of `record` again, as it wrote them.
void registerAgain(const Manifest& record, const Log& log) {
    Manifest scratch;
    for (const RecordedOperation& operation : record.operations) {
        if (!sharedRegistration(operation))
            continue;
        if (const QString error = perform(operation, scratch, log); !error.isEmpty())
            log(QStringLiteral("*** ") + error);
    }
    refreshDesktopEntries(applicationsFolder(), log);
}

// The user's record of this run before it changes anything; the error that stops it when the
// record cannot be written.
QString recordRun(const RunRecord& record) {
    return record.save() ? QString()
                         : QStringLiteral("the record of this run could not be written into \"%1\"; nothing was changed")
                               .arg(RunRecord::path());
}

} // namespace

void useMachineRegistryOf(const QString& target) { registry::setMachineFolder(machineRegistryOf(target)); }

bool isTrue(const QString& value) {
    return !value.isEmpty() && value != QLatin1String("0") && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

TargetCheck checkTarget(const QString& folder, bool force) {
    if (!holdsFiles(folder))
        return {};
    if (Manifest().load(removalPath(folder)))
        return force ? TargetCheck{}
                     : TargetCheck{TargetCheck::Ask,
                                   QStringLiteral("A removal of Norvane KQ from \"%1\" was cut off before it ended. "
                                                  "Finish it, and install into the folder?")
                                       .arg(folder)};
    if (Manifest cutOff; loadCutOffRecord(folder, cutOff))
        return {TargetCheck::Unfinished,
                QStringLiteral("An installation of Norvane KQ into \"%1\" was cut off before it ended. Finish it, or "
                               "clear away what it wrote?")
                    .arg(folder)};
    if (Manifest().load(manifestPath(folder)))
        return force ? TargetCheck{}
                     : TargetCheck{TargetCheck::Ask,
                                   QStringLiteral("The folder \"%1\" holds an installation of Norvane KQ. Replace it?")
                                       .arg(folder)};
    return {TargetCheck::Refuse,
            QStringLiteral("The folder \"%1\" is not empty and holds no installation of Norvane KQ.").arg(folder)};
}

QString replacementQuestion(const QString& folder) {
    RunRecord earlier;
    const bool pending = earlier.load();
    QStringList notices;
    for (const Leftover& replaced : replacedBy(QDir::cleanPath(folder), pending ? &earlier : nullptr))
        notices << noticeBefore(replaced, true);
    return notices.join(QLatin1Char('\n'));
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
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (file.executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return replaceFile(to, body, permissions);
}

QString install(InstallerCore& core, PackageArchive& archive,
                const std::function<QString(Component*)>& createOperations) {
    const QString target = QDir::cleanPath(core.value(QStringLiteral("TargetDir")));
    if (target.isEmpty() || !QDir::isAbsolutePath(target))
        return QStringLiteral("no target folder was chosen");
    // Judged as the target page judges it, before anything is written.
    if (const QString refused = folderRefusal(target); !refused.isEmpty())
        return refused;
    const Log log = [&core](const QString& line) { core.log(line); };
    const TargetCheck check = checkTarget(target, true);
    if (check.verdict == TargetCheck::Refuse)
        return check.message;
    const bool allUsers = isTrue(core.value(QStringLiteral("AllUsers")));
    // What the folder holds of this installer: an installation, what a cut-off removal left of
    // one, or the record of an installation that was cut off; when a manifest is there, it holds
    // all that was written.
    FolderRecord here = recordIn(target);
    Manifest& found = here.manifest;
    const bool holds = here.state != FolderRecord::None;
    // A manifest stays until the new record holds what it names.
    const bool recorded = here.state == FolderRecord::Complete || here.state == FolderRecord::Removing;
    if (Manifest cutOff; loadCutOffRecord(target, cutOff))
        core.tell(QStringLiteral("An installation of Norvane KQ into \"%1\" was cut off before it ended: this one "
                                 "finishes it.")
                      .arg(target));
    // What this one takes away in other folders once it is complete: the installation that owns
    // the user's registrations (one installation of the product per user, as its one uninstall
    // entry says), and what an earlier run that was cut off left (the installation it wrote, and
    // those it was replacing or removing).
    RunRecord earlier;
    const bool pending = earlier.load();
    if (here.state == FolderRecord::Removing ||
        (holds && pending && earlier.action == RunRecord::Remove && QDir::cleanPath(earlier.folder) == target))
        core.tell(QStringLiteral("A removal of Norvane KQ from \"%1\" was cut off before it ended: this one finishes "
                                 "it.")
                      .arg(target));
    // The installation whose registrations the user's desktop has: a failed run leaves them to it.
    const QString owner = currentInstallation();
    const std::vector<Leftover> replaced = replacedBy(target, pending ? &earlier : nullptr);
    for (const Leftover& other : replaced)
        core.tell(noticeBefore(other, true));
    // The administrator's edited files stay: in place through a reinstallation, and from a
    // replaced installation into this folder.
    std::vector<KeptFile> kept;
    // What the package writes of each, for the next installation to tell an edit from it.
    QVariantMap incomingDigests;
    for (const QString& relative : administratorFiles()) {
        const QByteArray incoming = packaged(core, archive, relative);
        incomingDigests.insert(relative, digestOf(incoming));
        if (holds && edited(target, relative, here, incoming)) {
            kept.push_back({relative, QDir(target).filePath(relative)});
            found.files.removeAll(QDir::cleanPath(kept.back().from));
            continue;
        }
        for (const Leftover& other : replaced) {
            if (other.record.state == FolderRecord::Complete && !other.removal &&
                edited(other.folder, relative, other.record, incoming)) {
                kept.push_back({relative, QDir(other.folder).filePath(relative)});
                break;
            }
        }
    }
    const auto keptAt = [&kept](const QString& relative) {
        return std::find_if(kept.begin(), kept.end(), [&](const KeptFile& k) { return k.relative == relative; });
    };
    Manifest& manifest = core.manifest();
    manifest.values.insert(QStringLiteral("TargetDir"), target);
    manifest.values.insert(QStringLiteral("AllUsers"), allUsers ? QStringLiteral("true") : QStringLiteral("false"));
    // A run cut off before it wrote the package's own beside a kept file still tells the next
    // one that the file was edited.
    for (const KeptFile& k : kept) {
        const QVariant digest = found.packageDigests.value(k.relative);
        if (QDir::cleanPath(k.from) == QDir::cleanPath(QDir(target).filePath(k.relative)) && digest.isValid())
            manifest.packageDigests.insert(k.relative, digest);
    }
    // The user's record of the run names all that it will change, and what the earlier one
    // left, before anything is changed; a run that fails gives the earlier record back.
    RunRecord run{RunRecord::Install, target, pending ? earlier.made : QStringList(), {}};
    for (const QString& missing : missingFolders(target))
        if (!run.made.contains(missing))
            run.made << missing;
    for (const Leftover& other : replaced) {
        run.replaced << other.folder;
        addMadeFolders(run, other);
    }
    const auto giveBack = [&] { return pending ? earlier.save() : RunRecord::remove(); };
    if (const QString error = recordRun(run); !error.isEmpty())
        return error;
    // The record goes into the folder before anything else is written there.
    const Journal journal(manifest, target);
    recordFolders(target, manifest);
    if (!QDir().mkpath(target)) {
        removeInstalled(manifest, target, log, Scope{false, false});
        giveBack();
        return QStringLiteral("the folder \"%1\" could not be made").arg(target);
    }
    const QString unrecorded = QStringLiteral("the record of the installation could not be written into \"%1\"").arg(target);
    if (holds) {
        // The earlier installation, or what the cut-off one wrote, goes first, so the new
        // record holds all that is there. An earlier manifest stays until the new record is
        // written; the record of a cut-off installation stays until what it names is gone.
        adoptFolders(manifest, found, target);
        if (recorded && !journal.ahead()) {
            giveBack();
            return unrecorded;
        }
        if (isTrue(found.values.value(QStringLiteral("AllUsers")).toString()))
            useMachineRegistryOf(target);
        if (!removeInstalled(found, target, log, recorded ? Scope{} : scopeOf(target, log)).finished) {
            // Nothing of it went: the folder is as it was.
            if (recorded)
                removeWritten(unfinishedPath(target));
            giveBack();
            return QStringLiteral("the registry could not be written; nothing was changed");
        }
        removeWritten(manifestPath(target));
        removeWritten(removalPath(target));
    }
    if (allUsers)
        useMachineRegistryOf(target);
    core.recordRegistryWrites(!allUsers);
    bool registryWritten = false;
    const auto failed = [&](const QString& error) {
        log(QStringLiteral("*** ") + error + QStringLiteral(": undoing the installation"));
        // What the administrator made stays, also when this installation fails.
        for (const KeptFile& k : kept)
            if (QDir::cleanPath(k.from) == QDir::cleanPath(QDir(target).filePath(k.relative)))
                manifest.files.removeAll(QDir::cleanPath(k.from));
        // Entries that never reached the registry's files are not taken out of them: the keys are
        // those of the installation this one replaces too.
        // An undoing that cannot write the registry leaves the installation with the record of
        // the run, for the next run to take it away.
        if (!removeInstallation(manifest, target, log, Scope{true, true, registryWritten}).finished)
            return error;
        // Undoing this installation's shared registrations took those of the installation that
        // owns them, which stays: it gets them back.
        const bool shared = std::any_of(manifest.operations.begin(), manifest.operations.end(), sharedRegistration);
        for (const Leftover& other : replaced)
            if (shared && other.folder == QDir::cleanPath(owner) && other.record.state == FolderRecord::Complete &&
                !other.removal)
                registerAgain(other.record.manifest, log);
        giveBack();
        return error;
    };
    // A reinstallation saved the record before the earlier installation went.
    if (!recorded && !journal.ahead())
        return failed(unrecorded);
    for (Component* component : core.components()) {
        if (!component->selected())
            continue;
        component->clearOperations();
        const QString error = createOperations(component);
        if (!error.isEmpty())
            return failed(error);
        const std::vector<RecordedOperation>& operations = component->operations();
        for (std::size_t at = 0; at < operations.size();) {
            if (operations[at].name == QLatin1String("Extract")) {
                // The files of a run of extractions, and the folders that hold them, go into the
                // record together before the first is written: one save for a package's files.
                // A file begun and not ended goes with the rest when the installation is undone.
                struct Extraction {
                    const PackageFile* file;
                    QString written;
                    KeptFile* beside; // the kept file that the package's own goes beside
                };
                std::vector<Extraction> extractions;
                for (; at < operations.size() && operations[at].name == QLatin1String("Extract"); ++at) {
                    const QString path = operations[at].arguments.value(1);
                    const PackageFile* file = nullptr;
                    for (const PackageFile& candidate : component->files())
                        if (candidate.path == path)
                            file = &candidate;
                    const QString to = QDir::cleanPath(QDir(target).filePath(path));
                    if (!within(to, target))
                        return failed(QStringLiteral("\"%1\" lies outside the installation's folder").arg(to));
                    const QString relative = QDir(target).relativeFilePath(to);
                    const auto keep = keptAt(relative);
                    const QString written = keep == kept.end() ? to : to + QStringLiteral(".new");
                    if (!file)
                        return failed(QStringLiteral("\"%1\" could not be written").arg(written));
                    if (administratorFiles().contains(relative))
                        manifest.packageDigests.insert(relative, incomingDigests.value(relative));
                    extractions.push_back({file, written, keep == kept.end() ? nullptr : &*keep});
                }
                for (const Extraction& extraction : extractions) {
                    recordFolders(QFileInfo(extraction.written).path(), manifest);
                    manifest.files << extraction.written;
                }
                if (!journal.ahead())
                    return failed(unrecorded);
                for (const Extraction& extraction : extractions) {
                    if (!QDir().mkpath(QFileInfo(extraction.written).path()) ||
                        !archive.extract(component->name(), *extraction.file, extraction.written))
                        return failed(QStringLiteral("\"%1\" could not be written").arg(extraction.written));
                    if (extraction.beside)
                        extraction.beside->besideIt = true;
                }
                continue;
            }
            const RecordedOperation& operation = operations[at++];
            RecordedOperation resolved{operation.name, {}};
            for (const QString& argument : operation.arguments)
                resolved.arguments << core.replaceVariables(argument);
            if (!journal.ahead([&resolved](Manifest& next) { record(resolved, next); }))
                return failed(unrecorded);
            const QString error = perform(resolved, manifest, log);
            if (!error.isEmpty())
                return failed(error);
        }
    }
    for (KeptFile& k : kept) {
        const QString to = QDir::cleanPath(QDir(target).filePath(k.relative));
        manifest.files << to;
        if (QDir::cleanPath(k.from) != to) {
            recordFolders(QFileInfo(to).path(), manifest);
            if (!journal.ahead() || !QDir().mkpath(QFileInfo(to).path()) || !copyFile(k.from, to))
                return failed(QStringLiteral("\"%1\" could not be kept as \"%2\"").arg(k.from, to));
        }
        core.tell(keptNotice(k, to));
    }
    writeUninstallEntry(core, target, allUsers);
    // The registry's new entries are in the record before they reach its files.
    if (!journal.ahead())
        return failed(unrecorded);
    if (!registry::flush())
        return failed(QStringLiteral("the registry could not be written"));
    registryWritten = true;
    // A replaced installation's machine entries go with it unless they lie where this one keeps
    // its own; the keys it made where this one writes too are this one's to remove now, and so
    // are the folders made for it, or for the earlier run, that hold this one.
    std::vector<RegistryEntry> adopted;
    for (const Leftover& other : replaced)
        for (const RegistryEntry& key : other.record.manifest.keys)
            if ((key.root == registry::Root::CurrentUser || !ownMachineRegistry(other, target, allUsers)) &&
                std::find(manifest.keys.begin(), manifest.keys.end(), key) == manifest.keys.end() &&
                std::find(adopted.begin(), adopted.end(), key) == adopted.end())
                adopted.push_back(key);
    manifest.keys.insert(manifest.keys.begin(), adopted.begin(), adopted.end());
    for (const Leftover& other : replaced)
        adoptFolders(manifest, other.record.manifest, target);
    for (const QString& folder : run.made)
        if (within(target, folder) && !manifest.folders.contains(folder))
            manifest.folders << folder;
    if (!manifest.save(manifestPath(target)))
        return failed(QStringLiteral("the manifest could not be written into \"%1\"").arg(target));
    refreshDesktopEntries(applicationsFolder(), log);
    bool replacedWhole = true;
    for (const Leftover& other : replaced) {
        bool finished = true;
        core.tell(takeAway(other, log, Scope{false, ownMachineRegistry(other, target, allUsers)}, true, &finished));
        replacedWhole = replacedWhole && finished;
        if (allUsers)
            useMachineRegistryOf(target);
    }
    removeEmptyFolders(run.made);
    // Last: the installation is whole, and so is what the run took away; a removal that did not
    // come to its end is left, with the record of the run, to the next run.
    removeWritten(unfinishedPath(target));
    if (replacedWhole)
        RunRecord::remove();
    return QString();
}

QString clearUnfinished(InstallerCore& core, const QString& folder) {
    Leftover cutOff{QDir::cleanPath(folder), {}, false};
    if (!loadCutOffRecord(folder, cutOff.record.manifest))
        return QStringLiteral("\"%1\" holds no cut-off installation of Norvane KQ").arg(folder);
    cutOff.record.state = FolderRecord::CutOff;
    const Log log = [&core](const QString& line) { core.log(line); };
    const Scope scope = scopeOf(cutOff.folder, log);
    const QString told = takeAway(cutOff, log, scope, false);
    // The folders made for it, which a first record cut off while it was written does not name.
    RunRecord earlier;
    if (earlier.load() && earlier.action == RunRecord::Install && QDir::cleanPath(earlier.folder) == cutOff.folder) {
        QStringList holding;
        for (const QString& made : earlier.made)
            if (within(cutOff.folder, made))
                holding << made;
        removeEmptyFolders(holding);
    }
    if (scope.userRegistrations)
        refreshDesktopEntries(applicationsFolder(), log);
    core.tell(told);
    return told;
}

QString uninstall(InstallerCore& core, const QString& folder) {
    Leftover own{QDir::cleanPath(folder), recordIn(folder), false};
    if (own.record.state == FolderRecord::None)
        return QStringLiteral("\"%1\" holds no installation of Norvane KQ").arg(folder);
    const Log log = [&core](const QString& line) { core.log(line); };
    // What an earlier run that was cut off left goes with this removal; an installation it
    // completed is the user's installation now, and stays.
    RunRecord earlier;
    const bool pending = earlier.load();
    own.removal = own.record.state == FolderRecord::Removing ||
                  (pending && earlier.action == RunRecord::Remove && QDir::cleanPath(earlier.folder) == own.folder);
    const std::vector<Leftover> others = pending ? leftBesides(own.folder, earlier) : std::vector<Leftover>();
    const QString completed = QDir::cleanPath(earlier.folder);
    if (pending && earlier.action == RunRecord::Install && completed != own.folder &&
        recordIn(completed).state == FolderRecord::Complete && QFileInfo::exists(unfinishedPath(completed))) {
        core.tell(QStringLiteral("The installation of Norvane KQ in \"%1\" was complete when its installer was cut "
                                 "off: it stays.")
                      .arg(completed));
        refreshDesktopEntries(applicationsFolder(), log);
        removeWritten(unfinishedPath(completed));
    }
    RunRecord run{RunRecord::Remove, own.folder, pending ? earlier.made : QStringList(), {}};
    for (const Leftover& other : others)
        run.replaced << other.folder;
    addMadeFolders(run, own);
    for (const Leftover& other : others)
        addMadeFolders(run, other);
    if (const QString error = recordRun(run); !error.isEmpty())
        return error;
    if (own.removal || own.record.state == FolderRecord::CutOff)
        core.tell(noticeBefore(own, false));
    for (const Leftover& other : others)
        core.tell(noticeBefore(other, false));
    // The installation that keeps the user's registrations once this run is done: the one the
    // desktop starts, unless this run removes it too.
    QString keeper = currentInstallation();
    if (QDir::cleanPath(keeper) == own.folder ||
        std::any_of(others.begin(), others.end(), [&](const Leftover& other) { return other.folder == QDir::cleanPath(keeper); }))
        keeper.clear();
    std::vector<Leftover> gone = others;
    gone.push_back(own);
    for (const Leftover& leftover : gone) {
        const Scope scope = scopeOf(leftover.folder, log, keeper);
        bool finished = true;
        const QString told = takeAway(leftover, log, scope, false, &finished);
        if (scope.userRegistrations)
            refreshDesktopEntries(applicationsFolder(), log);
        // The record of the run stays for the next one, which finishes the removal.
        if (!finished)
            return told;
        if (!told.isEmpty())
            core.tell(told);
    }
    removeEmptyFolders(run.made);
    RunRecord::remove();
    return QString();
}

} // namespace norvane::installer
