#pragma once

// Placement values: one length with its unit as a script writes it ("12px", "50%", "2em",
// "1ex", a plain number, "fixed", "*"), and the twelve such values that place one display
// object (edges, centres, sizes and size bounds). Plain copyable values, used by the display
// object, the layout containers and the Placement script class.

#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <QFont>

#include <cstdint>

namespace jex::objects::ui {

enum class PlacementUnit : std::int64_t {
    Unspecified = 0,
    Number = 1,
    Pixel = 2,
    Percent = 3,
    Em = 4,
    Ex = 5,
    // On an edge: the edge is assigned, so the layout leaves the element's frame alone.
    Fixed = 6,
    // On a width or height: the layout sizes the element from its content.
    Auto = 7,
};

class PlacementValueWithUnit {
public:
    PlacementValueWithUnit() = default;
    PlacementValueWithUnit(double value, PlacementUnit unit) : mValue(value), mUnit(unit) {}
    explicit PlacementValueWithUnit(const string_t& text) { fromString(text); }

    double value() const { return mValue; }
    PlacementUnit unit() const { return mUnit; }

    void clear() {
        mValue = 0;
        mUnit = PlacementUnit::Unspecified;
    }
    bool isUnspecified() const { return mUnit == PlacementUnit::Unspecified; }
    bool isSpecified() const { return mUnit != PlacementUnit::Unspecified; }
    bool isPercent() const { return mUnit == PlacementUnit::Percent; }
    bool isFixed() const { return mUnit == PlacementUnit::Fixed; }
    bool isAuto() const { return mUnit == PlacementUnit::Auto; }

    // The leading number, then the unit from the suffix (case matters): "px", "%", "em",
    // "ex", the whole text "fixed" or "*", else a plain number; the empty text is unspecified.
    void fromString(const string_t& text);
    // Null and void are unspecified, numbers plain numbers, anything else is read as text.
    void fromPrimitive(const Primitive& value);
    string_t toString() const;
    // Null when unspecified, a number for a plain number, else the text.
    Primitive toPrimitive() const;

    // The length in pixels against the reference length (percentages) and the font (em, ex).
    // Plain, pixel, em and ex lengths ignore the bounds; a negative or NaN bound is none.
    double toPixelSize(double reference, const QFont& font, double minimum, double maximum) const;
    // The bounds converted with the same reference and font; absent or unspecified: none.
    double toPixelSize(double reference, const QFont& font, const PlacementValueWithUnit* minimum,
                       const PlacementValueWithUnit* maximum) const;

    // Equal numbers (as doubles: NaN never, 0 and -0 always) and the same unit.
    bool operator==(const PlacementValueWithUnit& other) const {
        return mValue == other.mValue && mUnit == other.mUnit;
    }
    bool operator!=(const PlacementValueWithUnit& other) const { return !(*this == other); }
    // By unit code first, then by number.
    bool operator<(const PlacementValueWithUnit& other) const {
        return mUnit != other.mUnit ? mUnit < other.mUnit : mValue < other.mValue;
    }

private:
    double mValue = 0;
    PlacementUnit mUnit = PlacementUnit::Unspecified;
};

class PlacementInfo {
public:
    PlacementValueWithUnit left;
    PlacementValueWithUnit right;
    PlacementValueWithUnit horizontalCenter;
    PlacementValueWithUnit width;
    PlacementValueWithUnit minWidth;
    PlacementValueWithUnit maxWidth;
    PlacementValueWithUnit top;
    PlacementValueWithUnit bottom;
    PlacementValueWithUnit verticalCenter;
    PlacementValueWithUnit height;
    PlacementValueWithUnit minHeight;
    PlacementValueWithUnit maxHeight;

    void clearLeft() { left.clear(); }
    void clearRight() { right.clear(); }
    void clearHorizontalCenter() { horizontalCenter.clear(); }
    void clearWidth() { width.clear(); }
    void clearMinWidth() { minWidth.clear(); }
    void clearMaxWidth() { maxWidth.clear(); }
    void clearTop() { top.clear(); }
    void clearBottom() { bottom.clear(); }
    void clearVerticalCenter() { verticalCenter.clear(); }
    void clearHeight() { height.clear(); }
    void clearMinHeight() { minHeight.clear(); }
    void clearMaxHeight() { maxHeight.clear(); }

    bool isSpecifiedLeft() const { return left.isSpecified(); }
    bool isSpecifiedRight() const { return right.isSpecified(); }
    bool isSpecifiedHorizontalCenter() const { return horizontalCenter.isSpecified(); }
    bool isSpecifiedWidth() const { return width.isSpecified(); }
    bool isSpecifiedMinWidth() const { return minWidth.isSpecified(); }
    bool isSpecifiedMaxWidth() const { return maxWidth.isSpecified(); }
    bool isSpecifiedTop() const { return top.isSpecified(); }
    bool isSpecifiedBottom() const { return bottom.isSpecified(); }
    bool isSpecifiedVerticalCenter() const { return verticalCenter.isSpecified(); }
    bool isSpecifiedHeight() const { return height.isSpecified(); }
    bool isSpecifiedMinHeight() const { return minHeight.isSpecified(); }
    bool isSpecifiedMaxHeight() const { return maxHeight.isSpecified(); }

    // An edge or centre of the axis; the size values do not count.
    bool isSpecifiedHorizontal() const {
        return isSpecifiedLeft() || isSpecifiedRight() || isSpecifiedHorizontalCenter();
    }
    bool isSpecifiedVertical() const { return isSpecifiedTop() || isSpecifiedBottom() || isSpecifiedVerticalCenter(); }
    bool isSpecifiedAny() const;

    // An edge whose unit is "fixed"; centres, sizes and bounds do not count.
    bool isAssignLeft() const { return left.isFixed(); }
    bool isAssignTop() const { return top.isFixed(); }
    bool isAssignRight() const { return right.isFixed(); }
    bool isAssignBottom() const { return bottom.isFixed(); }
    bool isAssignAny() const { return isAssignTop() || isAssignBottom() || isAssignLeft() || isAssignRight(); }

    // The width (height) in pixels, bounded by the minimum and maximum when `bounded`.
    double pixelWidth(double reference, const QFont& font, bool bounded) const;
    double pixelHeight(double reference, const QFont& font, bool bounded) const;

    bool operator==(const PlacementInfo& other) const;
    bool operator!=(const PlacementInfo& other) const { return !(*this == other); }
};

} // namespace jex::objects::ui
