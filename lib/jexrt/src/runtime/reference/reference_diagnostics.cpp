#include <jexrt/runtime/reference.h>

#include <jex/logging/callstack.h>
#include <jex/logging/log.h>

#include <cstddef>
#include <cstdint>
#include <new>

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

static_assert(offsetof(DeadRecord, entry) == sizeof(std::uint64_t), "a dead entry lies right behind its serial");

_ref_info* makeDeadRecord(const Handle::Id& target) {
    auto* dead = new DeadRecord{target.id(), {}, target.tag()};
    auto* entry = new (dead->entry) _ref_info;
    entry->_localRefCount = 1;
    return entry;
}

void releaseDeadRecord(_ref_info* dead) noexcept {
    if (__atomic_sub_fetch(&dead->_localRefCount, 1, __ATOMIC_ACQ_REL) != 0)
        return;
    const DeadRecord* record = deadRecordOf(dead);
    dead->~_ref_info();
    delete record;
}

} // namespace jex::Reference::detail
