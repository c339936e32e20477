// The method description: whether the method is static, set by its script constructor.

#include <jex_ide/objects/virtual_method_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ide::virtual_classes {

using core::sym;

MethodObject::MethodObject(ActorContext& context, const Class& cls, const symbol_t& name) : Object(context, cls, name) {}

MethodObject::~MethodObject() = default;

const ClassSpec& MethodObject::spec() {
    static const ClassSpec spec =
        declare(u"JEX::IDE::__virtual::__Method", {core::readOnly(u"isStatic", u"bool")},
                {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, core::signature(u"void (bool static)"))},
                sym(u"isStatic"));
    return spec;
}

std::unique_ptr<Class> MethodObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), &Object::make<MethodObject>, {});
    cls->registerMemberProperty(
        sym(u"isStatic"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<MethodObject*>(o)->mStatic)); }, {},
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<MethodObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant MethodObject::constructor(std::vector<Variant>&& args) {
    mStatic = args.at(0).toBoolean();
    return Variant();
}

} // namespace jex::objects::ide::virtual_classes
