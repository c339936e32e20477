// An IconView with its defaults on an X server of the test's own: each item's title, "the text
// shown under the icon", stands under its icon on the screen, whole when it is short and
// elided when it is long, in cells that do not overlap, and the cells follow a changed title.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/icon_view_object.h>

#include <QFontMetrics>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::IconViewObject;

constexpr const char* kLong = "A title far too long to stand whole under its icon";

class IconViewTitlesOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 500; height = 300;\n"
                                  "  IconView v { x = 10; y = 10; width = 480; height = 200;\n"
                                  "    IconViewItem a; IconViewItem b; IconViewItem c; } }\n"
                                  "var square = XML <<-<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\">"
                                  "<rect width=\"32\" height=\"32\" fill=\"#ff00ff\"/></svg>->>;\n"
                                  "f.v.a.title = \"Alpha\"; f.v.b.title = \"Beta\"; f.v.c.title = \"") +
                          kLong +
                          "\";\n"
                          "f.v.a.icon = square; f.v.b.icon = square; f.v.c.icon = square;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownAt(base(), QRect(0, 0, 500, 300)));
    }
    QListView& list() { return *dynamic_cast<IconViewObject&>(*object("f.v")).listView(); }
    QRect cell(int row) { return list().visualRect(list().model()->index(row, 0)); }

    // The columns of dark ink in the cell's band below its icon, on the screen.
    static QPair<int, int> titleInk(const QImage& shown, const QRect& cell, int iconBottom) {
        int left = cell.right() + 1, right = cell.left() - 1;
        for (int y = iconBottom + 1; y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(shown.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }
    // Each title's ink lies in its cell under the icon, as wide as the title's text or, for
    // a title cut short, no wider than the cell.
    void expectTitlesShown(const std::vector<const char*>& titles) {
        sync();
        const QImage shown = shownAsPainted(*list().viewport());
        ASSERT_FALSE(shown.isNull()) << "the screen never showed the view";
        const QFontMetrics metrics(list().font());
        for (int row = 0; row < int(titles.size()); ++row) {
            SCOPED_TRACE(titles[row]);
            const QRect box = cell(row);
            ASSERT_TRUE(QRect(QPoint(), shown.size()).contains(box));
            if (row > 0) {
                EXPECT_FALSE(box.intersects(cell(row - 1))) << "cells overlap";
            }
            // The icon's magenta rows, then the title below them.
            int iconBottom = -1;
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (shown.pixel(x, y) == qRgb(255, 0, 255))
                        iconBottom = y;
            ASSERT_GE(iconBottom, 0) << "no icon in the cell";
            const QPair<int, int> ink = titleInk(shown, box, iconBottom);
            ASSERT_LE(ink.first, ink.second) << "no title under the icon";
            const int inkWidth = ink.second - ink.first + 1;
            const int textWidth = metrics.horizontalAdvance(QString::fromUtf8(titles[row]));
            if (textWidth < 100)
                EXPECT_NEAR(inkWidth, textWidth, 3) << "the title is not whole";
            else
                EXPECT_LT(inkWidth, textWidth) << "a long title is cut short";
        }
    }
};

TEST_F(IconViewTitlesOnScreen, EachTitleShowsUnderItsIconWholeOrElided) {
    expectTitlesShown({"Alpha", "Beta", kLong});
}

TEST_F(IconViewTitlesOnScreen, TheCellsFollowAChangedTitle) {
    ASSERT_EQ(run("f.v.c.title = \"Ga\";\n"), std::vector<std::string>{});
    expectTitlesShown({"Alpha", "Beta", "Ga"});
    ASSERT_EQ(run("f.v.b.title = \"Beta and more\";\n"), std::vector<std::string>{});
    expectTitlesShown({"Alpha", "Beta and more", "Ga"});
}

} // namespace
} // namespace jex::test
