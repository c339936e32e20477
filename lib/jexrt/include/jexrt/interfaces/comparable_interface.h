#pragma once

namespace jex {

// Implemented beside IJEXObject by value-like script objects (boxed primitives, dates, byte
// arrays, colours, borders, brushes, fonts, gradients, margins, placements) whose equivalence
// is their content rather than their identity; found with a dynamic cast. The property-value
// observer uses it to tell a real change from the same value written again.
class IJEXComparableObject {
public:
    IJEXComparableObject() = default;
    IJEXComparableObject(const IJEXComparableObject&) = default;
    IJEXComparableObject& operator=(const IJEXComparableObject&) = default;
    virtual ~IJEXComparableObject() = default;

    // Whether the two hold equivalent values; `other` may be of another class.
    virtual bool equalsEquivalent(const IJEXComparableObject& other) const = 0;
};

} // namespace jex
