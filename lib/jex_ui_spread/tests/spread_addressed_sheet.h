#pragma once

// A sheet whose cells hold their own address ("B3"), and one row of it as text, for tests that
// watch cells move.

#include <jex_ui_spread/objects/spread_object.h>

#include <cstdint>
#include <string>

namespace jex::test {

inline void fillWithAddresses(objects::spread::SpreadObject& s) {
    for (std::int64_t r = 0; r < s.maxRows(); ++r)
        for (std::int64_t c = 0; c < s.maxColumns(); ++c)
            s.sheet().cell(r, c)->setValue(
                Primitive::String(objects::spread::SpreadIndex::columnRowToName(r + 1, c + 1)));
}

// The values of row r (1-based), "-" for an empty cell.
inline std::string addressRow(const objects::spread::SpreadObject& s, std::int64_t r) {
    std::string text;
    for (std::int64_t c = 0; c < s.maxColumns(); ++c) {
        const Primitive& v = s.sheet().cellRef(r - 1, c)->value();
        text += (text.empty() ? "" : " ") + (v.isVoid() ? std::string("-") : v.toString().toUtf8());
    }
    return text;
}

} // namespace jex::test
