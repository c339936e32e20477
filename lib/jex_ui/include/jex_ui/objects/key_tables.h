#pragma once

// The constant tables the library builds when it is loaded: key names by Qt key code (the
// current one and the previous generation's), the built-in function keys of keys with and
// without Shift, event names by the previous generation's event codes, the clipboard format
// of script objects and the two sets of Japanese line breaking. Read-only after load.

#include <jex/types/symbol.h>

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace jex::objects::ui {

namespace constants {

// The script enumeration "FunctionKeyType": 0 no key, 1 to 38 the built-in keys, from 128
// the keys a script registers with its root.
enum class FunctionKeyType : std::int64_t {
    KEY_STD = 0,
    KEY_TAB = 1,
    KEY_ENTER = 2,
    KEY_F01 = 3,
    KEY_F12 = 14,
    KEY_ESC = 15,
    KEY_HOME = 16,
    KEY_PAGEUP = 17,
    KEY_PAGEDOWN = 18,
    KEY_S_TAB = 19,
    KEY_S_ENTER = 20,
    KEY_S_F01 = 21,
    KEY_S_F12 = 32,
    KEY_S_ESC = 33,
    KEY_S_HOME = 34,
    KEY_S_PAGEUP = 35,
    KEY_S_PAGEDOWN = 36,
    KEY_END = 37,
    KEY_S_END = 38,
};

} // namespace constants

// A key code with the keyboard modifiers it is looked up with.
struct KeyWithModifiers {
    std::int64_t key;
    std::int64_t modifiers;
    bool operator==(const KeyWithModifiers& other) const { return key == other.key && modifiers == other.modifiers; }
};

// The key code ORed with the modifier bits: Qt keeps them apart.
struct key_hash {
    std::size_t operator()(const KeyWithModifiers& k) const { return std::size_t(k.key | k.modifiers); }
};

using KeyNameMap = std::unordered_map<std::int64_t, QString>;
using FunctionKeyMap = std::unordered_map<KeyWithModifiers, constants::FunctionKeyType, key_hash>;
using EventNameMap = std::unordered_map<std::int64_t, symbol_t>;

extern const KeyNameMap sKeyMap;
// The previous generation's names: the keypad Enter is "RETURN".
extern const KeyNameMap sKeyMapV;
extern const FunctionKeyMap sFunctionKeyMap;
extern const EventNameMap sEventNameMapV;

// The MIME type under which script objects travel through the clipboard and drag and drop.
extern const QString cObjectMimeType;
// Characters that must not begin a line, and those that must not end one.
extern const QString cLineStartProhibitedChars;
extern const QString cLineEndProhibitedChars;

// The event name of a previous-generation event code; the empty symbol for a code without one.
symbol_t eventNameFromCode(std::int64_t code);

} // namespace jex::objects::ui
