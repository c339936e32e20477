#pragma once

// The era table the library's date cells share: Japanese era names by their first day, in the
// order added (AddNengo); a name added again moves its day.

#include <jex_compat/vendor/spread_api.h>

#include <QString>

#include <vector>

namespace jex::vendor {

struct Era {
    SS_DATE start;
    QString name;
};

const std::vector<Era>& eraTable();

// The era a day falls in: the one of the latest first day on or before it; false for none.
bool eraOf(const SS_DATE& day, Era& era);

} // namespace jex::vendor
