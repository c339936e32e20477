// Placement lengths: parsing from script text and values, writing back, and conversion to
// pixels.

#include <jex_ui/objects/placement_info.h>

#include <jex/types/strings.h>

#include <QFontMetrics>

#include <cmath>

namespace jex::objects::ui {

namespace {

bool endsWith(const QString& text, const char* suffix, int minimumLength) {
    return text.size() >= minimumLength && text.endsWith(QLatin1String(suffix), Qt::CaseSensitive);
}

} // namespace

// A suffix counts only where the text has a character before it: "px" alone is the number 0.
void PlacementValueWithUnit::fromString(const string_t& text) {
    mValue = text.toNumber();
    const QString& s = text.q_str();
    if (s.isEmpty())
        mUnit = PlacementUnit::Unspecified;
    else if (endsWith(s, "px", 3))
        mUnit = PlacementUnit::Pixel;
    else if (endsWith(s, "%", 2))
        mUnit = PlacementUnit::Percent;
    else if (endsWith(s, "em", 3))
        mUnit = PlacementUnit::Em;
    else if (endsWith(s, "ex", 3))
        mUnit = PlacementUnit::Ex;
    else if (s == QLatin1String("fixed"))
        mUnit = PlacementUnit::Fixed;
    else if (s == QLatin1String("*"))
        mUnit = PlacementUnit::Auto;
    else
        mUnit = PlacementUnit::Number;
}

void PlacementValueWithUnit::fromPrimitive(const Primitive& value) {
    if (value.isNull() || value.isVoid()) {
        clear();
    } else if (value.isNumber() || value.isInteger() || value.isFixed()) {
        mValue = value.toNumber();
        mUnit = PlacementUnit::Number;
    } else {
        fromString(value.toString());
    }
}

string_t PlacementValueWithUnit::toString() const {
    switch (mUnit) {
    case PlacementUnit::Unspecified:
        return string_t(u"");
    case PlacementUnit::Number:
        return strings::from(mValue);
    case PlacementUnit::Pixel:
        return strings::from(mValue) + string_t(u"px");
    case PlacementUnit::Percent:
        return strings::from(mValue) + string_t(u"%");
    case PlacementUnit::Em:
        return strings::from(mValue) + string_t(u"em");
    case PlacementUnit::Ex:
        return strings::from(mValue) + string_t(u"ex");
    case PlacementUnit::Fixed:
        return string_t(u"fixed");
    case PlacementUnit::Auto:
        return string_t(u"*");
    }
    return string_t(u"");
}

Primitive PlacementValueWithUnit::toPrimitive() const {
    switch (mUnit) {
    case PlacementUnit::Unspecified:
        return Primitive::Null();
    case PlacementUnit::Number:
        return Primitive::Number(mValue);
    default:
        return Primitive::String(toString());
    }
}

double PlacementValueWithUnit::toPixelSize(double reference, const QFont& font, double minimum,
                                           double maximum) const {
    double x = 0;
    switch (mUnit) {
    case PlacementUnit::Number:
    case PlacementUnit::Pixel:
        return mValue;
    case PlacementUnit::Em:
        return QFontMetrics(font).horizontalAdvance(QLatin1Char('M')) * mValue;
    case PlacementUnit::Ex:
        return QFontMetrics(font).xHeight() * mValue;
    case PlacementUnit::Percent:
        x = mValue * reference / 100;
        break;
    case PlacementUnit::Unspecified:
    case PlacementUnit::Fixed:
    case PlacementUnit::Auto:
        break;
    }
    // Comparisons with NaN are false, so a NaN bound is none.
    if (minimum >= 0 && minimum > x)
        x = minimum;
    if (maximum >= 0 && maximum < x)
        x = maximum;
    return x;
}

double PlacementValueWithUnit::toPixelSize(double reference, const QFont& font, const PlacementValueWithUnit* minimum,
                                           const PlacementValueWithUnit* maximum) const {
    const auto bound = [&](const PlacementValueWithUnit* value) {
        return value && value->isSpecified() ? value->toPixelSize(reference, font, -1.0, -1.0) : -1.0;
    };
    return toPixelSize(reference, font, bound(minimum), bound(maximum));
}

bool PlacementInfo::isSpecifiedAny() const {
    return isSpecifiedHorizontal() || isSpecifiedVertical() || isSpecifiedWidth() || isSpecifiedMinWidth() ||
           isSpecifiedMaxWidth() || isSpecifiedHeight() || isSpecifiedMinHeight() || isSpecifiedMaxHeight();
}

double PlacementInfo::pixelWidth(double reference, const QFont& font, bool bounded) const {
    return bounded ? width.toPixelSize(reference, font, &minWidth, &maxWidth)
                   : width.toPixelSize(reference, font, -1.0, -1.0);
}

double PlacementInfo::pixelHeight(double reference, const QFont& font, bool bounded) const {
    return bounded ? height.toPixelSize(reference, font, &minHeight, &maxHeight)
                   : height.toPixelSize(reference, font, -1.0, -1.0);
}

bool PlacementInfo::operator==(const PlacementInfo& o) const {
    return left == o.left && right == o.right && horizontalCenter == o.horizontalCenter && width == o.width &&
           minWidth == o.minWidth && maxWidth == o.maxWidth && top == o.top && bottom == o.bottom &&
           verticalCenter == o.verticalCenter && height == o.height && minHeight == o.minHeight &&
           maxHeight == o.maxHeight;
}

} // namespace jex::objects::ui
