// On an X server of the test's own, switched to a Cyrillic, a Hebrew and an Arabic keyboard
// layout (setxkbmap), typed as a person types (xdotool): the first letter typed onto a FlexView
// text cell opens its editor with that letter, the words go into the cell whole and Return stores
// them, as a TextBox on the same form takes the same keys.

#include "xvfb_app_support.h"

namespace jex::test {
inline auto* const kXvfbApp = static_cast<XvfbApp*>(::testing::AddGlobalTestEnvironment(new XvfbApp));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "keyboard_layout.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <QLineEdit>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

class FlexViewKeyboardLayout : public UiScript, public ::testing::WithParamInterface<LayoutWords> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool() || !hasSetxkbmap())
            GTEST_SKIP() << "no xdotool or setxkbmap";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                      "    FlexRecord rec {\n"
                      "      FlexHeader h { width = 40; }\n"
                      "      FlexTextBox t { width = 200;\n"
                      "        function OnBeginEdit(e) { root.out.report(\"BeginEdit\", e.row.position); } } } }\n"
                      "  TextBox box { x = 10; y = 220; width = 200; height = 24; } }\n"
                      "f.v.insertRow(2); f.v.rowPosition = 0; f.v.columnPosition = 0;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        ASSERT_TRUE(keyboardLayout(QString::fromLatin1(GetParam().layout)));
        lines.clear();
    }
    void TearDown() override {
        if (XvfbApp::available())
            keyboardLayout(QStringLiteral("us"));
    }

    objects::ui::FlexViewObject& view() { return dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v")); }
    objects::ui::FlexTextBoxObject& item() {
        return dynamic_cast<objects::ui::FlexTextBoxObject&>(*view().findRecord()->getChild(symbol_t(string_t(u"t"))));
    }
    static bool keys(const std::vector<const char*>& names) { return xdotool(typedKeys(names)); }
};

TEST_P(FlexViewKeyboardLayout, TheFirstLetterOpensTheEditorAndTheCellTakesTheWordsAsATextBoxDoes) {
    const LayoutWords& c = GetParam();
    const QString typed = QString::fromUtf8(c.typed);
    view().view()->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == view().view(); }));
    ASSERT_TRUE(keys(c.keys));
    ASSERT_TRUE(pumpUntil([&] { return item().editWindow() && item().editWindow()->text() == typed; }))
        << "the editor holds \""
        << (item().editWindow() ? item().editWindow()->text().toStdString() : std::string("(no editor)")) << "\"";
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"});
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(pumpUntil([&] { return !item().editWindow(); }));
    EXPECT_EQ(run("root.out.report(f.v.getRow(0).t.value);\n"),
              std::vector<std::string>{std::string("\"") + c.typed + "\""});

    // The same keys in the TextBox.
    auto* box = static_cast<QLineEdit*>(widget("f.box"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return box->hasFocus(); }));
    ASSERT_TRUE(keys(c.keys));
    ASSERT_TRUE(pumpUntil([&] { return box->text() == typed; })) << box->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Layouts, FlexViewKeyboardLayout, ::testing::ValuesIn(kLayoutWords),
                         [](const ::testing::TestParamInfo<LayoutWords>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
