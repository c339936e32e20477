// Tree views on an X server of the test's own: a tree read from an item document, whose items
// have no script objects, shows on the screen pixel for pixel as the same tree appended item
// by item from a script; rows stand one indentation right of their parent's, and only items
// with children show an expansion mark. The item the keyboard makes current comes into view,
// in trees of 10,000 and 100,000 items, as the list box's row does beside it.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>

#include <jex_ui/objects/list_box_object.h>

#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::ui::TreeItemObject;
using objects::ui::TreeViewObject;

class TreeViewOnScreen : public UiScript {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 500; height = 300;\n"
                      "  TreeView read { x = 10; y = 10; width = 200; height = 240; indentation = 24; }\n"
                      "  TreeView made { x = 250; y = 10; width = 200; height = 240; indentation = 24; } }\n"
                      "var x = XML <<-<d><i title=\"I1\"><i title=\"I11\"><i title=\"I111\"/></i>"
                      "<i title=\"I12\"/></i><i title=\"I2\"/><i title=\"I3\"><i title=\"I31\"/></i></d>->>;\n"
                      "f.read.rootItem.append(x);\n"
                      "var r = f.made.rootItem; var a = r.append(\"I1\"); var e = a.append(\"I11\"); e.append(\"I111\");\n"
                      "a.append(\"I12\"); r.append(\"I2\"); r.append(\"I3\").append(\"I31\");\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownAt(base(), QRect(0, 0, 500, 300)));
    }
    QTreeWidget& tree(const char* path) { return *dynamic_cast<TreeViewObject&>(*object(path)).treeWidget(); }
    // Expands I1 and I11 from Qt, as a person's clicks would.
    static void expand(QTreeWidget& view) {
        view.expandItem(view.topLevelItem(0));
        view.expandItem(view.topLevelItem(0)->child(0));
    }
    static int itemObjects(const QTreeWidgetItem* item) {
        int count = 0;
        for (int i = 0; i < item->childCount(); ++i) {
            const TreeItemObject::Values* values = TreeItemObject::valuesOf(item->child(i));
            count += (values && values->object ? 1 : 0) + itemObjects(item->child(i));
        }
        return count;
    }
    // The leftmost column of dark ink within `band` of the image, -1 without any.
    static int leftmostInk(const QImage& image, const QRect& band) {
        for (int x = std::max(0, band.left()); x <= std::min(image.width() - 1, band.right()); ++x)
            for (int y = std::max(0, band.top()); y <= std::min(image.height() - 1, band.bottom()); ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return x;
        return -1;
    }
};

TEST_F(TreeViewOnScreen, ADocumentsItemsShowAsItemsAppendedOneByOne) {
    QTreeWidget& read = tree("f.read");
    QTreeWidget& made = tree("f.made");
    expand(read);
    expand(made);
    const QImage shownRead = shownAsPainted(*read.viewport());
    const QImage shownMade = shownAsPainted(*made.viewport());
    ASSERT_FALSE(shownRead.isNull());
    ASSERT_EQ(shownRead.size(), shownMade.size());
    EXPECT_EQ(shownRead, shownMade);
    // Drawing asked for no object: of the document's items only the first, which append
    // returned, has one.
    EXPECT_EQ(itemObjects(read.invisibleRootItem()), 1);

    // Rows: I1, I11, I111, I12, I2, I3 (I31 hidden under it); every title starts with the
    // same letter, so its ink starts at the same place in its row.
    const std::vector<QTreeWidgetItem*> rows{read.topLevelItem(0), read.topLevelItem(0)->child(0),
                                             read.topLevelItem(0)->child(0)->child(0), read.topLevelItem(0)->child(1),
                                             read.topLevelItem(1), read.topLevelItem(2)};
    const std::vector<int> depths{0, 1, 2, 1, 0, 0};
    const std::vector<bool> marked{true, true, false, false, false, true};
    const int textAt = leftmostInk(shownRead, read.visualItemRect(rows[0]).adjusted(2, 0, 0, 0));
    ASSERT_GE(textAt, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QRect row = read.visualItemRect(rows[i]);
        EXPECT_EQ(row.top(), int(i) * row.height()) << i;
        EXPECT_EQ(row.left(), (depths[i] + 1) * 24) << i;
        // The title starts one indentation further right per level.
        EXPECT_EQ(leftmostInk(shownRead, row.adjusted(2, 0, 0, 0)), textAt + depths[i] * 24) << i;
        // The expansion mark stands in the indentation left of the row.
        const QRect branch(row.left() - 24, row.top(), 24, row.height());
        EXPECT_EQ(leftmostInk(shownRead, branch) >= 0, marked[i]) << i;
    }
}

// A tree and a list box of the same rows beside each other, walked by the keyboard.
class KeyboardOnScreen : public UiScript, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!XvfbApp::available())
            GTEST_SKIP() << "no Xvfb";
        // The tree's items come from one document, the list's rows from a loop.
        const int rows = GetParam();
        std::string doc = "<d>";
        for (int i = 0; i < rows; ++i)
            doc += "<i title=\"row " + std::to_string(i) + "\"/>";
        doc += "</d>";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 500; height = 300;\n"
                      "  TreeView tree { x = 10; y = 10; width = 200; height = 240;\n"
                      "    function OnSelectChanged(e) { root.out.report(\"tree\"); } }\n"
                      "  ListBox list { x = 250; y = 10; width = 200; height = 240; } }\n"
                      "var x = XML <<-" + doc + "->>;\nf.tree.rootItem.append(x);\n"
                      "for (var i = 0; i < 40; i++) { var item = new ListItem(); f.list.append(item); item.title = \"row \" + str(i); }\n"),
                  std::vector<std::string>{});
        ASSERT_TRUE(shownAt(base(), QRect(0, 0, 500, 300)));
    }
    QTreeWidget& tree() { return *dynamic_cast<TreeViewObject&>(*object("f.tree")).treeWidget(); }
    QListWidget& list() { return *dynamic_cast<objects::ui::ListBoxObject&>(*object("f.list")).listWidget(); }
    // Presses the key on the view as a person does, `times` times.
    void press(QWidget& view, Qt::Key key, int times) {
        view.setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&view, key);
    }
    // Pixels of the selection's colour in the row's band of the view as the screen shows it:
    // none when the row is not on screen.
    static int markedPixels(QAbstractItemView& view, const QRect& row) {
        const QImage shown = shownAsPainted(*view.viewport());
        EXPECT_FALSE(shown.isNull()) << "the screen never showed the view";
        const QRgb mark = view.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const QRect band = row.intersected(QRect(QPoint(0, 0), shown.size()));
        int count = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                count += shown.pixel(x, y) == mark ? 1 : 0;
        return count;
    }
    // The current row lies whole inside the view and shows the selection's colour there.
    static void expectShown(QAbstractItemView& view, const QRect& row) {
        EXPECT_TRUE(view.viewport()->rect().contains(row)) << row.y() << " in " << view.viewport()->height();
        EXPECT_GT(markedPixels(view, row), row.height() * 10);
    }
};

TEST_P(KeyboardOnScreen, TheCurrentItemComesIntoViewAsTheListsRowDoes) {
    struct Walk {
        Qt::Key key;
        int times;
        const char* name;
    };
    QTreeWidget& view = tree();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualItemRect(view.topLevelItem(0)).center());
    ASSERT_EQ(view.currentItem(), view.topLevelItem(0));
    lines.clear();
    // Down 35 times passes the bottom; End goes to the last item; PgUp a page above it.
    for (const Walk& walk : {Walk{Qt::Key_Down, 35, "Down"}, Walk{Qt::Key_End, 1, "End"},
                            Walk{Qt::Key_PageUp, 1, "PgUp"}}) {
        SCOPED_TRACE(walk.name);
        const QTreeWidgetItem* before = view.currentItem();
        press(view, walk.key, walk.times);
        ASSERT_NE(view.currentItem(), before);
        EXPECT_EQ(lines.size(), std::size_t(walk.times));
        lines.clear();
        expectShown(view, view.visualItemRect(view.currentItem()));
    }

    // The list box beside it follows its rows the same way.
    QListWidget& rows = list();
    rows.setCurrentRow(0);
    press(rows, Qt::Key_Down, 35);
    ASSERT_EQ(rows.currentRow(), 35);
    expectShown(rows, rows.visualItemRect(rows.currentItem()));
}

INSTANTIATE_TEST_SUITE_P(Items, KeyboardOnScreen, ::testing::Values(10000, 100000));

} // namespace
} // namespace jex::test
