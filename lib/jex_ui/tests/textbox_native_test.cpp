// A native-string TextBox of a Japanese actor counts its maximum length in bytes of code page
// 932, where a kanji takes two: a box of three bytes holding one kanji refuses a second, and
// its selection is counted in bytes.

#include "ui_script_support.h"

#include <jex_ui/objects/textbox_object.h>

#include <jex/types/codepage.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <cstdlib>

namespace jex::test {
namespace {

// The code page is chosen once per process, on first use: before any test runs.
const bool kJapanese = [] { return setenv("JEX_ANSI_CODEPAGE", "932", 1) == 0; }();

// The actor's locale manager copies the application's locale when the actor is set up.
struct JapaneseLocale {
    JapaneseLocale() { ContextWorld::app().setDefaultLocale(QLocale(QStringLiteral("ja_JP"))); }
};

class NativeTextBox : public JapaneseLocale, public UiScript {
protected:
    void SetUp() override {
        ASSERT_TRUE(kJapanese);
        ASSERT_EQ(ansiCodePage(), 932);
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  TextBox:NativeString t { x = 10; y = 10; width = 200; height = 24; maxLength = 3;\n"
                      "    function OnMaxLengthReached(e) { root.out.report(\"max\"); }\n"
                      "  }\n"
                      "}\n"),
                  std::vector<std::string>{});
        base().show();
        base().activateWindow();
        QApplication::setActiveWindow(&base());
        QCoreApplication::processEvents();
        sync();
        widget("f.t")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        lines.clear();
    }
    QJEXTextBox& edit() { return *dynamic_cast<objects::ui::TextBoxObject&>(*object("f.t")).textBox(); }
    void type(QChar c) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit(), &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit(), &release);
    }
};

TEST_F(NativeTextBox, ASecondKanjiDoesNotFitIntoThreeBytes) {
    type(QChar(0x6f22));
    EXPECT_EQ(lines, std::vector<std::string>{}) << "two of three bytes";
    type(QChar(0x5b57));
    EXPECT_EQ(edit().text(), QString(QChar(0x6f22)));
    EXPECT_EQ(lines, std::vector<std::string>{}) << "the count is back at two";
    type(QLatin1Char('a'));
    EXPECT_EQ(edit().text(), QString(QChar(0x6f22)) + QLatin1Char('a'));
    EXPECT_EQ(lines, std::vector<std::string>{"\"max\""});
}

// U+3041 is 0x82 0x9F: its second byte lies in the lead-byte range, so only a walk from the
// start finds where a character ends.
TEST_F(NativeTextBox, ATextLongerThanTheLimitIsCutAtACharacterBoundary) {
    run("f.t.value = \"\u3041\u3041\";\n");
    EXPECT_EQ(edit().text(), QString(QChar(0x3041)));
}

TEST_F(NativeTextBox, SelectionsCountBytes) {
    type(QChar(0x3042));
    edit().setSelection(0, 1);
    EXPECT_EQ(run("out.report(f.t.getSelection(), f.t.getSelection(true));\n"), std::vector<std::string>{"0 2"});
    // Byte 2 is the end of the character: the cursor goes after it.
    EXPECT_EQ(run("f.t.setSelection(2, 0); out.report(f.t.getSelection());\n"), std::vector<std::string>{"2"});
    EXPECT_EQ(edit().cursorPosition(), 1);
}

} // namespace
} // namespace jex::test
