// Key names that key events carry, the built-in function keys and the previous generation's
// event names: through simulated keys on a button, and the tables' own look-ups.

#include "ui_script_support.h"

#include <jex_ui/objects/key_tables.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <algorithm>

namespace jex::test {
namespace {

using objects::ui::DisplayObject;
using F = objects::ui::constants::FunctionKeyType;

class KeyNames : public UiScript {
protected:
    void SetUp() override {
        ASSERT_EQ(run("Form f { Button b { x = 0; y = 0; width = 80; height = 24;\n"
                      "  function OnKeyDown(e) { root.out.report(e.key); }\n"
                      "} }\n"),
                  std::vector<std::string>{});
        base().show();
        button()->setFocus();
        lines.clear();
    }
    QWidget* button() { return widget("f.b"); }
};

struct KeyCase {
    int key;
    const char* name;
};

TEST_F(KeyNames, KeyDownCarriesTheKeysName) {
    const KeyCase cases[] = {
        {Qt::Key_Enter, "\"ENTER\""},  {Qt::Key_Return, "\"RETURN\""}, {Qt::Key_Backtab, "\"TAB\""},
        {Qt::Key_Meta, "\"LWIN\""},    {0x61, "\"97\""},               {0xC4, "\"\""},
        {Qt::Key_Kanji, "\"KANA\""},   {Qt::Key_Hangul, "\"KANA\""},   {Qt::Key_F24, "\"F24\""},
        {Qt::Key_Super_L, "\"SUPERL\""}, {Qt::Key_VolumeUp, "\"\""},   {0x01000027, "\"16777255\""},
        {Qt::Key_unknown, "\"UNKNOWN\""}, {Qt::Key_A, "\"A\""},
    };
    for (const KeyCase& c : cases) {
        lines.clear();
        // Sent as the platform would, with no text: QTest maps only the keys it knows.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier);
        QApplication::sendEvent(button(), &press);
        QApplication::sendEvent(button(), &release);
        EXPECT_EQ(lines, std::vector<std::string>{c.name}) << std::hex << c.key;
    }
}

TEST(KeyTables, CompatibilityModeNamesTheKeypadEnterReturn) {
    EXPECT_EQ(DisplayObject::keyNameFromKeyCode(Qt::Key_Enter, true), string_t(u"RETURN"));
    EXPECT_EQ(DisplayObject::keyNameFromKeyCode(Qt::Key_Return, true), string_t(u"RETURN"));
    EXPECT_EQ(DisplayObject::keyNameFromKeyCode(0, false), string_t(u"UNKNOWN"));
    // Apart from the keypad Enter both tables hold the same 439 keys with the same names.
    EXPECT_EQ(objects::ui::sKeyMap.size(), 439u);
    EXPECT_EQ(objects::ui::sKeyMapV.size(), 439u);
    const auto empty = std::count_if(objects::ui::sKeyMap.begin(), objects::ui::sKeyMap.end(),
                                     [](const auto& row) { return row.second.isEmpty(); });
    EXPECT_EQ(empty, 267);
    for (const auto& [code, name] : objects::ui::sKeyMap) {
        if (code != Qt::Key_Enter) {
            EXPECT_EQ(objects::ui::sKeyMapV.at(code), name) << code;
        }
    }
}

TEST(KeyTables, BuiltinFunctionKeysLookAtShiftOnly) {
    struct Case {
        int key;
        bool shift;
        F type;
    };
    const Case cases[] = {
        {Qt::Key_F5, false, F(7)},          {Qt::Key_F5, true, F(25)},        {Qt::Key_End, false, F::KEY_END},
        {Qt::Key_End, true, F::KEY_S_END},  {Qt::Key_F13, false, F::KEY_STD}, {Qt::Key_F13, true, F::KEY_STD},
        {Qt::Key_Tab, true, F::KEY_STD},    {Qt::Key_Backtab, true, F(19)},   {Qt::Key_Backtab, false, F::KEY_STD},
        {Qt::Key_F1, false, F(3)},          {Qt::Key_F12, true, F(32)},       {Qt::Key_Enter, true, F(20)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayObject::builtinFKeyFromKeyCode(c.key, c.shift), c.type) << std::hex << c.key << c.shift;
    EXPECT_EQ(objects::ui::sFunctionKeyMap.size(), 40u);
}

TEST(KeyTables, EventCodesKeepTheirFirstName) {
    EXPECT_EQ(objects::ui::sEventNameMapV.size(), 84u);
    EXPECT_EQ(objects::ui::eventNameFromCode(23), symbol_t(string_t(u"OkSelected")));
    EXPECT_EQ(objects::ui::eventNameFromCode(21), symbol_t(string_t(u"Touch")));
    EXPECT_EQ(objects::ui::eventNameFromCode(57), symbol_t());
    EXPECT_EQ(objects::ui::cObjectMimeType, QStringLiteral("application/x-jex-object"));
    EXPECT_EQ(objects::ui::cLineStartProhibitedChars.size(), 84);
    EXPECT_EQ(objects::ui::cLineEndProhibitedChars.size(), 22);
    EXPECT_EQ(objects::ui::cLineEndProhibitedChars.mid(5, 2), QStringLiteral("??"));
}

} // namespace
} // namespace jex::test
