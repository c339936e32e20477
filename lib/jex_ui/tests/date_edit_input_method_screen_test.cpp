// On an X server of the test's own with an input method of its own (ibus), clicked and typed as
// a person does (xdotool): the digits typed after a click inside a DateEdit's date go through the
// input method, which hands them on as keys, into the part the caret is in.

#include "xvfb_app_support.h"

namespace jex::test {
inline auto* const kXvfbApp = static_cast<XvfbApp*>(::testing::AddGlobalTestEnvironment(
    new XvfbApp(QStringLiteral("800x600x24"), XvfbApp::InputMethod::Ibus)));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "caret_place.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QDateTimeEdit>
#include <QLineEdit>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class DateEditInputMethod : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!XvfbApp::inputMethodAvailable())
            GTEST_SKIP() << "no ibus";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
    }
};

TEST_F(DateEditInputMethod, TheDigitsTypedAfterAClickGoIntoThePartOfTheCaret) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 200;\n"
                         "  DateEdit d { x = 10; y = 10; width = 200; height = 28; format = \"YYYY-MM-DD\";\n"
                         "    value = new Date(\"2027/01/03\");\n"
                         "    function OnTouch(e) { root.out.report(\"touch\", this.value); } }\n"
                         "  TextBox t { x = 10; y = 60; width = 200; height = 28; } }\n"),
              std::vector<std::string>{});
    ASSERT_TRUE(shownActive(base()));
    auto* edit = qobject_cast<QDateTimeEdit*>(widget("f.d"));
    ASSERT_NE(edit, nullptr);
    QLineEdit* text = edit->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    lines.clear();
    ASSERT_TRUE(xdotoolClick(caretPlace(*text, 2)));
    ASSERT_TRUE(pumpUntil([&] { return text->hasFocus() && text->cursorPosition() == 2; }));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("202705")}));
    // The input method hands the digits on in its own time: a Tab typed at once may come first.
    EXPECT_TRUE(pumpUntil([&] { return text->text() == QLatin1String("2027-05-03"); })) << text->text().toStdString();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    ASSERT_TRUE(pumpUntil([&] { return widget("f.t")->hasFocus(); })) << text->text().toStdString();
    sync();
    EXPECT_EQ(text->text().toStdString(), "2027-05-03");
    EXPECT_EQ(lines, std::vector<std::string>{"\"touch\" 2027/05/03 00:00:00"});
}

} // namespace
} // namespace jex::test
