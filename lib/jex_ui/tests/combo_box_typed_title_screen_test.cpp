// On an X server of the test's own, typed as a person types (xdotool): the whole title of an entry
// typed in an editable ComboBox's edit line and taken with Return gives the Touch handler the
// index of that entry in listIndex, as choosing it from the list does, and the index reads the
// same after the handler.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <QComboBox>
#include <QLineEdit>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class ComboBoxTypedTitle : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  ComboBox c { inputMode = 0; x = 10; y = 10; width = 200; height = 24;\n"
                      "    ComboItem paris { title = \"Paris\"; } ComboItem london { title = \"London\"; }\n"
                      "    ComboItem berlin { title = \"Berlin\"; } ComboItem bern { title = \"Bern\"; }\n"
                      "    function OnTouch(e) { root.out.report(\"Touch\", listIndex, value); } } }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        box()->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return box()->hasFocus(); }));
    }

    QComboBox* box() { return qobject_cast<QComboBox*>(widget("f.c")); }

    // Types the text over what the edit line holds and takes it with Return; what the Touch
    // handler said then.
    std::vector<std::string> take(const char* text) {
        lines.clear();
        if (!xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}) ||
            !xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QString::fromLatin1(text)}) ||
            !pumpUntil([&] { return box()->lineEdit()->text() == QString::fromLatin1(text); }) ||
            !xdotool({QStringLiteral("key"), QStringLiteral("Return")}) || !pumpUntil([&] { return !lines.empty(); }))
            return {"(the text was not taken)"};
        drainPostedEvents();
        return lines;
    }
};

TEST_F(ComboBoxTypedTitle, TheTouchHandlerReadsTheIndexOfTheEntryWhoseTitleWasTyped) {
    const struct {
        const char* typed;
        std::string touched;
    } steps[] = {
        {"Berlin", "\"Touch\" 2 \"Berlin\""},
        {"Bern", "\"Touch\" 3 \"Bern\""},
        {"Paris", "\"Touch\" 0 \"Paris\""},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(take(step.typed), std::vector<std::string>{step.touched}) << step.typed;
        EXPECT_EQ(run("out.report(f.c.listIndex);\n"), std::vector<std::string>{step.touched.substr(8, 1)})
            << "after the handler of " << step.typed;
    }
}

} // namespace
} // namespace jex::test
