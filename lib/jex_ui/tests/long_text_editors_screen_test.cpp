// On an X server of the test's own, typed as a person types (xdotool): an editor given a text of
// 40,027 UTF-16 units (a character outside the BMP among them) takes the whole of it, so that a
// letter typed at its end and the entry taken leave the value one letter longer, in a TextBox,
// the edit line of a ComboBox, an EditBox and a FlexView text cell alike; a maxLength of the
// object's own still bounds what it takes.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"


#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Case {
    const char* name;
    const char* declaration;       // the editor inside the form "f", beside the text box "other"
    const char* prepared;          // what the script does with it before it gives it the text
    const char* value;             // the expression of the value it edits
    const char* focused;           // the path of the object that takes the focus first
    std::vector<const char*> keys; // typed then, before a click on "other"
    int maxLength;                 // the editor's own, 0 for none
};

// A FlexView's first row, its text cell the cursor cell.
constexpr const char* kOneRow = "f.v.insertRow(1); f.v.rowPosition = 0; f.v.columnPosition = 0;\n";

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// 40,025 letters, a character outside the BMP, a last letter.
std::string longText() {
    std::string text(40000, 'a');
    for (int i = 0; i < 24; ++i)
        text += char('b' + i % 20);
    return text + "\xF0\x9F\x98\x80" + "z";
}

class LongTextEditor : public UiScript, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        const Case& c = GetParam();
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n  ") + c.declaration +
                      "\n  TextBox other { x = 10; y = 250; width = 200; height = 24; } }\n" + c.prepared + c.value + " = \"" +
                      longText() + "\";\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        QWidget* focused = widget(c.focused);
        ASSERT_NE(focused, nullptr);
        focused->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == focused->focusProxy() ||
                                           QApplication::focusWidget() == focused ||
                                           focused->isAncestorOf(QApplication::focusWidget()); }));
    }
};

TEST_P(LongTextEditor, TakesTheWholeTextAndWhatIsTypedAfterIt) {
    const Case& c = GetParam();
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
    for (const char* k : c.keys)
        keys << QString::fromLatin1(k);
    ASSERT_TRUE(xdotool(keys));
    QWidget* other = widget("f.other");
    ASSERT_NE(other, nullptr);
    // The keys arrive before the click: once it has moved the focus, they have been handled.
    ASSERT_TRUE(xdotoolClick(other->mapToGlobal(other->rect().center())));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == other; }));
    drainPostedEvents();
    const std::string typed = longText() + "x";
    const std::string expected = c.maxLength > 0 ? typed.substr(0, std::size_t(c.maxLength)) : typed;
    const std::string value = std::string("(") + c.value + ")";
    const std::string rest = expected.size() > 40000 ? expected.substr(40000) : std::string();
    EXPECT_EQ(run("root.out.report(" + value + ".length, " + value + ".substring(0, 40000) == \"" +
                  expected.substr(0, 40000) + "\", " + value + ".substring(40000, 40100) == \"" + rest + "\");\n"),
              std::vector<std::string>{std::to_string(QString::fromStdString(expected).size()) + " true true"});
}

INSTANTIATE_TEST_SUITE_P(
    Typed, LongTextEditor,
    ::testing::Values(
        Case{"TextBox", "TextBox b { x = 10; y = 10; width = 300; height = 24; }", "", "f.b.value", "f.b",
             {"End", "x"}, 0},
        Case{"ComboBox", "ComboBox b { x = 10; y = 10; width = 300; height = 24; }", "f.b.inputMode = 0;\n",
             "f.b.value", "f.b",
             {"End", "x"}, 0},
        Case{"EditBox", "EditBox b { x = 10; y = 10; width = 300; height = 100; }", "", "f.b.value", "f.b",
             {"ctrl+End", "x"}, 0},
        Case{"FlexTextBox",
             "FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
             "    FlexRecord rec { FlexHeader h { width = 40; } FlexTextBox t { width = 200; } } }",
             kOneRow, "f.v.getRow(0).t.value", "f.v", {"F2", "End", "x", "Return"}, 0},
        Case{"ATextBoxOfItsOwnMaxLength", "TextBox b { x = 10; y = 10; width = 300; height = 24; maxLength = 30000; }",
             "", "f.b.value", "f.b", {"End", "x"}, 30000},
        Case{"AFlexTextBoxOfItsOwnMaxLength",
             "FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
             "    FlexRecord rec { FlexHeader h { width = 40; } FlexTextBox t { width = 200; maxLength = 30000; } } }",
             kOneRow, "f.v.getRow(0).t.value", "f.v", {"F2", "End", "x", "Return"}, 30000}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
