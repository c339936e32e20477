// On an X server of the test's own, dragged as a hand drags (xdotool: pressed on an icon, moved a
// few pixels at a time, released on empty space): an IconView with dragStyle DRAG_MOVE moves the
// icon to where it was let go, by the pointer's way as a plain Qt icon list moves its item under
// the same drag, and the screen shows it there; the other icons stay, and with DRAG_STD nothing
// moves.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "actor_support.h"
#include "ui_script_support.h"
#include "xdotool.h"

#include <jex_ui/objects/icon_view_object.h>

#include <QListView>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::IconViewObject;

constexpr QPoint kWay(150, 90);

class IconViewMove : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        if (!hasXdotool())
            GTEST_SKIP() << "no xdotool";
        ASSERT_TRUE(mFolder.isValid());
        QPixmap red(32, 32);
        red.fill(Qt::red);
        mIcon = mFolder.filePath(QStringLiteral("red.png"));
        ASSERT_TRUE(red.save(mIcon));
    }

    static QRect cell(QListView& list, int row) { return list.visualRect(list.model()->index(row, 0)); }

    // Drags the first icon of the list by kWay, as a hand does; true once the hand let go.
    bool dragTheFirstIcon(QListView& list) {
        const QRect before = cell(list, 0);
        const QPoint from = list.viewport()->mapToGlobal(before.center());
        QStringList moves{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                          QStringLiteral("mousedown"), QStringLiteral("1")};
        for (int step = 1; step <= 10; ++step)
            moves << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
                  << QString::number(from.x() + kWay.x() * step / 10) << QString::number(from.y() + kWay.y() * step / 10);
        moves << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mouseup") << QStringLiteral("1");
        // The hand moves while the application runs: a drag follows the pointer as it comes.
        QProcess hand;
        hand.start(QStringLiteral("xdotool"), moves);
        const bool ended = hand.waitForStarted() && pumpUntil([&] { return hand.state() == QProcess::NotRunning; }) &&
                           hand.exitCode() == 0;
        drainPostedEvents();
        return ended;
    }

    void startView(const char* dragStyle) {
        ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                                  "  IconView v { x = 0; y = 0; width = 400; height = 300; dragStyle = ") +
                          dragStyle +
                          ";\n"
                          "    IconViewItem a { title = \"a\"; } IconViewItem b { title = \"b\"; }"
                          " IconViewItem c { title = \"c\"; } } }\n"
                          "f.v.a.icon = \"" +
                          mIcon.toStdString() + "\"; f.v.b.icon = f.v.a.icon; f.v.c.icon = f.v.a.icon;\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownActive(base()));
        sync();
    }
    QListView& list() { return *dynamic_cast<IconViewObject&>(*object("f.v")).listView(); }

    QTemporaryDir mFolder;
    QString mIcon;
};

TEST_F(IconViewMove, ADraggedIconMovesAsInAPlainQtIconList) {
    // The plain list first, in a window of its own at the same place.
    QStandardItemModel model;
    for (const char* title : {"a", "b", "c"})
        model.appendRow(new QStandardItem(QIcon(mIcon), QString::fromLatin1(title)));
    QListView plain;
    plain.setViewMode(QListView::IconMode);
    plain.setMovement(QListView::Free);
    plain.setModel(&model);
    plain.setGeometry(0, 0, 400, 300);
    ASSERT_TRUE(shownActive(plain));
    const QRect plainBefore = cell(plain, 0);
    ASSERT_TRUE(dragTheFirstIcon(plain));
    const QPoint plainWay = cell(plain, 0).topLeft() - plainBefore.topLeft();
    ASSERT_NE(plainWay, QPoint()) << "the plain list moved nothing";
    plain.hide();

    startView("IconView.DRAG_MOVE");
    const QRect before[] = {cell(list(), 0), cell(list(), 1), cell(list(), 2)};
    ASSERT_TRUE(dragTheFirstIcon(list()));
    EXPECT_EQ(cell(list(), 0).topLeft() - before[0].topLeft(), plainWay);
    EXPECT_EQ(cell(list(), 1), before[1]);
    EXPECT_EQ(cell(list(), 2), before[2]);
    // The screen shows the red icon at its new place (tinted as selected) and no more at its old.
    const QImage shown = shownAsPainted(*list().viewport());
    ASSERT_FALSE(shown.isNull());
    const auto reds = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (QRect(QPoint(), shown.size()).contains(x, y)) {
                    const QColor c = shown.pixelColor(x, y);
                    n += c.red() > 150 && c.green() < 100 && c.blue() < 100 ? 1 : 0;
                }
        return n;
    };
    EXPECT_GE(reds(cell(list(), 0)), 32 * 32 / 2);
    ASSERT_FALSE(before[0].intersects(cell(list(), 0)));
    EXPECT_EQ(reds(before[0]), 0);
}

TEST_F(IconViewMove, WithDragStdTheIconStays) {
    startView("IconView.DRAG_STD");
    const QRect before = cell(list(), 0);
    ASSERT_TRUE(dragTheFirstIcon(list()));
    EXPECT_EQ(cell(list(), 0), before);
}

} // namespace
} // namespace jex::test
