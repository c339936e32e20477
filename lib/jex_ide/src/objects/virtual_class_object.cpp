// The class description: the qualified name of its base class, set by its script constructor.

#include <jex_ide/objects/virtual_class_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ide::virtual_classes {

using core::sym;

ClassObject::ClassObject(ActorContext& context, const Class& cls, const symbol_t& name) : Object(context, cls, name) {}

ClassObject::~ClassObject() = default;

const ClassSpec& ClassObject::spec() {
    static const ClassSpec spec = declare(
        u"JEX::IDE::__virtual::__Class", {core::readOnly(u"superclass", u"str")},
        {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, core::signature(u"void (str superclass)"))},
        sym(u"superclass"));
    return spec;
}

std::unique_ptr<Class> ClassObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), &Object::make<ClassObject>, {});
    cls->registerMemberProperty(
        sym(u"superclass"), 1,
        [](IJEXObject* o) { return Variant(Primitive::String(static_cast<ClassObject*>(o)->mSuperclass.str())); }, {},
        TypeInfo::String(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<ClassObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant ClassObject::constructor(std::vector<Variant>&& args) {
    mSuperclass = qname_t::fromString(args.at(0).toString());
    return Variant();
}

} // namespace jex::objects::ide::virtual_classes
