#pragma once

// Every setting that the runtime reads from the built-in level, the settings file beside the
// executable and the user's store: its key, where the user's store keeps it, what it takes and
// the value that serves when none is given or a given one is refused. The global settings judge
// each value of the file and of the store against it once, when they are first used (at the
// start of a run, before the application object); readers take their defaults from it and
// trust the values, so that no reader checks on its own.

#include <jexrt/runtime/setting_values.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>

#include <QString>

#include <vector>

namespace jex::setting_table {

struct Setting {
    qname_t key;          // empty for a value that only the user's store keeps
    QString storeKey;     // where the user's store keeps it; empty when it keeps none
    setting_values::Takes takes;
    Primitive fallback;   // void: computed (the built-in level holds it) or the reader's own
    bool builtIn = false; // the built-in level holds `fallback`
};

// In the order the built-in level is filled, then the others.
const std::vector<Setting>& all();

// The setting of the key, or of the user's store key; null for one the table does not hold.
const Setting* find(const qname_t& key);
const Setting* findStored(const QString& storeKey);

// The value that serves for the key when no level holds one; void for a key the table does not
// hold or whose default is computed.
Primitive fallbackOf(const qname_t& key);

} // namespace jex::setting_table
