#pragma once

namespace jex {

// Implemented by value-like script objects (colours, borders, brushes, fonts, gradients,
// margins, placements, dates, byte arrays) whose equivalence is their content rather than
// their identity. The property-value observer uses it to tell a real change from the
// same value written again.
class IJEXComparableObject {
public:
    virtual ~IJEXComparableObject() = default;
    // Whether the two hold equivalent content; `other` may be of another class.
    virtual bool equalsEquivalent(const IJEXComparableObject& other) const = 0;
};

} // namespace jex
