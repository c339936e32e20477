#include <jexrt/runtime/reference.h>

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>

#include <QString>
#include <QTextStream>

namespace jex::Reference::detail {

void nullDereference(const Handle::Id& target, const char* file, int line) noexcept {
    QString detail;
    {
        QTextStream s(&detail);
        s << "dereferencing nullptr : " << target << '\n';
        CppCallStack::printStackTrace(s, CppCallStack::getStackTrace(1), 64);
    }
    assertion_failed(file, line, "ptr()", detail.toUtf8().constData());
}

void warnReleasedManager(const Handle::Id& target) {
    Log::w(LogType::Ref, [&](QTextStream& s) {
        s << target << QStringLiteral(" : 解放済のReferenceManagerに所属するハンドルです。 空参照と見なします。");
    });
}

void releaseCreationHold(_ref_info* info, const char* file, int line) noexcept {
    if (!info || info->_localRefCount == 0)
        assertion_failed(file, line, "_localRefCount>0");
    --info->_localRefCount;
}

} // namespace jex::Reference::detail
