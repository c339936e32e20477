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
#include <jexrt/widgets/toolbar_click_filters.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdint>
#include <utility>

namespace jex {

using designer_message::operator""_key;

namespace {

constexpr const char* kHorizontalAlign[3] = {"hAlignLeft", "hAlignCenter", "hAlignRight"};
constexpr const char* kVerticalAlign[3] = {"vAlignTop", "vAlignMiddle", "vAlignBottom"};

QSize screenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}

// A tool-bar command reaches the surface only while it exists.
template <typename... Params, typename... Args>
void toDesigner(const QPointer<DesignWidget>& surface, void (DesignWidget::*command)(Params...), Args... args) {
    if (surface)
        (surface.data()->*command)(args...);
}

bool focusInside(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

IdeUiWidget::IdeUiWidget(AppContext& context, QWidget* parent) : IdeScriptWidget(context, parent) {}

IdeUiWidget::~IdeUiWidget() = default;

QString IdeUiWidget::imageCacheFile(const QString& projectFile, const QString& documentPath) {
    if (projectFile.isEmpty() || documentPath.isEmpty())
        return QString();
    const QDir project(QFileInfo(projectFile).absolutePath());
    const QFileInfo document(documentPath);
    const QString folder = QDir::cleanPath(project.relativeFilePath(document.absolutePath()));
    // A document beside or above the project would climb out of the cache with "../".
    if (folder == QLatin1String("..") || folder.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(folder))
        return QString();
    QString path = project.absolutePath() + QLatin1String("/.image_cache/");
    if (folder != QLatin1String("."))
        path += folder + QLatin1Char('/');
    return path + document.fileName() + QLatin1String(".png");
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
    connect(scriptPane(), &ScriptPane::documentParsed, this, &IdeUiWidget::onDocumentParsed);

    mTabs->addTab(page, tr("Design"));
    mTabs->addTab(pane, tr("Script"));
    mTabs->setCurrentIndex(0);
    connect(mTabs, &QTabWidget::currentChanged, this, &IdeUiWidget::tabChanged);

    setFocusProxy(pane);
    base->setDesignMode(true);
}

void IdeUiWidget::buildToolBar(QToolBar* bar) {
    struct Entry {
        const char* text;
        const char* icon;
        bool checkable;
        const char* key; // a key of the selection's actions; null for the others
    };
    using Slot = void (IdeUiWidget::*)(bool);
    using Plain = void (IdeUiWidget::*)();
    const auto add = [this, bar](const char* text, const char* folder, const char* icon, bool checkable) {
        QAction* action =
            bar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/%1/%2").arg(QLatin1String(folder), QLatin1String(icon))),
                           tr(text));
        action->setCheckable(checkable);
        return action;
    };
    const auto toggle = [this, add](const char* text, const char* icon, Slot slot, const char* key) {
        QAction* action = add(text, "toolbar", icon, true);
        connect(action, &QAction::triggered, this, slot);
        if (key) {
            action->setEnabled(false);
            mActions.insert(QLatin1String(key), action);
        }
        return action;
    };
    const auto command = [this, add](const char* text, const char* icon, Plain slot, const char* key) {
        QAction* action = add(text, "toolbar", icon, false);
        connect(action, &QAction::triggered, this, slot);
        if (key) {
            action->setEnabled(false);
            mActions.insert(QLatin1String(key), action);
        }
        return action;
    };

    mDesignAction = add(QT_TR_NOOP("Edit"), "designview", "design.png", true);
    mDesignAction->setChecked(true);
    connect(mDesignAction, &QAction::triggered, this, &IdeUiWidget::design);
    bar->addSeparator();
    mEditLockAction = toggle(QT_TR_NOOP("Move Lock"), "edit_lock.png", &IdeUiWidget::editLock, nullptr);
    bar->addSeparator();
    toggle(QT_TR_NOOP("Bold"), "font_bold.png", &IdeUiWidget::fontBold, "fontBold");
    toggle(QT_TR_NOOP("Italic"), "font_italic.png", &IdeUiWidget::fontItalic, "fontItalic");
    toggle(QT_TR_NOOP("Underline"), "font_underline.png", &IdeUiWidget::fontUnderline, "fontUnderline");
    bar->addSeparator();
    toggle(QT_TR_NOOP("Left"), "align_left.png", &IdeUiWidget::titleAlignLeft, "hAlignLeft");
    toggle(QT_TR_NOOP("Center"), "align_center.png", &IdeUiWidget::titleAlignCenter, "hAlignCenter");
    toggle(QT_TR_NOOP("Right"), "align_right.png", &IdeUiWidget::titleAlignRight, "hAlignRight");
    toggle(QT_TR_NOOP("Top"), "align_top.png", &IdeUiWidget::titleAlignTop, "vAlignTop");
    toggle(QT_TR_NOOP("Vertical Center"), "align_middle.png", &IdeUiWidget::titleAlignMiddle, "vAlignMiddle");
    toggle(QT_TR_NOOP("Bottom"), "align_bottom.png", &IdeUiWidget::titleAlignBottom, "vAlignBottom");
    bar->addSeparator();
    mSnapGridAction = toggle(QT_TR_NOOP("Snap to Grid"), "layout_snap.png", &IdeUiWidget::layoutSnapGrid, nullptr);
    mShowGridAction = toggle(QT_TR_NOOP("Show Grid"), "layout_grid.png", &IdeUiWidget::layoutShowGrid, nullptr);
    command(QT_TR_NOOP("Grid Setting"), "layout_setting.png", &IdeUiWidget::layoutGridSize, nullptr);
    mSnapObjectAction = toggle(QT_TR_NOOP("Show Guide and Snap to Object"), "layout_snap_object.png",
                               &IdeUiWidget::layoutSnapObject, nullptr);
    bar->addSeparator();
    command(QT_TR_NOOP("Align Left"), "layout_left.png", &IdeUiWidget::layoutLeft, "layout1Left");
    command(QT_TR_NOOP("Align Center"), "layout_center.png", &IdeUiWidget::layoutCenter, "layout1Center");
    command(QT_TR_NOOP("Align Right"), "layout_right.png", &IdeUiWidget::layoutRight, "layout1Right");
    command(QT_TR_NOOP("Align Top"), "layout_top.png", &IdeUiWidget::layoutTop, "layout1Top");
    command(QT_TR_NOOP("Align Vertical Center"), "layout_middle.png", &IdeUiWidget::layoutMiddle, "layout1Middle");
    command(QT_TR_NOOP("Align Bottom"), "layout_bottom.png", &IdeUiWidget::layoutBottom, "layout1Bottom");
    bar->addSeparator();
    command(QT_TR_NOOP("Align Widths"), "layout_width.png", &IdeUiWidget::layoutWidth, "layout2Width");
    command(QT_TR_NOOP("Align Heights"), "layout_height.png", &IdeUiWidget::layoutHeight, "layout2Height");
    command(QT_TR_NOOP("Align Horizontal Position"), "layout_hpos.png", &IdeUiWidget::layoutHPosition, "layout2HPos");
    command(QT_TR_NOOP("Align Vertical Position"), "layout_vpos.png", &IdeUiWidget::layoutVPosition, "layout2VPos");
    bar->addSeparator();
    command(QT_TR_NOOP("Align Horizontal Spacing"), "layout_hspacing.png", &IdeUiWidget::layoutHSpacing,
            "layout3HSpacing");
    command(QT_TR_NOOP("Align Vertical Spacing"), "layout_vspacing.png", &IdeUiWidget::layoutVSpacing,
            "layout3VSpacing");
}

void IdeUiWidget::watchAlignSizeClicks(QWidget* page, QToolBar* bar) {
    // Align Widths and Align Heights take the smallest size when Shift alone was held.
    auto* checker = new ModifierCheckerOnMouseRelease(page);
    connect(checker, &ModifierCheckerOnMouseRelease::lButtonRelease, this,
            [this](QPoint, Qt::KeyboardModifiers mods) {
                mAdjustToMin = mods.testFlag(Qt::ShiftModifier) && !(mods & (Qt::ControlModifier | Qt::AltModifier));
            });
    for (const char* key : {"layout2Width", "layout2Height"})
        if (QWidget* button = bar->widgetForAction(mActions.value(QLatin1String(key))))
            button->installEventFilter(checker);
    // The overflow button's menu holds the actions that do not fit: watched once it exists.
    auto* extension = new ToolBarExtensionEventFilter(page);
    for (QToolButton* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                              Qt::FindDirectChildrenOnly)) {
        more->installEventFilter(extension);
        connect(extension, &ToolBarExtensionEventFilter::lButtonPressed, more, [more, checker] {
            if (QMenu* menu = more->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
                menu->installEventFilter(checker);
        });
    }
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
        // That tab change reports itself.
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
    return selected ? selected->cls().name().name().str().q_str() : QString();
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
    const ScriptPane* pane = scriptPane();
    const bool modified = pane && pane->editorView()->isModified();
    const QString text = projectName + QLatin1Char(':') + shown + QLatin1Char('(') + file + QLatin1Char(')') +
                         (modified ? QStringLiteral("*") : QString());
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

void IdeUiWidget::onDocumentParsed(ScriptManager* scriptManager) {
    BaseWidget* base = baseWidget();
    RootWidget* root = base ? base->rootWidget() : nullptr;
    if (!root || !scriptManager)
        return;
    scriptManager->setContext(&root->context());
    const auto [kind, name] = scriptManager->getTopLevelObject();
    scriptManager->setContext(nullptr);
    if (kind.empty() || name == symbol_t(string_t(getName())))
        return;
    sendDownStreamMessage(string_t(u"setDesignName"), {{u"id"_key, getId()}, {u"name"_key, name.str()}});
    setFileInfo(getId(), getProjectId(), getProjectName(), name.str().q_str());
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
    ICodeEditor* editor = pane->editorView();
    // The surface writes its new lines with bare line feeds: a document written with CRLF
    // keeps its line ends, so that a save changes only the lines the design changed.
    QString written = text;
    if (editor->toPlainText().contains(QLatin1String("\r\n"))) {
        written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        written.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    // One undo step that replaces the whole text, so the editor's undo takes the edit back.
    editor->beginUndoAction();
    editor->setPosition(0);
    editor->setAnchor(editor->length());
    editor->insert(written);
    editor->endUndoAction();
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

// --- design settings -----------------------------------------------------------------------

void IdeUiWidget::syncDesignConfig(bool initializing) {
    if (!mDesignWidget)
        return;
    // Setting a check mark does not trigger the action: the surface is not called back.
    const auto mark = [](QAction* action, bool on) {
        if (!action)
            return;
        const QSignalBlocker blocker(action);
        action->setChecked(on);
    };
    mark(mShowGridAction, mDesignWidget->showGrid());
    mark(mSnapGridAction, mDesignWidget->snapGrid());
    mark(mSnapObjectAction, mDesignWidget->snapObject());
    mark(mEditLockAction, mDesignWidget->editLock());
    if (initializing)
        return;
    const QSize grid = mDesignWidget->grid();
    sendDownStreamMessage(string_t(u"saveDesignConfig"), {{u"id"_key, getId()},
                                                          {u"showGrid"_key, mDesignWidget->showGrid()},
                                                          {u"snapGrid"_key, mDesignWidget->snapGrid()},
                                                          {u"snapObject"_key, mDesignWidget->snapObject()},
                                                          {u"editLock"_key, mDesignWidget->editLock()},
                                                          {u"gridSize.width"_key, std::int64_t(grid.width())},
                                                          {u"gridSize.height"_key, std::int64_t(grid.height())}});
}

void IdeUiWidget::layoutGridSize() {
    if (!mDesignWidget)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(tr("Grid Setting"));
    dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* form = new QFormLayout(&dialog);
    const QSize grid = mDesignWidget->grid();
    const auto spin = [&dialog](int value) {
        auto* box = new QSpinBox(&dialog);
        box->setRange(2, 64);
        box->setValue(value);
        return box;
    };
    QSpinBox* width = spin(grid.width());
    QSpinBox* height = spin(grid.height());
    width->setObjectName(QStringLiteral("width"));
    height->setObjectName(QStringLiteral("height"));
    form->addRow(tr("Width"), width);
    form->addRow(tr("Height"), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    buttons->setMinimumWidth(100);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    dialog.resize(160, dialog.sizeHint().height());
    if (dialog.exec() == QDialog::Accepted && mDesignWidget)
        mDesignWidget->setGridSize(QSize(width->value(), height->value()));
}

void IdeUiWidget::updateImageCache() {
    BaseWidget* base = baseWidget();
    RootWidget* root = base ? base->rootWidget() : nullptr;
    if (!root)
        return;
    const QString file = imageCacheFile(getProjectId(), filePath());
    if (file.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // A widget without area (a rebuild in the same actor leaves such) has no picture.
        if (!widget || widget->objectName().startsWith(QLatin1Char('@')) || widget->size().isEmpty())
            continue;
        widget->grab().save(file, "PNG");
        return;
    }
}

// --- tool-bar commands -----------------------------------------------------------------------

void IdeUiWidget::editLock(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setEditLock, checked);
}
void IdeUiWidget::fontBold(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedBold, checked);
}
void IdeUiWidget::fontItalic(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedItalic, checked);
}
void IdeUiWidget::fontUnderline(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::fontSelectedUnderline, checked);
}

void IdeUiWidget::uncheckOthers(const char* const (&group)[3], int kept) {
    for (int i = 0; i < 3; ++i) {
        QAction* action = i == kept ? nullptr : mActions.value(QLatin1String(group[i]));
        if (!action)
            continue;
        const QSignalBlocker blocker(action);
        action->setChecked(false);
    }
}

void IdeUiWidget::titleAlignLeft(bool checked) {
    uncheckOthers(kHorizontalAlign, 0);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedLeft, checked);
}
void IdeUiWidget::titleAlignCenter(bool checked) {
    uncheckOthers(kHorizontalAlign, 1);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedCenter, checked);
}
void IdeUiWidget::titleAlignRight(bool checked) {
    uncheckOthers(kHorizontalAlign, 2);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedRight, checked);
}
void IdeUiWidget::titleAlignTop(bool checked) {
    uncheckOthers(kVerticalAlign, 0);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedTop, checked);
}
void IdeUiWidget::titleAlignMiddle(bool checked) {
    uncheckOthers(kVerticalAlign, 1);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedMiddle, checked);
}
void IdeUiWidget::titleAlignBottom(bool checked) {
    uncheckOthers(kVerticalAlign, 2);
    toDesigner(mDesignWidget, &DesignWidget::titleAlignSelectedBottom, checked);
}

void IdeUiWidget::layoutSnapGrid(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setSnapGrid, checked);
}
void IdeUiWidget::layoutShowGrid(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setShowGrid, checked);
}
void IdeUiWidget::layoutSnapObject(bool checked) {
    toDesigner(mDesignWidget, &DesignWidget::setSnapObject, checked);
}
void IdeUiWidget::layoutLeft() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedLeft);
}
void IdeUiWidget::layoutCenter() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedCenter);
}
void IdeUiWidget::layoutRight() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedRight);
}
void IdeUiWidget::layoutTop() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedTop);
}
void IdeUiWidget::layoutMiddle() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedMiddle);
}
void IdeUiWidget::layoutBottom() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedBottom);
}
void IdeUiWidget::layoutWidth() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedWidth, mAdjustToMin);
}
void IdeUiWidget::layoutHeight() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHeight, mAdjustToMin);
}
void IdeUiWidget::layoutHPosition() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHPosition);
}
void IdeUiWidget::layoutVPosition() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedVPosition);
}
void IdeUiWidget::layoutHSpacing() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedHSpacing);
}
void IdeUiWidget::layoutVSpacing() {
    toDesigner(mDesignWidget, &DesignWidget::layoutSelectedVSpacing);
}

// --- the selection's actions ------------------------------------------------------------------

void IdeUiWidget::updateCheckedAndEnabled() {
    if (mActions.isEmpty() || !mDesignWidget)
        return;
    DesignWidget::SelectionInfo info;
    // Without a selection there is nothing to summarise.
    const std::int64_t count =
        mDesignWidget->getSelectedTrackerItems().isEmpty() ? 0 : mDesignWidget->getSelectedObjectsInfo(info);
    const auto value = [&info](const char16_t* key) {
        const auto found = info.find(string_t(key));
        return found == info.end() ? string_t() : found->second;
    };
    const auto set = [this](const char* key, bool enabled, bool checked) {
        QAction* action = mActions.value(QLatin1String(key));
        if (!action)
            return;
        if (action->isCheckable()) {
            const QSignalBlocker blocker(action);
            action->setChecked(checked);
        }
        action->setEnabled(enabled);
    };
    if (count == 0) {
        for (const QPointer<QAction>& action : mActions)
            if (action) {
                const QSignalBlocker blocker(action.data());
                if (action->isCheckable())
                    action->setChecked(false);
                action->setEnabled(false);
            }
        return;
    }
    const bool font = value(u"font") != string_t(u"disable");
    set("fontBold", font, font && value(u"fontbold") == string_t(u"on"));
    set("fontItalic", font, font && value(u"fontitalic") == string_t(u"on"));
    set("fontUnderline", font, font && value(u"fontunderline") == string_t(u"on"));

    const auto alignGroup = [&](const char* const (&keys)[3], const char16_t* infoKey, const char16_t* const (&values)[3]) {
        const string_t v = value(infoKey);
        const bool enabled = v != string_t(u"disable");
        for (int i = 0; i < 3; ++i)
            set(keys[i], enabled, enabled && v == string_t(values[i]));
    };
    static const char16_t* const horizontal[3] = {u"left", u"center", u"right"};
    static const char16_t* const vertical[3] = {u"top", u"middle", u"bottom"};
    alignGroup(kHorizontalAlign, u"halign", horizontal);
    alignGroup(kVerticalAlign, u"valign", vertical);

    const bool x = value(u"x") == string_t(u"enable");
    const bool y = value(u"y") == string_t(u"enable");
    const bool width = value(u"width") == string_t(u"enable");
    const bool height = value(u"height") == string_t(u"enable");
    for (const char* key : {"layout1Left", "layout1Center", "layout1Right"})
        set(key, x, false);
    for (const char* key : {"layout1Top", "layout1Middle", "layout1Bottom"})
        set(key, y, false);
    set("layout2Width", count >= 2 && width, false);
    set("layout2Height", count >= 2 && height, false);
    set("layout2HPos", count >= 2 && x, false);
    set("layout2VPos", count >= 2 && y, false);
    set("layout3HSpacing", count >= 3 && x, false);
    set("layout3VSpacing", count >= 3 && y, false);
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
