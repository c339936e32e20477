#pragma once

// The Japanese eras and localised weekday names the compatibility date edit writes and reads:
// one table for the process, built by the first date edit from its actor's local calendar and
// rebuilt on a script's request. Readers hold a snapshot, so a rebuild on one actor's thread
// never changes a table another thread is reading.

#include <jex/types/string.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace jex {
class ActorContext;
}

namespace jex::objects::compatible {

struct WarekiSpec {
    std::int64_t startYear = 0; // 0 only in the sentinel
    std::int64_t startMonth = 1;
    std::int64_t startDay = 1;
    string_t name;
    string_t symbol;
};

class EraTable {
public:
    // Entry 0 is the sentinel (year 0, "？？", "?"); the local calendar's eras follow, earliest first.
    std::vector<WarekiSpec> eras;
    // Monday first.
    std::array<string_t, 7> weekdayNames;

    // The index of the last era that starts on or before the date; 0 (the sentinel) when none.
    std::size_t eraAt(std::int64_t year, std::int64_t month, std::int64_t day) const;
    // The first era whose symbol equals the text, a leading lower-case letter read as its upper
    // case; 0 when none (the sentinel's "?" never matches a normalised letter).
    std::size_t bySymbol(const string_t& symbol) const;
    // The first era whose name equals the text without regard to case; 0 when none.
    std::size_t byName(const string_t& name) const;
    // The start year + n - 1 of the first era with that symbol or name exactly; 0 when none.
    std::int64_t westernYear(const string_t& era, std::int64_t n) const;
    // The highest year number of the era: into the year in which the next era starts, 99 for
    // the last era.
    std::int64_t lastYearNumber(std::size_t index) const;
    // The era year of the date in the era.
    std::int64_t eraYear(std::size_t index, std::int64_t year) const { return year - eras[index].startYear + 1; }
};

// The current table; the sentinel alone until the first build.
std::shared_ptr<const EraTable> eraTable();
// The widest weekday name seen since the process started, in UTF-16 units.
int weekdayNameWidth();
// Builds the table once per process.
void ensureEraTable(ActorContext& context);
// Builds it again from the actor's local calendar and locale.
void rebuildEraTable(ActorContext& context);

} // namespace jex::objects::compatible
