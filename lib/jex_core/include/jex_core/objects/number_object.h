#pragma once

// The script class "JEX::Common::Core::Number": the boxed double. Besides the conversions of
// every boxed value it writes its value in a radix, through a number format, in exponent and
// precision form and in the locale's form, and declares the limits of the double as
// constants. The static format operations serve other libraries without any Number object.

#include <jex_core/class_glue.h>
#include <jex_core/objects/primitive_object.h>

#include <jex/types/string.h>

#include <QLocale>

#include <cstdint>
#include <memory>
#include <vector>

namespace jex::objects::core {

class NumberObject : public PrimitiveObject {
public:
    // Public with a virtual destructor: the compatibility library derives its number from it.
    NumberObject(ActorContext& context, const Class& cls, const symbol_t& subType, double value);
    ~NumberObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    Primitive toPrimitive() const override;
    void clear() override;
    // Only a Number of the very same runtime class with an equal value (NaN never is).
    bool equalsEquivalent(const IJEXComparableObject& other) const override;

    void onCloning(IJEXObject& target) const override;
    Parcel onMarshalling() override;
    void onUnmarshalling(Parcel& parcel) override;

    // The value through a number format (the format language of numbers). `decimals` is the
    // fraction width a "*" asks for (-1: none); without `hasValue` a format with "N" gives
    // the empty text; `negative` counts a zero as negative; `showPlus` shows the positive
    // sign at "MI"; a nonzero `literalMask` replaces each character of quoted text; without
    // `keepTrailingZeros` fraction zeros at "9" places are dropped. Signs, separators and
    // the currency symbol come from `locale`; the context's compatibility mode puts a blank
    // at a leading "MI" of a value that is not negative.
    static string_t format(ActorContext& ctx, const QLocale& locale, const string_t& format, const double& value,
                           std::int64_t decimals, bool hasValue, bool negative, bool showPlus, char16_t literalMask,
                           bool keepTrailingZeros);
    // The same in the actor's current locale.
    static string_t format(ActorContext& ctx, const string_t& format, const double& value, std::int64_t decimals,
                           bool hasValue, bool negative, bool showPlus, char16_t literalMask, bool keepTrailingZeros);
    // Whether the format has a place of its own for the sign (a sign element, or the free form);
    // without one a negative number takes its sign in front of its digits.
    static bool formatPlacesSign(const string_t& format);
    // Warns in the log, once a format, of its first character that the number format language
    // does not know (none in compatibility mode); `member` names the reader, as "Number.toString".
    static void warnOfUnknownFormatCharacter(ActorContext& ctx, const char* member, const string_t& format);

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncToLocaleString(std::vector<Variant>&& args) const;
    Variant fncToExponential(std::vector<Variant>&& args) const;
    Variant fncToPrecision(std::vector<Variant>&& args) const;
    Variant fncToString(std::vector<Variant>&& args) const;

    // Tells the observers of "value" that it changed.
    void markAsDirty();

    double mValue;

    JEX_CORE_CLASS_GLUE(NumberObject)
};

} // namespace jex::objects::core
