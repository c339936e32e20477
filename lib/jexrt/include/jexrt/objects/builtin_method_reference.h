#pragma once

// A method taken as a value: one method bound to one target object (for a static method,
// the class object of its class), callable like a function through "<invoke>". Its script
// class is "__builtin::__MethodReference". The method reference keeps its target alive; a
// call on a target that is gone anyway (destroyed by force) only logs and yields null.
//
// A method reference stands alone: no parent, no children, no sub type.

#include <jexrt/interfaces/interface.h>
#include <jexrt/objects/builtin_childless_object.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex {

class ActorContext;
class Class;
class ClassSpec;
class Variant;

namespace objects::builtin {

class MethodReference : public ChildlessObject {
public:
    // An unbound reference named name; create binds one.
    MethodReference(ActorContext& context, const symbol_t& name);
    ~MethodReference() override;

    // A new method reference calling accessor's method on target (null target: none). The
    // accessor must name a method.
    static LocalReference create(ActorContext& context, const LocalReference& target,
                                 const Method::Accessor& accessor);

    // --- the script class "__builtin::__MethodReference" ---
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // What the reference is bound to.
    const Method::Accessor& accessor() const noexcept { return mAccessor; }

    // The method that a call of `object` may run directly when `object` is a method reference
    // whose own "<invoke>" would only pass the call on unchanged: its bound method, with
    // `target` set to keep the method's target for the call as "<invoke>" does. Empty for any
    // other object, for a reference whose target is gone (its "<invoke>" logs) or bound to an
    // "<invoke>" (which answers for its constness on its own), and while the call-time
    // profiler runs (it times "<invoke>" too).
    static Method::Accessor directCallee(IJEXObject& object, LocalReference& target);
    // The method reference that `object` is, when its calls may go to its bound method as
    // directCallee's do (the profiler aside, which is asked at each call); else null.
    static const MethodReference* passesCallsOn(const IJEXObject& object);
    Handle::Id targetId() const noexcept { return mTargetObject.handleId(); }

    // --- identity ---
    const symbol_t& name() const override { return mName; }
    const Class& cls() const override { return mClass; }
    const symbol_t& rawSubType() const override;
    // A new reference to the same target and method; a bare one when the target is gone.
    LocalReference clone() override;
    // ObjectAccess_NonMarshallableObject.
    Parcel marshal() override;
    void unmarshal(Parcel& parcel) override;
    NodeType nodeType() const override { return NodeType::Normal; }
    bool isMonitorable() const override { return false; }
    bool setMonitorable() override { return false; }

    // --- members: those of "__builtin::__MethodReference" ---
    Property::Accessor property(const symbol_t& name, std::int64_t depth) override;
    PropertyMap enumVisibleProperties() override;
    Method::Accessor method(const symbol_t& name, std::int64_t depth) override;
    MethodMap enumVisibleMethods() override;

    // --- the tree: none ---
    LocalReference getParent() const override { return {}; }
    // Any parent is refused before the tree changes: ObjectAccess_UnsupportedChildType.
    void validateLinkeableParent(const LocalReference& parent) const override;

    // Neither takes effect: the name stays the method's and there is never a parent.
    void _setName(const symbol_t& name) override;
    void _setParent(const LocalReference& parent) override;

    void coreDump(Dump& dump) const override;

protected:
    // The body of "<invoke>": the bound method's result, or null (with a warning) when the
    // target is gone or nothing is bound. The method's own exceptions pass unchanged.
    Variant fncInvoke(std::vector<Variant>&& arguments);

private:
    Reference::Local<MethodReference> self() const;
    static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);
    void _jex_class_definition_assert() const;

    const Class& mClass;
    const symbol_t mName;
    Reference::Strong<IJEXObject> mTargetObject;
    Method::Accessor mAccessor;
};

} // namespace objects::builtin
} // namespace jex
