#pragma once

// The value constraint of a property: a predicate over a script value together with the
// text that shows it. Class libraries build validators once, with their property
// declarations, from the factories below; the property accessor checks every written value
// with isValidValue before the setter runs. A validator never changes after construction,
// so one instance serves all actors at once; its constants and sub-validators are shared
// between copies.

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace jex {

class ActorContext;
class Variant;

class Validator {
public:
    using Check = std::function<bool(ActorContext&, const Variant&)>;
    using Text = std::function<string_t()>;

    // Passes every value; its text is "true".
    Validator() = default;

    // True when there is no check.
    bool isValidValue(ActorContext& context, const Variant& value) const {
        return !mCheck || mCheck(context, value);
    }
    // "true" when there is no text function.
    string_t toString() const;
    explicit operator bool() const noexcept { return static_cast<bool>(mCheck); }

    static Validator AlwaysValid();
    static Validator AlwaysInvalid();

    // Comparisons of the bound b (left operand) with the value's primitive form x.
    static Validator Equal(const Primitive& bound);        // b == x
    static Validator Equal(std::int64_t bound);
    static Validator Equal(double bound);
    static Validator Greater(const Primitive& bound);      // b < x
    static Validator Greater(std::int64_t bound);
    static Validator Greater(double bound);
    static Validator GreaterEqual(const Primitive& bound); // b <= x
    static Validator GreaterEqual(std::int64_t bound);
    static Validator GreaterEqual(double bound);
    static Validator Less(const Primitive& bound);         // b > x
    static Validator Less(std::int64_t bound);
    static Validator Less(double bound);
    static Validator LessEqual(const Primitive& bound);    // b >= x
    static Validator LessEqual(std::int64_t bound);
    static Validator LessEqual(double bound);

    // min <= x <= max; min greater than max is a broken invariant.
    static Validator Range(const Primitive& min, const Primitive& max);
    static Validator Range(std::int64_t min, std::int64_t max);
    static Validator Range(double min, double max);
    // 0 <= x <= the largest signed 32-bit integer.
    static Validator Length();

    // The value's integer form has no bit outside mask.
    static Validator BitRange(std::int64_t mask);
    // The value's primitive form is one of the values (same type and equal).
    static Validator Select(const std::vector<Primitive>& values);
    static Validator Select(const std::vector<std::int64_t>& values);
    // The value is a primitive of exactly this type (an object never passes).
    static Validator TypeOf(Primitive::Type type);

    // The value is a live object whose class is or inherits the named class.
    static Validator InstanceOf(const qname_t& cls);

    // Every sub-check passes (an empty vector passes everything).
    static Validator And(std::vector<Validator>&& validators);
    // Some sub-check passes (an empty vector passes nothing).
    static Validator Or(std::vector<Validator>&& validators);
    // The inner check is present and does not pass.
    static Validator Not(Validator&& validator);

private:
    Validator(Check check, Text text) : mCheck(std::move(check)), mText(std::move(text)) {}

    Check mCheck;
    Text mText;
};

} // namespace jex
