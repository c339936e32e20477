#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/type_estimator.h>

#include <utility>

namespace jex {

Variant MethodSpec::estimate(ActorContext& context, Variant&& value) const {
    using Config = TypeEstimator::Config;
    const std::vector<MethodSignature>& sigs = signatures();
    // A result that already has its declared form is kept by the caller (Method::Accessor)
    // without coming here; a single signature takes the converting attempt at once.
    if (sigs.size() == 1)
        return TypeEstimator::Estimate(context, std::move(value), sigs.front().returnType(),
                                       Config::FreezeArray);
    Variant result;
    const TypeEstimator::Receiver receive = [&result](Variant&& fitted) { result = std::move(fitted); };
    // A strict attempt leaves the value as it was, so each signature sees the original; the
    // last attempt converts and throws Type_InvalidCast when even that does not fit.
    const std::size_t last = sigs.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        if (TypeEstimator::Estimate(context, std::move(value), sigs[i].returnType(), receive,
                                    Config::FreezeArray) == 0)
            return result;
    }
    TypeEstimator::Estimate(context, std::move(value), sigs[last].returnType(), receive,
                            Config::FreezeArray | Config::Cast);
    return result;
}

} // namespace jex
