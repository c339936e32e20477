#pragma once

// Equal style values stored once. Each distinct value (every field equal: see
// SpreadStyle::identical) has one shared copy and a number no other value ever gets, so the
// number can stand for the value in keys. The table never writes a value it holds: a holder
// that writes through its QSharedDataPointer gets a copy of its own first. Values that only
// the table still holds are dropped as it grows. One table serves every actor, behind a lock
// taken only when a value is looked up, never per cell.

#include <jex_ui_spread/extras/spread_style.h>

#include <QSharedDataPointer>

#include <cstddef>
#include <cstdint>

namespace jex::objects::spread {

class SpreadStyleTable {
public:
    struct Shared {
        QSharedDataPointer<SpreadStyle> value;
        std::uint32_t id = 0;
    };

    // The stored value identical to `value`: `value` itself when it is the first of its kind.
    static Shared share(const QSharedDataPointer<SpreadStyle>& value);
    static Shared share(SpreadStyle&& value);
    // The values held at the moment, dropped ones excluded once the table next grows.
    static std::size_t size();
};

} // namespace jex::objects::spread
