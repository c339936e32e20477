// On an X server of the test's own, with a pointer's real clicks (xdotool's): a click on the
// drop-down arrow of a FlexListBox cell opens its list, which stays on the screen for a choice,
// and a click on an entry chooses it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "event_counter.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_view_object.h>
#include <jex_ui/widgets/qjex_flex_combo_box.h>

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class FlexListBoxOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  FlexView v { x = 0; y = 0; width = 300; height = 200;\n"
                      "    FlexRecord rec {\n"
                      "      FlexHeader h { width = 40; }\n"
                      "      FlexListBox l { width = 100; listData = \"Apple,Banana,Cherry\";\n"
                      "        function OnSelectChanged(e) { root.out.report(\"SelectChanged\", e.row.l.value); } } } } }\n"
                      "f.v.insertRow(2); f.v.getRow(0).l.value = \"Apple\";\n"
                      "f.v.rowPosition = 0; f.v.columnPosition = 0;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        ASSERT_FALSE(shownAsPainted(*base().window()).isNull());
        qApp->installEventFilter(&mReleases);
    }
    void TearDown() override { qApp->removeEventFilter(&mReleases); }

    objects::ui::FlexListBoxObject& item() {
        auto& view = dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v"));
        return dynamic_cast<objects::ui::FlexListBoxObject&>(*view.findRecord()->getChild(symbol_t(string_t(u"l"))));
    }
    QWidget* viewport() { return dynamic_cast<objects::ui::FlexViewObject&>(*object("f.v")).view()->viewport(); }

    // A real click at a point of the screen; true once its release has been handled.
    bool clickAt(QPoint global) {
        const int before = mReleases.count;
        return xdotoolClick(global) && pumpUntil([&] { return mReleases.count > before; });
    }

    // The releases of the left button anywhere in the application.
    EventCounter mReleases{[](const QEvent& e) {
        return e.type() == QEvent::MouseButtonRelease && static_cast<const QMouseEvent&>(e).button() == Qt::LeftButton;
    }};
};

TEST_F(FlexListBoxOnScreen, AClickOnTheArrowOpensTheListForAChoice) {
    // Column l runs from x 40 to 140; its arrow is the cell's rightmost 15 pixels. Row 0 runs
    // from y 20 to 40.
    ASSERT_TRUE(clickAt(viewport()->mapToGlobal(QPoint(133, 30))));
    const QPointer<objects::ui::QJEXFlexComboBox> menu = item().listMenu();
    ASSERT_NE(menu, nullptr) << "the click on the arrow opened no list";
    QTest::qWait(50);
    ASSERT_TRUE(menu && menu->view()->isVisible()) << "the list closed with the click's release";
    QWidget* popup = menu->view()->window();
    EXPECT_FALSE(shownAsPainted(*popup).isNull()) << "the screen does not show the list";
    EXPECT_EQ(lines, std::vector<std::string>{});

    QAbstractItemView* list = menu->view();
    const QRect cherry = list->visualRect(list->model()->index(2, 0));
    ASSERT_TRUE(clickAt(list->viewport()->mapToGlobal(cherry.center())));
    ASSERT_TRUE(pumpUntil([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, std::vector<std::string>{"\"SelectChanged\" \"Cherry\""});
    EXPECT_EQ(item().listMenu(), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !popup->isVisible(); }));
}

} // namespace
} // namespace jex::test
