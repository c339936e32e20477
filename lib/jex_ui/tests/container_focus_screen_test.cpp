// On an X server of the test's own: no container takes the keyboard focus itself. A click on a
// form's empty background leaves the focus, and its red highlight, on the text box that had it,
// which loses nothing; Tab goes only to what a user can operate, each stop showing its
// highlight, and passes the check box and option button groups themselves by.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"

#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

constexpr QRgb kRed = qRgb(255, 0, 0);
const QRect kFrame(0, 0, 400, 300);

// Every control frames itself in red while it has the focus; the groups can show nothing.
constexpr const char* kForm = R"(Form f { x = 0; y = 0; width = 400; height = 300; bgColor = 0xFFFFFFFF;
  TextBox first { x = 20; y = 20; width = 120; height = 24; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED);
    function OnLostFocus(e) { root.out.report("first lost"); } }
  CheckBox checks { x = 20; y = 70; width = 120; height = 60;
    CheckItem tea { title = "tea"; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED); }
    CheckItem milk { title = "milk"; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED); } }
  OptionButton options { x = 200; y = 70; width = 120; height = 60;
    OptionItem small { title = "small"; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED); }
    OptionItem large { title = "large"; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED); } }
  TextBox last { x = 20; y = 200; width = 120; height = 24; highlightOnFocus = new Border(Border.SOLID, 3, Color.RED); } }
)";

class ContainerFocusOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run(kForm), std::vector<std::string>{});
        ASSERT_TRUE(shownAt(base(), kFrame));
        base().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&base()));
        QWidget* first = widget("f.first");
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        ASSERT_TRUE(pumpUntil([&] { return QApplication::focusWidget() == first; }));
        lines.clear();
    }

    // The screen's red pixels around the object's widget (3 pixels out on each side), once
    // the highlight has had its turn of the event loop.
    int redAround(const char* path) {
        QWidget* control = widget(path);
        const QRect around(control->mapTo(&base(), QPoint(-3, -3)), control->size() + QSize(6, 6));
        int red = 0;
        pumpUntil([&] {
            EXPECT_FALSE(shownAsPainted(base()).isNull());
            const QImage shot = screenArea(around.translated(base().mapToGlobal(QPoint(0, 0))));
            red = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    red += shot.pixel(x, y) == kRed ? 1 : 0;
            return red > 0;
        });
        return red;
    }
    // Clicks the empty background of the object's widget (a point right of its items), on
    // the innermost widget there as the mouse does.
    void clickBackground(const char* path) {
        QWidget* background = widget(path);
        const QPoint empty = std::string(path) == "f" ? QPoint(300, 250) : QPoint(110, 55);
        QWidget* inner = background->childAt(empty) ? background->childAt(empty) : background;
        QTest::mouseClick(inner, Qt::LeftButton, Qt::NoModifier, inner->mapFrom(background, empty));
        QCoreApplication::processEvents();
    }
    // The path of the object whose widget has the focus, or of the widget's class.
    std::string focusedPath() {
        QWidget* focused = QApplication::focusWidget();
        for (const char* path : {"f", "f.first", "f.checks", "f.checks.tea", "f.checks.milk", "f.options",
                                 "f.options.small", "f.options.large", "f.last"})
            if (focused && widget(path) == focused)
                return path;
        return focused ? focused->metaObject()->className() : "nothing";
    }
};

TEST_F(ContainerFocusOnScreen, AClickOnTheBackgroundLeavesTheFocusWhereItWas) {
    ASSERT_GT(redAround("f.first"), 0);
    // Empty background of the form, then of each group beside its items.
    for (const char* path : {"f", "f.checks", "f.options"}) {
        SCOPED_TRACE(path);
        clickBackground(path);
        EXPECT_EQ(focusedPath(), "f.first");
        EXPECT_EQ(lines, std::vector<std::string>{});
        EXPECT_GT(redAround("f.first"), 0) << "the text box no longer shows the focus";
    }
}

TEST_F(ContainerFocusOnScreen, TabStopsOnlyOnControlsAndEachStopShowsItsHighlight) {
    // A click on a group's background first, which a person does on the way; then the check
    // items are stops of their own and of the options the selected one (the first until one
    // is chosen).
    clickBackground("f.options");
    const std::vector<std::string> stops{"f.checks.tea", "f.checks.milk", "f.options.small", "f.last", "f.first"};
    for (const std::string& expected : stops) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(pumpUntil([&] { return focusedPath() == expected; })) << focusedPath() << " for " << expected;
        EXPECT_GT(redAround(expected.c_str()), 0) << expected << " has the focus without showing it";
    }
}

} // namespace
} // namespace jex::test
