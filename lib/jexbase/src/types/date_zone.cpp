#include "types/date_zone.h"

#include <QTimeZone>

#include <ctime>
#include <map>
#include <utility>

namespace jex::date_zone {

namespace {

constexpr std::int64_t kMsecsPerHour = 3600 * 1000;

// The instants of which Qt reads the zone itself: from 1970 to the end of a 32-bit time_t.
constexpr std::int64_t kQtLocalLast = std::int64_t{2145916799} * 1000 + 999;

bool qtReadsTheZone(std::int64_t utcMsecs) { return utcMsecs >= 0 && utcMsecs <= kQtLocalLast; }

// A zone of a fixed offset, made once per offset and thread (a value shares its data).
QTimeZone fixedZone(int offset) {
    thread_local std::map<int, QTimeZone> zones;
    auto found = zones.find(offset);
    if (found == zones.end())
        found = zones.emplace(offset, QTimeZone(offset)).first;
    return found->second;
}

std::int64_t floorSeconds(std::int64_t msecs) { return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000); }

} // namespace

int offsetAt(std::int64_t utcMsecs) {
    const std::time_t seconds = static_cast<std::time_t>(floorSeconds(utcMsecs));
    std::tm fields{};
    if (!::localtime_r(&seconds, &fields))
        return 0;
    return static_cast<int>(fields.tm_gmtoff);
}

namespace {

// The instants whose local fields are these, given as milliseconds as if they were UTC: the
// first, and in a repeated hour the second (else the same); in a gap, the instant that the
// offset before the change gives, twice.
struct Instants {
    std::int64_t first;
    std::int64_t second;
};

Instants instantsOf(std::int64_t fields) {
    // The offsets a day and a half either side: at most one change of offset lies between.
    std::int64_t early, late;
    if (__builtin_sub_overflow(fields, 36 * kMsecsPerHour, &early) ||
        __builtin_add_overflow(fields, 36 * kMsecsPerHour, &late))
        early = late = fields;
    const int before = offsetAt(early);
    const int after = offsetAt(late);
    const std::int64_t first = fields - std::int64_t{before} * 1000;
    const std::int64_t second = fields - std::int64_t{after} * 1000;
    const bool firstShows = offsetAt(first) == before;
    const bool secondShows = offsetAt(second) == after;
    if (firstShows && secondShows)
        return {first, second};
    if (secondShows)
        return {second, second};
    return {first, first};
}

} // namespace

QDateTime localAt(std::int64_t utcMsecs) {
    const int offset = offsetAt(utcMsecs);
    // Qt's own local time serves where it reads the zone, unless its fields stand for two
    // instants (a repeated hour), of which it takes either.
    std::int64_t fields;
    if (qtReadsTheZone(utcMsecs) && !__builtin_add_overflow(utcMsecs, std::int64_t{offset} * 1000, &fields)) {
        const Instants instants = instantsOf(fields);
        if (instants.first == instants.second)
            return QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::LocalTime);
    }
    const QTimeZone zone = fixedZone(offset);
    // Qt's zones of a fixed offset reach 14 hours; a few old local mean times lie beyond.
    if (!zone.isValid())
        return QDateTime::fromMSecsSinceEpoch(utcMsecs, Qt::OffsetFromUTC, offset);
    return QDateTime::fromMSecsSinceEpoch(utcMsecs, zone);
}

QDateTime localOf(const QDate& date, const QTime& time) {
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return localAt(instantsOf(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch()).first);
}

bool isLocal(const QDateTime& value) {
    return value.timeSpec() == Qt::LocalTime || value.timeSpec() == Qt::TimeZone;
}

QDateTime normalized(QDateTime&& value) {
    switch (value.timeSpec()) {
    case Qt::LocalTime:
        // Qt's choice in a repeated hour is the C library's guess, and a time in a gap is
        // invalid to it (with its fields kept): the fields are read here.
        return localOf(value.date(), value.time());
    case Qt::TimeZone:
        if (value.isValid() && value.offsetFromUtc() == offsetAt(value.toMSecsSinceEpoch()))
            return localAt(value.toMSecsSinceEpoch());
        return localOf(value.date(), value.time());
    default:
        return std::move(value);
    }
}

} // namespace jex::date_zone
