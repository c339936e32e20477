// On an X server of the test's own, a person's click inside a DateEdit's date and the digits
// typed then (xdotool's), in date orders and with a time: they go into the part the caret is
// in, each part full moving on to the next, and leaving with Tab raises Touch.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "caret_place.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// A click that leaves the caret at `position`, the digits `typed` and Tab.
void clickAndType(QLineEdit& edit, int position, const char* typed) {
    ASSERT_TRUE(xdotoolClick(caretPlace(edit, position)));
    ASSERT_TRUE(pumpUntil([&] { return edit.hasFocus() && edit.cursorPosition() == position; }))
        << "the caret stands at " << edit.cursorPosition() << (edit.hasFocus() ? "" : " without the focus");
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QString::fromLatin1(typed)}));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
}

struct ClickCase {
    const char* name;
    const char* format;
    const char* value;
    const char* shown;
    int caret;
    const char* typed;
    const char* after;
    const char* touched;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// Inside the first, a middle and the last part, in date orders and with a time.
const ClickCase kClickCases[] = {
    {"InTheFirstPart", "YYYY-MM-DD", "2027/01/03", "2027-01-03", 2, "202705", "2027-05-03", "2027/05/03 00:00:00"},
    {"DayFirst", "DD.MM.YYYY", "2027/01/03", "03.01.2027", 1, "1502", "15.02.2027", "2027/02/15 00:00:00"},
    {"InTheLastPart", "YYYY-MM-DD", "2027/01/03", "2027-01-03", 9, "15", "2027-01-15", "2027/01/15 00:00:00"},
    {"InTheMinutes", "YYYY/MM/DD HH24:MI:SS", "2027/01/03 10:20:30", "2027/01/03 10:20:30", 15, "45", "2027/01/03 10:45:30",
     "2027/01/03 10:45:30"},
};

class DateEditClickOnScreen : public UiScript, public ::testing::WithParamInterface<ClickCase> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        const ClickCase& c = GetParam();
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 200;\n"
                                  "  DateEdit d { x = 10; y = 10; width = 260; height = 28; format = \"") +
                      c.format + "\";\n    value = new Date(\"" + c.value +
                      "\");\n"
                      "    function OnTouch(e) { root.out.report(\"touch\", this.value); } }\n"
                      "  TextBox t { x = 10; y = 60; width = 200; height = 28; } }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
    }
};

TEST_P(DateEditClickOnScreen, TheDigitsTypedAfterAClickGoIntoThePartOfTheCaret) {
    const ClickCase& c = GetParam();
    auto* edit = qobject_cast<QDateTimeEdit*>(widget("f.d"));
    ASSERT_NE(edit, nullptr);
    QLineEdit* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->text().toStdString(), c.shown);
    lines.clear();
    clickAndType(*text, c.caret, c.typed);
    ASSERT_TRUE(pumpUntil([&] { return widget("f.t")->hasFocus(); })) << text->text().toStdString();
    sync();
    EXPECT_EQ(text->text().toStdString(), c.after);
    EXPECT_EQ(lines, std::vector<std::string>{std::string("\"touch\" ") + c.touched});
}

INSTANTIATE_TEST_SUITE_P(Parts, DateEditClickOnScreen, ::testing::ValuesIn(kClickCases),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// The same under openbox, whose click into the window gives it the keyboard.
TEST(DateEditClickUnderAWindowManager, TheDigitsGoIntoThePartOfTheCaretThere) {
    rerunUnderWindowManager(QStringLiteral("openbox"), QStringLiteral("Parts/DateEditClickOnScreen.*"),
                            static_cast<int>(std::size(kClickCases)));
}

} // namespace
} // namespace jex::test
