#include "base/declared_class.h"

#include <jexrt/objects/builtin_mixin_object.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/exceptions/sys_errors.h>

#include <jex/types/qname.h>

namespace jex::objects::compatible {

namespace {

qname_t qualified(const char16_t* name) {
    return name ? qname_t::fromString(string_t(name)) : qname_t();
}

} // namespace

ClassSpec declaredSpec(const char16_t* name, const char16_t* base, const ClassSpec* baseSpec,
                       const std::vector<const char16_t*>& mixins, Making making) {
    std::vector<qname_t> mixinNames;
    mixinNames.reserve(mixins.size());
    for (const char16_t* mixin : mixins)
        mixinNames.push_back(qualified(mixin));
    ClassFeature features = ClassFeature::Mixin;
    if (making != Making::Mixin)
        features = baseSpec ? baseSpec->features() & ~ClassFeature::KindMask : ClassFeature::None;
    return ClassSpec(ApiInfo(1), qualified(name), making == Making::Mixin ? qname_t() : qualified(base), mixinNames,
                     features, {}, {}, {}, {}, {}, {}, symbol_t(), {});
}

std::unique_ptr<Class> makeDeclared(ActorContext& context, const ClassSpec& spec, Making making) {
    switch (making) {
    case Making::Mixin: {
        // Each host's part names the mixin class, which exists only once makeMixin returns.
        auto made = std::make_shared<const Class*>(nullptr);
        std::unique_ptr<Class> cls = Class::makeMixin(
            context, spec,
            [made](IJEXObject& host) -> std::unique_ptr<IJEXMixinObject> {
                return std::make_unique<builtin::MixinObject>(host, **made);
            },
            {});
        *made = cls.get();
        return cls;
    }
    case Making::OnBase:
        if (const Class* base = context.classManager().find(spec.super()); base && base->factory())
            return Class::make(context, spec, base->factory(), {});
        break;
    case Making::Own:
        break;
    }
    return Class::make(
        context, spec,
        [](ActorContext&, const Class& cls, const symbol_t&) -> Reference::Local<IJEXObject> {
            throw exceptions::SYS::Internal_NotImplemented(cls.name().str());
        },
        {});
}

} // namespace jex::objects::compatible
