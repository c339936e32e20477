#pragma once

// Local date-times from the system zone's data as the C library reads it (TZ, else
// /etc/localtime), for every instant: Qt 5 reads the zone itself only from 1970 to 2037 and
// takes the standard offset before and a guessed year after. See date_t for the forms.

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>

namespace jex::date_zone {

// Seconds east of UTC that the system zone has at the instant.
int offsetAt(std::int64_t utcMsecs);

// The instant as a local date-time.
QDateTime localAt(std::int64_t utcMsecs);

// The local date-time of these fields: a time the zone repeats is its first instant, one it
// skips the instant that the offset before the change gives. Invalid for invalid fields.
QDateTime localOf(const QDate& date, const QTime& time);

// Whether the value is a local date-time (its fields follow the zone).
bool isLocal(const QDateTime& value);

// A local value as the zone has it: a Qt::LocalTime one by its fields, a Qt::TimeZone one
// by its fields unless it holds an offset the zone has at its instant; any other as it is.
QDateTime normalized(QDateTime&& value);

} // namespace jex::date_zone
