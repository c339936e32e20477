#pragma once

// The words generated error catalogues are written in: the script integer type, text
// conversions, names and the literal suffixes for category namespaces and message keys.

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/strings.h>
#include <jex/types/symbol.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

namespace jex {

// The script language's integer.
using int_t = std::int64_t;

// u"A::B"_ns: the namespace of the literal, cached per thread after its first use.
inline const namespace_t& operator""_ns(const char16_t* text, std::size_t length) {
    return namespace_t::fromStringLiteral(text, length);
}

// u"Key(%1)"_qs: the literal as a QString. Copied, because the text may outlive the module
// whose literal it is (an exception raised by a plug-in that is unloaded later).
inline QString operator""_qs(const char16_t* text, std::size_t length) {
    return QString(reinterpret_cast<const QChar*>(text), static_cast<int>(length));
}

} // namespace jex
