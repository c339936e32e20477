// What a person sees of a list box on an X server of the test's own: its rows drawn in child
// order with their titles and the selected row's mark, the same whether the rows went in as
// one load or one at a time, the mark staying on its item when rows above it go, and rows
// sized without measuring their text drawn as Qt's own measure draws them.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/list_box_object.h>

#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>

namespace jex::test {
namespace {

constexpr int kRows = 12;
const QRgb kMark = qRgb(255, 0, 0);

class ListBoxOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    QListWidget& list(const std::string& form) {
        return *dynamic_cast<objects::ui::ListBoxObject&>(*object((form + ".b").c_str())).listWidget();
    }
    // A Form of the name with an empty red-marked list box at the same place each time.
    void declare(const std::string& form) {
        ASSERT_EQ(run("Form " + form + " { x = 0; y = 0; width = 300; height = 320;\n"
                      "  ListBox b { x = 10; y = 10; width = 200; height = 290; selectionBgColor = 0xFFFF0000; } }\n"),
                  std::vector<std::string>{});
    }
    // The viewport's pixels once the screen shows them.
    QImage shown(const std::string& form) {
        sync();
        QListWidget& view = list(form);
        view.viewport()->repaint();
        return shownAsPainted(*view.viewport());
    }
    QImage rowOf(const QImage& shot, const std::string& form, int row) {
        return shot.copy(list(form).visualItemRect(list(form).item(row)));
    }
};

// Pixels of the row unlike its background (taken at its right end): the ink of its title.
int inkOf(const QImage& row) {
    const QRgb background = row.pixel(row.width() - 3, row.height() / 2);
    int ink = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            if (row.pixel(x, y) != background)
                ++ink;
    return ink;
}

// The script appending an item titled after its row to the Form's list box.
std::string appended(const std::string& form, int row) {
    return "{ var item = new ListItem(); " + form + ".b.append(item); item.title = \"row " + std::to_string(row) +
           "\"; }\n";
}

bool marked(const QImage& row) { return row.pixel(row.width() - 3, row.height() / 2) == kMark; }

TEST_F(ListBoxOnScreen, RowsLoadedAtOnceLookAsRowsAddedOneByOne) {
    declare("f1");
    std::string load;
    for (int r = 0; r < kRows; ++r)
        load += appended("f1", r);
    run(load + "f1.b.value = 3;\n");
    const QImage atOnce = shown("f1");
    ASSERT_FALSE(atOnce.isNull());
    ASSERT_EQ(list("f1").count(), kRows);
    std::vector<QImage> rows;
    for (int r = 0; r < kRows; ++r) {
        rows.push_back(rowOf(atOnce, "f1", r));
        EXPECT_EQ(marked(rows.back()), r == 3) << "row " << r;
        EXPECT_GT(inkOf(rows.back()), 20) << "row " << r << " shows no title";
    }
    EXPECT_NE(rows[1], rows[2]) << "two titles drawn alike";
    run("f1.delete();\n");

    declare("f2");
    for (int r = 0; r < kRows; ++r) {
        run(appended("f2", r));
        sync();
    }
    run("f2.b.value = 3;\n");
    const QImage oneByOne = shown("f2");
    EXPECT_EQ(oneByOne, atOnce);
}

TEST_F(ListBoxOnScreen, TheMarkStaysOnItsItemWhenRowsAboveItGo) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 320;\n"
                  "  ListBox b { x = 10; y = 10; width = 200; height = 290; selectionBgColor = 0xFFFF0000;\n"
                  "    ListItem i0; ListItem i1; ListItem i2; ListItem i3; ListItem i4; ListItem i5; } }\n"
                  "f.b.i0.title = \"item 0\"; f.b.i1.title = \"item 1\"; f.b.i2.title = \"item 2\";\n"
                  "f.b.i3.title = \"item 3\"; f.b.i4.title = \"item 4\"; f.b.i5.title = \"item 5\";\n"
                  "f.b.i4.selected = true;\n"),
              std::vector<std::string>{});
    const QImage before = shown("f");
    ASSERT_FALSE(before.isNull());
    EXPECT_TRUE(marked(rowOf(before, "f", 4)));
    const QImage row1 = rowOf(before, "f", 1);
    const QImage row3 = rowOf(before, "f", 3);
    const int inkBefore = inkOf(rowOf(before, "f", 4));
    run("var held = f.b.i4; f.b.i0.delete(); f.b.i2.delete(); held.title = \"item 4 now\";\n");
    const QImage after = shown("f");
    ASSERT_FALSE(after.isNull());
    ASSERT_EQ(list("f").count(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(marked(rowOf(after, "f", r)), r == 2) << "row " << r;
    // The rows left show their own titles: the old second row is now the first.
    EXPECT_EQ(rowOf(after, "f", 0), row1);
    EXPECT_EQ(rowOf(after, "f", 1), row3);
    EXPECT_GT(inkOf(rowOf(after, "f", 2)), inkBefore) << "the new title is longer";
    EXPECT_EQ(run("out.report(f.b.value, f.b.i4.selected);\n"), std::vector<std::string>{"2 true"});
}

// Short and long titles, some in another script, the list scrolled down and to the side, a row
// selected: the same pixels and scroll ranges as with Qt's own delegate, which measures every
// row's text. ListItems carry neither icons nor check boxes.
TEST_F(ListBoxOnScreen, RowsSizedWithoutMeasuringLookAsRowsQtMeasures) {
    declare("f");
    std::string load = "var titles = [\"a\", \"row 12\", \"To Wa AV\", \"\u65e5\u672c\u8a9e\", \"9999\"];\n"
                       "for (var i = 0; i < 60; i++) { var item = new ListItem(); f.b.append(item);\n"
                       "  item.title = titles[i % 5] + \" \" + i;\n"
                       "  if (i == 31) item.title = \"a title far longer than the list box is wide, to scroll\"; }\n"
                       "f.b.value = 33;\n";
    ASSERT_EQ(run(load), std::vector<std::string>{});
    QListWidget& view = list("f");
    // The unscrolled view as the screen shows it; scrolled views as the viewport paints them.
    const auto drawnAt = [&](int down, int across) {
        view.verticalScrollBar()->setValue(down);
        view.horizontalScrollBar()->setValue(across);
        if (down == 0 && across == 0)
            return shown("f");
        sync();
        return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto ranges = [&] {
        return std::vector<int>{view.verticalScrollBar()->maximum(), view.horizontalScrollBar()->maximum(),
                                view.horizontalScrollBar()->isVisible() ? 1 : 0};
    };
    sync();
    const std::vector<QImage> ours{drawnAt(0, 0), drawnAt(25, 0), drawnAt(25, 10000)};
    const std::vector<int> ourRanges = ranges();
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_FALSE(ours[i].isNull()) << "view " << i;
    EXPECT_EQ(ourRanges[2], 1) << "the long title does not scroll the list";
    view.setItemDelegate(new QStyledItemDelegate(&view));
    view.doItemsLayout();
    const std::vector<QImage> qts{drawnAt(0, 0), drawnAt(25, 0), drawnAt(25, 10000)};
    EXPECT_EQ(ranges(), ourRanges);
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], qts[i]) << "view " << i;
    EXPECT_NE(ours[0], ours[1]);
    EXPECT_NE(ours[1], ours[2]);
}

} // namespace
} // namespace jex::test
