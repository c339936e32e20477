#pragma once

// A geometry scale: horizontal for x positions and widths, vertical for y positions and
// heights. Display objects multiply their own with their ancestors' and apply the product
// to their frames themselves; nothing here rounds or checks for zero.

namespace jex {

struct ScaleFactor {
    double horizontal = 1.0;
    double vertical = 1.0;

    ScaleFactor() = default;
    ScaleFactor(double h, double v) : horizontal(h), vertical(v) {}

    bool operator==(const ScaleFactor& other) const { return horizontal == other.horizontal && vertical == other.vertical; }
    bool operator!=(const ScaleFactor& other) const { return !(*this == other); }
    ScaleFactor& operator*=(const ScaleFactor& other) {
        horizontal *= other.horizontal;
        vertical *= other.vertical;
        return *this;
    }
    ScaleFactor& operator/=(const ScaleFactor& other) {
        horizontal /= other.horizontal;
        vertical /= other.vertical;
        return *this;
    }
};

} // namespace jex
