#include <jexrt/runtime/context_property.h>

#include "setting_keys.h"

#include <jex/types/assert.h>

namespace jex {

std::atomic<std::uint64_t> ContextProperty::sChanges{1};

Primitive ContextProperty::get(const qname_t& key, Primitive&& defaultValue) const {
    for (int level = LevelCount - 1; level >= 0; --level) {
        const Element* e = element(static_cast<Level>(level));
        if (e == nullptr)
            continue;
        Primitive value = e->get(key);
        if (!value.isVoid())
            return value;
    }
    return std::move(defaultValue);
}

Primitive ContextProperty::get(Level level, const qname_t& key, Primitive&& defaultValue) const {
    const Element* e = element(level);
    return e != nullptr ? e->get(key) : std::move(defaultValue);
}

ContextProperty::Map ContextProperty::getAll() const {
    Map all;
    for (int level = LevelCount - 1; level >= 0; --level) {
        if (const Element* e = element(static_cast<Level>(level)))
            e->forEach([&all](const qname_t& key, const Primitive& value) { all.emplace(key, value); });
    }
    return all;
}

bool ContextProperty::set(Level level, const qname_t& key, const Primitive& value) {
    if (!hasPermission(level, key))
        return false;
    Element* e = element(level);
    return e != nullptr && e->set(key, value);
}

bool ContextProperty::hasPermission(Level level, const qname_t& key) {
    switch (level) {
    case Level::BuiltIn:
    case Level::PerActorDefault:
    case Level::System:
    case Level::PerActorSystem:
        return true;
    case Level::SettingsFile: // the administrator's file may set security rules
        return !settings::isInFamily(key, settings::systemFamily());
    case Level::PerUser: // written by scripts too, and kept for every later run of every application
        return !settings::isInFamily(key, settings::systemFamily()) &&
               !settings::isInFamily(key, settings::securityFamily());
    case Level::PerActorImport: // an imported file is as trusted as the script that imports it
    case Level::Script:
        return settings::isScriptWritable(key);
    }
    assertion_failed(__FILE__, __LINE__, "false", "unknown ContextProperty\u3000level");
}

} // namespace jex
