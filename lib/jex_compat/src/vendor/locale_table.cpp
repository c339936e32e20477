// The library's fixed ja_JP locale table and its reader SSGetLocaleInfo, which answers as the
// system's locale query does: the length with the NUL, or 0 for an unknown number or a buffer
// too small.

#include "call_log.h"
#include "locale_table.h"

#include <jex_compat/vendor/spread_api.h>

#include <QtGlobal>

#include <cstring>

namespace jex::vendor {

namespace {

struct LocaleEntry {
    std::int32_t id;
    const char16_t* value;
};

// The values of ja_JP as its users see them: yen sign, year/month/day, 24 hours, 午前/午後.
constexpr LocaleEntry kJapanese[] = {
    {SS_LOCALE_SDECIMAL, u"."},
    {SS_LOCALE_STHOUSAND, u","},
    {SS_LOCALE_SGROUPING, u"3;0"},
    {SS_LOCALE_IDIGITS, u"2"},
    {SS_LOCALE_ILZERO, u"1"},
    {SS_LOCALE_SCURRENCY, u"\u00A5"},
    {SS_LOCALE_SMONDECIMALSEP, u"."},
    {SS_LOCALE_SMONTHOUSANDSEP, u","},
    {SS_LOCALE_SMONGROUPING, u"3;0"},
    {SS_LOCALE_ICURRDIGITS, u"0"},
    {SS_LOCALE_ICURRENCY, u"0"},
    {SS_LOCALE_INEGCURR, u"1"},
    {SS_LOCALE_SDATE, u"/"},
    {SS_LOCALE_STIME, u":"},
    {SS_LOCALE_SSHORTDATE, u"yyyy/MM/dd"},
    {SS_LOCALE_SLONGDATE, u"yyyy'\u5E74'M'\u6708'd'\u65E5'"},
    {SS_LOCALE_STIMEFORMAT, u"H:mm:ss"},
    {SS_LOCALE_S1159, u"\u5348\u524D"},
    {SS_LOCALE_S2359, u"\u5348\u5F8C"},
    {SS_LOCALE_SPOSITIVESIGN, u""},
    {SS_LOCALE_SNEGATIVESIGN, u"-"},
    {SS_LOCALE_INEGNUMBER, u"1"},
};

std::size_t unitsOf(const char16_t* text) {
    std::size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    return n;
}

} // namespace

const char16_t* localeValue(std::int32_t id) {
    for (const LocaleEntry& e : kJapanese)
        if (e.id == id)
            return e.value;
    return nullptr;
}

char16_t localeCharacter(std::int32_t id) {
    const char16_t* value = localeValue(id);
    return value ? value[0] : u'\0';
}

} // namespace jex::vendor

extern "C" {

Q_DECL_EXPORT std::int32_t SSGetLocaleInfo(std::int32_t id, char16_t* buffer, std::int32_t size) {
    jex::vendor::logLibraryCall("SSGetLocaleInfo", id, size);
    const char16_t* value = jex::vendor::localeValue(id);
    if (!value || size < 0)
        return 0;
    const auto needed = std::int32_t(jex::vendor::unitsOf(value) + 1);
    if (size == 0)
        return needed;
    if (!buffer || size < needed)
        return 0;
    std::memcpy(buffer, value, std::size_t(needed) * sizeof(char16_t));
    return needed;
}

} // extern "C"
