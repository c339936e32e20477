// Building a script document at design time: compiling the editor's text, replacing the
// design-time actor by a new one that imports the project's references and runs the script
// within the design-time limit, reporting compile and run errors at their lines, and reading
// the class descriptions of the IDE's core.

#include <jexrt/widgets/ide_script_widget.h>

#include "../designer_message.h"
#include "design_run_deadline.h"
#include "design_run_notice.h"

#include <jexrt/runtime/actor.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/setting_table.h>
#include <jexrt/runtime/jexvm_actor.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/resource_loader.h>
#include <jexrt/vm/exception_keys.h>
#include <jexrt/vm/stack_digest.h>
#include <jexrt/vm/stack_frame.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/message_box.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/script_pane.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>
#include <jex/types/binary.h>
#include <jex/types/exception.h>

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextCodec>

#include <vector>

namespace jex {

using designer_message::operator""_key;

namespace {

// How long a design-time run goes before the status line says that it holds the IDE.
constexpr int kDesignRunNoticeAfter = 250;

const std::vector<vm::StackDigest>* stackTraceOf(const std::shared_ptr<jex_exception_info>& info) {
    const auto found = info->extraInfo().find(vm::stackTraceKey());
    return found == info->extraInfo().end() ? nullptr : std::any_cast<std::vector<vm::StackDigest>>(&found->second);
}

bool isInside(const QString& path, const QString& folder) {
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// A path as the file system resolves it, or cleaned when the file does not exist.
QString resolvedPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// "localhost", an address of 127.0.0.0/8 written in full, or ::1.
bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4 || parts.front() != QLatin1String("127"))
        return false;
    for (const QString& part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        if (!number || value < 0 || value > 255)
            return false;
    }
    return true;
}

} // namespace

int IdeScriptWidget::designTimeout() {
    // Within its range: the settings file's value was judged when it was read.
    static const qname_t key = qname_t::fromString(string_t(u"ide.design.timeout"));
    return int(GlobalSettings::get(key, setting_table::fallbackOf(key)).toInteger());
}

bool IdeScriptWidget::rebuild(bool force) {
    RootWidget* root = mHost.rootWidget();
    if (!root)
        return false;
    if (mBuildsDeferred && !force) {
        mBuildOwed = true;
        return true;
    }
    mBuildOwed = false;
    ActorContext& context = root->context();
    Engine& engine = context.engine();
    if (engine.isRunning())
        return false;
    ScriptPane* pane = scriptPane();
    const QString text = pane ? pane->editorView()->toPlainText() : QString();
    if (!force && !mFailedRunScript.isNull() && text == mFailedRunScript)
        return false;
    const QUrl url = scriptUrl(filePath());
    // Under another URL than the last build's (the first save) the text runs again: what its run
    // warns is listed under the file's own name, the rows of the unsaved state having gone.
    const bool builtBefore =
        text == mBuiltScript && !engine.isAborted() && !force && (mBuiltUrl.isEmpty() || url == mBuiltUrl);
    // The text the last build built, under the same URL, nothing failed since: nothing runs, and
    // what that build listed (its warnings) stays listed.
    if (builtBefore && !mLastBuildFailed)
        return true;
    clearListedErrors(url);
    mLastBuildFailed = true;
    const std::shared_ptr<vm::Executable> executable = compile(engine, url, text);
    if (!executable)
        return false;
    // The text built before, back again: the failure shown since is no more.
    if (builtBefore) {
        mLastBuildFailed = false;
        clearBuildFailure();
        return true;
    }
    if (!executeInNewActor(context, executable)) {
        mFailedRunScript = text;
        return false;
    }
    mFailedRunScript = QString();
    if (!completeBuild(baseWidget()->rootWidget()->context(), text, url))
        return false;
    mBuiltScript = text;
    mLastBuildFailed = false;
    clearBuildFailure();
    sendDownStreamMessage(string_t(u"rebuild"), {{u"id"_key, getId()}});
    return true;
}

QString IdeScriptWidget::shownName() const {
    return filePath().isEmpty() ? getName() : QFileInfo(filePath()).fileName();
}

void IdeScriptWidget::setBuildsDeferred(bool deferred) {
    mBuildsDeferred = deferred;
}

void IdeScriptWidget::buildDeferred() {
    if (mBuildOwed && !mBuildsDeferred)
        rebuild(false);
}

void IdeScriptWidget::clearBuildFailure() {
    MainWindow* window = findMainWindow(this);
    if (window && !mShownFailure.isEmpty() && window->statusMessage() == mShownFailure)
        window->showStatusMessage(QString());
    mShownFailure.clear();
}

void IdeScriptWidget::clearListedErrors(const QUrl& url) {
    MainWindow* window = findMainWindow(this);
    if (!window)
        return;
    window->clearErrorRows(url.toString());
    // Saved for the first time: the rows of the unsaved state, listed under the new-file URL
    // that all unsaved documents share, go too.
    if (!mBuiltUrl.isEmpty() && mBuiltUrl != url)
        window->clearErrorRows(mBuiltUrl.toString());
    mBuiltUrl = url;
}

bool IdeScriptWidget::completeBuild(ActorContext&, const QString&, const QUrl&) {
    return true;
}

std::shared_ptr<vm::Executable> IdeScriptWidget::compileText(Engine& engine, const QUrl& url, const QString& text) {
    // The previous generation decodes its sources in the machine's code page.
    QTextCodec* codec = isCompatTarget() ? QTextCodec::codecForLocale() : nullptr;
    const string_t charset = isCompatTarget() ? string_t() : string_t(u"UTF-8");
    return engine.compile(binary_t::fromString(string_t(text), codec), url, charset, getId().str(),
                          CompileOption::FixedEncoding);
}

bool IdeScriptWidget::listsCompileFailure() {
    RootWidget* root = mHost.rootWidget();
    ScriptPane* pane = scriptPane();
    if (!root || !pane)
        return false;
    try {
        compileText(root->context().engine(), scriptUrl(filePath()), pane->editorView()->toPlainText());
        return false;
    } catch (const jex_exception&) {
    }
    // The build stops at the compile error, before anything runs, and lists it as every build does.
    rebuild(false);
    return true;
}

std::shared_ptr<vm::Executable> IdeScriptWidget::compile(Engine& engine, const QUrl& url, const QString& text) {
    try {
        return compileText(engine, url, text);
    } catch (const jex_exception& e) {
        const QString message = AppContext::formatExceptionString(e.info()).q_str();
        reportBuildFailure(string_t(message));
        // The compiler names the place as "[line, column" at the end of its message; a message
        // that names it after "@" and the source's URL reads the same.
        static const QRegularExpression place(
            QStringLiteral("(Compiler-[^ ]+) ([^\\[@]+)(?:([^@\\[]*)@([^\\[]+))?\\[([^,]+),([^\\]]+)"));
        const QRegularExpressionMatch match = place.match(message);
        if (match.hasMatch())
            goToSpecificLine(match.captured(5).toInt(), match.captured(6).toInt());
        return {};
    }
}

bool IdeScriptWidget::executeInNewActor(ActorContext& old, const std::shared_ptr<vm::Executable>& executable) {
    JEX_ASSERT(AppContext::isMainThread());
    // Asked before the old actor goes: while a question is open the document still runs its
    // last design.
    const std::vector<QUrl> imports = allowedReferences();
    baseWidget()->detachRootWidget();
    old.quit();
    Actor::InitParams params;
    if (isCompatTarget())
        params.properties[qname_t::fromString(string_t(u"enableCompatMode"))] = Primitive::True();
    ActorManager& actors = appContext().actorManager();
    const ActorAddress address = actors.makeWindowActor(ActorAddress(), baseWidget(), std::move(params));
    const std::shared_ptr<Actor> actor = actors.findSameThreadActor(address);
    JEX_ASSERT(actor);
    ActorContext& context = actor->context();
    if (isCompatTarget()) {
        const qname_t designTime =
            qname_t::fromString(string_t(u"JEX::Compatible::V51::Constants::$DESIGNTIME"));
        context.classManager().unregisterNamespaceConstant(designTime);
        context.classManager().registerNamespaceConstant(designTime, Primitive::Integer(1));
    }
    importReferences(context, imports);
    Engine& engine = context.engine();
    try {
        vm::StackFrame frame(context, vm::StackFrame::Mode::Login, executable, compiler::jex5::code_section_id_t(0),
                             context.rootObject(), namespace_t());
        frame.setCaption(string_t(u"<Designer>"));
        // The notice goes after the deadline, whose watcher may still ask for the repaint.
        const DesignRunNotice notice(context.shell(), findMainWindow(this),
                                     tr("%1 runs at design time; it is stopped after %2 s.")
                                         .arg(shownName(), QString::number(designTimeout() / 1000.0)),
                                     kDesignRunNoticeAfter);
        const DesignRunDeadline deadline(actor->slowRoad(), context.shell(), designTimeout(), kDesignRunNoticeAfter);
        engine.execute(frame);
        if (deadline.expired()) {
            // Raised from the watcher: the status shows it from here, the GUI thread. The
            // error list's row names the file at the line where the run stood.
            engine.abort();
            reportBuildFailure(string_t(tr("The design-time run of %1 took longer than %2 ms and was stopped.")
                                            .arg(shownName())
                                            .arg(designTimeout()) +
                                        QLatin1Char('\n') + frame.toString(false).q_str()));
            return false;
        }
    } catch (const jex_exception& e) {
        reportRunError(e.info());
        return false;
    }
    if (ScriptPane* pane = scriptPane()) {
        pane->loadContextSymbols(context);
        pane->setClassDescriptions(collectDescriptions());
    }
    return true;
}

std::vector<QUrl> IdeScriptWidget::allowedReferences() {
    std::vector<QUrl> allowed;
    const QUrl base = QUrl::fromLocalFile(getProjectId());
    for (const QString& reference : mReferences) {
        const QUrl url = ResourceLoader::resolveUrl(QUrl(reference), base);
        if (mayImport(url))
            allowed.push_back(url);
        else
            Log::w(LogType::Ide, [&url](QTextStream& s) { s << "Design-time import refused: " << url.toDisplayString(); });
    }
    return allowed;
}

void IdeScriptWidget::importReferences(ActorContext& context, const std::vector<QUrl>& urls) {
    for (const QUrl& url : urls) {
        try {
            context.engine().importFromUrl(url, string_t());
        } catch (const jex_exception& e) {
            reportBuildFailure(formatErrorText(e.info()));
            return;
        }
    }
}

bool IdeScriptWidget::mayImport(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The runtime's own class libraries and resources.
    if (scheme == QLatin1String("plugin") || scheme == QLatin1String("assets"))
        return true;
    if (url.isLocalFile()) {
        const QString folder = resolvedPath(QFileInfo(getProjectId()).absolutePath());
        if (isInside(resolvedPath(url.toLocalFile()), folder))
            return true;
    } else {
        if (isLoopbackHost(url.host()))
            return true;
    }
    const auto answered = mImportAnswers.constFind(url);
    if (answered != mImportAnswers.constEnd())
        return answered.value();
    const bool yes =
        showMessageBox(this, QMessageBox::Question, QString(),
                       tr("The project imports %1, which lies outside the project folder and this computer. "
                          "Run it while designing?")
                           .arg(url.toDisplayString()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    mImportAnswers.insert(url, yes);
    return yes;
}

void IdeScriptWidget::reportBuildFailure(const string_t& text) {
    Log::e(LogType::Ide, text);
    if (MainWindow* window = findMainWindow(this)) {
        mShownFailure = text.q_str().section(QLatin1Char('\n'), 0, 0);
        window->showStatusMessage(mShownFailure);
    }
}

void IdeScriptWidget::reportRunError(const std::shared_ptr<jex_exception_info>& info) {
    reportBuildFailure(formatErrorText(info));
    const std::vector<vm::StackDigest>* trace = stackTraceOf(info);
    if (!trace || trace->empty())
        return;
    const vm::StackDigest& innermost = trace->back();
    if (trace->size() == 1) {
        goToSpecificLine(int(innermost.position.line()), int(innermost.position.col()));
        return;
    }
    sendDownStreamMessage(string_t(u"goToLineOnScript"), {{u"url"_key, string_t(innermost.url().toString())},
                                                          {u"line"_key, std::int64_t(innermost.position.line())},
                                                          {u"column"_key, std::int64_t(innermost.position.col())}});
}

string_t IdeScriptWidget::formatErrorText(const std::shared_ptr<jex_exception_info>& info) {
    string_t text = AppContext::formatExceptionString(info);
    const std::vector<vm::StackDigest>* trace = stackTraceOf(info);
    if (trace && !trace->empty()) {
        const vm::StackDigest& innermost = trace->back();
        text = text + QStringLiteral("\n") + innermost.caption + QStringLiteral(" - ") + innermost.url().toString() +
               QStringLiteral("[") + innermost.position.toString() + QStringLiteral("]");
    }
    return text;
}

QHash<QString, QString> IdeScriptWidget::collectDescriptions() const {
    QHash<QString, QString> descriptions;
    ActorManager& actors = appContext().actorManager();
    for (const ActorAddress& address : actors.findActorsFromServiceId(u"Quillon.core"_key, u"message"_key)) {
        const std::shared_ptr<JEXvmActor> actor = std::dynamic_pointer_cast<JEXvmActor>(actors.findSameThreadActor(address));
        if (!actor)
            break;
        try {
            const Reference::Local<IJEXObject> root = actor->context().rootObject();
            const Reference::Local<IJEXObject> core =
                root ? root->getChild(u"designerCore"_key) : Reference::Local<IJEXObject>();
            const Method::Accessor get = core ? core->method(u"getDescriptions"_key, -1) : Method::Accessor();
            const Variant result = get ? get.invoke({}, false) : Variant();
            if (!result.isReference())
                continue;
            const Reference::Local<IJEXObject> map = result.getReference();
            const Method::Accessor iterate = map->method(u"<iterator>"_key, -1);
            const Method::Accessor item = map->method(u"[]"_key, -1);
            const Variant iterated = iterate && item ? iterate.invoke({}, false) : Variant();
            if (!iterated.isReference())
                continue;
            const Reference::Local<IJEXObject> iterator = iterated.getReference();
            const Property::Accessor hasNext = iterator->property(u"hasNext"_key, -1);
            const Method::Accessor next = iterator->method(u"next"_key, -1);
            if (!hasNext || !next)
                continue;
            while (hasNext.get().toBoolean()) {
                const string_t key = next.invoke({}, false).toString();
                descriptions.insert(key.q_str(), item.invoke({Variant(Primitive::String(key))}, false).toString().q_str());
            }
        } catch (const jex_exception& e) {
            Log::w(LogType::Ide, formatErrorText(e.info()));
        }
    }
    return descriptions;
}

} // namespace jex
