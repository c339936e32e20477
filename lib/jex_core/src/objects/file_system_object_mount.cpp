// Mounting real folders into a private file system: the "Security Warning" box, the answers
// remembered per origin and virtual path, the folders that may never be mounted, unmounting
// and the list of mounts.

#include <jex_core/objects/file_system_object.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/map_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_info.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/widgets/message_box.h>

#include <jex/types/host_locator.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace jex::objects::core {

namespace {

// Whether the folder is the other one or holds it.
bool isAtOrAbove(const QString& folder, const QString& other) {
    return !other.isEmpty() && (folder == other || folder == QLatin1String("/") ||
                                other.startsWith(folder + QLatin1Char('/')));
}

bool isAtOrBelow(const QString& folder, const QString& other) { return isAtOrAbove(other, folder); }

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

} // namespace

int FileSystemObject::checkMountDir(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isDir() || !info.isReadable())
        return 1;
    // Mounting a system folder, the user's home, or the per-user directory (which holds every
    // origin's private root and the remembered answers) would hand a script far more than a
    // folder of documents.
    const QString folder = info.canonicalFilePath();
    for (const char* system : {"/etc", "/usr", "/proc", "/sys", "/dev"})
        if (isAtOrBelow(folder, QString::fromLatin1(system)))
            return 2;
    const QString perUser = canonical(context().fileSystemManager().queryPerUserDirectory(QString()).path());
    if (folder == QLatin1String("/") || isAtOrAbove(folder, canonical(QDir::homePath())) ||
        isAtOrAbove(folder, perUser) || isAtOrBelow(folder, perUser))
        return 2;
    return 0;
}

QString FileSystemObject::mountKey(const VirtualPath& path) const {
    return QStringLiteral("filesystem/mount/") + HostLocator(context().getSourceURL()).toFilePathString().q_str() +
           QLatin1Char('/') + path.toString().q_str().replace(QLatin1Char('/'), QLatin1Char('|'));
}

void FileSystemObject::showMountDirWarning(int refusal, const QString& path) const {
    const QString text = refusal == 1
                             ? tr("%1 cannot be accessed. Please select a folder to mount.").arg(path.toHtmlEscaped())
                             : tr("System folder can not be selected.");
    if (!messageBoxRuns()) {
        answerWithoutMessageBox(QMessageBox::Warning, text, QString(), Qt::AutoText, QMessageBox::Ok, LogType::Runtime);
        return;
    }
    QMessageBox warning(QMessageBox::Warning, AppInfo::appName().shortName.q_str(), text, QMessageBox::Ok,
                        QApplication::activeWindow());
    warning.setDefaultButton(QMessageBox::Ok);
    execMessageBox(warning, LogType::Runtime);
}

bool FileSystemObject::showMountConfirm(const QString& url, const QString& purpose, QDir& folder,
                                        bool& remember) const {
    // Script data goes into rich text: every piece is escaped, and the folder is put in place
    // directly, so a "%1" in the purpose stays as written.
    const auto informative = [&url, &purpose](const QString& nativeFolder) {
        const auto row = [](const QString& label, const QString& value) {
            return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td>") + value.toHtmlEscaped() +
                   QStringLiteral("</td></tr>");
        };
        return QStringLiteral("<hr><table cellpadding=\"3\">") + row(tr("Application(URL):"), url) +
               row(tr("Purpose:"), purpose) + row(tr("Folder:"), nativeFolder) + QStringLiteral("</table><hr>") +
               tr("The files contained in this folder may be rewritten by application, or sent to the outside via "
                  "the Internet.") +
               QStringLiteral("<br>") +
               tr("Please select the \"Cancel\" if this application is not reliable enough.");
    };

    const QString text =
        QStringLiteral("<h3>") + tr("Norvane is attempting to mount the following folder") + QStringLiteral("</h3>");
    // Off the GUI thread (a console actor) or off screen no box is made: no consent.
    if (!messageBoxRuns()) {
        answerWithoutMessageBox(QMessageBox::Warning, text, informative(QDir::toNativeSeparators(folder.path())),
                                Qt::RichText, QMessageBox::Ok | QMessageBox::Cancel, LogType::Runtime);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, tr("Security Warning"), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(informative(QDir::toNativeSeparators(folder.path())));
    box.setDefaultButton(QMessageBox::Cancel);
    QCheckBox* check = nullptr;
    if (remember) {
        check = new QCheckBox(tr("Don't show this message again"));
        box.setCheckBox(check);
    }
    auto* change = new QPushButton(tr("Change Folder..."));
    // The check box holds the left of that cell; the button stands at its right, not over it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addWidget(change, 2, 2, Qt::AlignRight);
    QObject::connect(change, &QPushButton::clicked, &box, [this, &box, &folder, &informative] {
        QString pick = QFileDialog::getExistingDirectory(&box, QString(), folder.path(), QFileDialog::ShowDirsOnly);
        while (!pick.isEmpty()) {
            folder.setPath(pick);
            const int refusal = checkMountDir(pick);
            if (refusal == 0) {
                box.setInformativeText(informative(QDir::toNativeSeparators(pick)));
                return;
            }
            showMountDirWarning(refusal, QDir::toNativeSeparators(pick));
            pick = QFileDialog::getExistingDirectory(&box, QString(), folder.path(), QFileDialog::ShowDirsOnly);
        }
    });

    for (;;) {
        const int answer = execMessageBox(box, LogType::Runtime);
        context().checkAndRethrowException();
        if (answer != QMessageBox::Ok)
            return false;
        const QString path = QDir::toNativeSeparators(folder.path());
        const int refusal = checkMountDir(path);
        if (refusal == 0) {
            if (check)
                remember = check->isChecked();
            return true;
        }
        showMountDirWarning(refusal, path);
    }
}

Variant FileSystemObject::fncMount(Args&& args) {
    const QString vpath = pathText(args[1]);
    QDir folder{QString()};
    if (args.size() > 2)
        folder.setPath(pathText(args[2]));
    if (mRootMode != PRIVATE_ROOT)
        throw exceptions::Core::FileSystem::General_NotPrivateFileSystem();
    const QString purpose = args[0].toQString();
    const VirtualPath path = mMounter.toAbsolutePath(vpath);
    if (path.count() == 0)
        throw exceptions::Core::FileSystem::General_CannotMountRootFolder();
    if (mMounter.isMountPoint(path))
        throw exceptions::Core::FileSystem::General_AlreadyMounted(path.toString());

    const QString key = mountKey(path);
    bool remembered = false;
    {
        AppSettings settings;
        const QVariant value = settings.value(key);
        if (value.isValid()) {
            const QStringList parts = value.toString().split(QLatin1Char(';'), Qt::KeepEmptyParts);
            if (parts.size() == 2 && (parts[0] == QLatin1String("0") || parts[0] == QLatin1String("1"))) {
                const QDir stored(parts[1]);
                remembered = parts[0] == QLatin1String("1");
                if (!stored.exists())
                    remembered = false;
                else if (folder == QDir(QString()))
                    folder = stored;
                // The answer was given for the folder it names, not for another one the
                // script asks for now.
                if (remembered && folder.absolutePath() != stored.absolutePath())
                    remembered = false;
            } else {
                settings.remove(key);
            }
        }
    }
    remembered = remembered && folder.exists();

    const std::int64_t level =
        context().property().get(qname_t::fromString(string_t(u"security.disk.level")), Primitive()).toInteger();
    bool rememberBox = true;
    if (level != 0 && (level == 2 || !remembered)) {
        if (!showMountConfirm(context().getSourceURL().toString(), purpose, folder, rememberBox)) {
            if (!context().isCompatMode())
                return Variant(Primitive::Boolean(false));
            const qname_t compatException = qname_t::fromString(string_t(u"JEX::Compatible::V51::System::Exception"));
            const Method::Accessor raise = IJEXObject::staticMethod(context(), compatException, sym(u"throwException"), -1);
            if (!raise)
                throw exceptions::SYS::ClassAccess_ClassNotFound(compatException);
            std::vector<Variant> raised;
            raised.emplace_back(Primitive::String(string_t(u"RTM")));
            raised.emplace_back(Primitive::Integer(19));
            raise.invoke(std::move(raised), false);
            return Variant(Primitive::Boolean(false));
        }
    }
    if (!folder.exists())
        throw exceptions::Core::FileSystem::General_FileNotFound();
    // Also when no box was shown: a system folder is never mounted.
    if (checkMountDir(folder.path()) != 0)
        throw exceptions::Core::FileSystem::General_IncorrectPath();

    const bool askNextTime = level == 2 || (level == 1 && !rememberBox);
    AppSettings().setValue(key, (askNextTime ? QStringLiteral("0;") : QStringLiteral("1;")) + folder.path());
    mMounter.mount(path.removeLastSeparator(), folder);
    return Variant(Primitive::Boolean(true));
}

Variant FileSystemObject::fncUnmount(Args&& args) {
    const QString vpath = pathText(args[0]);
    if (mRootMode != PRIVATE_ROOT)
        throw exceptions::Core::FileSystem::General_NotPrivateFileSystem();
    const bool forget = args.size() > 1 && args[1].toBoolean();
    const VirtualPath path = mMounter.toAbsolutePath(vpath);
    if (!mMounter.isMountPoint(path))
        throw exceptions::Core::FileSystem::General_MountPointNotFound();
    if (!mMounter.unmount(path))
        throw exceptions::Core::FileSystem::General_MountPointLocked();
    if (forget)
        AppSettings().remove(mountKey(path));
    return Variant();
}

Variant FileSystemObject::fncGetMountList(Args&&) const {
    if (mRootMode == PUBLIC_ROOT)
        throw exceptions::Core::FileSystem::General_NotPrivateFileSystem();
    ActorContext& c = context();
    Reference::Local<IJEXObject> map = c.makeMapObject();
    auto& elements = static_cast<MapObject&>(*map);
    for (const auto& [point, folder] : mMounter.mountPoints())
        elements.setMapElement(point.toString(),
                               Variant(c.makeStringObject(string_t(QDir::toNativeSeparators(folder.path())))));
    return Variant(std::move(map));
}

} // namespace jex::objects::core
