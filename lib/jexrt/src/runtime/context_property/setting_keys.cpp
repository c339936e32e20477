#include "setting_keys.h"

#include <array>

namespace jex::settings {

namespace {

template <std::size_t N>
const symbol_t& literalSymbol(const char16_t (&text)[N]) {
    return symbol_t::fromStringLiteral(text, N - 1);
}

} // namespace

const symbol_t& appFamily() { return literalSymbol(u"app"); }
const symbol_t& securityFamily() { return literalSymbol(u"security"); }
const symbol_t& systemFamily() { return literalSymbol(u"system"); }

bool isScriptWritable(const qname_t& key) {
    if (isInFamily(key, systemFamily()) || isInFamily(key, securityFamily()))
        return false;
    if (!isInFamily(key, appFamily()))
        return true;
    static const std::array<qname_t, 5> writable = {
        qname_t::fromString(string_t(u"app.http.timeout")),
        qname_t::fromString(string_t(u"app.cache.mode")),
        qname_t::fromString(string_t(u"app.coredump.mode")),
        qname_t::fromString(string_t(u"app.compatibility.focus.prioritize_position")),
        qname_t::fromString(string_t(u"app.compat_norvanev.forward_root_to_frame")),
    };
    for (const qname_t& k : writable) {
        if (k == key)
            return true;
    }
    return false;
}

} // namespace jex::settings
