// On an X server of the test's own with an input method of its own (ibus), typed as a person types
// (xdotool): text composed in a FlexView text cell and committed is stored once with Return and
// kept, while the input method tells the grid afterwards that its composition is empty (as it
// does when the person switches it to another language) and the person then clicks another cell.

#include "xvfb_app_support.h"

namespace jex::test {
inline auto* const kXvfbApp = static_cast<XvfbApp*>(::testing::AddGlobalTestEnvironment(
    new XvfbApp(QStringLiteral("800x600x24"), XvfbApp::InputMethod::Ibus)));
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "event_counter.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <jexrt/runtime/engine.h>

#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class FlexViewInputMethod : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!XvfbApp::inputMethodAvailable())
            GTEST_SKIP() << "no ibus";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                      "    FlexRecord rec {\n"
                      "      FlexHeader h { width = 40; }\n"
                      "      FlexTextBox t { width = 120;\n"
                      "        function OnBeginEdit(e) { root.out.report(\"BeginEdit\", e.row.position); }\n"
                      "        function OnEndEdit(e) { root.out.report(\"EndEdit\", this.getEditingText()); }\n"
                      "        function OnTextChanged(e) { root.out.report(\"TextChanged\", e.row.position); } }\n"
                      "      FlexTextBox u { width = 80; } } } }\n"
                      "f.v.insertRow(3); f.v.rowPosition = 0; f.v.columnPosition = 0;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        view().view()->setFocus();
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == view().view(); }));
        view().view()->installEventFilter(&mViewEvents);
        // The input method's first news of the grid (its engine taking the focus) come before
        // any key.
        QTest::qWait(200);
        drainPostedEvents();
        lines.clear();
    }
    void TearDown() override {
        if (XvfbApp::inputMethodAvailable())
            kXvfbApp->inputMethod().setEngine(QString::fromLatin1(IbusDaemon::kEngine));
    }

    objects::ui::FlexViewObject& view() { return dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v")); }
    objects::ui::FlexTextBoxObject& item() {
        return dynamic_cast<objects::ui::FlexTextBoxObject&>(*view().findRecord()->getChild(symbol_t(string_t(u"t"))));
    }
    std::string value() {
        const std::vector<std::string> said = run("root.out.report(f.v.getRow(0).t.value);\n");
        return said.empty() ? std::string() : said.front();
    }
    static bool keys(const QStringList& names) {
        return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + names);
    }
    // How many pixels of the text cell of row 0 are as dark as text.
    int darkPixelsOfTheFirstCell() {
        QWidget* port = view().view()->viewport();
        port->repaint();
        const QImage shot = screenArea(QRect(port->mapToGlobal(QPoint(41, 21)), QSize(118, 18)));
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    }

    // The input method's events that reach the grid.
    EventCounter mViewEvents{[](const QEvent& e) { return e.type() == QEvent::InputMethod; }};
};

TEST_F(FlexViewInputMethod, TheComposedTextIsStoredOnceAndKept) {
    // Two characters composed from their codes: Space commits the first, Return the second.
    ASSERT_TRUE(keys({"ctrl+shift+u", "6", "5", "e", "5", "space", "ctrl+shift+u", "6", "7", "0", "8", "Return"}));
    ASSERT_TRUE(pumpUntil([&] { return item().editWindow() && item().editWindow()->text() == QStringLiteral("日月"); }));
    EXPECT_EQ(lines, std::vector<std::string>{"\"BeginEdit\" 0"}) << "one editor for the whole composition";
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(pumpUntil([&] { return !item().editWindow(); }));
    drainPostedEvents();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"BeginEdit\" 0", "\"EndEdit\" \"日月\"", "\"TextChanged\" 0"}));
    lines.clear();

    // The person switches the input method: it tells the grid that nothing is being composed.
    const int before = mViewEvents.count;
    ASSERT_TRUE(kXvfbApp->inputMethod().setEngine(QStringLiteral("xkb:jp::jpn")));
    ASSERT_TRUE(pumpUntil([&] { return mViewEvents.count > before; })) << "the input method said nothing";
    ASSERT_TRUE(kXvfbApp->inputMethod().setEngine(QString::fromLatin1(IbusDaemon::kEngine)));
    QTest::qWait(100);
    EXPECT_EQ(item().editWindow(), nullptr) << "an empty composition opened an editor";

    // A click on another cell ends nothing and stores nothing.
    QWidget* port = view().view()->viewport();
    ASSERT_TRUE(xdotoolClick(port->mapToGlobal(QPoint(200, 50))));
    ASSERT_TRUE(pumpUntil([&] { return view().grid().focusRow == 1; }));
    drainPostedEvents();
    EXPECT_EQ(lines, std::vector<std::string>{});
    EXPECT_EQ(value(), "\"日月\"");
    EXPECT_GT(darkPixelsOfTheFirstCell(), 10) << "the cell shows its text";
}

} // namespace
} // namespace jex::test
