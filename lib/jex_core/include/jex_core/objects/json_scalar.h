#pragma once

// The JSON form of a primitive value as object trees are saved: booleans, integers and
// numbers as themselves, every other kind as its text; null and void are not saved.

#include <jex/types/primitive.h>

#include <QJsonValue>

namespace jex::objects::core {

// False (and `json` untouched) for null and void.
bool jsonOfPrimitive(const Primitive& value, QJsonValue& json);

} // namespace jex::objects::core
