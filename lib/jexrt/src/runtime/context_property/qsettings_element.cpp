#include "global_settings_impl.h"

#include <jexrt/runtime/setting_values.h>

#include <jex/files/settings_store.h>
#include <jex/types/assert.h>

namespace jex {

namespace {

struct PerUserKey {
    qname_t key;
    QString iniKey;
    Primitive::Type type;
    setting_values::Range range;
};

using KeyTable = std::array<PerUserKey, ContextProperty::QSettingsElement::KeyCount>;

PerUserKey entry(const char16_t* key, const char* iniKey, Primitive::Type type, setting_values::Range range = {}) {
    return {qname_t::fromString(string_t(key)), QString::fromLatin1(iniKey), type, range};
}

const KeyTable& perUserKeyTable() {
    static const KeyTable table = {
        entry(u"app.settings.cache_size", "settings/cache/size", Primitive::Type::Integer),
        entry(u"app.settings.cache_enabled", "settings/cache/enabled", Primitive::Type::Boolean),
        entry(u"app.settings.debug_port", "settings/debug/port", Primitive::Type::Integer, setting_values::kPort),
        entry(u"app.settings.debug_enabled", "settings/debug/enabled", Primitive::Type::Boolean),
        entry(u"app.settings.graphics_driver", "settings/graphics/driver", Primitive::Type::Integer),
        entry(u"app.settings.alpha_buffer_size", "settings/graphics/alpha", Primitive::Type::Boolean),
        // Kept by the user: scripts never write the security family (hasPermission).
        entry(u"security.external_execution", "security/external_execution", Primitive::Type::Boolean),
        // Changed by the user in the settings application: the start page, the local debugger
        // and the log level of a start whose command line names none.
        entry(u"app.login.startup_url", "settings/login/startup_url", Primitive::Type::String),
        entry(u"app.local_debugger.enabled", "settings/debug/local_enabled", Primitive::Type::Boolean),
        entry(u"app.settings.log_level", "settings/log/level", Primitive::Type::String),
    };
    return table;
}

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

ContextProperty::QSettingsElement::QSettingsElement(const QString& iniFile, Fallback fallback)
    : mFallback(std::move(fallback)), mStore(files::settingsStorePath(iniFile), QSettings::IniFormat) {}

std::size_t ContextProperty::QSettingsElement::indexOf(const qname_t& key) {
    const KeyTable& table = perUserKeyTable();
    std::size_t i = 0;
    while (i < table.size() && table[i].key != key)
        ++i;
    return i;
}

const Primitive& ContextProperty::QSettingsElement::cached(std::size_t index) const {
    if (!mCached[index]) {
        const PerUserKey& k = perUserKeyTable()[index];
        mCache[index] = setting_values::read(mStore, k.iniKey, k.type, mFallback(k.key), k.range);
        mCached[index] = true;
    }
    return mCache[index];
}

bool ContextProperty::QSettingsElement::has(const qname_t& key) const { return indexOf(key) < KeyCount; }

Primitive ContextProperty::QSettingsElement::get(const qname_t& key) const {
    const std::size_t index = indexOf(key);
    if (index == KeyCount)
        return Primitive();
    Lock lock(mMutex);
    return cached(index);
}

void ContextProperty::QSettingsElement::forEach(Visitor visitor) const {
    if (!visitor)
        return;
    Lock lock(mMutex);
    for (std::size_t i = 0; i < KeyCount; ++i)
        visitor(perUserKeyTable()[i].key, cached(i));
}

bool ContextProperty::QSettingsElement::set(const qname_t& key, const Primitive& value) {
    const std::size_t index = indexOf(key);
    if (index == KeyCount)
        return false;
    Primitive converted = toTableType(value, perUserKeyTable()[index].type);
    Lock lock(mMutex);
    mStore.setValue(perUserKeyTable()[index].iniKey, toStored(converted));
    mStore.sync(); // other processes and later runs see the value at once
    mCache[index] = std::move(converted);
    mCached[index] = true;
    noteChange();
    return true;
}

} // namespace jex
