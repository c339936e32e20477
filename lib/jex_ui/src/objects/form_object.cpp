// The Form: its declaration, its widgets (a scroll area around a transparent content widget)
// and its own scales, which reach the frames and fonts of everything on it.

#include <jex_ui/objects/form_object.h>

#include <jex_ui/objects/dialog_object.h>
#include <jex_ui/widgets/qjex_scroll_area_object.h>
#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class_spec.h>

#include <QFrame>
#include <QPalette>
#include <QScrollArea>

namespace jex::objects::ui {

FormObject::FormObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : LayoutContainerObject(context, cls, subType) {
    auto* area = new QJEXScrollAreaObject;
    mScrollArea = area;
    area->setFrameShape(QFrame::NoFrame);
    area->setAttribute(Qt::WA_AcceptTouchEvents);
    mContent = new QFrame;
    mContent->setObjectName(QStringLiteral("jex-form-content"));
    mContent->setPalette(QPalette(Qt::transparent));
    mContent->setAttribute(Qt::WA_TranslucentBackground);
    mContent->setAttribute(Qt::WA_NoSystemBackground);
    new QJEXScalableLayout(mContent);
    area->setWidget(mContent);
    setWidget(area);
    setScroll(scroll());
}

FormObject::~FormObject() = default;

void FormObject::grabGestures() {
    LayoutContainerObject::grabGestures();
    if (mScrollArea) {
        mScrollArea->grabGesture(QJEXFlickSwipeGesture::gestureType());
        mScrollArea->grabGesture(Qt::PinchGesture);
    }
}

// The handlers run inside the actor's context, and not at all when it cannot be entered.
void FormObject::onInstancing() {
    LayoutContainerObject::onInstancing();
    if (!mScrollArea)
        return;
    const Handle::Id id = handleId();
    const auto guarded = [id](auto call) {
        return inContext<FormObject>(id, [call](FormObject& o, auto* arg) { (o.*call)(arg); });
    };
    QJEXScrollAreaObject* area = mScrollArea.data();
    QObject::connect(area, &QJEXScrollAreaObject::wheeled, area, guarded(&FormObject::mouseWheeled));
    QObject::connect(area, &QJEXScrollAreaObject::swiped, area, guarded(&FormObject::gestureSwiped));
    QObject::connect(area, &QJEXScrollAreaObject::pinched, area, guarded(&FormObject::gesturePinched));
}

const ClassSpec& FormObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Form"), className(u"JEX::Common::UI::LayoutContainerObject"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"MouseWheelFlags"), EnumType::Flag,
                     {constant(u"WHEEL_STD", 0), constant(u"WHEEL_LEFTCLICK", 1), constant(u"WHEEL_RIGHTCLICK", 2),
                      constant(u"WHEEL_SHIFTKEY", 4), constant(u"WHEEL_CTRLKEY", 8), constant(u"WHEEL_ANYTIME", 0x1F)}),
            EnumSpec(ApiInfo(1), sym(u"GestureFlags"), EnumType::Flag,
                     {constant(u"GESTURE_STD", 0), constant(u"GESTURE_FLICK", 1), constant(u"GESTURE_SWIPE", 2),
                      constant(u"GESTURE_PINCH", 4)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"horizontalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo(1), u"verticalScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo(1), u"fontScale", RW, u"num", Validator::Range(0.001, 10.0)),
            declareProperty(ApiInfo(1), u"useMouseWheel", RW, u"int", Validator::BitRange(0x1F), u"enum:MouseWheelFlags"),
            declareProperty(ApiInfo(1), u"useGesture", RW, u"int", Validator::BitRange(0x7), u"enum:GestureFlags"),
        },
        {},
        {
            EventSpec(ApiInfo(1), sym(u"MouseWheel"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Gesture"), EventModel::Send),
        },
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FormObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<FormObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> FormObject& { return *static_cast<FormObject*>(object); };
    UnitScales::registerMembers<FormObject>(*cls, u"", 1);
    cls->registerMemberProperty(
        sym(u"useMouseWheel"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).useMouseWheel())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setUseMouseWheel(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"useGesture"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).useGesture())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setUseGesture(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    return cls;
}

QWidget* FormObject::containerWidget() const {
    return mContent.data();
}

void FormObject::setFrame(const QRect& frame) {
    const QSize before = this->frame().size();
    LayoutContainerObject::setFrame(frame);
    const LocalReference parent = getParent();
    auto* dialog = parent ? dynamic_cast<DialogObject*>(parent.get()) : nullptr;
    if (!dialog)
        return;
    if (!dialog->isBeforeFirstSync()) {
        dialog->invalidateGeometry();
        invalidateGeometry();
    } else {
        giveSizeToDialog(frame.width() != before.width(), frame.height() != before.height());
    }
}

void FormObject::giveSizeToDialog(bool width, bool height) {
    const LocalReference parent = getParent();
    auto* dialog = parent ? dynamic_cast<DialogObject*>(parent.get()) : nullptr;
    if (!dialog)
        return;
    QRect given = dialog->frame();
    if (width)
        given.setWidth(frame().width());
    if (height)
        given.setHeight(frame().height());
    if (given != dialog->frame())
        dialog->setFrame(given);
}

void FormObject::setWidth(std::int64_t width) {
    mWidthAssigned = true;
    LayoutContainerObject::setWidth(width);
}

void FormObject::setHeight(std::int64_t height) {
    mHeightAssigned = true;
    LayoutContainerObject::setHeight(height);
}

void FormObject::setUseGesture(std::int64_t flags) {
    mUseGesture = flags;
    setScroll(scroll());
}

void FormObject::setScroll(constants::ScrollBarType type) {
    constexpr std::int64_t kScrollingGestures = 1 | 2; // flick and swipe
    LayoutContainerObject::setScroll((mUseGesture & kScrollingGestures) ? constants::SCROLL_NONE : type);
    DisplayObject::storeScroll(type);
}

void FormObject::setUnitGeometryScale(const ScaleFactor& scale) {
    if (mUnitScales.setGeometry(scale))
        regSync();
}

void FormObject::setUnitFontScale(double scale) {
    if (mUnitScales.setFont(scale))
        regSync();
}

void FormObject::onSyncing(bool& heavy) {
    LayoutContainerObject::onSyncing(heavy);
    // A size the layout pass gave the Form reaches a dialog the script sized it for.
    if (isFrameDirty())
        giveSizeToDialog(mWidthAssigned, mHeightAssigned);
    mUnitScales.sync(*this);
}

void FormObject::recalcSize(bool now) {
    if (!now) {
        requestSizeRecalc();
        return;
    }
    // Display objects keep no border yet: the default one adjusts nothing outside
    // compatibility mode.
    if (mScrollArea && mContent)
        updateScrollArea(context(), mScrollArea, BorderInfo(), mContent);
}

void FormObject::onCloning(IJEXObject& clone) const {
    LayoutContainerObject::onCloning(clone);
    auto& target = dynamic_cast<FormObject&>(clone);
    target.setUseMouseWheel(mUseMouseWheel);
    target.setUseGesture(mUseGesture);
    target.mUnitScales = mUnitScales.announcedCopy();
}

} // namespace jex::objects::ui
