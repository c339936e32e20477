// The property description: whether the property is static and whether it is read-only, both
// set by its script constructor.

#include <jex_ide/objects/virtual_property_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ide::virtual_classes {

using core::sym;

PropertyObject::PropertyObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

PropertyObject::~PropertyObject() = default;

const ClassSpec& PropertyObject::spec() {
    static const ClassSpec spec = declare(u"JEX::IDE::__virtual::__Property",
                                          {core::readOnly(u"isStatic", u"bool"), core::readOnly(u"isReadOnly", u"bool")},
                                          {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None,
                                                               core::signature(u"void (bool static, bool readOnly)"))},
                                          sym(u"isStatic"));
    return spec;
}

std::unique_ptr<Class> PropertyObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), &Object::make<PropertyObject>, {});
    cls->registerMemberProperty(
        sym(u"isStatic"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<PropertyObject*>(o)->mStatic)); }, {},
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberProperty(
        sym(u"isReadOnly"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<PropertyObject*>(o)->mReadOnly)); }, {},
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<PropertyObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant PropertyObject::constructor(std::vector<Variant>&& args) {
    mStatic = args.at(0).toBoolean();
    mReadOnly = args.at(1).toBoolean();
    return Variant();
}

} // namespace jex::objects::ide::virtual_classes
