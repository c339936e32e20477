#pragma once

// The previous generation's globals in a window actor: its named constants, usable without
// qualification, and the namespace object "JEX::Compatible::V51::Global" with its colour table
// (numbers 1 to 116, ARGB) and font table (numbers 0 to 7, proportional and fixed-pitch face).
// The lookups read the tables' objects at every call, so a script's change to an element shows
// at the next one. Colour number 0 means no colour.

#include <jexrt/runtime/reference.h>

#include <jex/types/binary.h>
#include <jex/types/string.h>

#include <QtGlobal>

#include <cstdint>

namespace jex {
class ActorContext;
class IJEXObject;
} // namespace jex

namespace jex::objects::compatible {

// In a window actor: the constants, then the Global object with both tables; a console actor
// gets nothing. A second call throws the duplicated-constant error at its first constant.
Q_DECL_EXPORT void registerGlobals(ActorContext& context);

// The colour table's element at a 0-based index; empty past its end. An actor without the
// globals (a console actor, or one that has not imported the unnamed group) raises
// NamespaceNotFound rather than ending the process.
Q_DECL_EXPORT Reference::Local<IJEXObject> colorTableItem(ActorContext& context, std::uint64_t index);
// The ARGB value of a colour number; 0 for 0 and for numbers the table lacks.
Q_DECL_EXPORT std::int64_t colorTableValue(ActorContext& context, std::int64_t number);
// The lowest colour number holding the value; 0 when none does.
Q_DECL_EXPORT std::int64_t colorTableIndex(ActorContext& context, std::int64_t argb);

// The face-name object of a font number ("monoFont" when fixed-pitch, else "propFont"); empty
// for a number without a record or a record without that face.
Q_DECL_EXPORT Reference::Local<IJEXObject> fontTableItem(ActorContext& context, std::uint64_t number, bool fixedPitch);
// Its text; empty when there is none.
Q_DECL_EXPORT string_t fontTableName(ActorContext& context, std::uint64_t number, bool fixedPitch);

// A new compatibility ByteArray object holding the bytes.
Q_DECL_EXPORT Reference::Local<IJEXObject> makeByteArrayObject(ActorContext& context, binary_t&& bytes);
Q_DECL_EXPORT Reference::Local<IJEXObject> makeByteArrayObject(ActorContext& context, const binary_t& bytes);

// Invokes the target's "PostEvent" with the event number; its errors, MethodNotFound among
// them, reach the caller.
Q_DECL_EXPORT void postEventNumber(IJEXObject& target, std::int64_t number);

} // namespace jex::objects::compatible
