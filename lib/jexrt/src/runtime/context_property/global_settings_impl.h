#pragma once

// The process-wide settings store and its per-user level; only the settings classes use them.

#include <jexrt/runtime/global_settings.h>
#include <jexrt/runtime/setting_table.h>

#include <QSettings>
#include <QString>

#include <functional>
#include <vector>

namespace jex {

// The user's stored settings: the values of the settings table's keys kept in the per-user INI
// file. Every one is read and judged when the element is made, so that a refused value is told
// at the start; reads are served from that copy, kept current by every write, and never touch
// the disk.
class ContextProperty::QSettingsElement final : public Element {
public:
    // What serves for a key whose stored value is unusable: the value of the levels below.
    using Fallback = std::function<Primitive(const qname_t& key)>;

    QSettingsElement(const QString& iniFile, const Fallback& fallback);

    bool has(const qname_t& key) const override;
    Primitive get(const qname_t& key) const override;
    void forEach(Visitor visitor) const override;
    bool set(const qname_t& key, const Primitive& value) override;

    // The judged value of a user's store key of the table, void when the store holds none.
    Primitive stored(const QString& storeKey) const;
    // Whether the store's value of the key was refused when it was read, and none taken since.
    bool refused(const qname_t& key) const;

private:
    struct Kept {
        const setting_table::Setting* setting;
        Primitive value;
        bool refused;
    };
    // The key's entry, null for a key the store does not keep.
    Kept* find(const qname_t& key);
    const Kept* find(const qname_t& key) const;

    mutable std::recursive_mutex mMutex;
    QSettings mStore;
    std::vector<Kept> mKept;
};

class GlobalSettings::Impl final : public ContextProperty {
public:
    Impl();
    ~Impl() override;

    Element* element(Level level) const override;
    const QSettingsElement& perUser() const { return *mPerUser; }
    // Whether the settings file's value of the key was refused.
    bool refusedInFile(const qname_t& key) const;

private:
    void initialize();

    std::unique_ptr<InMemoryElement> mBuiltIn;
    std::unique_ptr<InMemoryElement> mSettingsFile;
    std::unique_ptr<QSettingsElement> mPerUser;
    std::unique_ptr<InMemoryElement> mSystem;
    std::vector<qname_t> mRefusedInFile;
};

} // namespace jex
