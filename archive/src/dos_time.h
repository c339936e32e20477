#pragma once

#include <jex/types/date.h>

#include <cstdint>

namespace jex::archive {

struct DosDateTime {
    std::uint16_t time = 0;
    std::uint16_t date = 0;
};

// The moment broken down in local time and packed into DOS fields. The seconds field holds
// second / 2 + 1 (so a date read back is up to two seconds later). Moments before 1980 or
// after 2107, which the fields cannot hold, are clamped to the first or last DOS day.
DosDateTime toDosDateTime(std::int64_t secondsSince1970);

// The DOS fields read as local time without daylight saving time, fields out of range
// carrying over; an invalid date when the conversion fails.
date_t fromDosDateTime(std::uint16_t time, std::uint16_t date);

} // namespace jex::archive
