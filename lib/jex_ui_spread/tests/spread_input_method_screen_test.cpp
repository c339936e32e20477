// On an X server of the test's own with an input method of its own (ibus) and its table engine
// CangJie5, typed as a person types (xdotool) on a sheet's cell clicked first: the characters
// composed open the cell's editor and go into it once each, as a TextBox takes them, and Return
// stores them in the cell.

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

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <QInputMethodEvent>
#include <QTest>

#include <ostream>
#include <string>
#include <vector>

namespace jex::test {
namespace {

// Each key typed once the input method told the last one's news (a: 日, b: 月, c: 金).
struct CangJieCase {
    const char* name;
    const char* before; // the cell's value before the keys
    std::vector<const char*> keys;
    const char* stored;
};

void PrintTo(const CangJieCase& c, std::ostream* out) { *out << c.name; }

class SpreadInputMethod : public UiScript, public ::testing::WithParamInterface<CangJieCase> {
protected:
    SpreadInputMethod() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}

    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!XvfbApp::inputMethodAvailable())
            GTEST_SKIP() << "no ibus";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run(std::string("Spread s { x = 0; y = 0; width = 400; height = 300; maxRows = 4; maxColumns = 3; }\n"
                                  "s.cell(\"A1\").value = \"") +
                      GetParam().before + "\";\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        ASSERT_TRUE(kXvfbApp->inputMethod().setEngine(QStringLiteral("table:cangjie5"))) << "no CangJie5 table";
        qApp->installEventFilter(&mCompositions);
        qApp->installEventFilter(&mCommits);
        // A person's click on the first cell.
        const QRect first = sheet()->visualRect(sheet()->model()->index(0, 0));
        ASSERT_TRUE(xdotoolClick(sheet()->viewport()->mapToGlobal(first.center())));
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == sheet(); }));
        // The engine's first news of the sheet come before any key.
        QTest::qWait(200);
        drainPostedEvents();
    }
    void TearDown() override {
        qApp->removeEventFilter(&mCompositions);
        qApp->removeEventFilter(&mCommits);
        if (XvfbApp::inputMethodAvailable())
            kXvfbApp->inputMethod().setEngine(QString::fromLatin1(IbusDaemon::kEngine));
    }

    QAbstractItemView* sheet() { return dynamic_cast<objects::spread::SpreadObject&>(*object("s")).view(); }

    // Types the keys, each once the input method has told the application of the one before: a
    // letter's composition, Space's character.
    void type(const std::vector<const char*>& names) {
        for (const char* name : names) {
            EventCounter& news = qstrcmp(name, "space") == 0 ? mCommits : mCompositions;
            const int before = news.count;
            ASSERT_TRUE(xdotool({QStringLiteral("key"), QString::fromLatin1(name)}));
            ASSERT_TRUE(pumpUntil([&] { return news.count > before; })) << "the input method took no " << name;
        }
    }

    EventCounter mCompositions{[](const QEvent& e) {
        return e.type() == QEvent::InputMethod && !static_cast<const QInputMethodEvent&>(e).preeditString().isEmpty();
    }};
    EventCounter mCommits{[](const QEvent& e) {
        return e.type() == QEvent::InputMethod && !static_cast<const QInputMethodEvent&>(e).commitString().isEmpty();
    }};
};

TEST_P(SpreadInputMethod, TheCellTakesWhatTheInputMethodCommittedOnce) {
    type(GetParam().keys);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, sheet()) << "no editor opened";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() != editor; }));
    drainPostedEvents();
    EXPECT_EQ(run("out.report(s.cell(\"A1\").value);\n"), std::vector<std::string>{std::string("\"") + GetParam().stored + "\""});
}

const CangJieCase kCangJie[] = {
    {"TwoCharacters", "", {"a", "space", "b", "space"}, "\u65e5\u6708"},
    {"OverAFilledCell", "x", {"c", "space"}, "\u91d1"},
};
INSTANTIATE_TEST_SUITE_P(Keys, SpreadInputMethod, ::testing::ValuesIn(kCangJie),
                         [](const ::testing::TestParamInfo<CangJieCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
