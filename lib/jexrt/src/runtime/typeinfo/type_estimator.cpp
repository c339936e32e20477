#include <jexrt/runtime/type_estimator.h>

#include "runtime/typeinfo/type_estimator_reference.h"

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/method.h>

#include <jex/types/sys_errors.h>

namespace jex {

namespace {

using Classification = TypeInfo::Classification;
using Config = TypeEstimator::Config;

bool casting(Config config) noexcept { return flagged(config & Config::Cast); }

// A primitive target: the value cast to the declared primitive type.
bool fitPrimitive(Variant& value, const TypeInfo& to_type, Config config, Variant& out) {
    if (to_type.isNullable() && value.isNullReference()) {
        out = Primitive::Null();
        return true;
    }
    // A primitive is cast where it lies and handed on as it is when it has the declared type:
    // every read and write of a primitive property comes this way.
    if (value.isPrimitive()) {
        Primitive& val = value.getPrimitive();
        const bool declared = val.type() == to_type.primitiveType();
        if (!declared && !casting(config))
            return false;
        JEX_ASSERT(to_type.primitiveType() != Primitive::Type::Void || val.isVoid());
        if (!declared)
            val = std::move(val).cast(to_type.primitiveType());
        out = std::move(value);
        return true;
    }
    if (!casting(config))
        return false;
    Primitive val = value.toPrimitive();
    JEX_ASSERT(to_type.primitiveType() != Primitive::Type::Void || val.isVoid());
    out = std::move(val).cast(to_type.primitiveType());
    return true;
}

// Any primitive: a primitive as it is, an object (only when casting) as its unboxed value.
bool fitAnyPrimitive(Variant& value, Config config, Variant& out) {
    if (value.isPrimitive()) {
        out = std::move(value);
        return true;
    }
    if (!casting(config))
        return false;
    out = value.toPrimitive();
    return true;
}

// Readable, writable, table and class-instance targets accept only objects that answer for
// the capability (a "read" or "write" found as a script's call finds it); the value is handed
// on unchanged.
bool fitCapability(Variant& value, const TypeInfo& to, Variant& out) {
    if (value.isNullReference()) {
        if (!to.isNullable())
            return false;
        out = Variant::LocalReference();
        return true;
    }
    if (!value.isReference())
        return false;
    IJEXObject* ref = value.object();
    JEX_ASSERT(ref);
    const auto answers = [&value, ref](const symbol_t& name) {
        return static_cast<bool>(
            ref->context().engine().findInvocable(value.toReference(ref->context(), TypeInfo()), name, -1).first);
    };
    bool accepted = false;
    switch (to.classification()) {
    case Classification::Readable: {
        static const symbol_t read(u"read");
        accepted = answers(read);
        break;
    }
    case Classification::Writable: {
        static const symbol_t write(u"write");
        accepted = answers(write);
        break;
    }
    case Classification::Table:
        accepted = dynamic_cast<IJEXTableObject*>(ref) != nullptr;
        break;
    default:
        accepted = ref->isClassInstance();
        break;
    }
    if (accepted)
        out = std::move(value);
    return accepted;
}

// Any object: a primitive (only when casting) is boxed by its own kind.
bool fitAnyReference(ActorContext& context, Variant& value, const TypeInfo& to, Config config, Variant& out) {
    if (value.isNullReference()) {
        if (!to.isNullable())
            return false;
        out = Variant::LocalReference();
        return true;
    }
    if (value.isReference()) {
        out = std::move(value);
        return true;
    }
    if (!casting(config))
        return false;
    Variant::LocalReference ref = value.toReference(context, TypeInfo::Unspecified());
    JEX_ASSERT(ref);
    out = std::move(ref);
    return true;
}

bool fit(ActorContext& context, Variant& value, const TypeInfo& to, Config config, Variant& out) {
    switch (to.classification()) {
    case Classification::Unspecified:
        out = std::move(value);
        return true;
    case Classification::Primitive:
        return fitPrimitive(value, to, config, out);
    case Classification::PrimitiveAll:
        return fitAnyPrimitive(value, config, out);
    case Classification::Reference:
        return estimator::fitClassReference(context, value, to, config, out);
    case Classification::ReferenceAll:
        return fitAnyReference(context, value, to, config, out);
    case Classification::Readable:
    case Classification::Writable:
    case Classification::Table:
    case Classification::ClassInstance:
        return fitCapability(value, to, out);
    case Classification::VariableParams:
        JEX_ASSERT(false);
    }
    return false;
}

[[noreturn]] void throwInvalidCast(const TypeInfo& from, const TypeInfo& to) {
    throw exceptions::SYS::Type_InvalidCast(from.toString(), to.toString());
}

} // namespace

std::uint64_t TypeEstimator::Estimate(ActorContext& context, Variant&& value, const TypeInfo& to,
                                      const Receiver& pred, Config config) {
    JEX_ASSERT(pred);
    Variant out;
    // A refusal leaves the value untouched, so its own type for the error is taken only then.
    if (!fit(context, value, to, config, out)) {
        if (casting(config))
            throwInvalidCast(TypeInfo::fromVariant(value), to);
        return kRefused;
    }
    pred(std::move(out));
    return 0;
}

Variant TypeEstimator::Estimate(ActorContext& context, Variant&& value, const TypeInfo& to, Config config) {
    Variant out;
    if (!fit(context, value, to, config | Config::Cast, out))
        throwInvalidCast(TypeInfo::fromVariant(value), to);
    return out;
}

} // namespace jex
