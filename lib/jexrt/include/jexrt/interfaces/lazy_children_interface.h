#pragma once

#include <jexrt/interfaces/interface.h>

namespace jex {

// Implemented beside IJEXObject by objects that keep some of their children as values and make
// a child's script object only when something reaches it (tree items); found with a dynamic
// cast. What lists, counts or searches children for a script or a tool asks for them first;
// enumChildren itself, which the collector walks, reports only the objects already made.
class IJEXLazyChildren {
public:
    IJEXLazyChildren() = default;
    IJEXLazyChildren(const IJEXLazyChildren&) = default;
    IJEXLazyChildren& operator=(const IJEXLazyChildren&) = default;
    virtual ~IJEXLazyChildren() = default;

    // Makes the object of every child that has none, each in its place among the others.
    virtual void makeChildObjects() const = 0;
    // Whether a child without an object is waiting, without making one.
    virtual bool hasChildrenWithoutObjects() const = 0;

    // The same for any object: nothing to do for one that keeps all its children as objects.
    static void makeChildObjectsOf(const IJEXObject& object) {
        if (const auto* lazy = dynamic_cast<const IJEXLazyChildren*>(&object))
            lazy->makeChildObjects();
    }
    static bool hasChildrenWithoutObjectsIn(const IJEXObject& object) {
        const auto* lazy = dynamic_cast<const IJEXLazyChildren*>(&object);
        return lazy && lazy->hasChildrenWithoutObjects();
    }
};

} // namespace jex
