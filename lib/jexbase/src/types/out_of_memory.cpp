#include <jex/types/out_of_memory.h>

#include <jex/types/codepage.h>
#include <jex/types/sys_errors.h>

#include <QString>

#include <new>

namespace jex {

jex_exception outOfMemory(std::uint64_t size, MemoryUnit unit) {
    const QString what = unit == MemoryUnit::TextUnits
                             ? QStringLiteral("out of memory for a text of %1 characters").arg(size)
                             : QStringLiteral("out of memory for %1 bytes").arg(size);
    return exceptions::SYS::General_UnknownError(string_t(what));
}

jex_exception outOfMemory() { return exceptions::SYS::General_UnknownError(string_t(u"out of memory")); }

jex_exception nativeFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::exception& e) {
        return exceptions::SYS::General_UnknownError(string_t(fromLocal8(e.what())));
    } catch (...) {
        return exceptions::SYS::General_UnknownError();
    }
}

} // namespace jex
