#include <jexrt/objects/builtin_mixin_object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>
#include <jexrt/runtime/reflect_key.h>
#include <jexrt/runtime/variant.h>

#include <utility>

namespace jex::objects::builtin {

MixinObject::MixinObject(IJEXObject& host, const Class& mixinClass)
    : IJEXMixinObject(host, mixinClass), mContext(host.context()), mHostClass(host.cls()) {}

void MixinObject::onCloning(IJEXMixinObject* /*clone*/) const {}

const symbol_t& MixinObject::name() const { return host().name(); }

Property::Accessor MixinObject::property(const symbol_t& name, std::int64_t depth) {
    return host().property(name, depth);
}

Method::Accessor MixinObject::method(const symbol_t& name, std::int64_t depth) {
    return host().method(name, depth);
}

void MixinObject::notifyChange(const symbol_t& propName) {
    if (host().isMonitorable())
        mContext.pvo().notify(reflect::Key(&host(), propName));
}

void MixinObject::regSync() { mContext.objectManager().regSync(handleId()); }

// Recomputed per call: the walk is as short as the host's class chain, and the host class
// does not change, so caching would only add a field every part pays for.
std::int64_t MixinObject::mixinDepth() const { return mHostClass.getDepthInThisClass(mixinClass()); }

Property::Accessor MixinObject::superProperty(const symbol_t& name) { return host().property(name, mixinDepth()); }

Method::Accessor MixinObject::superMethod(const symbol_t& name) { return host().method(name, mixinDepth()); }

Variant MixinObject::getSuperPropertyValue(const symbol_t& name) {
    const Property::Accessor accessor = superProperty(name);
    return accessor ? accessor.get() : Variant();
}

void MixinObject::setSuperPropertyValue(const symbol_t& name, Variant&& value) {
    if (const Property::Accessor accessor = superProperty(name))
        accessor.set(std::move(value), false);
}

Variant MixinObject::invokeSuper(const symbol_t& name, std::vector<Variant>&& arguments, bool fromScript) {
    const Method::Accessor accessor = superMethod(name);
    return accessor ? accessor.invoke(std::move(arguments), fromScript) : Variant();
}

Variant MixinObject::invokeSuperStatic(const qname_t& className, const symbol_t& methodName,
                                       std::vector<Variant>&& arguments) {
    const Method::Accessor accessor = IJEXObject::staticMethod(mContext, className, methodName, -1);
    return accessor ? accessor.invoke(std::move(arguments), false) : Variant();
}

} // namespace jex::objects::builtin
