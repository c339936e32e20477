#pragma once

#include <jex/types/binary.h>
#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

class QString;
class QUrl;

namespace jex {

class ActorContext;

// Settings: values under dotted, case-insensitive keys ("app.http.timeout"), kept in eight
// levels. A read takes the highest level that holds a non-void value; a write names its
// level and must pass that level's rules. The first key component is the key's family
// ("app", "security", "system" or any other word).
class ContextProperty {
public:
    enum class Level : std::uint8_t {
        BuiltIn = 0,         // built-in defaults (global)
        PerActorDefault = 1, // an actor's defaults, set at boot-up
        SettingsFile = 2,    // "settings.jexconf" beside the executable (global)
        PerUser = 3,         // the user's stored settings (global)
        PerActorImport = 4,  // the first settings file an actor's scripts import
        Script = 5,          // scripts and the actor's start parameters
        System = 6,          // system and product facts (global)
        PerActorSystem = 7,  // facts of the actor: language, login URL, API version
    };
    static constexpr int LevelCount = 8;

    using Map = std::unordered_map<qname_t, Primitive>;
    using Visitor = std::function<void(const qname_t&, const Primitive&)>;

    // The storage of one level.
    class Element {
    public:
        virtual ~Element() = default;
        // Whether the level knows the key (a stored void counts).
        virtual bool has(const qname_t& key) const = 0;
        // The stored value, void when the level holds none.
        virtual Primitive get(const qname_t& key) const = 0;
        virtual void forEach(Visitor visitor) const = 0;
        virtual bool set(const qname_t& key, const Primitive& value) = 0;
    };

    class InMemoryElement;
    class QSettingsElement;

    virtual ~ContextProperty() = default;

    // The value of the highest level holding a non-void value, else the default.
    Primitive get(const qname_t& key, Primitive&& defaultValue) const;
    // That level's value, void included; the default only when the store lacks the level.
    Primitive get(Level level, const qname_t& key, Primitive&& defaultValue) const;
    // Every key that some level reports, with the value of the highest such level.
    Map getAll() const;
    bool set(Level level, const qname_t& key, const Primitive& value);
    static bool hasPermission(Level level, const qname_t& key);
    // Counts the writes of every level of every store of the process (sets and loaded files):
    // a value read while the count stood where it stands now still holds. Never 0.
    static std::uint64_t changes() noexcept { return sChanges.load(std::memory_order_acquire); }

protected:
    // Every level's storage calls it after it has written.
    static void noteChange() noexcept { sChanges.fetch_add(1, std::memory_order_acq_rel); }

    virtual Element* element(Level level) const = 0;

private:
    static std::atomic<std::uint64_t> sChanges;
};

class ContextProperty::InMemoryElement final : public Element {
public:
    // Decides on each entry of a loaded text whether it is kept, and may give its value the
    // form the key takes; `written` is the value's text as the source writes it. An empty
    // check keeps every entry as it is.
    using EntryCheck = std::function<bool(const qname_t& key, Primitive& value, const string_t& written)>;

    bool has(const qname_t& key) const override;
    Primitive get(const qname_t& key) const override;
    void forEach(Visitor visitor) const override;
    bool set(const qname_t& key, const Primitive& value) override;

    // Stores every kept entry of a settings text (UTF-8), overwriting earlier values of the
    // same keys. Syntax errors are logged by the parser and never fail the load.
    bool loadText(const QUrl& source, const binary_t& bytes, const EntryCheck& check = {});
    // Reads a local file and loads it; false when the file cannot be read.
    bool loadFile(const QString& path, const EntryCheck& check = {});

private:
    // Hashes first: most lookups are settled by one 64-bit comparison.
    struct KeyOrder {
        bool operator()(const qname_t& a, const qname_t& b) const noexcept {
            return a.hash() != b.hash() ? a.hash() < b.hash() : a.compare(b) < 0;
        }
    };

    mutable std::recursive_mutex mMutex;
    std::map<qname_t, Primitive, KeyOrder> mValues;
};

// The property store of one actor: levels 1, 4, 5 and 7 of its own, the others through the
// global settings.
class ActorContextProperty final : public ContextProperty {
public:
    ActorContextProperty();
    ~ActorContextProperty() override;

    // Fills levels 7 and 1 from the context's login URL and locale; once, during boot-up.
    void initialize(ActorContext& context);
    void initialize(const QUrl& loginUrl, const QString& localeName);

    // Loads the first settings file that the actor's scripts import into level 4; every later
    // one is refused. Keys that scripts may not set (level 5's rules) are dropped, so an
    // imported file never overrides the administrator's or the user's security settings.
    bool loadPerActorImport(const QUrl& url, const binary_t& bytes, string_t* errorText);

protected:
    Element* element(Level level) const override;

private:
    std::unique_ptr<InMemoryElement> mPerActorDefault;
    std::unique_ptr<InMemoryElement> mPerActorImport;
    std::unique_ptr<InMemoryElement> mScript;
    std::unique_ptr<InMemoryElement> mPerActorSystem;
    bool mImported = false;
};

} // namespace jex
