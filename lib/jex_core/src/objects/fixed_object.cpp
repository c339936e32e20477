// The boxed fixed-point decimal: its script members, the rounding rules on the count of
// ten-thousandths, its value layer of cloning and marshalling, and its number format.

#include <jex_core/objects/fixed_object.h>

#include "extras/number_format.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>

#include <QLocale>

#include <cstdint>
#include <utility>

namespace jex::objects::core {

namespace {

// The rounding units: index i holds 10^(i + 1) counts, so keeping `digit` decimal places
// uses the entry 3 - digit (0.001 for 3 places up to 10^14 for -14).
constexpr std::int64_t kPowersOfTen[18] = {
    10LL,
    100LL,
    1000LL,
    10000LL,
    100000LL,
    1000000LL,
    10000000LL,
    100000000LL,
    1000000000LL,
    10000000000LL,
    100000000000LL,
    1000000000000LL,
    10000000000000LL,
    100000000000000LL,
    1000000000000000LL,
    10000000000000000LL,
    100000000000000000LL,
    1000000000000000000LL,
};

// The value (as a count) and the rounding unit of a rounding call. `digit` is the number of
// decimal places to keep; beyond 3 or below -14 there is no unit.
struct Rounding {
    std::int64_t value;
    std::int64_t unit;
};

Rounding roundingOf(const std::vector<Variant>& args) {
    const long long digit = args.size() > 1 ? args[1].toInteger() : 0;
    if (digit > 3 || digit < -14)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return {args.front().toFixed().internalValue(), kPowersOfTen[3 - digit]};
}

// Toward zero; this one never leaves the range. The rules below fall back to it when their
// rounded result would not fit in the count, so a value at the edge of the range keeps the
// largest multiple of the unit that fits instead of wrapping around.
std::int64_t towardZero(std::int64_t v, std::int64_t u) { return v - v % u; }

// Halves up (away from zero when positive, toward zero when negative); with the JIS mode,
// halves of negative values away from zero as well.
std::int64_t roundHalf(std::int64_t v, std::int64_t u, bool jisMode) {
    const std::int64_t h = u / 2;
    std::int64_t t = 0;
    if (jisMode && v < 0) {
        if (__builtin_sub_overflow(h, v, &t))
            return towardZero(v, u);
        return t % u - t;
    }
    if (__builtin_add_overflow(v, v >= 0 ? h : 1 - h, &t))
        return towardZero(v, u);
    return t - t % u;
}

std::int64_t awayFromZero(std::int64_t v, std::int64_t u) {
    std::int64_t t = 0;
    if (__builtin_add_overflow(v, v >= 0 ? u - 1 : 1 - u, &t))
        return towardZero(v, u);
    return t - t % u;
}

Variant fixedResult(std::int64_t count) { return Variant(Primitive::Fixed(fixed_t::fromInternalValue(count))); }

} // namespace

FixedObject::FixedObject(ActorContext& context, const Class& cls, const symbol_t& subType, fixed_t value)
    : PrimitiveObject(context, cls, subType), mValue(value) {}

FixedObject::~FixedObject() = default;

Primitive FixedObject::toPrimitive() const { return Primitive::Fixed(mValue); }

void FixedObject::clear() {
    mValue = fixed_t::fromInteger(0);
    markAsDirty();
}

void FixedObject::markAsDirty() { notifyChange(symbol_t::fromStringLiteral(u"value", 5)); }

bool FixedObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* fixed = dynamic_cast<const FixedObject*>(&other);
    return fixed && &fixed->cls() == &cls() && fixed->mValue == mValue;
}

void FixedObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    auto* clone = dynamic_cast<FixedObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Fixed is a Fixed");
    clone->mValue = mValue;
}

Parcel FixedObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mValue);
    return parcel;
}

void FixedObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mValue = parcel.read<fixed_t>();
}

string_t FixedObject::format(ActorContext& ctx, const string_t& format, const fixed_t& value) {
    const QLocale locale = ctx.localeManager().locale();
    return numberformat::formatFixed(locale, ctx.isCompatMode(), format, value);
}

Variant FixedObject::constructor(std::vector<Variant>&& args) {
    mValue = args.empty() ? fixed_t() : args.front().toFixed();
    return Variant();
}

Variant FixedObject::fncToString(std::vector<Variant>&& args) const {
    if (args.empty())
        return Variant(Primitive::String(mValue.toString()));
    ActorContext& ctx = context();
    const string_t text = args.front().toString();
    numberformat::warnOfUnknownCharacter("Fixed.toString", ctx.isCompatMode(), text);
    return Variant(Primitive::String(format(ctx, text, mValue)));
}

Variant FixedObject::fncRound(ActorContext&, std::vector<Variant>&& args) {
    const Rounding r = roundingOf(args);
    const bool jisMode = args.size() > 2 && args[2].toBoolean();
    return fixedResult(roundHalf(r.value, r.unit, jisMode));
}

Variant FixedObject::fncRoundDown(ActorContext&, std::vector<Variant>&& args) {
    const Rounding r = roundingOf(args);
    return fixedResult(towardZero(r.value, r.unit));
}

Variant FixedObject::fncRoundUp(ActorContext&, std::vector<Variant>&& args) {
    const Rounding r = roundingOf(args);
    return fixedResult(awayFromZero(r.value, r.unit));
}

} // namespace jex::objects::core
