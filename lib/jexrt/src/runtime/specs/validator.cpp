#include <jexrt/runtime/validator.h>

#include <jexrt/runtime/variant.h>

#include <jex/types/assert.h>

#include <QString>

#include <memory>
#include <unordered_set>
#include <utility>

namespace jex {

namespace {

// The text of a comparison: the bound first, then the operator and "x".
Validator::Text comparisonText(const Primitive& bound, const char16_t* suffix) {
    return [bound, suffix] { return bound.toHRString() + string_t(suffix); };
}

// Sub-texts joined between "(" and ")".
string_t joinedText(const std::vector<Validator>& validators, const char16_t* separator) {
    std::vector<string_t> texts;
    texts.reserve(validators.size());
    for (const Validator& v : validators)
        texts.push_back(v.toString());
    return string_t(u"(") + string_t::join(string_t(separator), texts) + string_t(u")");
}

} // namespace

string_t Validator::toString() const {
    return mText ? mText() : string_t(u"true");
}

Validator Validator::AlwaysValid() {
    return Validator([](ActorContext&, const Variant&) { return true; }, [] { return string_t(u"true"); });
}

Validator Validator::AlwaysInvalid() {
    return Validator([](ActorContext&, const Variant&) { return false; }, [] { return string_t(u"false"); });
}

Validator Validator::Equal(const Primitive& bound) {
    return Validator([bound](ActorContext&, const Variant& v) { return bound == v.toPrimitive(); },
                     comparisonText(bound, u" == x"));
}
Validator Validator::Equal(std::int64_t bound) { return Equal(Primitive::Integer(bound)); }
Validator Validator::Equal(double bound) { return Equal(Primitive::Number(bound)); }

Validator Validator::Greater(const Primitive& bound) {
    return Validator([bound](ActorContext&, const Variant& v) { return bound < v.toPrimitive(); },
                     comparisonText(bound, u" < x"));
}
Validator Validator::Greater(std::int64_t bound) { return Greater(Primitive::Integer(bound)); }
Validator Validator::Greater(double bound) { return Greater(Primitive::Number(bound)); }

Validator Validator::GreaterEqual(const Primitive& bound) {
    return Validator([bound](ActorContext&, const Variant& v) { return bound <= v.toPrimitive(); },
                     comparisonText(bound, u" <= x"));
}
Validator Validator::GreaterEqual(std::int64_t bound) { return GreaterEqual(Primitive::Integer(bound)); }
Validator Validator::GreaterEqual(double bound) { return GreaterEqual(Primitive::Number(bound)); }

Validator Validator::Less(const Primitive& bound) {
    return Validator([bound](ActorContext&, const Variant& v) { return bound > v.toPrimitive(); },
                     comparisonText(bound, u" > x"));
}
Validator Validator::Less(std::int64_t bound) { return Less(Primitive::Integer(bound)); }
Validator Validator::Less(double bound) { return Less(Primitive::Number(bound)); }

Validator Validator::LessEqual(const Primitive& bound) {
    return Validator([bound](ActorContext&, const Variant& v) { return bound >= v.toPrimitive(); },
                     comparisonText(bound, u" >= x"));
}
Validator Validator::LessEqual(std::int64_t bound) { return LessEqual(Primitive::Integer(bound)); }
Validator Validator::LessEqual(double bound) { return LessEqual(Primitive::Number(bound)); }

Validator Validator::Range(const Primitive& min, const Primitive& max) {
    JEX_ASSERT(min <= max);
    std::vector<Validator> bounds;
    bounds.reserve(2);
    bounds.push_back(GreaterEqual(min));
    bounds.push_back(LessEqual(max));
    return And(std::move(bounds));
}
Validator Validator::Range(std::int64_t min, std::int64_t max) {
    return Range(Primitive::Integer(min), Primitive::Integer(max));
}
Validator Validator::Range(double min, double max) { return Range(Primitive::Number(min), Primitive::Number(max)); }

Validator Validator::Length() { return Range(std::int64_t{0}, std::int64_t{2147483647}); }

Validator Validator::BitRange(std::int64_t mask) {
    return Validator(
        [mask](ActorContext&, const Variant& v) { return (static_cast<std::int64_t>(v.toInteger()) & ~mask) == 0; },
        [mask] {
            return string_t(u"bitRange(x in 0x") +
                   string_t(QString::number(static_cast<qulonglong>(mask), 16)) + string_t(u")");
        });
}

Validator Validator::Select(const std::vector<Primitive>& values) {
    // Primitive's hash keeps the type apart, so the set pairs it with the equality of values
    // of one type: a hash and an equality that disagree would make lookups hit or miss by
    // bucket chance.
    using Set = std::unordered_set<Primitive, std::hash<Primitive>, primitive_strict_equal_to>;
    auto set = std::make_shared<const Set>(values.begin(), values.end());
    auto listed = std::make_shared<const std::vector<Primitive>>(values);
    return Validator([set](ActorContext&, const Variant& v) { return set->count(v.toPrimitive()) != 0; },
                     [listed] {
                         std::vector<string_t> texts;
                         texts.reserve(listed->size());
                         for (const Primitive& p : *listed)
                             texts.push_back(p.toHRString());
                         return string_t(u"x in (") + string_t::join(string_t(u", "), texts) + string_t(u")");
                     });
}

Validator Validator::Select(const std::vector<std::int64_t>& values) {
    std::vector<Primitive> primitives;
    primitives.reserve(values.size());
    for (std::int64_t value : values)
        primitives.push_back(Primitive::Integer(value));
    return Select(primitives);
}

Validator Validator::TypeOf(Primitive::Type type) {
    return Validator(
        [type](ActorContext&, const Variant& v) { return v.isPrimitive() && v.getPrimitive().type() == type; },
        [type] { return string_t(u"x typeof ") + Primitive::typeToString(type); });
}

Validator Validator::And(std::vector<Validator>&& validators) {
    auto subs = std::make_shared<const std::vector<Validator>>(std::move(validators));
    return Validator(
        [subs](ActorContext& context, const Variant& v) {
            for (const Validator& sub : *subs)
                if (!sub.isValidValue(context, v))
                    return false;
            return true;
        },
        [subs] { return joinedText(*subs, u" && "); });
}

Validator Validator::Or(std::vector<Validator>&& validators) {
    auto subs = std::make_shared<const std::vector<Validator>>(std::move(validators));
    return Validator(
        [subs](ActorContext& context, const Variant& v) {
            for (const Validator& sub : *subs)
                if (sub.isValidValue(context, v))
                    return true;
            return false;
        },
        [subs] { return joinedText(*subs, u" || "); });
}

Validator Validator::Not(Validator&& validator) {
    auto inner = std::make_shared<const Validator>(std::move(validator));
    return Validator([inner](ActorContext& context,
                             const Variant& v) { return static_cast<bool>(*inner) && !inner->isValidValue(context, v); },
                     [inner] { return string_t(u"!(") + inner->toString() + string_t(u")"); });
}

} // namespace jex
