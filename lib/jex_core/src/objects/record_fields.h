#pragma once

// Structured results for scripts: a Record whose fields are child objects appended under their
// names, in the order they are added.

#include "objects/script_values.h"

#include <jexrt/interfaces/array_interface.h>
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

// Appends the record at the end of an array of records.
inline void appendRecord(const Reference::Local<IJEXArrayHolder>& array, Reference::Local<IJEXObject>&& record) {
    array->appendArrayItem(std::move(record), kAtEnd);
}

} // namespace jex::objects::core
