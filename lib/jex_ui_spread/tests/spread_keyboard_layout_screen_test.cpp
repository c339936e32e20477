// On an X server of the test's own, switched to a Cyrillic, a Hebrew and an Arabic keyboard
// layout (setxkbmap), typed as a person types (xdotool) on a sheet's cell clicked first: the first
// letter opens the cell's editor with itself, the words go into it whole, and Return stores them,
// as they are stored when typed in Latin letters.

#include "xvfb_app_support.h"

namespace jex::test {
inline auto* const kXvfbApp = static_cast<XvfbApp*>(::testing::AddGlobalTestEnvironment(new XvfbApp));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "keyboard_layout.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QAbstractItemView>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadKeyboardLayout : public UiScript, public ::testing::WithParamInterface<LayoutWords> {
protected:
    SpreadKeyboardLayout() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool() || !hasSetxkbmap())
            GTEST_SKIP() << "no xdotool or setxkbmap";
        ASSERT_EQ(run("Spread s { x = 0; y = 0; width = 400; height = 300; maxRows = 4; maxColumns = 3; }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        // A person's click on the first cell.
        const QRect first = sheet()->visualRect(sheet()->model()->index(0, 0));
        ASSERT_TRUE(xdotoolClick(sheet()->viewport()->mapToGlobal(first.center())));
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == sheet(); }));
        ASSERT_TRUE(keyboardLayout(QString::fromLatin1(GetParam().layout)));
    }
    void TearDown() override {
        if (XvfbApp::available())
            keyboardLayout(QStringLiteral("us"));
    }

    QAbstractItemView* sheet() { return dynamic_cast<objects::spread::SpreadObject&>(*object("s")).view(); }
};

TEST_P(SpreadKeyboardLayout, TheFirstLetterOpensTheEditorAndTheCellTakesTheWords) {
    ASSERT_TRUE(xdotool(typedKeys(GetParam().keys)));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() != sheet(); })) << "no editor opened";
    QWidget* editor = QApplication::focusWidget();
    drainPostedEvents();
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() != editor; }));
    drainPostedEvents();
    EXPECT_EQ(run("out.report(s.cell(\"A1\").value);\n"),
              std::vector<std::string>{std::string("\"") + GetParam().typed + "\""});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpreadKeyboardLayout, ::testing::ValuesIn(kLayoutWords),
                         [](const ::testing::TestParamInfo<LayoutWords>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
