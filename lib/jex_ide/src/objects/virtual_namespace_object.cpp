// The namespace description: the package flag its script constructor sets.

#include <jex_ide/objects/virtual_namespace_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <utility>

namespace jex::objects::ide::virtual_classes {

using core::sym;

NamespaceObject::NamespaceObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : Object(context, cls, name) {}

NamespaceObject::~NamespaceObject() = default;

const ClassSpec& NamespaceObject::spec() {
    static const ClassSpec spec =
        declare(u"JEX::IDE::__virtual::__Namespace", {core::readOnly(u"isPackage", u"bool")},
                {core::declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, core::signature(u"void (bool package)"))},
                sym(u"isPackage"));
    return spec;
}

std::unique_ptr<Class> NamespaceObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), &Object::make<NamespaceObject>, {});
    cls->registerMemberProperty(
        sym(u"isPackage"), 1,
        [](IJEXObject* o) { return Variant(Primitive::Boolean(static_cast<NamespaceObject*>(o)->mPackage)); }, {},
        TypeInfo::Boolean(false), NodeType::Normal);
    cls->registerMemberMethod(
        sym(u"<init>"), 1,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<NamespaceObject*>(o)->constructor(std::move(args));
        },
        NodeType::Normal);
    return cls;
}

Variant NamespaceObject::constructor(std::vector<Variant>&& args) {
    mPackage = args.at(0).toBoolean();
    return Variant();
}

} // namespace jex::objects::ide::virtual_classes
