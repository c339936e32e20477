#pragma once

// The base of the class libraries' mixin parts: the per-host state of one mixin class, with
// access to the host's members and "super" access to the host's members as the levels below
// the mixin (base classes of the class that names it, mixins named before it) define them.
// A mixin part lives exactly as long as its host, which owns it; it is used on the host's
// actor thread only.

#include <jexrt/interfaces/mixin_interface.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/property.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <cstdint>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class IJEXObject;
class Variant;

namespace objects::builtin {

class MixinObject : public IJEXMixinObject {
public:
    // Called while the host is being constructed: only the host's context and class are read.
    MixinObject(IJEXObject& host, const Class& mixinClass);

    // Parts without state of their own have nothing to copy.
    void onCloning(IJEXMixinObject* clone) const override;

    // The host's class (not the mixin class).
    const Class& cls() const noexcept { return mHostClass; }
    ActorContext& context() const noexcept { return mContext; }
    const symbol_t& name() const;

    // The host's members; a depth of -1 searches every level.
    Property::Accessor property(const symbol_t& name, std::int64_t depth);
    Method::Accessor method(const symbol_t& name, std::int64_t depth);

    // Records a change of the host's property; nothing while the host is not monitorable.
    void notifyChange(const symbol_t& propName);
    // Queues the host for the actor's next synchronisation pass.
    void regSync();

protected:
    // The host's members as the levels below this mixin define them (empty when none does).
    Property::Accessor superProperty(const symbol_t& name);
    Method::Accessor superMethod(const symbol_t& name);

    // A missing super member is not an error: reads and invocations give the empty Variant,
    // writes do nothing.
    Variant getSuperPropertyValue(const symbol_t& name);
    void setSuperPropertyValue(const symbol_t& name, Variant&& value);
    Variant invokeSuper(const symbol_t& name, std::vector<Variant>&& arguments, bool fromScript);
    // A static method of the named class of the host's actor; ClassAccess_ClassNotFound for an
    // unknown class.
    Variant invokeSuperStatic(const qname_t& className, const symbol_t& methodName,
                              std::vector<Variant>&& arguments);

private:
    // The level of this mixin in the host's class chain, -1 when the chain does not hold it.
    std::int64_t mixinDepth() const;

    ActorContext& mContext;
    const Class& mHostClass;
};

} // namespace objects::builtin
} // namespace jex
