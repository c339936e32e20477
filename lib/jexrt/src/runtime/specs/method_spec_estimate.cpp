#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/type_estimator.h>

#include <utility>

namespace jex {

Variant MethodSpec::estimate(ActorContext& context, Variant&& value) const {
    using Config = TypeEstimator::Config;
    // An unspecified type takes any value unchanged, and the first signature is tried first:
    // the common undeclared result needs no estimator round.
    if (!mSignatures.empty() && mSignatures.front().returnType().isUnspecified())
        return std::move(value);
    if (mSignatures.size() == 1) {
        // Native handlers mostly return exactly the declared primitive (a void for "void"),
        // which fits unchanged; anything else takes the converting attempt.
        const TypeInfo& type = mSignatures.front().returnType();
        if (type.isPrimitive() && !type.isNullable() && value.isPrimitive() &&
            value.getPrimitive().type() == type.primitiveType())
            return std::move(value);
        return TypeEstimator::Estimate(context, std::move(value), type, Config::FreezeArray);
    }
    Variant result;
    const TypeEstimator::Receiver receive = [&result](Variant&& fitted) { result = std::move(fitted); };
    // A strict attempt leaves the value as it was, so each signature sees the original; the
    // last attempt converts and throws Type_InvalidCast when even that does not fit.
    const std::size_t last = mSignatures.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (TypeEstimator::Estimate(context, std::move(value), mSignatures[i].returnType(), receive,
                                    Config::FreezeArray) == 0)
            return result;
    }
    TypeEstimator::Estimate(context, std::move(value), mSignatures[last].returnType(), receive,
                            Config::FreezeArray | Config::Cast);
    return result;
}

} // namespace jex
