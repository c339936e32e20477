// Tree views on an X server of the test's own: a tree read from an item document, whose items
// have no script objects, shows on the screen pixel for pixel as the same tree appended item
// by item from a script; rows stand one indentation right of their parent's, and only items
// with children show an expansion mark.

#include "xvfb_app_support.h"

namespace jex::test {
inline const auto* const kXvfbApp = ::testing::AddGlobalTestEnvironment(new XvfbApp);
} // namespace jex::test

#define JEX_UI_TEST_OWN_APP
#include "ui_script_support.h"

#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>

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

} // namespace
} // namespace jex::test
