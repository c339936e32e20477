#pragma once

// What the JSON and XML forms of object trees share: the children they walk, the log of what
// they skip, the fresh instance that shows which values are defaults, and the objects that
// document data may make for a property.

#include <jexrt/runtime/property.h>
#include <jexrt/runtime/variant.h>

#include <jex/logging/log.h>

#include <QString>
#include <QTextStream>

namespace jex {
class ActorContext;
class Class;
} // namespace jex

namespace jex::objects::core {

// The children a tree form writes and reads: array elements, not their holders.
constexpr IJEXObject::EnumChildrenMode kTreeChildren =
    IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements;

// A warning in the class library's log.
inline void warn(const QString& text) {
    Log::w(LogType::ClsLib, [&text](QTextStream& s) { s << text; });
}

} // namespace jex::objects::core

namespace jex::objects::core::exchange {

// A new instance of the class with no arguments; none for a class that cannot be made
// directly or whose constructor fails.
Reference::Local<IJEXObject> freshInstance(const Class& cls);

// True when a written value equals the fresh instance's, so that it need not be written.
bool bothEmptyOrStrictlyEqual(const Variant& a, const Variant& b);

// The new object for a property that a document gives as an object: an instance of the class
// that `typeName` names (looked up from the owner's namespace), or without a name a clone of
// the object the property holds. Null when neither is allowed or possible: document data may
// name only a value class that the property can hold, since any other would have its script
// constructor run by whoever wrote the document.
Reference::Local<IJEXObject> makePropertyObject(ActorContext& actor, const Class& owner,
                                                const Property::Accessor& property, const QString* typeName);

} // namespace jex::objects::core::exchange
