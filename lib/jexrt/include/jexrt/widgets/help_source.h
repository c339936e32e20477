#pragma once

// A view that F1 asks what its current row is about, before it asks the active document: the
// property view answers with its property, the class view with its class.

#include <QString>

namespace jex {

class IHelpSource {
public:
    virtual ~IHelpSource() = default;
    // The description key of what the view's current row shows; empty when it shows nothing
    // that has help.
    virtual QString helpKey() const = 0;
};

} // namespace jex
