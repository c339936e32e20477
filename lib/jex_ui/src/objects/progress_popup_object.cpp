// The ProgressPopup: its declaration over the window base and the shared progress bar, the
// dialog it builds, showing it centred over the nearest window, closing it on request, on
// cancel or when the bar is full, and its style, font and modality.

#include <jex_ui/objects/progress_popup_object.h>

#include <jex_ui/objects/border_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/reference_manager.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/shell.h>
#include <jexrt/widgets/main_window.h>

#include <jex/types/assert.h>
#include <jex/types/sys_errors.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QPushButton>

namespace jex::objects::ui {

ProgressPopupObject::ProgressPopupObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : WindowObject(context, cls, subType), ProgressBarObjectBase(context) {
    DisplayObject::setVisible(false);
    mMaximizeBox = false;
    mMinimizeBox = false;
    mCloseBox = false;
    mControlBox = false;
    mResize = false;
    mProgressDialog = new QProgressDialog(context.shell().mainWindow(), Qt::WindowFlags());
    mProgressDialog->setWindowTitle(QString());
    mDefaultCancelCaption = QCoreApplication::translate("QProgressDialog", "Cancel");
    // The reset also stops the dialog's own timer, which would show it after a while.
    mProgressDialog->reset();
    mProgressDialog->setBar(bar());
    bar()->setObjectName(mBarObjectName);
    mProgressDialog->setModal(mModal);
    mProgressDialog->hide();
    mMessageLabel = new QLabel(mProgressDialog);
    mMessageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    mMessageLabel->setObjectName(QStringLiteral("jex-progress-label"));
    mProgressDialog->setLabel(mMessageLabel);
    mCancelCaption = mDefaultCancelCaption;
    setWidget(mProgressDialog);
    // Escape is taken here: it neither closes nor cancels the dialog.
    mCancelShortcut = new QShortcut(QKeySequence(QKeySequence::Cancel), mProgressDialog, nullptr, nullptr,
                                    Qt::WindowShortcut);
    updateWindowFlags();
}

ProgressPopupObject::~ProgressPopupObject() {
    if (mProgressDialog) {
        // The bar belongs to the progress bar base.
        bar()->setParent(nullptr);
        delete mProgressDialog.data();
    }
}

const ClassSpec& ProgressPopupObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier Gone = RW | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective;
    constexpr PropertyModifier AsIs = RW | PropertyModifier::DisableSetterTypeCast;
    const auto methods = [] {
        std::vector<MethodSpec> all = barMethods();
        all.push_back(declareMethod(ApiInfo(1, 7), u"popup", MethodModifier::None,
                                    {signature(u"void ([bool useCancel[, bool useMessage]])")}));
        all.push_back(declareMethod(ApiInfo(7), u"popup", MethodModifier::None,
                                    {signature(u"void ([bool useCancel[, bool useMessage[, bool modal]]])")}));
        all.push_back(declareMethod(ApiInfo(1), u"popupClose", MethodModifier::None, {signature(u"void ()")}));
        all.push_back(declareMethod(ApiInfo(1), u"delete", MethodModifier::None, {signature(u"void ()")}));
        return all;
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ProgressPopup"), className(u"JEX::Common::UI::WindowObject"), {},
        ClassFeature::TopLevelWidget,
        {barStyleEnum()},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"x", RW, u"int"),
            declareProperty(ApiInfo(1), u"y", RW, u"int"),
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
            declareProperty(ApiInfo(1), u"barStyle", RW, u"int",
                            Validator::Range(constants::kBarStyleMin, constants::kBarStyleMax), u"enum:BarStyle"),
            declareProperty(ApiInfo(1), u"autoClose", RW, u"bool"),
            declareProperty(ApiInfo(1), u"message", RW, u"str"),
            declareProperty(ApiInfo(1), u"cancelCaption", RW, u"str"),
            declareProperty(ApiInfo(1), u"minimum", RW, u"int"),
            declareProperty(ApiInfo(1), u"maximum", RW, u"int"),
            declareProperty(ApiInfo(1), u"barColor", AsIs, u"Color", Validator(), u"enum:ColorName"),
            declareProperty(ApiInfo(7), u"barBorder", AsIs, u"Border ?", Validator(), u"enum:BorderType"),
            declareProperty(ApiInfo(1), u"resize", RW, u"bool"),
            declareProperty(ApiInfo(1), u"maximizeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"minimizeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"closeBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"controlBox", RW, u"bool"),
            declareProperty(ApiInfo(1), u"width", Gone, u"int"),
            declareProperty(ApiInfo(1), u"height", Gone, u"int"),
            declareProperty(ApiInfo(1), u"visible", PropertyModifier::Readable, u"bool"),
        },
        methods(),
        {}, sym(u"value"), {});
    return spec;
}

std::unique_ptr<Class> ProgressPopupObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = makeProgressBarClass<ProgressPopupObject>(context);
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* o) -> ProgressPopupObject& { return *static_cast<ProgressPopupObject*>(o); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    const auto text = [](const QString& value) { return Variant(Primitive::String(string_t(value))); };
    const auto edge = [&](const char16_t* name, bool ProgressPopupObject::*assigned, bool left) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, left](IJEXObject* o) { return Variant(Primitive::Integer(left ? of(o).frame().x() : of(o).frame().y())); },
            [of, assigned, left](IJEXObject* o, Variant&& v) {
                ProgressPopupObject& popup = of(o);
                popup.*assigned = true;
                QRect frame = popup.frame();
                if (left)
                    frame.moveLeft(int(v.toInteger()));
                else
                    frame.moveTop(int(v.toInteger()));
                popup.setFrame(frame);
            },
            TypeInfo::Integer(false), N);
    };
    edge(u"x", &ProgressPopupObject::mXSet, true);
    edge(u"y", &ProgressPopupObject::mYSet, false);
    cls->registerMemberProperty(
        sym(u"autoClose"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mAutoClose); },
        [of](IJEXObject* o, Variant&& v) { of(o).mAutoClose = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"message"), 1,
        [of, text](IJEXObject* o) {
            JEX_ASSERT(of(o).mProgressDialog);
            return text(of(o).mMessage);
        },
        [of](IJEXObject* o, Variant&& v) {
            JEX_ASSERT(of(o).mProgressDialog);
            of(o).mMessage = v.toString().q_str();
        },
        TypeInfo::String(false), N);
    cls->registerMemberProperty(
        sym(u"cancelCaption"), 1, [of, text](IJEXObject* o) { return text(of(o).mCancelCaption); },
        [of](IJEXObject* o, Variant&& v) {
            JEX_ASSERT(of(o).mProgressDialog);
            of(o).mCancelCaption = v.toString().q_str();
        },
        TypeInfo::String(false), N);
    // The window cannot be resized, maximized, minimized or closed by its decorations.
    for (const char16_t* name : {u"resize", u"maximizeBox", u"minimizeBox", u"closeBox", u"controlBox"})
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [boolean](IJEXObject*) { return boolean(false); },
            [](IJEXObject*, Variant&& v) { (void)v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"visible"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).isPopupVisible()); }, {},
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"barBorder"), 7, [of](IJEXObject* o) { return of(o).barBorder(); },
        [of](IJEXObject* o, Variant&& v) {
            if (const auto* border = dynamic_cast<const BorderObject*>(v.object()))
                return of(o).setBarBorder(border->getBorderInfo());
            if (v.object())
                throw exceptions::SYS::Type_InvalidCast(v.object()->cls().name().str(), string_t(u"Border"));
            const std::int64_t type = v.toInteger();
            if (type == DisplayObject::kBorderStandard)
                return of(o).resetBarBorder();
            if (type < -1 || type > 12)
                throw exceptions::SYS::PropertyAccess_OutOfRange(o->cls().name(), sym(u"barBorder"));
            of(o).setBarBorder(type);
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberMethod(
        sym(u"popup"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncPopupV1(std::move(a)); }, N,
        -1);
    cls->registerMemberMethod(
        sym(u"popup"), 7, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncPopupV7(std::move(a)); }, N,
        -1);
    cls->registerMemberMethod(
        sym(u"popupClose"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncPopupClose(std::move(a)); }, N, -1);
    cls->registerMemberMethod(
        sym(u"delete"), 1, [of](IJEXObject* o, std::vector<Variant>&& a) { return of(o).fncDelete(std::move(a)); },
        N, -1);
    return cls;
}

// The dialog's cancel (its button) closes the pop-up when the last popup asked for one.
// The dialog's own answer to its cancel would reset the bar, losing the script's value, and
// hide the dialog even when the last popup asked for no cancel button: the object decides.
void ProgressPopupObject::onInstancing() {
    WindowObject::onInstancing();
    QObject::disconnect(mProgressDialog, SIGNAL(canceled()), mProgressDialog, SLOT(cancel()));
    const Handle::Id id = handleId();
    QObject::connect(
        mProgressDialog, &QProgressDialog::canceled, mProgressDialog,
        inContext<ProgressPopupObject>(id, [](ProgressPopupObject& o) { o._popupCancel(); }),
        Qt::DirectConnection);
}

void ProgressPopupObject::holdWhileOpen(bool open) {
    if (open)
        mOpenHold.assign(context().referenceManager().getPermanentHandle(), handleId());
    else
        mOpenHold.reset();
}

Variant ProgressPopupObject::fncPopupV1(std::vector<Variant>&& args) {
    _popup(args.size() > 0 && args[0].toBoolean(), args.size() > 1 && args[1].toBoolean(), true);
    return Variant();
}

Variant ProgressPopupObject::fncPopupV7(std::vector<Variant>&& args) {
    _popup(args.size() > 0 && args[0].toBoolean(), args.size() > 1 && args[1].toBoolean(),
           args.size() <= 2 || args[2].toBoolean());
    return Variant();
}

Variant ProgressPopupObject::fncPopupClose(std::vector<Variant>&&) {
    _popupClose();
    return Variant();
}

// A pop-up that no parent holds is ended too: unlinking, which closes a linked one, never
// comes to it, and it would stay open, holding itself.
Variant ProgressPopupObject::fncDelete(std::vector<Variant>&&) {
    _popupClose();
    unlinkFromParent();
    return Variant();
}

// The identifier that selects the pop-up's rules is made from its path of parents, and one made
// with new shows with no parent to give it one: its serial names it, or its colours, bar colour
// and border would never show.
void ProgressPopupObject::nameOwnStyleSheet() {
    if (!computedStyleSheetIdentifier().isEmpty() || getParent())
        return;
    const QString id = QLatin1Char('_') + QString::number(handleId().id());
    storeStyleSheetIdentifier(id);
    mProgressDialog->setObjectName(id);
}

QWidget* ProgressPopupObject::anchorWindow() const {
    QWidget* anchor = context().shell().mainWindow();
    for (LocalReference at = getParent(); at; at = at->getParent()) {
        const auto* display = dynamic_cast<const DisplayObject*>(at.get());
        if (display && display->widget())
            return display->widget()->window();
    }
    return anchor;
}

void ProgressPopupObject::_popup(bool useCancel, bool useMessage, bool modal) {
    JEX_ASSERT(mProgressDialog);
    mCancelEnabled = useCancel;
    mModal = modal;
    const QString cancel = !useCancel ? QString() : !mCancelCaption.isEmpty() ? mCancelCaption : mDefaultCancelCaption;
    mProgressDialog->setCancelButtonText(cancel);
    mProgressDialog->setLabelText(useMessage ? mMessage : QString());
    if (auto* button = mProgressDialog->findChild<QPushButton*>())
        button->setObjectName(QStringLiteral("jex-progress-button"));
    nameOwnStyleSheet();
    updateStyleSheet();
    applyNow();
    mMessageLabel->setFont(mProgressDialog->font());
    QRect placed = frame();
    if (!mSizeSet)
        placed.setSize(mProgressDialog->sizeHint());
    if (const QWidget* anchor = anchorWindow()) {
        QRect centred = placed;
        centred.moveCenter(anchor->frameGeometry().center());
        if (!mXSet) {
            placed.moveLeft(centred.left());
            notifyChange(sym(u"x"));
        }
        if (!mYSet) {
            placed.moveTop(centred.top());
            notifyChange(sym(u"y"));
        }
    }
    setFrame(placed);
    if (isFrameDirty()) {
        mProgressDialog->move(placed.topLeft() + mFrameOffset);
        applyNow();
    }
    mProgressDialog->setModal(mModal);
    mProgressDialog->update();
    mProgressDialog->show();
    holdWhileOpen(true);
    DisplayObject::setVisible(true);
    notifyChange(sym(u"visible"));
    context().processEventIfNecessary();
}

void ProgressPopupObject::_popupClose() {
    JEX_ASSERT(mProgressDialog);
    if (mProgressDialog->isVisible())
        mProgressDialog->hide();
    holdWhileOpen(false);
    _autoStepOff();
    DisplayObject::setVisible(false);
    notifyChange(sym(u"visible"));
}

void ProgressPopupObject::_popupCancel() {
    JEX_ASSERT(mProgressDialog);
    if (mCancelEnabled)
        _popupClose();
}

void ProgressPopupObject::_dataChanged() {
    JEX_ASSERT(mProgressDialog);
    if (mAutoClose && value() >= maximum())
        _popupClose();
}

bool ProgressPopupObject::isPopupVisible() const {
    JEX_ASSERT(mProgressDialog);
    return mProgressDialog->isVisible();
}

// Only popup and popupClose show and hide the pop-up.
void ProgressPopupObject::setVisible(bool) {}

Variant ProgressPopupObject::barBorder() const {
    if (!mHasBarBorder)
        return Variant();
    return Variant(BorderObject::fromBorderInfo(context(), mBarBorderInfo));
}

// The border shows from the next application of the style sheet (at the latest the next popup).
void ProgressPopupObject::setBarBorder(const BorderInfo& border) {
    mHasBarBorder = true;
    mBarBorderInfo = border;
    mBarBorderStyle = borderInfoToStyleSheet(border);
}

void ProgressPopupObject::setBarBorder(std::int64_t type) {
    setBarBorder(borderTypeToBorderInfo(context(), type));
}

void ProgressPopupObject::resetBarBorder() {
    mHasBarBorder = false;
    mBarBorderStyle.clear();
}

// The label takes the pop-up's foreground colour.
QString ProgressPopupObject::optionalStyle() const {
    return _optionalStyle(WindowObject::optionalStyle(), mBarObjectName) + QLatin1Char('#') +
           computedStyleSheetIdentifier() + QStringLiteral(" QLabel {") + fgColorStyle() + QStringLiteral("}");
}

void ProgressPopupObject::updateFont() {
    WindowObject::updateFont();
    if (mMessageLabel && mProgressDialog)
        mMessageLabel->setFont(mProgressDialog->font());
}

void ProgressPopupObject::onUpdateWindowFlags() {
    if (mProgressDialog)
        mProgressDialog->setModal(mModal);
}

void ProgressPopupObject::performOnResize() {
    WindowObject::performOnResize();
    mSizeSet = true;
}

void ProgressPopupObject::onUnlinking() {
    if (mProgressDialog)
        mProgressDialog->hide();
    holdWhileOpen(false);
    WindowObject::onUnlinking();
}

void ProgressPopupObject::onDestroying() {
    holdWhileOpen(false);
    WindowObject::onDestroying();
}

Reference::Local<DisplayObject> ProgressPopupObject::displayObject() {
    return Reference::Local<DisplayObject>(handleId());
}

Actor::FinishFlag ProgressPopupObject::finishFlag() const {
    return context().finishFlag();
}

} // namespace jex::objects::ui
