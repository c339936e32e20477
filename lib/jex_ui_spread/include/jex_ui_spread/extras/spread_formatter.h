#pragma once

// The worksheet's reading of values: numeric text as a spreadsheet reads it, date and time
// text with a two-digit-year window, dates as serial numbers (serial 0 is 1899-12-30, so from
// 1900-03-01 on they match the common spreadsheet serials) and full-width input folded to
// half width. Nothing throws: an unusable input is reported through ok.

#include <jex/types/date.h>
#include <jex/types/primitive.h>
#include <jex/types/string.h>

#include <cstdint>

namespace jex::objects::spread {

class SpreadFormatter {
public:
    static double toExcelNumber(const string_t& text, bool* ok = nullptr);
    static date_t toDate(const string_t& text, std::int64_t maxTwoDigitYear, bool* ok = nullptr);
    static double toExcelSerial(const Primitive& value, bool* ok);
    static double toExcelSerial(const date_t& date) { return date.toNumber() + 1; }
    static date_t fromExcelSerial(const Primitive& value, bool* ok);
    static date_t fromExcelSerial(double serial) { return date_t::fromNumber(serial - 1); }
    static string_t toHankaku(const string_t& text);
    static string_t trimString(const string_t& text);
};

} // namespace jex::objects::spread
