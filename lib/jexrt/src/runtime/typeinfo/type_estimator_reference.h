#pragma once

#include <jexrt/runtime/type_estimator.h>

namespace jex::estimator {

// A target that names one class (optionally as an array of it): the value converted to a
// reference under the target type, then tested for its class. False leaves the value as it was.
bool fitClassReference(ActorContext& context, Variant& value, const TypeInfo& to, TypeEstimator::Config config,
                       Variant& out);

} // namespace jex::estimator
