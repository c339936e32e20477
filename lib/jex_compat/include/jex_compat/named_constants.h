#pragma once

// The previous generation's named integers (font numbers and style bits, colours, key codes,
// message-box buttons, the vendor spreadsheet control's enumerations, HTTP status codes and the
// event numbers), in their fixed order. Names are unique ignoring ASCII case; values are not.

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace jex::objects::compatible {

struct NamedConstant {
    const char16_t* name;
    std::int64_t value;
};

// The rows, first to last; the names that begin with "$" and the event names without it.
Q_DECL_EXPORT const NamedConstant* namedConstantsBegin() noexcept;
Q_DECL_EXPORT const NamedConstant* namedConstantsEnd() noexcept;

} // namespace jex::objects::compatible
