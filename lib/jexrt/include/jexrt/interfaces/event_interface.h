#pragma once

#include <jexrt/runtime/reference.h>

namespace jex {

class IJEXObject;

// Implemented beside IJEXObject by event objects, so that the runtime fills them without
// knowing their class; found with a dynamic cast.
class IJEXEventObject {
public:
    IJEXEventObject() = default;
    IJEXEventObject(const IJEXEventObject&) = default;
    IJEXEventObject& operator=(const IJEXEventObject&) = default;
    virtual ~IJEXEventObject() = default;

    // Replaces the object that raised the event.
    virtual void updateEventFrom(const Reference::Local<IJEXObject>& source) = 0;
};

} // namespace jex
