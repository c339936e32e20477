#pragma once

// Findings of class validation. Nearly all are defects of a class library and end the
// process with a fatal entry in the ClsLib category; the rest are warnings.

#include <jexrt/runtime/class.h>

#include <QString>

namespace jex::validation {

// The text that names one table kind in messages.
enum class Kind {
    Constants,
    StaticProperties,
    StaticMethods,
    MemberProperties,
    MemberPropertiesArrayPrototype,
    MemberPropertiesArrayElement,
    MemberMethods,
    MemberMethodsArrayPrototype,
    MemberMethodsArrayElement,
};
QString kindText(Kind kind);

// "'<class>.<member>'" as the messages quote a member.
QString memberText(const Class& cls, const QString& member);

[[noreturn]] void fatal(const QString& text);
void warning(const QString& text);

} // namespace jex::validation
