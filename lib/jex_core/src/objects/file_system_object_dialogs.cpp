// The file system's static members on real paths: the file and folder dialogs, which start in
// and update the process's last dialog folder, temporary files and file icons.

#include <jex_core/objects/file_system_object.h>

#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/file_system_manager.h>
#include <jexrt/runtime/jex_event_loop.h>
#include <jexrt/runtime/method.h>

#include <jex/logging/log.h>

#include <QApplication>
#include <QDataStream>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <utility>

namespace jex::objects::core {

namespace {

QString stringArg(const std::vector<Variant>& args, std::size_t index) {
    return args.size() > index ? args[index].toQString() : QString();
}

// An argument that names a file or folder, or a part of its name.
QString pathArg(const std::vector<Variant>& args, std::size_t index) {
    return args.size() > index ? FileSystemObject::pathText(args[index]) : QString();
}

bool boolArg(const std::vector<Variant>& args, std::size_t index) {
    return args.size() > index && args[index].toBoolean();
}

// A name for a file of the temporary folder: no folder part, nothing that climbs out.
QString plainName(const std::vector<Variant>& args, std::size_t index) {
    const QString name = pathArg(args, index);
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        throw exceptions::Core::FileSystem::General_IncorrectPath();
    return name;
}

Reference::Local<IJEXObject> makeFile(ActorContext& context, const QString& fileName, const QString& pathName,
                                      QIODevice::OpenMode mode, bool temporary) {
    const Class& cls = Class::getClassFromSpec(context, FileObject::spec());
    return Reference::Local<IJEXObject>(
        Reference::Local<FileObject>::make(context, cls, symbol_t(), fileName, pathName, mode, temporary));
}

// Whether a file dialog may be made on the calling thread: a widget belongs to the GUI thread.
// An actor elsewhere (a console actor) gets the answer of a dialog cancelled, and the log says why.
bool dialogsRunHere() {
    if (AppContext::isMainThread())
        return true;
    Log::w(LogType::Runtime, u"FileSystem : no file dialog is shown off the GUI thread; it counts as cancelled");
    return false;
}

// Runs the dialog modally in a nested loop of the actor; true when it was accepted.
bool runDialog(ActorContext& context, QFileDialog& dialog) {
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setResult(0);
    JEXEventLoop loop(context);
    QObject::connect(&dialog, &QDialog::finished, &loop, &JEXEventLoop::quit);
    dialog.show();
    loop.exec();
    return dialog.result() == QDialog::Accepted;
}

// The start folder of the file dialogs: a relative start path, or one whose folder does not
// exist, starts in the last dialog folder.
void applyStartFolder(ActorContext& context, QFileDialog& dialog, const QString& fileName) {
    if (QDir::isRelativePath(fileName) || !QFileInfo(fileName).absoluteDir().exists())
        dialog.setDirectory(context.fileSystemManager().lastDialogPath());
}

// The dialog of openDialog and openDialogMulti, run; the files chosen (none after a cancel).
QStringList runOpenDialog(ActorContext& context, const std::vector<Variant>& args, QFileDialog::FileMode mode) {
    const QString fileName = pathArg(args, 3);
    const QString suffix = pathArg(args, 2);
    if (!dialogsRunHere())
        return QStringList();
    QFileDialog dialog(QApplication::activeWindow(), stringArg(args, 0), fileName, stringArg(args, 1));
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(mode);
    dialog.setOption(QFileDialog::ReadOnly);
    applyStartFolder(context, dialog, fileName);
    const QStringList selected = runDialog(context, dialog) ? dialog.selectedFiles() : QStringList();
    if (!selected.isEmpty() && !selected.first().isEmpty() && !boolArg(args, 4))
        context.fileSystemManager().setLastDialogPath(selected.first());
    return selected;
}

} // namespace

Variant FileSystemObject::fncOpenDialog(ActorContext& context, Args&& args) {
    const QStringList selected = runOpenDialog(context, args, QFileDialog::ExistingFile);
    const QString path = selected.isEmpty() ? QString() : QDir::toNativeSeparators(selected.first());
    return Variant(makeFile(context, QString(), path, QIODevice::ReadOnly, false));
}

Variant FileSystemObject::fncOpenDialogMulti(ActorContext& context, Args&& args) {
    const QStringList selected = runOpenDialog(context, args, QFileDialog::ExistingFiles);
    Reference::Local<IJEXObject> array = context.makeArrayObject();
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    for (int i = 0; i < selected.size(); ++i) {
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(i));
        element.emplace_back(
            makeFile(context, QString(), QDir::toNativeSeparators(selected[i]), QIODevice::ReadOnly, false));
        store.invoke(std::move(element), false);
    }
    return Variant(std::move(array));
}

Variant FileSystemObject::fncSaveDialog(ActorContext& context, Args&& args) {
    const QString fileName = pathArg(args, 3);
    const QString suffix = pathArg(args, 2);
    const bool noOpen = boolArg(args, 5);
    QStringList chosen;
    if (dialogsRunHere()) {
        QFileDialog dialog(QApplication::activeWindow(), stringArg(args, 0), fileName, stringArg(args, 1));
        dialog.setDefaultSuffix(suffix);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Overwriting is asked about only when the file is to be opened.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, noOpen);
        applyStartFolder(context, dialog, fileName);
        if (runDialog(context, dialog))
            chosen = dialog.selectedFiles();
    }
    const QString selected = chosen.isEmpty() ? QString() : chosen.first();
    if (!selected.isEmpty() && !boolArg(args, 4))
        context.fileSystemManager().setLastDialogPath(selected);
    const QString path = QDir::toNativeSeparators(selected);
    if (!noOpen)
        return Variant(makeFile(context, QString(), path, QIODevice::WriteOnly, false));
    Reference::Local<IJEXObject> file = makeFile(context, QString(), QString(), QIODevice::WriteOnly, false);
    static_cast<FileObject&>(*file).setPathName(path);
    return Variant(std::move(file));
}

Variant FileSystemObject::fncFolderDialog(ActorContext& context, Args&& args) {
    QString start = pathArg(args, 1);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = context.fileSystemManager().lastDialogPath().path();
    QStringList chosen;
    if (dialogsRunHere()) {
        QFileDialog dialog(QApplication::activeWindow(), stringArg(args, 0), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setSupportedSchemes({QStringLiteral("file")});
        if (runDialog(context, dialog))
            chosen = dialog.selectedFiles();
    }
    const QString selected = chosen.isEmpty() ? QString() : chosen.first();
    if (!selected.isEmpty() && !boolArg(args, 2))
        context.fileSystemManager().setLastDialogPath(selected);
    return Variant(Primitive::String(string_t(QDir::toNativeSeparators(selected))));
}

Variant FileSystemObject::fncCreateTempFile(ActorContext& context, Args&& args) {
    const QString prefix = plainName(args, 0);
    return Variant(makeFile(context, prefix, QString(), QIODevice::ReadWrite, true));
}

Variant FileSystemObject::fncGetFileIcon(ActorContext& context, Args&& args) {
    const QString type = plainName(args, 0);
    const qname_t imageClass = qname_t::fromString(string_t(u"JEX::Common::UI::Image"));
    const Method::Accessor fromPixmap = IJEXObject::staticMethod(context, imageClass, sym(u"<fromQPixmap>"), -1);
    if (!fromPixmap)
        throw exceptions::SYS::ClassAccess_ClassNotFound(imageClass);

    const QFileIconProvider provider;
    QIcon icon;
    static const QRegularExpression drive(QStringLiteral("^[a-zA-Z]:"));
    if (drive.match(type).hasMatch()) {
        icon = provider.icon(QFileIconProvider::Drive);
    } else {
        const QString pattern = QDir::tempPath() + QStringLiteral("/_norvane_kq_XXXXXX.") + type;
        QTemporaryFile sample(pattern);
        if (!sample.open())
            throw exceptions::Core::Runtime::General_SpecifiedFileNotFound(string_t(QDir::toNativeSeparators(pattern)));
        icon = provider.icon(QFileInfo(sample.fileName()));
    }

    Reference::Local<IJEXObject> array = context.makeArrayObject();
    const Method::Accessor store = array->method(sym(u"[]="), -1);
    const QList<QSize> sizes = icon.availableSizes();
    for (int i = 0; i < sizes.size(); ++i) {
        QByteArray bytes;
        {
            QDataStream stream(&bytes, QIODevice::WriteOnly);
            stream << icon.pixmap(sizes[i]);
        }
        std::vector<Variant> pixmap;
        pixmap.emplace_back(Primitive::Binary(binary_t(std::move(bytes))));
        std::vector<Variant> element;
        element.emplace_back(Primitive::Integer(i));
        element.emplace_back(fromPixmap.invoke(std::move(pixmap), false));
        store.invoke(std::move(element), false);
    }
    return Variant(std::move(array));
}

} // namespace jex::objects::core
