// On an X server of the test's own, with a pointer's real drag (xdotool's): a TabFrame whose tabs
// are movable moves the tab the user drags, as a plain Qt tab widget does under the same drag,
// shows the same order, and counts its pages' indices in it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "event_counter.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/tab_frame_object.h>
#include <jex_ui/widgets/qjex_tab_bar_object.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class TabFrameDrag : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
    }

    // Drags the first tab of the bar onto the middle of its last, as a hand does: pressed,
    // moved a few pixels at a time, released. True once the release has come.
    static bool dragFirstTabToTheLast(QTabBar& bar) {
        const QPoint from = bar.mapToGlobal(bar.tabRect(0).center());
        const QPoint to = bar.mapToGlobal(bar.tabRect(bar.count() - 1).center());
        QStringList moves{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 10; ++step)
            moves << QStringLiteral("mousemove") << QString::number(from.x() + (to.x() - from.x()) * step / 10)
                  << QString::number(from.y());
        moves << QStringLiteral("mouseup") << QStringLiteral("1");
        bool released = false;
        EventCounter releases{[](const QEvent& e) { return e.type() == QEvent::MouseButtonRelease; }};
        bar.installEventFilter(&releases);
        released = xdotool(moves) && pumpUntil([&] { return releases.count > 0; });
        bar.removeEventFilter(&releases);
        return released;
    }

    static std::vector<std::string> titles(const QTabBar& bar) {
        std::vector<std::string> seen;
        for (int i = 0; i < bar.count(); ++i)
            seen.push_back(bar.tabText(i).toStdString());
        return seen;
    }
};

TEST_F(TabFrameDrag, ADraggedTabMovesAsInAPlainTabWidget) {
    // The plain widget first, in a window of its own at the same place.
    QTabWidget plain;
    plain.setMovable(true);
    for (const char* title : {"One", "Two", "Three"})
        plain.addTab(new QWidget, QString::fromLatin1(title));
    plain.setGeometry(0, 0, 300, 200);
    ASSERT_TRUE(shownActive(plain));
    ASSERT_TRUE(dragFirstTabToTheLast(*plain.tabBar()));
    const std::vector<std::string> moved = titles(*plain.tabBar());
    ASSERT_NE(moved, (std::vector<std::string>{"One", "Two", "Three"})) << "the plain widget moved nothing";
    plain.hide();

    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  TabFrame t { x = 0; y = 0; width = 300; height = 200; tabMovable = true;\n"
                  "    TabForm a { title = \"One\"; } TabForm b { title = \"Two\"; } TabForm c { title = \"Three\"; } } }\n"),
              std::vector<std::string>{});
    ASSERT_TRUE(shownActive(base()));
    QTabBar& bar = *dynamic_cast<objects::ui::TabFrameObject&>(*object("f.t")).tabBar();
    ASSERT_FALSE(shownAsPainted(*base().window()).isNull());
    ASSERT_TRUE(dragFirstTabToTheLast(bar));
    EXPECT_EQ(titles(bar), moved);
    // The page dragged along stays shown, at its new index; the index of the first tab shows
    // the page now there.
    EXPECT_EQ(run("out.report(f.t.value, f.t.a.selected);\n"), std::vector<std::string>{"2 true"});
    EXPECT_EQ(run("f.t.value = 0; out.report(f.t.a.selected, f.t.b.selected);\n"), std::vector<std::string>{"false true"});
    sync();
    EXPECT_EQ(bar.tabText(bar.currentIndex()), QStringLiteral("Two"));
}

} // namespace
} // namespace jex::test
