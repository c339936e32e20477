#pragma once

// Implemented beside IJEXObject by every visible script object (the UI library's display
// objects), so that the runtime reaches their widgets and scales without knowing their
// class; found with a dynamic cast. Objects that show nothing do not have it.

#include <jexrt/runtime/scale_factor.h>

class QWidget;

namespace jex {

class IJEXDisplayObject {
public:
    IJEXDisplayObject() = default;
    IJEXDisplayObject(const IJEXDisplayObject&) = default;
    IJEXDisplayObject& operator=(const IJEXDisplayObject&) = default;
    virtual ~IJEXDisplayObject() = default;

    // The object's widget; null when it has none (any more).
    virtual QWidget* widget() const = 0;
    // The product of the geometry scales of the object and its ancestors.
    virtual ScaleFactor totalGeometryScale() const = 0;
    virtual double totalFontScale() const = 0;
    // 1 when this object comes before the other in tab order, else 0 (also when the other is
    // no display object of the same library).
    virtual long long tabOrderIsLessThan(const IJEXDisplayObject& other) const = 0;
};

} // namespace jex
