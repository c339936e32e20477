// The era table and its two functions, AddNengo and SSGetNengoList.

#include "era_table.h"

#include "call_log.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace jex::vendor {

namespace {

std::vector<Era>& eras() {
    static std::vector<Era> table;
    return table;
}

auto dayKey(const SS_DATE& d) {
    return std::make_tuple(d.year, d.month, d.day);
}

} // namespace

const std::vector<Era>& eraTable() {
    return eras();
}

bool eraOf(const SS_DATE& day, Era& era) {
    const Era* found = nullptr;
    for (const Era& e : eras())
        if (dayKey(e.start) <= dayKey(day) && (!found || dayKey(e.start) > dayKey(found->start)))
            found = &e;
    if (found)
        era = *found;
    return found != nullptr;
}

} // namespace jex::vendor

using jex::vendor::Era;
using jex::vendor::logLibraryCall;

extern "C" {

Q_DECL_EXPORT int AddNengo(const SS_DATE* start, const char16_t* name) {
    if (!start || !name || !*name)
        return 0;
    const QString text = QString::fromUtf16(name);
    logLibraryCall("AddNengo", start->year, start->month, start->day, name);
    std::vector<Era>& table = jex::vendor::eras();
    const auto same = std::find_if(table.begin(), table.end(), [&](const Era& e) { return e.name == text; });
    if (same != table.end())
        same->start = *start;
    else
        table.push_back({*start, text});
    return 1;
}

Q_DECL_EXPORT std::int32_t SSGetNengoList(char16_t* buffer, std::int32_t size) {
    QStringList names;
    for (const Era& e : jex::vendor::eraTable())
        names << e.name;
    const QString text = names.join(u'\t');
    if (buffer && size > 0) {
        const int n = std::min(int(text.size()), int(size) - 1);
        std::memcpy(buffer, text.utf16(), std::size_t(n) * sizeof(char16_t));
        buffer[n] = u'\0';
    }
    return std::int32_t(text.size());
}

} // extern "C"
