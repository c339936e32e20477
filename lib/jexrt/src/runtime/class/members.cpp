// Making the three member kinds (and the part they share); the checks here catch class-library
// defects at make time.

#include "objects/invocable_class_members.h"
#include "services/script_method.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/constant.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/method.h>
#include <jexrt/runtime/method_signature.h>
#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>
#include <jexrt/vm/call_arguments.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex {

namespace {

[[noreturn]] void invalidAccessor(const char* which, const Class& cls, const PropertySpec& spec) {
    Log::f(LogType::ClsLib, [&](QTextStream& s) {
        s << "Property definition error : invalid " << which << " '" << cls.name().str() << '.' << spec.name().str()
          << '\'';
    });
}

} // namespace

template <class Spec>
ActorContext& ClassMember<Spec>::context() const noexcept {
    return mClass->context();
}

template class ClassMember<MethodSpec>;
template class ClassMember<PropertySpec>;
template class ClassMember<ConstantSpec>;

Method::Method(const Class& cls, const MethodSpec& spec, std::int64_t depth, Invoker&& invoker)
    : ClassMember(cls, spec, depth), mInvoker(std::move(invoker)), mScriptBody(mInvoker.target<ScriptMethod>()),
      mDirect(mInvoker.target<Direct>()), mInvokes(spec.name() == objects::builtin::invocable::invoke()) {}

Variant Method::Direct::operator()(IJEXObject* target, std::vector<Variant>&& arguments) const {
    return function(*context, target, vm::CallArguments(arguments));
}

std::uint8_t Method::keptResultOf(const MethodSpec& spec) {
    const std::vector<MethodSignature>& signatures = spec.signatures();
    if (signatures.empty())
        return kKeepsNoResult;
    const TypeInfo& type = signatures.front().returnType();
    if (type.isUnspecified())
        return kKeepsAnyResult;
    if (signatures.size() == 1 && type.isPrimitive() && !type.isNullable())
        return static_cast<std::uint8_t>(type.primitiveType());
    return kKeepsNoResult;
}

std::uint8_t Method::findKeptResult() const {
    const std::uint8_t kept = keptResultOf(spec());
    mKeptResult.store(kept, std::memory_order_relaxed);
    return kept;
}

std::unique_ptr<Method> Method::Make(const Class& cls, const MethodSpec& spec, std::int64_t depth, Invoker invoker) {
    if (!invoker) {
        Log::e(LogType::ClsLib, [&](QTextStream& s) {
            s << "Method definition error : invalid invoker '" << spec.name().str() << '\'';
        });
        JEX_ASSERT_X(false, "# assertion failed");
    }
    return std::unique_ptr<Method>(new Method(cls, spec, depth, std::move(invoker)));
}

std::unique_ptr<Method> Method::Make(const Class& cls, const MethodSpec& spec, std::int64_t depth,
                                     const Method& other) {
    return Make(cls, spec, depth, Invoker(other.mInvoker));
}

std::unique_ptr<Method> Method::Make(const Class& cls, std::int64_t depth, const Method& other) {
    return Make(cls, *other.mSpec, depth, Invoker(other.mInvoker));
}

std::unique_ptr<Method> Method::clone() const {
    return Make(*mClass, *mSpec, mDepth, *this);
}

std::unique_ptr<Property> Property::Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                         Getter getter, Setter setter, const PlainValue& plain) {
    const bool overrideNoImpl = flagged(spec.modifiers() & PropertyModifier::OverrideNoImpl);
    // An inherited implementation may offer more than the overriding declaration allows.
    if (overrideNoImpl) {
        if (!spec.isReadable())
            getter = nullptr;
        if (!spec.isWritable())
            setter = nullptr;
    }
    if (spec.isReadable() != static_cast<bool>(getter))
        invalidAccessor("getter", cls, spec);
    if (spec.isWritable() ? !setter : (setter && !overrideNoImpl))
        invalidAccessor("setter", cls, spec);
    // What is left of the getter and setter keeps what they are.
    PlainValue kept = plain;
    kept.reads = kept.reads && getter;
    kept.writes = kept.writes && setter;
    return std::unique_ptr<Property>(
        new Property(cls, spec, depth, std::move(getter), std::move(setter), std::move(kept)));
}

std::unique_ptr<Property> Property::Make(const Class& cls, const PropertySpec& spec, std::int64_t depth,
                                         const Property& other) {
    return Make(cls, spec, depth, Getter(other.mGetter), Setter(other.mSetter), other.mPlain);
}

std::unique_ptr<Property> Property::Make(const Class& cls, std::int64_t depth, const Property& other) {
    return Make(cls, *other.mSpec, depth, Getter(other.mGetter), Setter(other.mSetter), other.mPlain);
}

std::unique_ptr<Property> Property::clone() const {
    return Make(*mClass, *mSpec, mDepth, *this);
}

std::unique_ptr<Constant> Constant::Make(const Class& cls, const ConstantSpec& spec, std::int64_t depth) {
    return std::unique_ptr<Constant>(new Constant(cls, spec, depth));
}

std::unique_ptr<Constant> Constant::Make(const Class& cls, std::int64_t depth, const Constant& other) {
    return Make(cls, *other.mSpec, depth);
}

} // namespace jex
