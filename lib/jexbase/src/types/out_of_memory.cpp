#include <jex/types/out_of_memory.h>

#include <jex/types/sys_errors.h>

#include <QString>

namespace jex {

jex_exception outOfMemory(std::uint64_t size, MemoryUnit unit) {
    const QString what = unit == MemoryUnit::TextUnits
                             ? QStringLiteral("out of memory for a text of %1 characters").arg(size)
                             : QStringLiteral("out of memory for %1 bytes").arg(size);
    return exceptions::SYS::General_UnknownError(string_t(what));
}

jex_exception outOfMemory() { return exceptions::SYS::General_UnknownError(string_t(u"out of memory")); }

} // namespace jex
