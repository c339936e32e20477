#include "accessor_notice.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>

#include <jex/logging/log.h>

#include <QCoreApplication>

namespace jex {

void writeNotice(NoticeForm form, ActorContext& context, const char* source, const Class& cls,
                 const symbol_t& member) {
    const QString text = QCoreApplication::translate("jex::AppContext", source)
                             .arg(cls.name().str().q_str() + u'.' + member.str().q_str());
    if (form == NoticeForm::LogAndReport)
        Log::d(LogType::ClsLib, string_t(text));
    Log::w(LogType::Ide, string_t(text + QStringLiteral(" @") + context.getSourceURL().toString()));
}

bool suppressedOnIde(ActorContext& context, IJEXObject* target, const Class& owner, const symbol_t& member,
                     const char* notice) {
    const Class& targetClass = target ? target->cls() : owner;
    if (!flagged(targetClass.features() & ClassFeature::SuppressedOnIde))
        return false;
    writeNotice(NoticeForm::Report, context, notice, targetClass, member);
    return true;
}

} // namespace jex
