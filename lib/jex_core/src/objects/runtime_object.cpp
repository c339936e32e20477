// Programs, the desktop shell and the environment of "JEX::Common::Core::Runtime": the
// permission rule of "security.file.level", the confirmation dialog, detached and waited-for
// programs (a program and its argument list, never a shell) and opening files and URLs with
// the desktop's associated programs.

#include <jex_core/objects/runtime_object.h>

#include "objects/script_values.h"

#include <jex_core/declaration_text.h>
#include <jex_core/exceptions/core_errors.h>
#include <jex_core/objects/file_system_object.h>

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/app_settings.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/jex_event_loop.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/message_box.h>

#include <jex/types/host_locator.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

constexpr int kStartWaitMs = 30000;

std::int64_t fileLevel(const ActorContext& context) {
    return context.property().get(qname_t::fromString(string_t(u"security.file.level")), Primitive()).toInteger();
}

void refuseAboveLevelOne(std::int64_t level) {
    if (level >= 2)
        throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();
}

QString textArg(const std::vector<Variant>& args, std::size_t i) {
    return i < args.size() ? args[i].toQString() : QString();
}

std::int64_t windowMode(const std::vector<Variant>& args, std::size_t i) {
    const std::int64_t mode = i < args.size() ? args[i].toInteger() : 1;
    // The window state is the desktop's affair here; only the value is checked.
    if (mode < 1 || mode > 3)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return mode;
}

// The program as found on the search path, or as the executable file an absolute path names.
QString resolveProgram(const QString& program) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        throw exceptions::Core::Runtime::General_SpecifiedFileNotFound(program);
    return found;
}

// The argument text split into words as a command line is (blanks separate; single quotes
// keep everything literally, double quotes keep all but a backslash before " or \; a
// backslash outside quotes keeps the next character), with nothing expanded or substituted:
// the program gets a list of arguments, no shell ever sees the text.
QStringList splitArguments(const QString& text) {
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quote == QLatin1Char('\'')) {
            if (c == quote)
                quote = QChar();
            else
                word += c;
        } else if (quote == QLatin1Char('"')) {
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && i + 1 < text.size() &&
                     (text[i + 1] == QLatin1Char('"') || text[i + 1] == QLatin1Char('\\')))
                word += text[++i];
            else
                word += c;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            inWord = true;
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            else if (c == QLatin1Char('\\') && i + 1 < text.size())
                word += text[++i];
            else
                word += c;
        }
    }
    if (inWord)
        words << word;
    return words;
}

void prepare(QProcess& process, const QString& program, const QString& arguments) {
    process.setProgram(program);
    process.setArguments(splitArguments(arguments));
}

} // namespace

RuntimeObject::RuntimeObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : Object(context, cls, subType) {}

RuntimeObject::~RuntimeObject() {
    for (const QPointer<QProcess>& process : mProcesses)
        if (process)
            process->disconnect();
}

void RuntimeObject::onCloning(IJEXObject& target) const {
    // The clone starts with no processes of its own.
    Object::onCloning(target);
}

bool RuntimeObject::showConfirmDialog(ActorContext& context, const QString& subject, bool& remember) {
    // A message box lives on the GUI thread: an actor elsewhere gets no question and no consent.
    if (!AppContext::isMainThread())
        return false;
    QMessageBox box(QMessageBox::Warning, tr("Security Warning"),
                    QStringLiteral("<h3>") + tr("Norvane is attempting to open the following file") +
                        QStringLiteral("</h3>"),
                    QMessageBox::Ok | QMessageBox::Cancel, nullptr);
    box.setTextFormat(Qt::RichText);
    // The subject comes from script data: shown as text, never as markup.
    box.setInformativeText(
        QStringLiteral("<hr>") + subject.toHtmlEscaped() + QStringLiteral("<hr>") +
        tr("If this file is infected with a computer virus and malicious code, it might hurt your computer.") +
        QStringLiteral("<br>") + tr("Are you sure you want to open?"));
    box.setDefaultButton(QMessageBox::Cancel);
    QCheckBox* check = nullptr;
    if (remember) {
        check = new QCheckBox(tr("Don't show this message again"));
        box.setCheckBox(check);
    }
    const int answer = execMessageBox(box, LogType::Runtime);
    context.checkAndRethrowException();
    if (answer == QMessageBox::Cancel)
        return false;
    if (check)
        remember = check->isChecked();
    return true;
}

bool RuntimeObject::checkUrl(ActorContext& context, const QUrl& url) {
    const std::int64_t level = fileLevel(context);
    refuseAboveLevelOne(level);
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        if (!QFileInfo::exists(path))
            throw exceptions::Core::Runtime::General_SpecifiedFileNotFound(QDir::toNativeSeparators(path));
        // Programs are started by exec only, behind its own question, never opened.
        const QFileInfo file(path);
        if (file.isFile() && file.isExecutable())
            throw exceptions::SYS::SecurityControl_ExecuteNotPermitted();
    }
    if (level == 0)
        return true;

    const QString fileName = url.fileName(QUrl::FullyDecoded);
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
    // A local file without suffix may be anything, a program among them: asked about every
    // time, since there is no file type to remember. A web address without one is a page.
    if (suffix.isEmpty()) {
        if (!url.isLocalFile())
            return true;
        bool noBox = false;
        return showConfirmDialog(context, fileName, noBox);
    }
    const QString key = QStringLiteral("runtime/extension/") +
                        HostLocator(context.getSourceURL()).toFilePathString().q_str() + QLatin1Char('/') + suffix;
    if (AppSettings().value(key).toBool())
        return true;
    bool remember = true;
    if (!showConfirmDialog(context, fileName, remember))
        return false;
    if (remember)
        AppSettings().setValue(key, true);
    return true;
}

bool RuntimeObject::openUrl(ActorContext& context, const QUrl& url) {
    return checkUrl(context, url) && QDesktopServices::openUrl(url);
}

Variant RuntimeObject::fncExec(Args&& args) {
    ActorContext& ctx = context();
    const std::int64_t level = fileLevel(ctx);
    refuseAboveLevelOne(level);
    const QString program = QDir::fromNativeSeparators(textArg(args, 0));
    const QString arguments = textArg(args, 1);
    const QString processId = textArg(args, 2);
    windowMode(args, 3);
    const QString path = resolveProgram(program);
    // Only level 0 starts without asking.
    bool noBox = false;
    if (level != 0 && !showConfirmDialog(ctx, QDir::toNativeSeparators(path), noBox))
        return Variant(Primitive::Boolean(false));

    // The shell owns the process object: it outlives this object while the program runs.
    auto* process = new QProcess(&ctx.shell());
    mProcesses.emplace_back(process);
    prepare(*process, path, arguments);
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [this, process](int exitCode, QProcess::ExitStatus status) {
                         performOnFinished(process, exitCode, status);
                     });
    if (!processId.isEmpty()) {
        process->setProperty("id", processId);
        QObject::connect(process, &QProcess::readyReadStandardOutput, process,
                         [this, process] { performOnReadyRead(process); });
    }
    process->start(QIODevice::ReadWrite);
    return Variant(Primitive::Boolean(process->waitForStarted(kStartWaitMs)));
}

void RuntimeObject::performOnFinished(QProcess* process, int exitCode, QProcess::ExitStatus) {
    runInContext(context(), [&] {
        const QString id = process->property("id").toString();
        if (!id.isEmpty())
            IJEXObject::sendEvent(self(), sym(u"EndProcess"),
                                  {{sym(u"processId"), text(id)}, {sym(u"exitCode"), Variant(Primitive::Integer(exitCode))}},
                                  nullptr);
    });
    process->disconnect();
    mProcesses.erase(std::remove(mProcesses.begin(), mProcesses.end(), QPointer<QProcess>(process)),
                     mProcesses.end());
    process->deleteLater();
}

void RuntimeObject::performOnReadyRead(QProcess* process) {
    runInContext(context(), [&] {
        const QString id = process->property("id").toString();
        if (id.isEmpty())
            return;
        IJEXObject::sendEvent(self(), sym(u"ProcessOutput"),
                              {{sym(u"processId"), text(id)},
                               {sym(u"data"), Variant(Primitive::Binary(binary_t(process->readAllStandardOutput())))}},
                              nullptr);
    });
}

Variant RuntimeObject::fncSyncExec(ActorContext& context, Args&& args) {
    const std::int64_t level = fileLevel(context);
    refuseAboveLevelOne(level);
    const QString program = QDir::fromNativeSeparators(textArg(args, 0));
    const QString arguments = textArg(args, 1);
    windowMode(args, 2);
    const std::int64_t timeout = args.size() > 3 ? args[3].toInteger() : -1;
    if (timeout < -1)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const QString path = resolveProgram(program);
    bool noBox = false;
    if (level != 0 && !showConfirmDialog(context, QDir::toNativeSeparators(path), noBox))
        return Variant(Primitive::Integer(-1));

    // Destroying the process object kills a program still running, also when an exception
    // leaves the call.
    QProcess process;
    prepare(process, path, arguments);
    QTimer timer;
    timer.setSingleShot(true);
    JEXEventLoop loop(context);
    const auto finished = QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                                           &loop, [&loop] { loop.quit(); });
    const auto expired = QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.quit(); });
    const int limitMs = timeout < 0 ? -1 : static_cast<int>(std::min<std::int64_t>(timeout * 1000, INT32_MAX));
    if (timeout >= 0)
        timer.start(limitMs);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(limitMs))
        throw exceptions::Core::Runtime::General_ExecuteTimeOut();
    if (process.state() == QProcess::Running)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(finished);
    QObject::disconnect(expired);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kStartWaitMs);
        throw exceptions::Core::Runtime::General_ExecuteTimeOut();
    }
    return Variant(Primitive::Integer(process.exitCode()));
}

Variant RuntimeObject::fncShellOpen(ActorContext& context, Args&& args) {
    const QString file = FileSystemObject::pathText(args[0]);
    QString path;
    if (args.size() > 1) {
        auto* fs = dynamic_cast<FileSystemObject*>(args[1].object());
        if (!fs)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        path = fs->mapPath(file);
    } else {
        const Class& cls = context.classManager().get(FileSystemObject::spec());
        const Reference::Local<IJEXObject> fs = cls.instantiation({}, symbol_t(), symbol_t(), true);
        path = static_cast<FileSystemObject*>(fs.get())->mapPath(file);
    }
    // A path the file system refuses (a link out of its root) names no file to open.
    if (path.isEmpty())
        throw exceptions::Core::FileSystem::General_IncorrectPath();
    return Variant(Primitive::Boolean(openUrl(context, QUrl::fromLocalFile(path))));
}

Variant RuntimeObject::fncShellLink(ActorContext& context, Args&& args) {
    const QUrl url = context.resourceLoader().resolveUrl(QUrl(textArg(args, 0), QUrl::TolerantMode));
    return Variant(Primitive::Boolean(openUrl(context, url)));
}

Variant RuntimeObject::fncGetEnv(ActorContext&, Args&& args) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString name = args[0].toQString();
    if (!env.contains(name))
        return Variant(Primitive::Void());
    return text(env.value(name));
}

Variant RuntimeObject::fncGetUserName(ActorContext&, Args&&) {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString name = env.value(QStringLiteral("USER"));
    if (name.isEmpty())
        name = env.value(QStringLiteral("USERNAME"), QStringLiteral("(unknown)"));
    return text(name);
}

Variant RuntimeObject::fncGetHostName(ActorContext&, Args&&) { return text(QSysInfo::machineHostName()); }

} // namespace jex::objects::core
