#pragma once

// Notices that the member accessors write about running scripts: members that are no longer
// effective and calls or changes suppressed in the IDE.

#include <jex/types/symbol.h>

namespace jex {

class ActorContext;
class Class;

enum class NoticeForm {
    Report,       // a warning in the Ide category, with " @" and the actor's source URL
    LogAndReport, // a debug entry in the ClsLib category first, then the report
};

// source is the untranslated text; its "%1" becomes the class's qualified name, a point and
// the member name.
void writeNotice(NoticeForm form, ActorContext& context, const char* source, const Class& cls,
                 const symbol_t& member);

} // namespace jex
