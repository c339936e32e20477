// The declaration of "JEX::Common::UI::FocusObject": abstract, the base of the display
// objects that take the keyboard focus; its stored focus settings and their cloning.

#include <jex_ui/objects/focus_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::ui {

FocusObject::FocusObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType) {}

FocusObject::~FocusObject() = default;

namespace {

constexpr const char16_t* kName = u"JEX::Common::UI::FocusObject";

ConstantSpec constant(const char16_t* name, std::int64_t value) {
    return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
}

} // namespace

// Moving the focus belongs to the tab order, which is not built yet.
const ClassSpec& FocusObject::spec() {
    using MM = MethodModifier;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(kName), className(u"JEX::Common::UI::DisplayObject"), {},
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
            declareProperty(ApiInfo(1), u"nextTabKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0))),
            declareProperty(ApiInfo(1), u"prevTabKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0))),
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
    // Until the Border class exists no highlight can be set: the read is empty, null turns
    // the highlight off and a Border object cannot be taken yet.
    cls->registerMemberProperty(
        sym(u"highlightOnFocus"), 1,
        [of](IJEXObject* o) -> Variant {
            if (of(o).mHighlightOnFocus)
                notImplemented(kName, u"highlightOnFocus");
            return Variant();
        },
        [of](IJEXObject* o, Variant&& v) {
            if (v.isReference() && v.object())
                notImplemented(kName, u"highlightOnFocus");
            of(o).setHighlightOnFocus(BorderInfo(BorderStyle::NONE, 0, 0, QColor(0, 0, 0, 255), 0));
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"toolTipOnFocus"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).mToolTipOnFocus); },
        [of](IJEXObject* o, Variant&& v) { of(o).mToolTipOnFocus = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"<autoTabFocus>"), 8, [of, boolean](IJEXObject* o) { return boolean(of(o).mAutoTabFocus); },
        [of](IJEXObject* o, Variant&& v) { of(o).mAutoTabFocus = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    registerNotImplementedMethods(*cls, kName, {u"setFocus", u"moveFocus"});
    cls->registerMemberMethod(
        sym(u"<raiseGetFocus>"), 4,
        [](IJEXObject*, std::vector<Variant>&&) -> Variant { notImplemented(kName, u"<raiseGetFocus>"); }, N, -1);
    return cls;
}

// The highlight frame itself belongs to the focus handling, which is not built yet.
void FocusObject::setHighlightOnFocus(const BorderInfo& border) {
    mHighlightBorder = border;
    mHighlightOnFocus = border.style != BorderStyle::NONE;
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
