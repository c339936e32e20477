#pragma once

#include <jexrt/runtime/context_property.h>

namespace jex {

// The process-wide settings levels: 0 (built-in defaults), 2 (the settings file beside the
// executable), 3 (the user's stored settings) and 6 (system and product facts). Made on
// first use; the product's identity must be known by then.
class GlobalSettings {
public:
    class Impl;

    GlobalSettings() = delete;

    // Levels 6, 3, 2 and 0, in that order.
    static Primitive get(const qname_t& key, Primitive&& defaultValue);
    // Stores a value in the user's settings; false for a "system" or "security" key, a key
    // the user's store does not know or a value its setting does not take.
    static bool setPerUserSettings(const qname_t& key, const Primitive& value);
    // The value the user's store keeps under a key of the settings table ("settings/debug/port"),
    // as judged at the start; void when it keeps none or one the setting refuses.
    static Primitive stored(const QString& storeKey);
    // Whether the settings file or the user's store gave the key a value that its setting
    // refused when they were read (a warning then said what serves in its place).
    static bool refused(const qname_t& key);

private:
    friend class ActorContextProperty;
    static Impl& impl();
};

} // namespace jex
