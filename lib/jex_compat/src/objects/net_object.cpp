#include <jex_compat/objects/net_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

namespace jex::objects::compatible {

using core::sym;

const ClassSpec& NetObject::spec() {
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject")), qname_t(),
        {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::ObjectBase"))}, ClassFeature::Mixin, {}, {}, {},
        {}, {core::declareMethod(ApiInfo::hidden(5), u"cache", MethodModifier::None, core::signature(u"void (str url, ... params)"))},
        {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> NetObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::makeMixin(
        context, spec(),
        [](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
            return std::make_unique<NetObject>(host, Class::getClassFromSpec(host, spec()));
        },
        {});
    cls->registerMemberMethod(
        sym(u"cache"), 5,
        [](IJEXObject* o, std::vector<Variant>&& args) {
            return static_cast<NetObject&>(Class::getMixinObjectFromSpec(*o, spec())).fncCache(std::move(args));
        },
        NodeType::Normal, -1);
    return cls;
}

// The core application's "cache" does the fetching.
Variant NetObject::fncCache(std::vector<Variant>&& args) {
    static const qname_t application = qname_t::fromString(string_t(u"JEX::Common::Core::Application"));
    return invokeSuperStatic(application, sym(u"cache"), std::move(args));
}

} // namespace jex::objects::compatible
