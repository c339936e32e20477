#pragma once

// The small process-wide tables the compatibility classes share: event names and numbers,
// the vendor spreadsheet control's cell-type property names, paper formats, the colour names
// of number formats and the day names the date edit formats with.

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace jex::objects::compatible {

// The name of an event number, the first of the names that share it; empty when none.
// "UserEvent" is no event of its own here.
Q_DECL_EXPORT symbol_t eventNameOfNumber(std::int64_t number);
// The number of an event name (ASCII case ignored), for the names eventNameOfNumber gives.
Q_DECL_EXPORT std::optional<std::int64_t> eventNumberOfName(const symbol_t& name);

// The property a cell-type property index stands for; null when the index has none.
Q_DECL_EXPORT const char16_t* cellTypePropertyName(std::int64_t index);

// A paper format: the page in pixels at 96 dots per inch, the paper in tenths of a
// millimetre, its Windows paper size code and the orientation (1 portrait, 2 landscape).
struct PaperFormat {
    std::int64_t width;
    std::int64_t height;
    std::int64_t paperWidth;
    std::int64_t paperHeight;
    std::int64_t paperSize;
    std::int64_t orientation;
};
// By its exact name ("A4V", "B5H" ...); letter case counts.
Q_DECL_EXPORT std::optional<PaperFormat> paperFormat(const string_t& name);

// The eight (Japanese, English) colour names of number formats, brackets included.
Q_DECL_EXPORT const std::vector<std::pair<QString, QString>>& formatColorNames();

// The day names, index 0 Monday to 6 Sunday: "Mon" to "Sun" until a date edit sets its
// locale's. Readers and the writer may be on different actors' threads: each sees a whole set.
using WeekdayNames = std::array<string_t, 7>;
Q_DECL_EXPORT WeekdayNames weekdayNames();
Q_DECL_EXPORT void setWeekdayNames(const WeekdayNames& names);

// Marks the overlay's place in a generated SVG; marks a whole-match reference in a replacement.
Q_DECL_EXPORT extern const QString cSvgOverlayMarker;
Q_DECL_EXPORT extern const QString cDollarZeroMarker;

} // namespace jex::objects::compatible
