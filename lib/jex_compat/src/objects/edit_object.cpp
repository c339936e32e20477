#include <jex_compat/objects/edit_object.h>

#include "objects/edit_support.h"

#include <jex_core/declaration_text.h>
#include <jex_core/objects/byte_array_object.h>

#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/types/assert.h>


namespace jex::objects::compatible {

using core::sym;

namespace {

constexpr PropertyModifier kEditReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

EditObject& editPartOf(IJEXObject* host) {
    return static_cast<EditObject&>(Class::getMixinObjectFromSpec(*host, EditObject::spec()));
}

PropertySpec editProperty(ApiInfo api, const char16_t* name, TypeInfo type, Validator validator = Validator()) {
    return PropertySpec(api, symbol_t(string_t(name)), kEditReadWrite, std::move(type), std::move(validator), {});
}

Validator editRange(std::int64_t low, std::int64_t high) {
    return Validator::Range(Primitive::Integer(low), Primitive::Integer(high));
}

} // namespace

EditObject::EditObject(IJEXObject& host, const Class& mixinClass) : MixinObject(host, mixinClass) {}

EditObject::~EditObject() = default;

const ClassSpec& EditObject::spec() {
    const ApiInfo api = ApiInfo::hidden(5);
    const ApiInfo api8 = ApiInfo::hidden(8);
    static const ClassSpec spec(
        api, qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::EditObject")), qname_t(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusObject")),
         qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericVerticalAlign"))},
        ClassFeature::Mixin, {}, {}, {},
        {editProperty(api, u"imeZoomRatio", TypeInfo::Integer(false), editRange(0, 4)),
         editProperty(api, u"imeCodeInput", TypeInfo::Boolean(false)),
         editProperty(api, u"showCaret", TypeInfo::Boolean(false)),
         editProperty(api, u"border", TypeInfo::Boolean(false)),
         core::declareProperty(api8, u"value", kEditReadWrite, u"_prim"),
         editProperty(api8, u"bgColor", TypeInfo::Integer(false), editRange(0, 116)),
         editProperty(api8, u"<borderType>", TypeInfo::Integer(false))},
        {core::declareMethod(api, u"onEvent", MethodModifier::None, core::signature(u"bool (_ref event)"))}, {},
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> EditObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::makeMixin(
        context, spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<EditObject>(host, Class::getClassFromSpec(host, spec()));
        },
        // After the host class's own initializer: the previous generation's edits align to 1.
        [](const Reference::Local<IJEXObject>& host) {
            JEX_ASSERT(host);
            host->property(sym(u"verticalAlign"), -1).set(Variant(Primitive::Integer(1)), false);
        });
    constexpr NodeType N = NodeType::Normal;
    const auto integer = [](std::int64_t n) { return Variant(Primitive::Integer(n)); };
    const auto boolean = [](bool b) { return Variant(Primitive::Boolean(b)); };
    cls->registerMemberProperty(
        sym(u"imeZoomRatio"), 5, [integer](IJEXObject* o) { return integer(editPartOf(o).mImeZoomRatio); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).mImeZoomRatio = v.toInteger(); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"imeCodeInput"), 5, [boolean](IJEXObject* o) { return boolean(editPartOf(o).mImeCodeInput); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).mImeCodeInput = v.toBoolean(); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"showCaret"), 5,
        [boolean](IJEXObject* o) { return boolean(editPartOf(o).getSuperPropertyValue(sym(u"<showCaret>")).toBoolean()); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).setSuperPropertyValue(sym(u"<showCaret>"), std::move(v)); },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"border"), 5, [boolean](IJEXObject* o) { return boolean(editPartOf(o).mBorder); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).setBorderShown(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"value"), 8, [](IJEXObject* o) { return editPartOf(o).getSuperPropertyValue(sym(u"value")); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).setValue(std::move(v)); }, TypeInfo(), N);
    cls->registerMemberProperty(
        sym(u"bgColor"), 8,
        [integer](IJEXObject* o) { return integer(editPartOf(o).getSuperPropertyValue(sym(u"bgColor")).toInteger()); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).setBgColor(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"<borderType>"), 8, [integer](IJEXObject* o) { return integer(editPartOf(o).mBorderType); },
        [](IJEXObject* o, Variant&& v) { editPartOf(o).setBorderType(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberMethod(
        sym(u"onEvent"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) { return editPartOf(o).fncOnEvent(std::move(args)); }, N);
    return cls;
}

void EditObject::setBorderShown(bool shown) {
    mBorder = shown;
    setSuperPropertyValue(sym(u"border"), Variant(Primitive::Integer(mBorder ? mBorderType : -1)));
}

void EditObject::setBorderType(std::int64_t kind) {
    mBorderType = kind;
    setSuperPropertyValue(sym(u"border"), Variant(Primitive::Integer(mBorder ? mBorderType : -1)));
}

void EditObject::setValue(Variant&& value) {
    Primitive primitive;
    const bool bytes = value.isBinary() || dynamic_cast<core::ByteArrayObject*>(value.object()) != nullptr;
    if (bytes) {
        const binary_t binary = std::move(value).toBinary();
        value = Variant(Primitive::NativeString(std::string(binary->constData(), binary.size())));
    }
    setSuperPropertyValue(sym(u"value"), std::move(value));
}

void EditObject::setBgColor(std::int64_t number) {
    setSuperPropertyValue(sym(u"bgColor"), Variant(Primitive::Integer(number)));
    const QString id = getSuperPropertyValue(sym(u"_styleSheetId")).toQString();
    const QString rule = readOnlyBackgroundRule(context(), id, number);
    setSuperPropertyValue(sym(u"_optionalStyle"), Variant(Primitive::String(string_t(rule))));
}

Variant EditObject::fncOnEvent(std::vector<Variant>&& args) {
    static const qname_t coreEvent = qname_t::fromString(string_t(u"JEX::Common::Core::Event"));
    JEX_ASSERT_X(!args.empty() && args[0].isReference(), "the event hook is handed an event object");
    const Reference::Local<IJEXObject> object = args[0].toReference(context(), TypeInfo::Any());
    auto* event = object ? dynamic_cast<IJEXEventObject*>(object.get()) : nullptr;
    // An event without a number is the current generation's: a drop may need the old form.
    if (event && object->cls().inheritsFrom(coreEvent) && !event->getAllSpecialEventProperty().count(sym(u"reason"))) {
        if (const Method::Accessor dropped = method(sym(u"<processEventDropped>"), -1)) {
            if (dropped.invoke(std::vector<Variant>(args), false).toBoolean())
                return Variant(Primitive::True());
        }
    }
    if (!superMethod(sym(u"onEvent")))
        return Variant(Primitive::False());
    return invokeSuper(sym(u"onEvent"), std::move(args), true);
}

} // namespace jex::objects::compatible
