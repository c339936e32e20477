#include <jexrt/widgets/ide_ui_widget.h>

#include "../designer_message.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/script_manager.h>
#include <jexrt/widgets/base_widget.h>
#include <jexrt/widgets/code_editor/code_editor.h>
#include <jexrt/widgets/design_widget.h>
#include <jexrt/widgets/main_window.h>
#include <jexrt/widgets/root_widget.h>
#include <jexrt/widgets/script_pane.h>

#include <jex/types/exception.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace jex {

using designer_message::operator""_key;

namespace {

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

bool focusInside(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

IdeUiWidget::IdeUiWidget(AppContext& context, QWidget* parent) : IdeScriptWidget(context, parent) {}

IdeUiWidget::~IdeUiWidget() {
    // The surface is a grandchild: it and its scene go only with the widget's children, once
    // this document's own parts are gone.
    if (mDesignWidget)
        mDesignWidget->forgetHost();
}

DesignWidget* IdeUiWidget::designWidget() const {
    return mDesignWidget;
}
QTabWidget* IdeUiWidget::tabs() const {
    return mTabs;
}
QAction* IdeUiWidget::designAction() const {
    return mDesignAction;
}
QAction* IdeUiWidget::editLockAction() const {
    return mEditLockAction;
}
QAction* IdeUiWidget::snapGridAction() const {
    return mSnapGridAction;
}
QAction* IdeUiWidget::showGridAction() const {
    return mShowGridAction;
}
QAction* IdeUiWidget::snapObjectAction() const {
    return mSnapObjectAction;
}

void IdeUiWidget::initialize() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    mTabs = new QTabWidget(this);
    mTabs->setTabPosition(QTabWidget::South);
    mTabs->setDocumentMode(true);
    mTabs->tabBar()->setObjectName(QStringLiteral("Norvane_EditTabBar"));
    mTabs->setStyleSheet(QStringLiteral("QTabBar::tab#Norvane_EditTabBar { height: 30px; }"));
    layout->addWidget(mTabs);

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto* bar = new QToolBar(page);
    buildToolBar(bar);
    pageLayout->addWidget(bar);
    watchAlignSizeClicks(page, bar);

    mScrollArea = new QScrollArea(page);
    auto* base = new BaseWidget(nullptr);
    adoptBaseWidget(base);
    connect(base, &BaseWidget::requestAdjustSize, this, &IdeUiWidget::onRequestAdjustSize);
    mScrollArea->setWidget(base);
    mScrollArea->setFocusPolicy(Qt::NoFocus);
    pageLayout->addWidget(mScrollArea);
    base->setGeometry(QRect(QPoint(0, 0), screenSize()));

    mDesignWidget = new DesignWidget(base);
    connect(mDesignWidget, &DesignWidget::itemDoubleClicked, this, &IdeUiWidget::designItemDoubleClicked);
    connect(mDesignWidget, &DesignWidget::browseOnScript, this, &IdeUiWidget::browseOnScript);
    connect(mDesignWidget, &DesignWidget::compileFailed, this, &IdeUiWidget::compileFailed);
    connect(mDesignWidget, &DesignWidget::focusIn, this, &IdeEditWidget::onFocusIn);

    EditPane* pane = createPane();
    adoptPane(pane);
    connectScriptPane();

    mTabs->addTab(page, tr("Design"));
    mTabs->addTab(pane, tr("Script"));
    mTabs->setCurrentIndex(0);
    connect(mTabs, &QTabWidget::currentChanged, this, &IdeUiWidget::tabChanged);

    setFocusProxy(pane);
    base->setDesignMode(true);
}

// --- design mode and tabs ------------------------------------------------------------------

bool IdeUiWidget::isDesignTabCurrent() const {
    return mTabs && mTabs->currentIndex() == 0;
}

void IdeUiWidget::showScriptTab() {
    if (mTabs)
        mTabs->setCurrentIndex(1);
}

void IdeUiWidget::design(bool checked) {
    BaseWidget* base = baseWidget();
    if (!base)
        return;
    base->setDesignMode(checked);
    if (checked) {
        rebuild(true);
    } else if (RootWidget* root = base->rootWidget()) {
        // Outside design mode every object shows as its "visible" property says again.
        ActorContext& context = root->context();
        static const qname_t displayObject = qname_t::fromString(string_t(u"JEX::Common::UI::DisplayObject"));
        if (const Reference::Local<IJEXObject> top = context.rootObject()) {
            top->enumDescendant(
                [&](const IJEXObject::LocalReference& object) {
                    if (!object->cls().inheritsFrom(displayObject))
                        return;
                    const Property::Accessor visible = object->property(u"visible"_key, -1);
                    if (visible && visible.member() && visible.member()->setter())
                        visible.set(visible.get(), false);
                },
                IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
        }
        context.pvo().reflect();
        context.objectManager().syncObject(false);
    }
    applyDesignMode(checked);
}

void IdeUiWidget::applyDesignMode(bool on) {
    BaseWidget* base = baseWidget();
    if (base)
        base->setDesignMode(on);
    if (!mDesignWidget)
        return;
    if (on && !builtScript().isEmpty() && base) {
        mDesignWidget->delayedSetup(this, true);
        mDesignWidget->show();
        mDesignWidget->setGeometry(base->rect());
        mDesignWidget->raise();
        mDesignWidget->setEnabledShowGrid(true);
    } else {
        mDesignWidget->hide();
        mDesignWidget->setEnabledShowGrid(false);
    }
    mDesignWidget->update();
}

void IdeUiWidget::tabChanged(int index) {
    if (index != 0) {
        if (ScriptPane* pane = scriptPane())
            pane->editorView()->parseDocument(false);
    } else if (!rebuild(false)) {
        // The build's rows stand in the Errors pane (once, however often it fails): the status
        // line says why the design does not show. That tab change reports itself.
        if (MainWindow* window = findMainWindow(this))
            window->showPassingMessage(
                tr("The design cannot be shown: the form's script does not build (see the Errors pane)."));
        showScriptTab();
        return;
    } else if (mDesignAction && mDesignAction->isChecked()) {
        applyDesignMode(true);
    }
    sendDownStreamMessage(string_t(u"tabChanged"), {{u"designMode"_key, index == 0}});
}

void IdeUiWidget::setFocusToCurrentTab() {
    if (isDesignTabCurrent()) {
        if (mDesignWidget)
            mDesignWidget->setFocus(Qt::OtherFocusReason);
    } else if (ScriptPane* pane = scriptPane()) {
        pane->setFocus(Qt::OtherFocusReason);
    }
}

// --- the document's operations -------------------------------------------------------------

bool IdeUiWidget::save(bool force) {
    // Not the script document's save: that would rebuild on its own.
    if (!IdeEditWidget::save(force))
        return false;
    const bool scriptHadFocus = !isDesignTabCurrent() && focusInside(this);
    if (!rebuild(false))
        showScriptTab();
    followSavedName();
    updateImageCache();
    if (!isVisible())
        return true;
    if (mDesignAction && mDesignAction->isChecked() && isDesignTabCurrent()) {
        applyDesignMode(true);
    } else if (scriptHadFocus) {
        QTimer::singleShot(0, this, [this] {
            if (ScriptPane* pane = scriptPane())
                pane->setFocus(Qt::OtherFocusReason);
        });
    }
    return true;
}

bool IdeUiWidget::rebuild(bool force) {
    const QPointer<RootWidget> before = designRootWidget();
    const bool built = IdeScriptWidget::rebuild(force);
    if (mDesignWidget && (!before || before != designRootWidget()))
        mDesignWidget->forgetTrackers();
    return built;
}

bool IdeUiWidget::print(QPrinter* printer) const {
    if (isDesignTabCurrent())
        return mDesignWidget && mDesignWidget->print(printer);
    return IdeEditWidget::print(printer);
}

QString IdeUiWidget::getHelpText() const {
    if (!isDesignTabCurrent())
        return IdeEditWidget::getHelpText();
    const Reference::Local<IJEXObject> selected =
        mDesignWidget ? mDesignWidget->getSelectedObject() : Reference::Local<IJEXObject>();
    return selected ? selected->cls().name().str().q_str() : QString();
}

bool IdeUiWidget::onGotCurrent() {
    const bool result = IdeEditWidget::onGotCurrent();
    if (!focusInside(this))
        setFocusToCurrentTab();
    return result;
}

void IdeUiWidget::reloadFromFile() {
    showScriptTab();
    IdeEditWidget::reloadFromFile();
}

void IdeUiWidget::setEditingData(const QByteArray& data) {
    showScriptTab();
    IdeScriptWidget::setEditingData(data);
}

void IdeUiWidget::goToSpecificLine(int line, int column) {
    showScriptTab();
    IdeScriptWidget::goToSpecificLine(line, column);
}

void IdeUiWidget::markDebugLine(int line) {
    showScriptTab();
    IdeScriptWidget::markDebugLine(line);
}

void IdeUiWidget::setFileInfo(const symbol_t& id, const QString& projectId, const QString& projectName,
                              const QString& name) {
    IdeManagedWidget::setFileInfo(id, projectId, projectName, name);
    const QString shown = name.isEmpty() ? tr("nothing") : name;
    const QString file = filePath().isEmpty() ? tr("NewFile") : QFileInfo(filePath()).fileName();
    const QString text = projectName + QLatin1Char(':') + shown + QLatin1Char('(') + file + QLatin1Char(')') +
                         (isUnsaved() ? QStringLiteral("*") : QString());
    if (MainWindow* window = findMainWindow(this))
        window->setTabText(this, text, filePath().isEmpty() ? tr("NewFile") : filePath());
}

bool IdeUiWidget::onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) {
    if (!mDesignWidget)
        return false;
    return mDesignWidget->setInterContextMessage(message) || IdeScriptWidget::onUpStreamMessageReceived(message);
}

void IdeUiWidget::setObjectNaming(const QHash<QString, QVariant>& naming, int start, int digits) {
    toDesigner(mDesignWidget, &DesignWidget::setObjectNaming, naming, start, digits);
}

// Only a saved name: while the user types, the script passes through names that are half
// typed or taken, and an edit discarded at the tab's close must leave the project as it was.
void IdeUiWidget::followSavedName() {
    RootWidget* root = designRootWidget();
    ScriptPane* pane = scriptPane();
    if (!root || !pane)
        return;
    ScriptManager script(&root->context());
    try {
        if (!script.parse(pane->editorView()->toPlainText(), scriptUrl(filePath())))
            return;
    } catch (const jex_exception&) {
        // A saved text that does not parse names no form.
        return;
    }
    const auto [kind, name] = script.getTopLevelObject();
    if (kind.empty() || name == symbol_t(string_t(getName())))
        return;
    // Named first: the project may refuse the name, and then gives the document its own back.
    setFileInfo(getId(), getProjectId(), getProjectName(), name.str().q_str());
    sendDownStreamMessage(string_t(u"setDesignName"), {{u"id"_key, getId()}, {u"name"_key, name.str()}});
}

void IdeUiWidget::onRequestAdjustSize(QSize size) {
    const QSize screen = screenSize();
    if (screen.width() >= size.width() && screen.height() >= size.height())
        return;
    const QSize grown(screen.width() < size.width() ? size.width() + 100 : screen.width(),
                      screen.height() < size.height() ? size.height() + 100 : screen.height());
    if (BaseWidget* base = baseWidget())
        base->resize(grown);
    if (mDesignWidget)
        mDesignWidget->resize(grown);
}

// --- what the surface asks of its document ---------------------------------------------------

QObject* IdeUiWidget::designHostObject() {
    return this;
}

RootWidget* IdeUiWidget::designRootWidget() const {
    BaseWidget* base = baseWidget();
    return base ? base->rootWidget() : nullptr;
}

QString IdeUiWidget::designFilePath() const {
    return filePath();
}

bool IdeUiWidget::isDesignAttached() const {
    return scriptPane() != nullptr;
}

QString IdeUiWidget::designScriptText() const {
    ScriptPane* pane = scriptPane();
    return pane ? pane->editorView()->toPlainText() : QString();
}

QString IdeUiWidget::designBuiltScript() const {
    return builtScript();
}

ICodeEditor* IdeUiWidget::designCodeEditor() const {
    ScriptPane* pane = scriptPane();
    return pane ? pane->editorView() : nullptr;
}

void IdeUiWidget::captureDesignEditorText() {
    captureEditorText();
}

void IdeUiWidget::setDesignScriptText(const QString& text) {
    ScriptPane* pane = scriptPane();
    if (!pane)
        return;
    // The surface writes its new lines with bare line feeds: they end as the file's lines do,
    // so that a save changes only the lines the design changed. One undo step, so the editor's
    // undo takes the edit back.
    pane->replacePartScript(pane->textFileForm().withLineEnds(text), 0, 0);
    captureEditorText();
}

void IdeUiWidget::sendDesignDownStreamMessage(Message&& message) {
    const auto command = message.find(u"command"_key);
    const string_t name = command == message.end() ? string_t() : std::any_cast<string_t>(command->second);
    if (command != message.end())
        message.erase(command);
    sendDownStreamMessage(name, std::move(message));
}

void IdeUiWidget::updateDesignToolBar() {
    updateCheckedAndEnabled();
}

// --- the surface's signals ---------------------------------------------------------------------

void IdeUiWidget::designItemDoubleClicked(Reference::Local<IJEXObject> ref) {
    showScriptTab();
    if (ScriptPane* pane = scriptPane(); pane && mDesignWidget)
        pane->jumpToPosition(mDesignWidget->getPositionReference(ref));
}

void IdeUiWidget::browseOnScript(int_t pos, bool switchToScript) {
    if (switchToScript)
        showScriptTab();
    if (ScriptPane* pane = scriptPane())
        pane->jumpToPosition(pos);
}

void IdeUiWidget::compileFailed() {
    showScriptTab();
}

} // namespace jex

