#pragma once

// Fitting a script value to a declared type: property accessors, the result check of method
// calls, typed variables of the virtual machine and the argument handling of class libraries
// all decide here whether a value fits and in which form it is handed on.

#include <jexrt/runtime/spec_base.h>
#include <jexrt/runtime/typeinfo.h>
#include <jexrt/runtime/variant.h>

#include <cstdint>
#include <functional>

namespace jex {

class ActorContext;

class TypeEstimator {
public:
    enum class Config : std::uint32_t {
        None = 0,
        // Convert where the rules allow it; a mismatch throws Type_InvalidCast.
        Cast = 0x1,
        // An array object accepted for an array type is frozen (its "<freeze>" runs).
        FreezeArray = 0x2,
    };
    using Receiver = std::function<void(Variant&&)>;

    // The result of a strict test that did not fit.
    static constexpr std::uint64_t kRefused = ~std::uint64_t(0);

    TypeEstimator() = delete;

    // Calls the receiver once with the fitted value and returns 0; when the value does not
    // fit, the receiver is not called and the result is kRefused, or with Cast the
    // Type_InvalidCast error is thrown. A refused value is left as it was given, so callers
    // may try the next type with it.
    static std::uint64_t Estimate(ActorContext& context, Variant&& value, const TypeInfo& to, const Receiver& pred,
                                  Config config);
    // The fitted value; always converting, so a mismatch throws Type_InvalidCast.
    static Variant Estimate(ActorContext& context, Variant&& value, const TypeInfo& to, Config config);
};

JEX_FLAG_SET_OPERATORS(TypeEstimator::Config)

} // namespace jex
