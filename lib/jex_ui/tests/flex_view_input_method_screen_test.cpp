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

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <ostream>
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

// The table engine CangJie5, as a person types with it: each letter shows in the composition,
// Space picks the first character it offers (a: 日, b: 月, c: 金).
struct CangJieCase {
    const char* name;
    const char* before;            // the cell's value before the keys
    std::vector<const char*> keys; // each key typed once the input method told the last one's news
    const char* typed;             // what the editor holds then, as a TextBox holds it
};

void PrintTo(const CangJieCase& c, std::ostream* out) { *out << c.name; }

class FlexViewCangJie : public FlexViewInputMethod, public ::testing::WithParamInterface<CangJieCase> {
protected:
    void SetUp() override {
        FlexViewInputMethod::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(kXvfbApp->inputMethod().setEngine(QStringLiteral("table:cangjie5"))) << "no CangJie5 table";
        qApp->installEventFilter(&mCompositions);
        qApp->installEventFilter(&mCommits);
        // The engine's first news of the grid come before any key.
        QTest::qWait(200);
        drainPostedEvents();
    }
    void TearDown() override {
        qApp->removeEventFilter(&mCompositions);
        qApp->removeEventFilter(&mCommits);
        FlexViewInputMethod::TearDown();
    }

    // Types the keys, each once the input method has told the application of the one before: a
    // letter's composition, Space's character.
    void type(const std::vector<const char*>& names) {
        for (const char* name : names) {
            EventCounter& news = qstrcmp(name, "space") == 0 ? mCommits : mCompositions;
            const int before = news.count;
            ASSERT_TRUE(keys({QString::fromLatin1(name)}));
            ASSERT_TRUE(pumpUntil([&] { return news.count > before; })) << "the input method took no " << name;
        }
    }

    // The input method's news anywhere in the application.
    EventCounter mCompositions{[](const QEvent& e) {
        return e.type() == QEvent::InputMethod && !static_cast<const QInputMethodEvent&>(e).preeditString().isEmpty();
    }};
    EventCounter mCommits{[](const QEvent& e) {
        return e.type() == QEvent::InputMethod && !static_cast<const QInputMethodEvent&>(e).commitString().isEmpty();
    }};
};

TEST_P(FlexViewCangJie, TheCellTakesWhatTheInputMethodCommittedOnceAsATextBoxDoes) {
    const CangJieCase& c = GetParam();
    ASSERT_EQ(run(std::string("f.v.getRow(0).t.value = \"") + c.before + "\";\n"), std::vector<std::string>{});
    view().view()->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == view().view(); }));
    type(c.keys);
    ASSERT_NE(item().editWindow(), nullptr);
    EXPECT_EQ(item().editWindow()->text().toStdString(), c.typed);
    ASSERT_TRUE(keys({"Return"}));
    ASSERT_TRUE(pumpUntil([&] { return !item().editWindow(); }));
    drainPostedEvents();
    EXPECT_EQ(value(), std::string("\"") + c.typed + "\"");
    EXPECT_GT(darkPixelsOfTheFirstCell(), 10) << "the cell shows its text";

    // The same keys in a TextBox, which has the keyboard before the first of them.
    ASSERT_EQ(run("TextBox box { x = 10; y = 220; width = 200; height = 24; }\n"), std::vector<std::string>{});
    QWidget* box = widget("box");
    ASSERT_NE(box, nullptr);
    box->show();
    box->setFocus();
    ASSERT_TRUE(pumpUntil([&] { return box->hasFocus(); }));
    type(c.keys);
    EXPECT_EQ(static_cast<QLineEdit*>(box)->text().toStdString(), c.typed);
}

const CangJieCase kCangJie[] = {
    {"TwoCharacters", "", {"a", "space", "b", "space"}, "\u65e5\u6708"},
    {"ThreeCharacters", "", {"a", "space", "b", "space", "a", "space"}, "\u65e5\u6708\u65e5"},
    {"OverAFilledCell", "x", {"c", "space"}, "\u91d1"},
};
INSTANTIATE_TEST_SUITE_P(Keys, FlexViewCangJie, ::testing::ValuesIn(kCangJie),
                         [](const ::testing::TestParamInfo<CangJieCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
