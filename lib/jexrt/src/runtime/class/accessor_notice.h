#pragma once

// Notices that the member accessors write about running scripts: members that are no longer
// effective and calls or changes suppressed in the IDE.

#include <jex/types/symbol.h>

namespace jex {

class ActorContext;
class Class;
class IJEXObject;

enum class NoticeForm {
    Report,       // a warning in the Ide category, with " @" and the actor's source URL
    LogAndReport, // a debug entry in the ClsLib category first, then the report
};

// source is the untranslated text; its "%1" becomes the class's qualified name, a point and
// the member name.
void writeNotice(NoticeForm form, ActorContext& context, const char* source, const Class& cls,
                 const symbol_t& member);

// Notes a call to or change of a member that an inherited class overrode and invalidated.
template <class Spec>
void noticeIfNoLongerEffective(ActorContext& context, const Class& owner, const Spec& spec) {
    if (spec.isNoLongerEffective())
        writeNotice(NoticeForm::LogAndReport, context, "\"%1\" is overridden and invalidated by the inherited class",
                    owner, spec.name());
}

// In the IDE a class may suppress what scripts do to its objects: true, after reporting the
// notice, when the target's class (the owner for a static member) does.
bool suppressedOnIde(ActorContext& context, IJEXObject* target, const Class& owner, const symbol_t& member,
                     const char* notice);

} // namespace jex
