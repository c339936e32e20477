#pragma once

// Qt values handed to scripts: one conversion for every class that reads values Qt produced
// (database rows, JavaScript results).

#include <jex/types/primitive.h>

#include <QVariant>

namespace jex::objects::core {

// Invalid or null: void; bool: boolean; the integer kinds and characters: integer; double:
// number; bytes: binary; date, time and date-time: date; anything else its text (empty for
// lists and maps).
Primitive qvariantToPrimitive(const QVariant& value);

} // namespace jex::objects::core
