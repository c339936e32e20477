// The declaration of "JEX::Common::UI::FocusObject": abstract, the base of the display
// objects that take the keyboard focus; its stored focus settings and their cloning.

#include <jex_ui/objects/focus_object.h>

#include <jex_ui/objects/border_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

FocusObject::FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {}

FocusObject::~FocusObject() = default;

namespace {

constexpr const char16_t* kFocusName = u"JEX::Common::UI::FocusObject";

} // namespace

const ClassSpec& FocusObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(kFocusName), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable | ClassFeature::Abstract,
        {
            EnumSpec(ApiInfo(1), sym(u"FocusDirection"), EnumType::Enum,
                     {constant(u"FOCUS_NEXT", 1), constant(u"FOCUS_PREV", 2)}),
            EnumSpec(ApiInfo(1), sym(u"FocusReason"), EnumType::Enum,
                     {constant(u"FOCUS_MOUSE", 0), constant(u"FOCUS_TAB", 1), constant(u"FOCUS_BACKTAB", 2),
                      constant(u"FOCUS_ACTIVE", 3), constant(u"FOCUS_OTHER", 7)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"nextTabKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0)),
                            u"enum:FunctionKeyType"),
            declareProperty(ApiInfo(1), u"prevTabKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0)),
                            u"enum:FunctionKeyType"),
            declareProperty(ApiInfo(1), u"skipTabFocus", RW, u"bool"),
            declareProperty(ApiInfo(1), u"highlightOnFocus", RW, u"Border ?"),
            declareProperty(ApiInfo(1), u"toolTipOnFocus", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"<autoTabFocus>", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"setFocus", MM::Constant, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"moveFocus", MM::Constant, signature(u"void ([int direction])")),
            declareMethod(ApiInfo::hidden(4), u"<raiseGetFocus>", MM::None, signature(u"void ()")),
        },
        {
            EventSpec(ApiInfo(1), sym(u"GetFocus"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"LostFocus"), EventModel::Send),
        },
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> FocusObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> FocusObject& { return *dynamic_cast<FocusObject*>(object); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    cls->registerMemberProperty(
        sym(u"nextTabKey"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mNextTabKey)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mNextTabKey = std::int32_t(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"prevTabKey"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mPrevTabKey)); },
        [of](IJEXObject* o, Variant&& v) { of(o).mPrevTabKey = std::int32_t(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"skipTabFocus"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mSkipTabFocus); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSkipTabFocus(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    // Null turns the highlight off and reads back as null.
    cls->registerMemberProperty(
        sym(u"highlightOnFocus"), 1,
        [of](IJEXObject* o) -> Variant {
            if (!of(o).mHighlightOnFocus)
                return Variant();
            return Variant(BorderObject::fromBorderInfo(o->context(), of(o).mHighlightBorder));
        },
        [of](IJEXObject* o, Variant&& v) {
            const auto* border = v.isReference() ? dynamic_cast<const BorderObject*>(v.object()) : nullptr;
            of(o).setHighlightOnFocus(border ? border->getBorderInfo()
                                             : BorderInfo(BorderStyle::NONE, 0, 0, QColor(0, 0, 0, 255), 0));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"toolTipOnFocus"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mToolTipOnFocus); },
        [of](IJEXObject* o, Variant&& v) { of(o).mToolTipOnFocus = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"<autoTabFocus>"), 8, [of, boolean](IJEXObject* o) { return boolean(of(o).mAutoTabFocus); },
        [of](IJEXObject* o, Variant&& v) { of(o).mAutoTabFocus = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"setFocus"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            of(o).requestFocus();
            return Variant();
        },
        N, -1);
    // Any direction but the two moves nothing.
    cls->registerMemberMethod(
        sym(u"moveFocus"), 1,
        [of](IJEXObject* o, std::vector<Variant>&& args) -> Variant {
            const std::int64_t direction = args.empty() || args[0].isVoid() ? 1 : args[0].toInteger();
            FocusObject& object = of(o);
            if (direction == 1)
                object.moveFocusTo(object.nextObjectWidgetInFocusChain(), Qt::TabFocusReason);
            else if (direction == 2)
                object.moveFocusTo(object.previousObjectWidgetInFocusChain(), Qt::BacktabFocusReason);
            return Variant();
        },
        N, -1);
    cls->registerMemberMethod(
        sym(u"<raiseGetFocus>"), 4,
        [of](IJEXObject* o, std::vector<Variant>&&) -> Variant {
            of(o).performOnGetFocus(Qt::OtherFocusReason);
            return Variant();
        },
        N, -1);
    return cls;
}

// A frame shown now keeps its look until the next focus-in; turning the highlight off
// removes it at once.
void FocusObject::setUpItemView() {
    DisplayObject::setFgColor(QColor::fromRgba(0));
    DisplayObject::setBgColor(QBrush(QColor::fromRgba(0)));
    DisplayObject::setInactiveFgColor(QColor::fromRgba(0));
    DisplayObject::setInactiveBgColor(QBrush(QColor::fromRgba(0)));
    DisplayObject::setBorder(std::int64_t(4));
    setPreventMouseEventPropagation(true);
    setPreventKeyEventPropagation(true);
}

void FocusObject::setHighlightOnFocus(const BorderInfo& border) {
    mHighlightBorder = border;
    mHighlightOnFocus = border.style != BorderStyle::NONE;
    if (!mHighlightOnFocus)
        removeHighlight();
}

void FocusObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    auto& target = dynamic_cast<FocusObject&>(clone);
    target.mNextTabKey = mNextTabKey;
    target.mPrevTabKey = mPrevTabKey;
    target.mSkipTabFocus = mSkipTabFocus;
    target.mHighlightOnFocus = mHighlightOnFocus;
    target.mHighlightBorder = mHighlightBorder;
    target.mToolTipOnFocus = mToolTipOnFocus;
}

} // namespace jex::objects::ui
