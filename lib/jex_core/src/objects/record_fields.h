#pragma once

// Structured results for scripts: a Record whose fields are child objects appended under their
// names, in the order they are added.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/symbol.h>

#include <utility>

namespace jex::objects::core {

inline void appendField(const Reference::Local<IJEXObject>& record, const symbol_t& name,
                        Reference::Local<IJEXObject>&& value) {
    value->_setName(name);
    record->appendChild(value, name, Handle::Id());
}

} // namespace jex::objects::core
