// The load-time tables: key names, built-in function keys, previous-generation event names and
// the constant texts, with the display object's two key look-ups over them.

#include <jex_ui/objects/key_tables.h>

#include <jex_ui/objects/display_object.h>

#include <jex/types/assert.h>
#include <jex/types/strings.h>

#include <initializer_list>
#include <utility>

namespace jex::objects::ui {

namespace {

using Key = std::int64_t;

void addRange(KeyNameMap& map, Key first, Key last, std::initializer_list<const char16_t*> names) {
    Key code = first;
    for (const char16_t* name : names)
        map.emplace(code++, QString::fromUtf16(name));
    JEX_ASSERT_X(code == last + 1, "each key of a named range has its name");
}

void addEmpty(KeyNameMap& map, Key first, Key last) {
    for (Key code = first; code <= last; ++code)
        map.emplace(code, QString(QLatin1String("")));
}

KeyNameMap makeKeyMap(bool compat) {
    KeyNameMap map;
    addRange(map, 0x0, 0x0, {u"UNKNOWN"});
    addRange(map, 0x01000000, 0x0100000B,
             {u"ESCAPE", u"TAB", u"TAB", u"BACK", u"RETURN", compat ? u"RETURN" : u"ENTER", u"INSERT", u"DELETE",
              u"PAUSE", u"PRINT", u"SYSREQ", u"CLEAR"});
    addRange(map, 0x01000010, 0x01000017, {u"HOME", u"END", u"LEFT", u"UP", u"RIGHT", u"DOWN", u"PRIOR", u"NEXT"});
    addRange(map, 0x01000020, 0x01000026, {u"SHIFT", u"CONTROL", u"LWIN", u"ALT", u"CAPITAL", u"NUMLOCK", u"SCROLL"});
    for (int f = 1; f <= 35; ++f)
        map.emplace(0x01000030 + f - 1, QStringLiteral("F") + QString::number(f));
    addRange(map, 0x01000053, 0x01000059, {u"SUPERL", u"SUPERR", u"MENU", u"HYPERL", u"HYPERR", u"HELP", u"DIRECTIONL"});
    addRange(map, 0x01000060, 0x01000060, {u"DIRECTIONR"});
    addRange(map, 0x20, 0x20, {u"SPACE"});
    // The printable ASCII keys are named by their own character; lower-case letters have no row.
    for (Key code = 0x21; code <= 0x7E; ++code)
        if (code <= 0x60 || code >= 0x7B)
            map.emplace(code, QString(QChar(char16_t(code))));
    addRange(map, 0x01001121, 0x01001136,
             {u"KANA", u"NONCONVERT", u"CONVERT", u"ROMAJI", u"HIRAGANA", u"KATAKANA", u"HIRAKATA", u"ZENKAKU",
              u"HANKAKU", u"ZENHAN", u"TOUROKU", u"MASSYO", u"KANALOCK", u"KANASHIFT", u"EISUSHIFT", u"EISU", u"KANA",
              u"HSTART", u"HEND", u"HANJA", u"JAMO", u"ROMAJA"});
    addRange(map, 0x01001138, 0x0100113B, {u"JEONJA", u"BANJA", u"PREHANJA", u"POSTHANJA"});
    addRange(map, 0x0100113F, 0x0100113F, {u"HSPECIAL"});
    addRange(map, 0x0100117E, 0x0100117E, {u"MODECHANGE"});
    addRange(map, 0x01010000, 0x01010002, {u"SELECT", u"YES", u"NO"});
    addRange(map, 0x01FFFFFF, 0x01FFFFFF, {u"UNKNOWN"});
    // Keys with a stored empty name: they differ from keys without a row, which read as
    // their decimal code.
    const std::pair<Key, Key> empty[] = {
        {0xA0, 0xDF},
        {0xF7, 0xF7},
        {0xFF, 0xFF},
        {0x01001103, 0x01001103},
        {0x01001120, 0x01001120},
        {0x01001137, 0x01001137},
        {0x0100113C, 0x0100113E},
        {0x01001250, 0x01001262},
        {0x01000061, 0x01000064},
        {0x01000070, 0x01000077},
        {0x01000080, 0x01000086},
        {0x01000090, 0x01000094},
        {0x010000A0, 0x0100011E},
        {0x01000120, 0x01000124},
        {0x0100FFFF, 0x0100FFFF},
        {0x01020001, 0x01020006},
        {0x0102000A, 0x0102000A},
        {0x01100000, 0x01100009},
        {0x01100020, 0x01100021},
    };
    for (const auto& [first, last] : empty)
        addEmpty(map, first, last);
    return map;
}

FunctionKeyMap makeFunctionKeyMap() {
    using F = constants::FunctionKeyType;
    constexpr Key kShift = Qt::ShiftModifier;
    FunctionKeyMap map;
    const auto add = [&map](Key key, Key modifiers, F type) { map.emplace(KeyWithModifiers{key, modifiers}, type); };
    const auto both = [&add](Key key, F plain, F shifted) {
        add(key, 0, plain);
        add(key, kShift, shifted);
    };
    add(Qt::Key_Tab, 0, F::KEY_TAB);
    add(Qt::Key_Backtab, kShift, F::KEY_S_TAB);
    both(Qt::Key_Return, F::KEY_ENTER, F::KEY_S_ENTER);
    both(Qt::Key_Enter, F::KEY_ENTER, F::KEY_S_ENTER);
    for (Key f = 0; f < 12; ++f)
        both(Qt::Key_F1 + f, F(Key(F::KEY_F01) + f), F(Key(F::KEY_S_F01) + f));
    both(Qt::Key_Escape, F::KEY_ESC, F::KEY_S_ESC);
    both(Qt::Key_Home, F::KEY_HOME, F::KEY_S_HOME);
    both(Qt::Key_PageUp, F::KEY_PAGEUP, F::KEY_S_PAGEUP);
    both(Qt::Key_PageDown, F::KEY_PAGEDOWN, F::KEY_S_PAGEDOWN);
    both(Qt::Key_End, F::KEY_END, F::KEY_S_END);
    return map;
}

// The previous generation's list; a later name of a code already named is another event
// source's, and the first name keeps the code.
EventNameMap makeEventNameMap() {
    static const std::pair<Key, const char16_t*> list[] = {
        {11, u"Change"},
        {12, u"GetFocus"},
        {13, u"LostFocus"},
        {14, u"KeyBreak"},
        {15, u"PageChange"},
        {16, u"BeginBreak"},
        {17, u"EndBreak"},
        {18, u"LoadBreak"},
        {19, u"Close"},
        {21, u"Touch"},
        {22, u"Clicked"},
        {23, u"OkSelected"},
        {24, u"CancelSelected"},
        {25, u"YesSelected"},
        {26, u"NoSelected"},
        {27, u"RetrySelected"},
        {28, u"LabelClicked"},
        {29, u"NumberClicked"},
        {30, u"StartEdit"},
        {31, u"StopEdit"},
        {32, u"Scrolled"},
        {33, u"ColSizeChange"},
        {34, u"KeyDown"},
        {35, u"RClicked"},
        {36, u"DoubleClicked"},
        {37, u"Timer"},
        {38, u"Expand"},
        {39, u"Fold"},
        {40, u"MouseMove"},
        {43, u"CursorMoved"},
        {44, u"Pushed"},
        {45, u"CheckChanged"},
        {46, u"TextChanged"},
        {47, u"SelectChanged"},
        {48, u"RButtonUp"},
        {49, u"LButtonUp"},
        {50, u"Dropped"},
        {51, u"HotspotClicked"},
        {52, u"HotspotDoubleClicked"},
        {53, u"FocusOperation"},
        {54, u"WindowStateChanged"},
        {55, u"ContextMenu"},
        {56, u"BeforeNavigate"},
        {58, u"NavigateError"},
        {59, u"DocumentComplete"},
        {62, u"MaxLengthReached"},
        {63, u"MenuSelected"},
        {64, u"MouseWheel"},
        {65, u"Gesture"},
        {66, u"BeginEdit"},
        {70, u"SessionEnd"},
        {220, u"TitleLClicked"},
        {221, u"TitleRClicked"},
        {222, u"TitleDClicked"},
        {2021, u"Advance"},
        {2022, u"BeforeColMove"},
        {2023, u"BeforeEditMode"},
        {2024, u"BeforeRowMove"},
        {2025, u"BeforeUserSort"},
        {2026, u"BlockSelected"},
        {2027, u"ButtonClicked"},
        {2029, u"CircularFormula"},
        {2030, u"ColWidthChange"},
        {2031, u"ComboCloseUp"},
        {2032, u"ComboDropDown"},
        {2033, u"ComboSelChange"},
        {2034, u"DragDropBlock"},
        {2035, u"EditChange"},
        {2036, u"EditError"},
        {2037, u"EditModeOff"},
        {2038, u"EditModeOn"},
        {2039, u"EnterRow"},
        {2040, u"LeaveCell"},
        {2041, u"LeaveRow"},
        {2042, u"RDoubleClicked"},
        {2043, u"RowHeightChange"},
        {2044, u"SelChange"},
        {2045, u"TopLeftChange"},
        {2046, u"UserFormulaEntered"},
        {2047, u"AfterColMove"},
        {2048, u"AfterRowMove"},
        {2049, u"AfterUserSort"},
        {2050, u"AfterLeaveCell"},
        {2051, u"AfterLeaveRow"},
        {21, u"Receive"},
        {22, u"Accept"},
        {43, u"AsyncDownload"},
        {44, u"Exitdownload"},
        {22, u"PollingError"},
        {46, u"Extractpage"},
        {45, u"Extractend"},
        {47, u"Printend"},
        {21, u"EndProcess"},
    };
    EventNameMap map;
    for (const auto& [code, name] : list)
        map.emplace(code, symbol_t(string_t(name)));
    return map;
}

} // namespace

const KeyNameMap sKeyMap = makeKeyMap(false);
const KeyNameMap sKeyMapV = makeKeyMap(true);
const FunctionKeyMap sFunctionKeyMap = makeFunctionKeyMap();
const EventNameMap sEventNameMapV = makeEventNameMap();

const QString cObjectMimeType = QStringLiteral("application/x-jex-object");
// Used exactly as the previous generation listed them, its two question marks included.
const QString cLineStartProhibitedChars = QString::fromUtf16(
    u"!%),.:;?]}?\u00B0\u2019\u201D\u2030\u2032\u2033\u2103\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011"
    u"\u3015\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u309B\u309C\u309D\u309E\u30A1\u30A3"
    u"\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\u30FD\u30FE\uFF01\uFF05\uFF09"
    u"\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF61\uFF63\uFF64\uFF65\uFF67\uFF68\uFF69\uFF6A\uFF6B\uFF6C"
    u"\uFF6D\uFF6E\uFF6F\uFF70\uFF9E\uFF9F\uFFE0");
const QString cLineEndProhibitedChars = QString::fromUtf16(
    u"$([\\{??\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\uFF04\uFF08\uFF3B\uFF5B\uFF62\uFFE1\uFFE5");

symbol_t eventNameFromCode(std::int64_t code) {
    const auto found = sEventNameMapV.find(code);
    return found == sEventNameMapV.end() ? symbol_t() : found->second;
}

string_t DisplayObject::keyNameFromKeyCode(std::int64_t code, bool compat) {
    const KeyNameMap& map = compat ? sKeyMapV : sKeyMap;
    const auto found = map.find(code);
    return found == map.end() ? strings::from(QString::number(code)) : string_t(found->second);
}

constants::FunctionKeyType DisplayObject::builtinFKeyFromKeyCode(std::int64_t key, bool shift) {
    const auto found = sFunctionKeyMap.find(KeyWithModifiers{key, shift ? std::int64_t(Qt::ShiftModifier) : 0});
    return found == sFunctionKeyMap.end() ? constants::FunctionKeyType::KEY_STD : found->second;
}

} // namespace jex::objects::ui
