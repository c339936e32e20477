#pragma once

// Key families and the key tests shared by the settings levels.

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

namespace jex::settings {

const symbol_t& appFamily();
const symbol_t& securityFamily();
const symbol_t& systemFamily();

// Whether the key's first component is the family's word, letter case aside.
inline bool isInFamily(const qname_t& key, const symbol_t& family) {
    return (key.ns().empty() ? key.name() : key.ns()[0]) == family;
}

// What scripts may write: nothing of "system" and "security", five keys of "app", every key
// of any other family.
bool isScriptWritable(const qname_t& key);

} // namespace jex::settings
