// The worksheet error value class: its declaration with the ErrorType constants, its script
// constructor, its two read-only properties and cloning that carries the type.

#include <jex_ui_spread/objects/spread_error_object.h>

#include <jex_ui_spread/extras/spread_cell.h>
#include <jex_ui_spread/objects/spread_cell_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/typeinfo.h>

#include <utility>

namespace jex::objects::spread {
namespace {

using core::constant;
using core::sym;

SpreadErrorObject& errorOf(IJEXObject* object) {
    return *static_cast<SpreadErrorObject*>(object);
}

} // namespace

SpreadErrorObject::SpreadErrorObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

SpreadErrorObject::~SpreadErrorObject() = default;

const ClassSpec& SpreadErrorObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), qname_t::fromString(string_t(u"JEX::Common::Spread::SpreadError")),
        qname_t::fromString(string_t(u"JEX::Common::Core::Object")), {}, ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"ErrorType"), EnumType::Enum,
                  {constant(u"ERROR_NONE", 0), constant(u"ERROR_NA", 1), constant(u"ERROR_VALUE", 2),
                   constant(u"ERROR_REF", 3), constant(u"ERROR_DIV0", 4), constant(u"ERROR_NUM", 5),
                   constant(u"ERROR_NAME", 6), constant(u"ERROR_NULL", 7), constant(u"ERROR_FUNCTION", 8),
                   constant(u"ERROR_UNSPT", 9)})},
        {}, {}, {core::readOnly(u"errorName", u"str"), core::readOnly(u"errorType", u"int")},
        {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, core::signature(u"void ([int type])"))}, {},
        sym(u"errorName"), {});
    return spec;
}

std::unique_ptr<Class> SpreadErrorObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadErrorObject>::make(c, k, name));
        },
        {});
    cls->registerMemberProperty(
        sym(u"errorName"), 1, [](IJEXObject* o) { return Variant(Primitive::String(errorOf(o).errorName())); }, {},
        TypeInfo::String(false), NodeType::Normal, -1);
    cls->registerMemberProperty(
        sym(u"errorType"), 1, [](IJEXObject* o) { return Variant(Primitive::Integer(errorOf(o).rawErrorType())); },
        {}, TypeInfo::Integer(false), NodeType::Normal, -1);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) { return errorOf(o).constructor(std::move(args)); },
        NodeType::Normal, -1);
    return cls;
}

const string_t& SpreadErrorObject::errorName() const {
    return SpreadCell::errorNameFromType(mErrorType);
}

Variant SpreadErrorObject::errorValue() const {
    if (mErrorType == 0)
        return Variant();
    SpreadCell::throwError(mErrorType);
}

constants::ErrorType SpreadErrorObject::carriedError(const Variant& value) {
    // Most values are primitives: only a reference is looked at.
    if (!value.isReference())
        return constants::ERROR_NONE;
    const IJEXObject* object = value.object();
    if (const auto* error = dynamic_cast<const SpreadErrorObject*>(object))
        return error->errorType();
    if (const auto* cell = dynamic_cast<const SpreadCellObject*>(object))
        return static_cast<constants::ErrorType>(cell->errorType());
    return constants::ERROR_NONE;
}

void SpreadErrorObject::raiseCarried(const Variant& value) {
    const constants::ErrorType type = carriedError(value);
    if (type != constants::ERROR_NONE)
        SpreadCell::throwError(type);
}

Variant SpreadErrorObject::constructor(std::vector<Variant>&& args) {
    if (!args.empty())
        setErrorType(args[0].toInteger());
    return Variant();
}

void SpreadErrorObject::onCloning(IJEXObject& target) const {
    core::Object::onCloning(target);
    dynamic_cast<SpreadErrorObject&>(target).mErrorType = mErrorType;
}

} // namespace jex::objects::spread
