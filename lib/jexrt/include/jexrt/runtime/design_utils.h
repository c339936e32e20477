#pragma once

// What the designer lets the user do with the objects of a document under design. Every
// rule is read from the "ide." metadata of class declarations, along the base-class chain;
// nothing is coded per class here.

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/reference.h>

#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QList>

#include <any>
#include <cstdint>
#include <type_traits>
#include <list>
#include <vector>

class QWidget;

namespace jex {

class ActorContext;
class Class;

class DesignUtils {
public:
    using Object = Reference::Local<IJEXObject>;

    DesignUtils() = default;
    DesignUtils(const DesignUtils&) = default;
    DesignUtils(DesignUtils&&) = default;
    // The helpers hold nothing: assignment has nothing to copy.
    DesignUtils& operator=(const DesignUtils&) { return *this; }
    DesignUtils& operator=(DesignUtils&&) noexcept { return *this; }

    // "root", then child names joined by "."; a segment may end in "[index]" (an element)
    // or "[]" (the array holder itself).
    static Object findObjectByPathName(ActorContext& context, const string_t& pathName);
    static Object findDescendantObjectByPathName(Object start, const std::list<string_t>& segments);

    // The element count of the object's array (the holder's own or its holder's), or -1.
    static long long arraySize(Object object);
    // The nearest class that every object's class inherits from; null when none.
    static const Class* getCommonClass(const std::vector<Object>& objects);
    static const Class* getCommonClass(const QList<Object>& objects);
    // One "1"/"0" digit per shown object of the subtree, depth first; empty without widget.
    static string_t getObjectHierarchicalVisibility(Object object);
    static QWidget* getObjectWidget(Object object);
    // The text as a script string literal, quotes included.
    static string_t getStringJexFormula(const string_t& text);
    static bool inheritsFrom(const Class& cls, const std::vector<qname_t>& names);

    static bool isAppendable(const Class& cls);
    static bool isAppendable(Object parent, const Class& candidate);
    static bool isAppendable(Object parent, const std::vector<const Class*>& candidates);
    static bool isAppendable(ActorContext& context, Object parent, const std::vector<qname_t>& candidates);
    static bool isArrayable(Object object);
    static bool isDesignVisible(Object object);
    static bool isMovable(Object object);
    static bool isMovable(Object parent, const std::vector<const Class*>& classes);
    static bool isMovable(ActorContext& context, Object parent, const std::vector<qname_t>& classes);
    static bool isNamingAvailable(const Class& cls);
    static bool isObjectEditable(Object object);
    static bool isObjectVisible(Object object);
    static bool isResizable(Object object);
    static bool isRubberbandAvailable(Object object);
    // Exactly one identifier of the script language (reserved words are not).
    static bool isValidSymbol(const symbol_t& symbol);

    // The inherited read: the value of the first class on the chain whose declaration has
    // the key (which must hold exactly T: std::bad_any_cast otherwise), else the default. An
    // integer is read from either width the declarations write (32 or 64 bits).
    template <typename T>
    static T readRule(const Class& cls, const char16_t* key, const T& defaultValue) {
        const std::any* value = findRule(cls, key);
        if (!value)
            return defaultValue;
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (const auto* narrow = std::any_cast<std::int32_t>(value))
                return T(*narrow);
            if (const auto* wide = std::any_cast<std::int64_t>(value))
                return T(*wide);
            if (const auto* wide = std::any_cast<long long>(value))
                return T(*wide);
        }
        return std::any_cast<const T&>(*value);
    }
    // The inherited read of a rule of any type; an empty value when no class declares it.
    static std::any readAnyRule(const Class& cls, const char16_t* key) {
        const std::any* value = findRule(cls, key);
        return value ? *value : std::any();
    }
    // A class list: one qname_t or a vector of them; anything else, or no key, is empty.
    static std::vector<qname_t> readClassList(const Class& cls, const char16_t* key);

private:
    static const std::any* findRule(const Class& cls, const char16_t* key);
};

} // namespace jex
