#pragma once

// The process-wide settings store and its per-user level; only the settings classes use them.

#include <jexrt/runtime/global_settings.h>

#include <QSettings>
#include <QString>

#include <array>
#include <functional>

namespace jex {

// The user's stored settings: ten keys kept in the per-user INI file. Reads are served from a
// copy made on first use and kept current by every write, so a read never touches the disk.
class ContextProperty::QSettingsElement final : public Element {
public:
    // What serves for a key whose stored value is unusable: the value of the levels below.
    using Fallback = std::function<Primitive(const qname_t& key)>;

    QSettingsElement(const QString& iniFile, Fallback fallback);

    bool has(const qname_t& key) const override;
    Primitive get(const qname_t& key) const override;
    void forEach(Visitor visitor) const override;
    bool set(const qname_t& key, const Primitive& value) override;

    static constexpr std::size_t KeyCount = 10;

private:
    // Index into the key table; KeyCount for a key outside it.
    static std::size_t indexOf(const qname_t& key);
    const Primitive& cached(std::size_t index) const;

    Fallback mFallback;
    mutable std::recursive_mutex mMutex;
    mutable QSettings mStore;
    mutable std::array<Primitive, KeyCount> mCache;
    mutable std::array<bool, KeyCount> mCached{};
};

class GlobalSettings::Impl final : public ContextProperty {
public:
    Impl();
    ~Impl() override;

    Element* element(Level level) const override;

private:
    void initialize();

    std::unique_ptr<InMemoryElement> mBuiltIn;
    std::unique_ptr<InMemoryElement> mSettingsFile;
    std::unique_ptr<QSettingsElement> mPerUser;
    std::unique_ptr<InMemoryElement> mSystem;
};

} // namespace jex
