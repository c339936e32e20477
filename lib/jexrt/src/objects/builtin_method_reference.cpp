#include <jexrt/objects/builtin_method_reference.h>

#include "objects/builtin_shared.h"

#include "objects/invocable_class_members.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>
#include <jex/types/exception.h>

#include <QCoreApplication>
#include <QTextStream>

#include <typeinfo>

namespace jex::objects::builtin {

MethodReference::MethodReference(ActorContext& context, const symbol_t& name)
    : ChildlessObject(context), mClass(context.classManager().get(spec())), mName(name) {}

// The members go in reverse order: the binding, then the target (which the collector may
// then take too), then the name.
MethodReference::~MethodReference() = default;

IJEXObject::LocalReference MethodReference::create(ActorContext& context, const LocalReference& target,
                                                   const Method::Accessor& accessor) {
    JEX_ASSERT(accessor.valid());
    Reference::Local<MethodReference> reference =
        Reference::Local<MethodReference>::make(context, accessor.spec().name());
    reference->mTargetObject.assign(reference.handleId(), target.handleId());
    reference->mAccessor = accessor;
    return reference;
}

const symbol_t& MethodReference::rawSubType() const { return emptySymbol(); }

IJEXObject::LocalReference MethodReference::clone() {
    if (const LocalReference target = mTargetObject.toLocal())
        return create(context(), target, mAccessor);
    // Without its target there is nothing left to call: a bare reference keeps the name.
    return Reference::Local<MethodReference>::make(context(), mName);
}

Parcel MethodReference::marshal() { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

void MethodReference::unmarshal(Parcel&) { throw exceptions::SYS::ObjectAccess_NonMarshallableObject(); }

Property::Accessor MethodReference::property(const symbol_t& name, std::int64_t depth) {
    return mClass.findMemberProperty(this, name, depth);
}

IJEXObject::PropertyMap MethodReference::enumVisibleProperties() { return mClass.enumMemberProperties(this); }

Method::Accessor MethodReference::method(const symbol_t& name, std::int64_t depth) {
    return mClass.findMemberMethod(this, name, depth);
}

IJEXObject::MethodMap MethodReference::enumVisibleMethods() { return mClass.enumMemberMethods(this); }

void MethodReference::validateLinkeableParent(const LocalReference& parent) const {
    throw exceptions::SYS::ObjectAccess_UnsupportedChildType(mClass.name(), parent->cls().name());
}

// A tree that links a method reference asks validateLinkeableParent first, which refuses;
// these two only keep the reference as it is should a link be tried anyway.
void MethodReference::_setName(const symbol_t&) {}

void MethodReference::_setParent(const LocalReference&) {}

Variant MethodReference::fncInvoke(std::vector<Variant>&& arguments) {
    // The local reference keeps the target alive for the call.
    const LocalReference target = mTargetObject.toLocal();
    if (target && mAccessor.valid())
        return mAccessor.invoke(std::move(arguments), false);
    Log::w(LogType::Runtime, [&](QTextStream& s) { s << "destroyed method call : '" << mName.str().q_str() << "'"; });
    return Variant();
}

const MethodReference* MethodReference::passesCallsOn(const IJEXObject& object) {
    // Every callable object passes here, so the dynamic type is told by the address of its
    // type information alone (no name comparison); should a method reference ever carry
    // another copy of it, it merely takes the ordinary road.
    if (&typeid(object) != &typeid(MethodReference))
        return nullptr;
    const auto& reference = static_cast<const MethodReference&>(object);
    static const symbol_t& invokeName = invocable::invoke();
    const Method::Accessor& bound = reference.mAccessor;
    if (!bound.valid() || bound.spec().name() == invokeName)
        return nullptr;
    return &reference;
}

Method::Accessor MethodReference::directCallee(IJEXObject& object, LocalReference& target) {
    const MethodReference* reference = passesCallsOn(object);
    if (!reference || reference->context().callTimeProfiler())
        return {};
    target = reference->mTargetObject.toLocal();
    if (!target)
        return {};
    return reference->mAccessor;
}

void MethodReference::coreDump(Dump& dump) const {
    ObjectDumpFXSection section(dump);
    section.writeTaggedInt64(1, serialOf(handleId()));
    section.writeTaggedInt(2, dump.classNumber(mClass.name()));
    section.writeTaggedString(3, rawSubType().str());
    section.writeTaggedInt(4, static_cast<std::int32_t>(nodeType()));
    section.writeTaggedString(5, mName.str());
    section.close();
}

Reference::Local<MethodReference> MethodReference::self() const {
    return Reference::Local<MethodReference>(handleId());
}

QString MethodReference::tr(const char* text, const char* disambiguation, int n) {
    static const std::string context = demangle(typeid(MethodReference));
    return QCoreApplication::translate(context.c_str(), text, disambiguation, n);
}

void MethodReference::_jex_class_definition_assert() const { JEX_ASSERT_X(false, "# for compiler check"); }

} // namespace jex::objects::builtin
