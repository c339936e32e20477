#include "global_settings_impl.h"

#include <jexrt/runtime/setting_values.h>

#include <jex/files/settings_store.h>
#include <jex/types/assert.h>

namespace jex {

namespace {

[[noreturn]] void unsupportedType() {
    assertion_failed(__FILE__, __LINE__, "false", "jex::ContextProperty::QSettingsElement : unsupported type");
}

// The value in the table's type, as a later read of the file gives it back.
Primitive toTableType(const Primitive& value, Primitive::Type type) {
    switch (type) {
    case Primitive::Type::Boolean:
        return Primitive::Boolean(value.toBoolean());
    case Primitive::Type::Integer:
        return Primitive::Integer(value.toInteger());
    case Primitive::Type::String:
        return Primitive::String(value.toString());
    default:
        unsupportedType();
    }
}

QVariant toStored(const Primitive& value) {
    switch (value.type()) {
    case Primitive::Type::Boolean:
        return QVariant(value.getBoolean());
    case Primitive::Type::Integer:
        return QVariant(value.getInteger());
    default:
        return QVariant(value.getQString());
    }
}

} // namespace

using Lock = std::lock_guard<std::recursive_mutex>;

ContextProperty::QSettingsElement::QSettingsElement(const QString& iniFile, const Fallback& fallback)
    : mStore(files::settingsStorePath(iniFile), QSettings::IniFormat) {
    for (const setting_table::Setting& s : setting_table::all()) {
        if (s.storeKey.isEmpty())
            continue;
        const Primitive below = s.key.empty() ? Primitive() : fallback(s.key);
        Primitive value = setting_values::read(mStore, s.storeKey, s.takes, below.isVoid() ? s.fallback : below);
        const bool refused = value.isVoid() && mStore.contains(s.storeKey);
        mKept.push_back({&s, std::move(value), refused});
    }
}

ContextProperty::QSettingsElement::Kept* ContextProperty::QSettingsElement::find(const qname_t& key) {
    for (Kept& kept : mKept)
        if (!kept.setting->key.empty() && kept.setting->key == key)
            return &kept;
    return nullptr;
}

const ContextProperty::QSettingsElement::Kept* ContextProperty::QSettingsElement::find(const qname_t& key) const {
    return const_cast<QSettingsElement*>(this)->find(key);
}

bool ContextProperty::QSettingsElement::has(const qname_t& key) const { return find(key) != nullptr; }

Primitive ContextProperty::QSettingsElement::get(const qname_t& key) const {
    const Kept* kept = find(key);
    if (!kept)
        return Primitive();
    Lock lock(mMutex);
    return kept->value;
}

Primitive ContextProperty::QSettingsElement::stored(const QString& storeKey) const {
    Lock lock(mMutex);
    for (const Kept& kept : mKept)
        if (kept.setting->storeKey == storeKey)
            return kept.value;
    return Primitive();
}

bool ContextProperty::QSettingsElement::refused(const qname_t& key) const {
    const Kept* kept = find(key);
    Lock lock(mMutex);
    return kept && kept->refused;
}

void ContextProperty::QSettingsElement::forEach(Visitor visitor) const {
    if (!visitor)
        return;
    Lock lock(mMutex);
    for (const Kept& kept : mKept)
        if (!kept.setting->key.empty())
            visitor(kept.setting->key, kept.value);
}

bool ContextProperty::QSettingsElement::set(const qname_t& key, const Primitive& value) {
    Kept* kept = find(key);
    if (!kept)
        return false;
    // What the setting refuses would only be refused again at the next start.
    Primitive converted = toTableType(value, kept->setting->takes.type);
    if (!setting_values::accepts(kept->setting->takes, converted))
        return false;
    Lock lock(mMutex);
    mStore.setValue(kept->setting->storeKey, toStored(converted));
    mStore.sync(); // other processes and later runs see the value at once
    kept->value = std::move(converted);
    kept->refused = false;
    noteChange();
    return true;
}

} // namespace jex
