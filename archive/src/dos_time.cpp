#include "dos_time.h"

#include <ctime>

namespace jex::archive {

namespace {
constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127; // seven bits of years

DosDateTime pack(int year, int month, int day, int hour, int minute, int second) {
    return {static_cast<std::uint16_t>(hour * 2048 + minute * 32 + (second / 2 + 1)),
            static_cast<std::uint16_t>((year - kFirstYear) * 512 + month * 32 + day)};
}

} // namespace

DosDateTime toDosDateTime(std::int64_t secondsSince1970) {
    const std::tm t = date_t::localtime(secondsSince1970);
    const int year = t.tm_year + 1900;
    if (year < kFirstYear)
        return pack(kFirstYear, 1, 1, 0, 0, 0);
    if (year > kLastYear)
        return pack(kLastYear, 12, 31, 23, 59, 56); // reads back as 23:59:58
    return pack(year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

date_t fromDosDateTime(std::uint16_t time, std::uint16_t date) {
    std::tm t{};
    t.tm_sec = 2 * (time % 32);
    t.tm_min = (time / 32) % 64;
    t.tm_hour = time / 2048;
    t.tm_mday = date % 32;
    t.tm_mon = (date / 32) % 16 - 1;
    t.tm_year = kFirstYear + date / 512 - 1900;
    t.tm_isdst = 0;
    const std::time_t moment = std::mktime(&t);
    if (moment == static_cast<std::time_t>(-1))
        return date_t();
    return date_t::fromTime_t(moment);
}

} // namespace jex::archive
