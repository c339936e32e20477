// The boxed double: its script members, its value layer of cloning and marshalling, and the
// entry points of the number format language.

#include <jex_core/objects/number_object.h>

#include "extras/number_format.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/locale_manager.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace jex::objects::core {

namespace {

QChar radixDigit(int digit) {
    return QLatin1Char(static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10));
}

// The digits of a whole, non-negative double of 2^63 or more, exactly: its bits as a big
// integer, divided by the radix until nothing is left.
QString hugeInRadix(double whole, int radix) {
    int exponent = 0;
    const double mantissa = std::frexp(whole, &exponent); // whole = mantissa * 2^exponent
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    const int shift = exponent - 53;
    std::vector<std::uint32_t> limbs(static_cast<std::size_t>(shift / 32 + 3), 0);
    const std::size_t at = static_cast<std::size_t>(shift / 32);
    const unsigned int offset = static_cast<unsigned int>(shift % 32);
    const std::uint64_t low = bits & 0xFFFFFFFFu;
    const std::uint64_t high = bits >> 32;
    limbs[at] = static_cast<std::uint32_t>(low << offset);
    limbs[at + 1] = static_cast<std::uint32_t>((low >> (32 - offset)) | (high << offset));
    limbs[at + 2] = static_cast<std::uint32_t>(high >> (32 - offset));

    QString reversed;
    while (!limbs.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = limbs.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / static_cast<std::uint64_t>(radix));
            remainder = current % static_cast<std::uint64_t>(radix);
        }
        reversed += radixDigit(static_cast<int>(remainder));
        while (!limbs.empty() && limbs.back() == 0)
            limbs.pop_back();
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

// The value in a radix other than 10: the integer part, then up to 15 fraction digits, cut,
// not rounded. NaN and the infinities keep their plain texts.
string_t inRadix(double value, int radix) {
    if (!std::isfinite(value))
        return strings::from(value);
    QString text;
    double magnitude = value;
    if (value < 0) {
        text += QLatin1Char('-');
        magnitude = -value;
    }
    const double whole = std::trunc(magnitude);
    if (whole >= 9223372036854775808.0) {
        text += hugeInRadix(whole, radix); // no fraction bits are left at this size
        return string_t(text);
    }
    text += QString::number(static_cast<qint64>(whole), radix);
    double fraction = magnitude - whole;
    if (fraction != 0) {
        text += QLatin1Char('.');
        for (int count = 0; count < 15 && fraction != 0; ++count) {
            const double product = fraction * radix;
            const int digit = static_cast<int>(product);
            text += radixDigit(digit);
            fraction = product - digit;
        }
    }
    return string_t(text);
}

// The most fraction digits of toExponential: the 767 significant digits of the longest
// exact decimal form of a double, less the one before the point.
constexpr long long kMaxExponentDigits = 766;

// The format of toLocaleString: at least one integer digit, grouping, the fraction as far as
// 15 significant digits reach, and the minus sign in front.
const string_t& localeFormat() {
    static const string_t format(u"MI999,999,999,999,990.999999999999999");
    return format;
}

} // namespace

NumberObject::NumberObject(ActorContext& context, const Class& cls, const symbol_t& subType, double value)
    : PrimitiveObject(context, cls, subType), mValue(value) {}

NumberObject::~NumberObject() = default;

Primitive NumberObject::toPrimitive() const { return Primitive::Number(mValue); }

void NumberObject::clear() {
    mValue = 0;
    markAsDirty();
}

void NumberObject::markAsDirty() { notifyChange(symbol_t::fromStringLiteral(u"value", 5)); }

bool NumberObject::equalsEquivalent(const IJEXComparableObject& other) const {
    const auto* number = dynamic_cast<const NumberObject*>(&other);
    return number && &number->cls() == &cls() && number->mValue == mValue;
}

void NumberObject::onCloning(IJEXObject& target) const {
    PrimitiveObject::onCloning(target);
    auto* clone = dynamic_cast<NumberObject*>(&target);
    JEX_ASSERT_X(clone != nullptr, "the clone of a Number is a Number");
    clone->mValue = mValue;
}

Parcel NumberObject::onMarshalling() {
    Parcel parcel = PrimitiveObject::onMarshalling();
    parcel.writeCheckPoint();
    parcel.writeAny(mValue);
    return parcel;
}

void NumberObject::onUnmarshalling(Parcel& parcel) {
    PrimitiveObject::onUnmarshalling(parcel);
    parcel.readCheckPoint();
    mValue = parcel.read<double>();
}

string_t NumberObject::format(ActorContext& ctx, const QLocale& locale, const string_t& format, const double& value,
                              std::int64_t decimals, bool hasValue, bool negative, bool showPlus,
                              char16_t literalMask, bool keepTrailingZeros) {
    return numberformat::formatNumber(locale, ctx.isCompatMode(), format, value, decimals, hasValue, negative,
                                      showPlus, literalMask, keepTrailingZeros);
}

string_t NumberObject::format(ActorContext& ctx, const string_t& format, const double& value, std::int64_t decimals,
                              bool hasValue, bool negative, bool showPlus, char16_t literalMask,
                              bool keepTrailingZeros) {
    const QLocale locale = ctx.localeManager().locale();
    return NumberObject::format(ctx, locale, format, value, decimals, hasValue, negative, showPlus, literalMask,
                                keepTrailingZeros);
}

bool NumberObject::formatPlacesSign(const string_t& format) { return numberformat::placesSign(format); }

void NumberObject::warnOfUnknownFormatCharacter(ActorContext& ctx, const char* member, const string_t& format) {
    numberformat::warnOfUnknownCharacter(member, ctx.isCompatMode(), format);
}

Variant NumberObject::constructor(std::vector<Variant>&& args) {
    mValue = args.empty() ? 0.0 : args.front().toNumber();
    return Variant();
}

Variant NumberObject::fncToLocaleString(std::vector<Variant>&&) const {
    ActorContext& ctx = context();
    return Variant(Primitive::String(format(ctx, localeFormat(), mValue, -1, true, false, false, 0, false)));
}

Variant NumberObject::fncToExponential(std::vector<Variant>&& args) const {
    const long long count = args.empty() ? 15 : args.front().toInteger();
    // Qt writes every digit asked for, and a huge count would stall the actor for minutes.
    // A double has at most 767 significant decimal digits, so a longer count adds only zeros.
    if (count > kMaxExponentDigits)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return Variant(Primitive::String(string_t(QString::number(mValue, 'e', static_cast<int>(count)))));
}

Variant NumberObject::fncToPrecision(std::vector<Variant>&& args) const {
    if (args.empty())
        return Variant(Primitive::String(strings::from(mValue)));
    const long long count = args.front().toInteger();
    if (count < 1 || count > 15)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    QString text = QString::number(mValue, 'g', static_cast<int>(count));
    // Qt drops trailing zeros in this form; the count asks for them back (sign and a leading
    // zero count toward the length), except in exponent form.
    if (!text.contains(QLatin1Char('e')) && text.contains(QLatin1Char('.')))
        text = text.leftJustified(static_cast<int>(count) + 1, QLatin1Char('0'));
    return Variant(Primitive::String(string_t(text)));
}

Variant NumberObject::fncToString(std::vector<Variant>&& args) const {
    if (args.empty())
        return Variant(Primitive::String(strings::from(mValue)));
    const Primitive argument = std::move(args.front()).toPrimitive();
    if (argument.isString() || argument.isNativeString()) {
        ActorContext& ctx = context();
        const string_t text = argument.toString();
        warnOfUnknownFormatCharacter(ctx, "Number.toString", text);
        return Variant(Primitive::String(format(ctx, text, mValue, -1, true, false, false, 0, true)));
    }
    const long long radix = argument.toInteger();
    if (radix < 2 || radix > 36)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    if (radix == 10)
        return Variant(Primitive::String(strings::from(mValue)));
    return Variant(Primitive::String(inRadix(mValue, static_cast<int>(radix))));
}

} // namespace jex::objects::core
