#pragma once

// The sheet's stored selection as a text the tests compare: each range as the sheet writes it
// ("B2:C3", "3:3", "B:B"), separated by blanks.

#include <jex_ui_spread/objects/spread_object.h>

#include <string>

namespace jex::test {

inline std::string selectionText(const objects::spread::SpreadObject& sheet) {
    std::string text;
    for (const objects::spread::SpreadRange& r : sheet.sheet().selectedRanges())
        text += (text.empty() ? "" : " ") + r.text().toUtf8();
    return text;
}

} // namespace jex::test
