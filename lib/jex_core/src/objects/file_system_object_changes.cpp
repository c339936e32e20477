// The file system's members that change the disk: creating folders, deleting, copying and
// renaming, with their questions and error boxes (left out by the message flags).

#include <jex_core/objects/file_system_object.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/widgets/message_box.h>

#include <jex/files/file_names.h>
#include <jex/files/regular_file.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

namespace jex::objects::core {

namespace {

bool isSet(constants::MessageFlags flags, constants::MessageFlags bit) {
    return (static_cast<std::int64_t>(flags) & static_cast<std::int64_t>(bit)) != 0;
}

// The box text: the message as a heading, then the detail (a path, escaped) between rules,
// and what made it fail below it when known.
QString boxText(const QString& message, const QString& detail, const QString& why = QString()) {
    QString text = QStringLiteral("<h3>") + message + QStringLiteral("</h3>");
    if (!detail.isEmpty())
        text += QStringLiteral("<hr>") + detail.toHtmlEscaped() + QStringLiteral("<hr>");
    if (!why.isEmpty())
        text += QStringLiteral("<p>") + why.toHtmlEscaped() + QStringLiteral("</p>");
    return text;
}

// Both paths name one existing entry of the disk.
bool sameEntry(const QString& a, const QString& b) {
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool existsOrIsLink(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

// A file copied over the entry at to: a link there is replaced itself, never written through.
bool copyOver(const QString& from, const QString& to) {
    if (QFileInfo(to).isSymLink() && !QFile::remove(to))
        return false;
    return files::copyFileReplacing(from, to);
}

// An entry moved to a free name beside it while another takes its place. Unless the
// replacement succeeded (drop), it comes back when this ends; its place must then be free.
class SetAside {
public:
    explicit SetAside(const QString& path)
        : mPath(QFile::encodeName(path)), mAside(QFile::encodeName(files::sideName(path))) {
        mMoved = std::rename(mPath.constData(), mAside.constData()) == 0;
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;
    ~SetAside() {
        if (mMoved)
            std::rename(mAside.constData(), mPath.constData());
    }
    bool moved() const { return mMoved; }
    void drop() {
        if (std::exchange(mMoved, false))
            QFile::remove(QFile::decodeName(mAside));
    }

private:
    QByteArray mPath;
    QByteArray mAside;
    bool mMoved = false;
};

// Moves from to to in one step where the disk allows: a file at to is replaced, never deleted
// before from is in its place. Between two disks a file is copied, then removed; a folder
// over a file is moved while the file is set aside.
bool moveEntry(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    const bool folder = QFileInfo(from).isDir() && !QFileInfo(from).isSymLink();
    if (errno == EXDEV && !folder)
        return copyOver(from, to) && QFile::remove(from);
    if (errno != ENOTDIR || !folder)
        return false;
    SetAside replaced(to);
    if (!replaced.moved() || std::rename(source.constData(), target.constData()) != 0)
        return false;
    replaced.drop();
    return true;
}

} // namespace

bool FileSystemObject::showConfirm(const QString& message, MessageFlags flags, const QString& detail,
                                   const QString& title) const {
    if (isSet(flags, MessageFlags::NOCONFIRM))
        return true;
    // Off the GUI thread (a console actor) or off screen no box is made.
    if (!messageBoxRuns())
        return answerWithoutMessageBox(QMessageBox::Question, boxText(message, detail), QString(), Qt::RichText,
                                       QMessageBox::Yes | QMessageBox::No, LogType::Runtime) == QMessageBox::Yes;
    QMessageBox box(QMessageBox::Question, title, boxText(message, detail), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::RichText);
    box.setDefaultButton(QMessageBox::Yes);
    const int answer = execMessageBox(box, LogType::Runtime);
    context().checkAndRethrowException();
    return answer == QMessageBox::Yes;
}

void FileSystemObject::showError(const QString& message, MessageFlags flags, const QString& detail,
                                 const QString& why) const {
    if (isSet(flags, MessageFlags::NOERRORUI))
        return;
    if (!messageBoxRuns()) {
        answerWithoutMessageBox(QMessageBox::Critical, boxText(message, detail, why), QString(), Qt::RichText,
                                QMessageBox::Ok, LogType::Runtime);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString(), boxText(message, detail, why), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::RichText);
    execMessageBox(box, LogType::Runtime);
    context().checkAndRethrowException();
}

void FileSystemObject::removeLastSeparator(QString& path) {
    while (!path.isEmpty() && path.endsWith(QDir::separator()))
        path.chop(1);
}

bool FileSystemObject::checkDestAndCreateDir(const QString& dest, MessageFlags flags) const {
    const QString parent = QFileInfo(dest).absolutePath();
    if (QFileInfo(parent).isDir())
        return true;
    if (!showConfirm(tr("Folder not exists. Would you like to create it?"), flags, parent,
                     tr("Confirm Create Folder")))
        return false;
    if (!QDir().mkpath(parent)) {
        showError(tr("Folder cannot be created"), flags, parent);
        return false;
    }
    return true;
}

bool FileSystemObject::copyDirectory(const QString& source, QString destination, bool exact,
                                     MessageFlags flags) const {
    if (!exact)
        destination = QDir(destination).absoluteFilePath(QFileInfo(source).fileName());
    const QFileInfo target(destination);
    if (target.exists() && !target.isDir()) {
        showError(tr("File already exists"), flags, destination);
        return false;
    }
    if (target.exists()) {
        if (!showConfirm(tr("Specified folder already exists in this folder.<br>If the file of the current folder and "
                            "the file of the folder to be moved or copied have the same name, it will be overwritten "
                            "with the new file. Do you want to move or copy the folder?"),
                         flags, destination, tr("Confirm Folder Replace")))
            return false;
    } else if (!QDir().mkdir(destination)) {
        return false;
    }
    // Links are neither followed nor copied: one could lead out of the root, or round in a loop.
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot |
                                       QDir::NoSymLinks,
                                   QDir::Name | QDir::IgnoreCase);
    const QDir into(destination);
    for (const QFileInfo& entry : entries) {
        const QString from = entry.absoluteFilePath();
        const QString to = into.absoluteFilePath(entry.fileName());
        if (entry.isDir()) {
            if (!copyDirectory(from, to, true, flags))
                return false;
            continue;
        }
        if ((QFileInfo(to).isDir() && !QFileInfo(to).isSymLink()) || !copyOver(from, to))
            return false;
    }
    return true;
}

Variant FileSystemObject::fncCreateFolder(Args&& args) {
    const QString real = realPath(args[0]);
    if (QFileInfo(real).isDir())
        return Variant(Primitive::Boolean(true));
    return Variant(Primitive::Boolean(QDir().mkdir(real)));
}

Variant FileSystemObject::fncDeleteFile(Args&& args) {
    const MessageFlags flags = flagsOf(args, 1);
    const QString text = pathText(args[0]);
    if (text.isEmpty()) {
        showError(tr("Cannot delete root folder"), flags, QString());
        return Variant(Primitive::Boolean(false));
    }
    const QString real = realPath(args[0]);
    // The root and the mounted folders are never deleted, however the path reaches them.
    const VirtualPath path = mMounter.toAbsolutePath(text);
    bool isRoot = path.count() == 0 || mMounter.isMountPoint(path) || sameEntry(real, mMounter.rootDir().path());
    for (const auto& [point, folder] : mMounter.mountPoints())
        isRoot = isRoot || sameEntry(real, folder.path());
    if (isRoot) {
        showError(tr("Cannot delete root folder"), flags, QString());
        return Variant(Primitive::Boolean(false));
    }
    const QFileInfo info(real);
    if (context().isCompatMode() && !info.exists())
        return Variant(Primitive::Boolean(false));
    // A link is removed itself, never the folder it names.
    if (info.isDir() && !info.isSymLink()) {
        if (!showConfirm(tr("Would you like to delete folder and its all contained files?"), flags, real,
                         tr("Confirm Delete Folder")))
            return Variant(Primitive::Boolean(false));
        if (!QDir(real).removeRecursively()) {
            showError(tr("Folder cannot be deleted"), flags, real);
            return Variant(Primitive::Boolean(false));
        }
        return Variant(Primitive::Boolean(true));
    }
    if (!showConfirm(tr("Would you like to delete file?"), flags, real, tr("Confirm Delete File")))
        return Variant(Primitive::Boolean(false));
    if (!QFile::remove(real)) {
        showError(tr("File cannot be deleted"), flags, real);
        return Variant(Primitive::Boolean(false));
    }
    return Variant(Primitive::Boolean(true));
}

std::pair<QString, QString> FileSystemObject::sourceAndDestination(const Args& args) const {
    std::pair<QString, QString> paths(realPath(args[0]), realPath(args[1]));
    removeLastSeparator(paths.first);
    removeLastSeparator(paths.second);
    return paths;
}

bool FileSystemObject::confirmReplace(const QString& path, MessageFlags flags) const {
    return showConfirm(tr("This folder already contains a same named file.<br>Would you like to replace the existing "
                          "file?"),
                       flags, path, tr("Confirm File Replace"));
}

Variant FileSystemObject::fncCopy(Args&& args) {
    auto [src, dest] = sourceAndDestination(args);
    const MessageFlags flags = flagsOf(args, 2);
    const QString name = QFileInfo(src).fileName();
    const QString same = tr("The source and destination file names are the same");
    const QFileInfo source(src);
    if (!source.exists()) {
        showError(tr("File or Folder not exists"), flags, src);
        return Variant(Primitive::Boolean(false));
    }
    if (!checkDestAndCreateDir(dest, flags))
        return Variant(Primitive::Boolean(false));

    if (source.isDir()) {
        const QString rel = QDir(src).relativeFilePath(dest);
        const QString child = QDir(dest).absoluteFilePath(name);
        const bool outward = QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1String("../"));
        if (src.compare(dest, Qt::CaseInsensitive) == 0 || !outward ||
            src.compare(child, Qt::CaseInsensitive) == 0) {
            showError(same, flags, src);
            return Variant(Primitive::Boolean(false));
        }
        // A file in the copy's place is set aside, and comes back when the copy fails.
        std::optional<SetAside> replaced;
        if (QFileInfo(dest).isFile()) {
            if (!confirmReplace(dest, flags))
                return Variant(Primitive::Boolean(false));
            if (!replaced.emplace(dest).moved()) {
                showError(tr("File cannot be deleted"), flags, dest);
                return Variant(Primitive::Boolean(false));
            }
        }
        if (!copyDirectory(src, dest, !QFileInfo::exists(dest), flags)) {
            if (replaced)
                QDir(dest).removeRecursively();
            showError(tr("File or Folder cannot be copied"), flags, dest, overlongNameIn(dest));
            return Variant(Primitive::Boolean(false));
        }
        if (replaced)
            replaced->drop();
        return Variant(Primitive::Boolean(true));
    }

    if (QFileInfo(dest).isDir())
        dest = QDir(dest).absoluteFilePath(name);
    // Removing the destination first would delete the only copy.
    if (sameEntry(src, dest)) {
        showError(same, flags, src);
        return Variant(Primitive::Boolean(false));
    }
    // The target is replaced only by a complete copy: a copy that fails leaves it as it was.
    const QFileInfo target(dest);
    if (target.isFile() && !confirmReplace(dest, flags))
        return Variant(Primitive::Boolean(false));
    if (!target.isFile() && target.exists() && !QFile::remove(dest)) {
        showError(tr("File cannot be deleted"), flags, dest);
        return Variant(Primitive::Boolean(false));
    }
    if (!copyOver(src, dest)) {
        showError(tr("File cannot be copied"), flags, dest, overlongNameIn(dest));
        return Variant(Primitive::Boolean(false));
    }
    return Variant(Primitive::Boolean(true));
}

Variant FileSystemObject::fncRename(Args&& args) {
    auto [from, to] = sourceAndDestination(args);
    const MessageFlags flags = flagsOf(args, 2);
    if (QFileInfo(to).isDir())
        to = QDir(to).absoluteFilePath(QFileInfo(from).fileName());
    // Nothing is replaced by what is not there.
    if (!existsOrIsLink(QFileInfo(from))) {
        showError(tr("File or Folder not exists"), flags, from);
        return Variant(Primitive::Boolean(false));
    }
    if (!checkDestAndCreateDir(to, flags))
        return Variant(Primitive::Boolean(false));
    // Replacing an entry by itself would delete it.
    if (sameEntry(from, to)) {
        showError(tr("The source and destination file names are the same"), flags, from);
        return Variant(Primitive::Boolean(false));
    }
    const QFileInfo target(to);
    if (existsOrIsLink(target)) {
        if (!confirmReplace(to, flags))
            return Variant(Primitive::Boolean(false));
        if (target.isDir() && !target.isSymLink()) {
            showError(tr("File cannot be deleted"), flags, to);
            return Variant(Primitive::Boolean(false));
        }
    }
    if (!moveEntry(QFileInfo(from).absoluteFilePath(), QFileInfo(to).absoluteFilePath())) {
        showError(tr("File or Folder cannot be renamed"), flags, to, overlongNameIn(to));
        return Variant(Primitive::Boolean(false));
    }
    return Variant(Primitive::Boolean(true));
}

} // namespace jex::objects::core
