// The Dialog: its declaration, its window (a QDialog around a scroll area that holds the one
// Form), modality and ownership, the first sync's centring, and its scroll bars.

#include <jex_ui/objects/dialog_object.h>

#include <jex_ui/objects/form_object.h>

#include "base/ui_declaration.h"
#include "base/ui_values.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/input_hook.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/main_window.h>

#include <jex/logging/log.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>

namespace jex::objects::ui {

namespace {

constexpr const char16_t* kDialogName = u"JEX::Common::UI::Dialog";
constexpr std::int64_t kModal = 0;
constexpr std::int64_t kModeless = 2;

// The viewport's layout: the Form is the scroll area's widget and places itself by its frame,
// so this layout holds nothing.
class QDummyLayout : public QLayout {
public:
    using QLayout::QLayout;
    void addItem(QLayoutItem* item) override { delete item; }
    QLayoutItem* itemAt(int) const override { return nullptr; }
    QLayoutItem* takeAt(int) override { return nullptr; }
    int count() const override { return 0; }
    QSize sizeHint() const override { return QSize(); }
};

} // namespace

DialogObject::DialogObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : WindowObject(context, cls, subType) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setPalette(QPalette(Qt::transparent));
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->setAttribute(Qt::WA_NoSystemBackground);
    area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setLayout(new QDummyLayout);
    mScrollArea = area;
    auto* dialog = new QDialog(context.shell().mainWindow());
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(area);
    mDialog = dialog;
    setWidget(dialog);
    // A dialog window that Qt deletes (with its owner) lets go of the scroll area first, so
    // the Form's widget outlives it.
    mDestroyChecker = QObject::connect(dialog, &QObject::destroyed, [this](QObject* gone) {
        mDialogLost = true;
        const auto* dlg = static_cast<QWidget*>(gone);
        for (QObject* child : QObjectList(dlg->children())) {
            if (child->isWidgetType())
                static_cast<QWidget*>(child)->setParent(nullptr);
        }
    });
}

DialogObject::~DialogObject() {
    if (mDialogLost && !mDialog)
        Log::w(LogType::ClsLib, u"Warning : Dialog::~Dialog - internal dialog is already deleted!");
    releaseWidget();
    delete mFallbackDialog.data();
}

void DialogObject::releaseWidget() {
    QObject::disconnect(mDestroyChecker);
    if (mDialog && mInputHookRegistered) {
        InputHook::remove(std::size_t(mDialog->winId()));
        mInputHookRegistered = false;
    }
    WindowObject::releaseWidget();
    mDialog = nullptr;
    // A scroll area left behind by a lost dialog window goes with the object.
    if (mScrollArea && !mScrollArea->parentWidget())
        mScrollArea->deleteLater();
}

bool DialogObject::performOnCancelKey() {
    QWidget* window = mDialog;
    if (!window || !window->isVisible())
        return false;
    window->close();
    return true;
}

const ClassSpec& DialogObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), className(kDialogName), className(u"JEX::Common::UI::WindowObject"), {}, ClassFeature::TopLevelWidget,
        {
            EnumSpec(ApiInfo(1), sym(u"DialogType"), EnumType::Enum,
                     {constant(u"DIALOG_MODAL", kModal), constant(u"DIALOG_MODELESSCHILD", 1),
                      constant(u"DIALOG_MODELESS", kModeless)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"x", RW, u"int"),
            declareProperty(ApiInfo(1), u"y", RW, u"int"),
            declareProperty(ApiInfo(1), u"modal", PropertyModifier::Readable, u"int"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void ([int modal])")),
            // The display object's scroll methods, on the dialog's own scroll area.
            declareMethod(ApiInfo(1), u"setScrollPos", MethodModifier::None, signature(u"void (int pos[, int direction])")),
            declareMethod(ApiInfo(1), u"getScrollPos", MethodModifier::Constant, signature(u"int  ([int direction])")),
        },
        {},
        symbol_t(), {{className(u"ide.child.resize.interlocking"), std::any(true)}});
    return spec;
}

std::unique_ptr<Class> DialogObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<DialogObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> DialogObject& { return *static_cast<DialogObject*>(object); };
    // Assigning a coordinate, even its current value, keeps the first sync from centring it.
    cls->registerMemberProperty(
        sym(u"x"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).frame().x())); },
        [of](IJEXObject* o, Variant&& v) {
            DialogObject& dialog = of(o);
            dialog.mXAssigned = true;
            QRect frame = dialog.frame();
            frame.moveLeft(int(v.toInteger()));
            dialog.setFrame(frame);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"y"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).frame().y())); },
        [of](IJEXObject* o, Variant&& v) {
            DialogObject& dialog = of(o);
            dialog.mYAssigned = true;
            QRect frame = dialog.frame();
            frame.moveTop(int(v.toInteger()));
            dialog.setFrame(frame);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"modal"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mDialogType)); }, {},
        TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"<init>"), 1, [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).constructor(std::move(args)); },
        N, -1);
    cls->registerMemberMethod(
        sym(u"getScrollPos"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncGetScrollPos(std::move(args)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"setScrollPos"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncSetScrollPos(std::move(args)); }, N, -1);
    return cls;
}

// No range check: any other type is stored and behaves as a modeless child.
Variant DialogObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty())
        mDialogType = args[0].toPrimitive().toInteger();
    if (mDialogType == kModeless && mDialog)
        mDialog->setParent(nullptr, mDialog->windowFlags());
    updateWindowFlags();
    return Variant();
}

QWidget* DialogObject::widget() const {
    if (mDialog)
        return mDialog.data();
    Log::w(LogType::ClsLib, [](QTextStream& s) {
        s << "DialogObject::widget() : mDialog is already nullptr\n";
        Log::printStackTrace(s, Log::getStackTrace(), ~std::size_t(0));
    });
    if (!mFallbackDialog) {
        mFallbackDialog = new QDialog;
        mFallbackDialog->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    return mFallbackDialog.data();
}

QWidget* DialogObject::containerWidget() const {
    return mScrollArea ? mScrollArea->viewport() : nullptr;
}

Reference::Local<FormObject> DialogObject::childForm() const {
    for (const LocalReference& child : getChildren(EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements)) {
        if (dynamic_cast<FormObject*>(child.get()))
            return Reference::Local<FormObject>(child->handleId());
    }
    return Reference::Local<FormObject>();
}

void DialogObject::addWidget(DisplayObject& child) {
    JEX_ASSERT_X(dynamic_cast<FormObject*>(&child), "childForm");
    JEX_ASSERT_X(child.widget(), "childWidget");
    if (mScrollArea)
        mScrollArea->setWidget(child.widget());
}

void DialogObject::removeWidget(DisplayObject& child) {
    JEX_ASSERT_X(dynamic_cast<FormObject*>(&child), "childForm");
    JEX_ASSERT_X(child.widget(), "childWidget");
    child.widget()->setParent(nullptr);
    if (mScrollArea)
        mScrollArea->takeWidget();
}

void DialogObject::onUpdateWindowFlags() {
    if (auto* dialog = qobject_cast<QDialog*>(mDialog.data()))
        dialog->setWindowModality(mDialogType == kModal ? Qt::WindowModal : Qt::NonModal);
}

// A dialog that is not independent belongs to the window of the object it is linked under.
void DialogObject::onLinked() {
    WindowObject::onLinked();
    if (mDialogType != kModeless && qobject_cast<QDialog*>(mDialog.data())) {
        const DisplayObject* parent = parentDisplayObject();
        if (QWidget* at = parent ? parent->widget() : nullptr) {
            if (QWidget* window = at->window(); window != mDialog->parentWidget())
                mDialog->setParent(window, mDialog->windowFlags());
        }
    }
    // Qt hides a widget whose parent changes: the stored visibility comes back at the sync.
    setVisible(isVisible());
}

void DialogObject::hideLater() {
    if (mDialog)
        QTimer::singleShot(0, mDialog.data(), [dialog = mDialog] { dialog->hide(); });
}

// Nested dialogs owned by this window stay when it goes; the window hides once the script
// has returned.
void DialogObject::onUnlinking() {
    enumDescendant(
        [this](const LocalReference& descendant) {
            auto* nested = dynamic_cast<DialogObject*>(descendant.get());
            if (nested && nested->mDialog && nested->mDialog->parentWidget() == mDialog)
                nested->mDialog->setParent(nullptr, nested->mDialog->windowFlags());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    hideLater();
    WindowObject::onUnlinking();
}

// The frame a script left unplaced is centred on the main window; without one (an actor
// shown in no main window) on the screen, instead of leaving it at the screen's corner.
void DialogObject::centreFrame() {
    QRect area;
    if (const MainWindow* main = context().shell().mainWindow())
        area = main->geometry();
    else if (const QScreen* screen = mDialog && mDialog->screen() ? mDialog->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    QRect centred = frame();
    centred.moveCenter(area.center());
    QRect placed = frame();
    if (!mXAssigned) {
        placed.moveLeft(centred.left());
        setFrame(placed);
        notifyChange(sym(u"x"));
    }
    if (!mYAssigned) {
        placed.moveTop(centred.top());
        setFrame(placed);
        notifyChange(sym(u"y"));
    }
}

void DialogObject::onSyncing(bool& heavy) {
    if (isFrameDirty() && isBeforeFirstSync()) {
        const Reference::Local<FormObject> form = childForm();
        if (form)
            form->sync(false);
        centreFrame();
        if (form)
            form->setFrame(QRect(form->frame().topLeft(), frame().size()));
    }
    WindowObject::onSyncing(heavy);
    if (!mInputHookRegistered && mDialog && mDialog->isVisible()) {
        InputHook::addHookTargetWindow(std::size_t(mDialog->winId()));
        mInputHookRegistered = true;
    }
}

// An input method places its panel by the focused widget inside the dialog.
void DialogObject::onAfterFirstSync() {
    QWidget* dialog = widget();
    QTimer::singleShot(0, dialog, [dialog] {
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !dialog->isAncestorOf(focused))
            return;
        const QPoint at = focused->mapTo(dialog, QPoint(0, 0));
        QGuiApplication::inputMethod()->setInputItemTransform(QTransform::fromTranslate(at.x(), at.y()));
    });
}

void DialogObject::performOnResize() {
    if (!isBeforeFirstSync())
        WindowObject::performOnResize();
}

void DialogObject::performOnMove() {
    if (!isBeforeFirstSync())
        WindowObject::performOnMove();
}

void DialogObject::setScroll(constants::ScrollBarType type) {
    WindowObject::setScroll(type);
    if (mScrollArea)
        applyScrollBarType(mScrollArea, scroll());
}

void DialogObject::setScrollBarSize(std::int64_t size) {
    WindowObject::setScrollBarSize(size);
    if (mScrollArea)
        applyScrollBarSize(mScrollArea, scrollBarSize());
}

QScrollBar* DialogObject::scrollBarOf(const Variant* direction) const {
    const std::int64_t which = direction ? direction->toPrimitive().toInteger() : std::int64_t(constants::SCROLL_VERTICAL);
    if (which != constants::SCROLL_HORIZONTAL && which != constants::SCROLL_VERTICAL)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (!mScrollArea)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return which == constants::SCROLL_HORIZONTAL ? mScrollArea->horizontalScrollBar() : mScrollArea->verticalScrollBar();
}

Variant DialogObject::fncGetScrollPos(std::vector<Variant>&& args) const {
    return Variant(Primitive::Integer(scrollBarOf(args.empty() ? nullptr : &args[0])->value()));
}

// No pending position: the bar takes the value now, limited to its range now.
Variant DialogObject::fncSetScrollPos(std::vector<Variant>&& args) {
    const std::int64_t pos = args.empty() ? 0 : args[0].toPrimitive().toInteger();
    scrollBarOf(args.size() > 1 ? &args[1] : nullptr)->setValue(int(pos));
    return Variant();
}

} // namespace jex::objects::ui
