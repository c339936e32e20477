#include <jexrt/widgets/ide_script_widget.h>

#include "../designer_message.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/script_pane.h>
#include <jexrt/widgets/main_window.h>


#include <utility>

namespace jex {

using designer_message::operator""_key;

IdeScriptWidget::IdeScriptWidget(AppContext& context, QWidget* parent) : IdeEditWidget(context, parent) {}

IdeScriptWidget::~IdeScriptWidget() = default;

QUrl IdeScriptWidget::scriptUrl(const QString& path) {
    return path.isEmpty() ? QUrl(QStringLiteral("norvane://ide/newfile")) : QUrl::fromLocalFile(path);
}

BaseWidget* IdeScriptWidget::baseWidget() const {
    return mHost.baseWidget();
}

ScriptPane* IdeScriptWidget::scriptPane() const {
    return qobject_cast<ScriptPane*>(editPane());
}

void IdeScriptWidget::initialize() {
    IdeEditWidget::initialize();
    mHost.create(this);
    connectScriptPane();
}

void IdeScriptWidget::adoptBaseWidget(BaseWidget* baseWidget) {
    mHost.adopt(baseWidget);
}

void IdeScriptWidget::connectScriptPane() {
    ScriptPane* pane = scriptPane();
    connect(pane, &ScriptPane::editBrush, this, &IdeScriptWidget::onEditBrush);
    connect(pane, &ScriptPane::editBorder, this, &IdeScriptWidget::onEditBorder);
    connect(pane, &ScriptPane::editFont, this, &IdeScriptWidget::onEditFont);
    connect(pane, &ScriptPane::currentScopeChanged, this, [this](const QString& path) { onCurrentScopeChanged(path); });
}

EditPane* IdeScriptWidget::createPane() {
    return new ScriptPane(appContext(), this, this, nullptr);
}

QString IdeScriptWidget::getFileFilterString() const {
    return tr("JEX File (*.jex)");
}

QString IdeScriptWidget::getDefaultFileExtension() const {
    return QStringLiteral(".jex");
}

void IdeScriptWidget::refreshCompletion(bool parsed) {
    ScriptPane* pane = scriptPane();
    if (!pane)
        return;
    const QHash<QString, QString> descriptions = collectDescriptions();
    pane->prepareEditors();
    pane->setClassDescriptions(descriptions);
    if (!parsed)
        return;
    pane->editorView()->parseDocument(true);
    captureEditorText();
}

void IdeScriptWidget::newFile(const symbol_t& id, const QString& projectId, const QString& projectName,
                              const QString& name, const QString& script) {
    IdeEditWidget::newFile(id, projectId, projectName, name, script);
    refreshCompletion(false);
    mBuiltScript = script;
}

bool IdeScriptWidget::open(const symbol_t& id, const QString& projectId, const QString& path,
                           const QString& projectName, const QString& name) {
    if (!IdeEditWidget::open(id, projectId, path, projectName, name))
        return false;
    refreshCompletion(true);
    return true;
}

bool IdeScriptWidget::reload(const QString& encoding) {
    if (!IdeEditWidget::reload(encoding))
        return false;
    refreshCompletion(true);
    return true;
}

bool IdeScriptWidget::save(bool force) {
    if (!IdeEditWidget::save(force))
        return false;
    rebuild(false);
    return true;
}

void IdeScriptWidget::setEditingData(const QByteArray& data) {
    IdeEditWidget::setEditingData(data);
    mBuiltScript = QString::fromUtf8(data);
}

void IdeScriptWidget::captureEditorText() {
    if (ScriptPane* pane = scriptPane())
        mBuiltScript = pane->editorView()->plainText();
}

QList<int> IdeScriptWidget::breakPoints() const {
    const ScriptPane* pane = scriptPane();
    return pane ? pane->getBreakPointList() : QList<int>();
}

void IdeScriptWidget::goToSpecificLine(int line, int column) {
    if (ScriptPane* pane = scriptPane())
        pane->jumpToPosition(pane->editorView()->getPositionFromLineIndex(line - 1, column > 0 ? column - 1 : 0));
}

bool IdeScriptWidget::onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) {
    ScriptPane* pane = scriptPane();
    if (!pane)
        return false;
    return pane->setInterContextMessage(message) || IdeEditWidget::onUpStreamMessageReceived(message);
}

ActorAddress IdeScriptWidget::actorAddress() const {
    return mHost.actorAddress();
}

void IdeScriptWidget::setMaxStackDepth(std::size_t depth) {
    if (RootWidget* root = mHost.rootWidget())
        root->context().engine().setMaxStackDepth(depth);
}

void IdeScriptWidget::markDebugLine(int line) {
    if (ScriptPane* pane = scriptPane()) {
        pane->debugCurrentLineSet(line);
        pane->ensureVisible(line);
    }
}

void IdeScriptWidget::unmarkDebugLine() {
    if (ScriptPane* pane = scriptPane())
        pane->debugCurrentLineReset();
}

void IdeScriptWidget::setReferences(const QStringList& references) {
    mReferences = references;
}

void IdeScriptWidget::setTargetProduct(const QString& product) {
    mTargetProduct = product;
}

bool IdeScriptWidget::isCompatTarget() const {
    return mTargetProduct == QLatin1String("Norvane V");
}

void IdeScriptWidget::sendDownStreamMessage(const string_t& command, std::unordered_map<symbol_t, std::any>&& message) {
    mHost.send(appContext(), command, std::move(message));
}

void IdeScriptWidget::onCurrentScopeChanged(const QString& path) {
    QString sent = path;
    if (sent.startsWith(QLatin1String("//.")))
        sent.replace(0, 3, QStringLiteral("root."));
    sendDownStreamMessage(string_t(u"currentScopeChanged"), {{u"path"_key, string_t(sent)}});
}

void IdeScriptWidget::setBreakPoint(int line, bool set) {
    sendDownStreamMessage(string_t(set ? u"addBreakPoint" : u"removeBreakPoint"),
                          {{u"resourceId"_key, getId()}, {u"line"_key, std::int64_t(line)}});
}

void IdeScriptWidget::clearBreakPoints() {
    sendDownStreamMessage(string_t(u"clearBreakPoints"), {{u"resourceId"_key, getId()}});
}

// The main window keeps no debugger pane to ask yet: no debugger answers.
namespace {

// The main window whose tab holds the document; null while it is in none.
const MainWindow* mainWindowOf(const QWidget* document) {
    for (const QObject* up = document->parent(); up; up = up->parent())
        if (const auto* window = qobject_cast<const MainWindow*>(up))
            return window;
    return nullptr;
}

} // namespace

symbol_t IdeScriptWidget::getCurrentDebuggerScope() {
    const MainWindow* window = mainWindowOf(this);
    return window ? window->getCurrentDebuggerScope() : symbol_t();
}

QString IdeScriptWidget::getValueFromDebugger(const symbol_t& name) {
    const MainWindow* window = mainWindowOf(this);
    return window ? window->getValueFromDebugger(name) : QString();
}

void IdeScriptWidget::sendSelectedText(const char16_t* command) {
    const ScriptPane* pane = scriptPane();
    sendDownStreamMessage(string_t(command),
                          {{u"text"_key, string_t(pane ? pane->editorView()->selectedText() : QString())}});
}

void IdeScriptWidget::onEditBrush() {
    sendSelectedText(u"editBrush");
}

void IdeScriptWidget::onEditBorder() {
    sendSelectedText(u"editBorder");
}

void IdeScriptWidget::onEditFont() {
    sendSelectedText(u"editFont");
}

} // namespace jex
