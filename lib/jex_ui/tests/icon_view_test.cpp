// The IconView and its IconViewItems: rows in child order, the value and the selection in
// single and multiple selection with "Touch" and the "selected" notices, the mouse events on
// the item under them, check boxes with "CheckChanged", caption editing, the icon and grid
// sizes, drops naming the item they fell on, drags of the selected items through a drag
// source, the list's keys, the model's drop types, cloning, and the model's lifetime.

#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/icon_view_item_object.h>
#include <jex_ui/objects/icon_view_object.h>
#include <jex_ui/objects/image_object.h>

#include <jexrt/runtime/property_value_observer.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QToolTip>

namespace jex::test {
namespace {

using LocalReference = IJEXObject::LocalReference;
using objects::ui::DragSourceObject;
using objects::ui::IconViewItemObject;
using objects::ui::IconViewObject;
using objects::ui::QIconListModel;
using objects::ui::QIconListView;

constexpr Qt::DropActions kCopyOrMove = Qt::CopyAction | Qt::MoveAction;

// An item declaration whose events report their name and the item's title.
std::string reportingItem(const char* name) {
    std::string item = std::string("    IconViewItem ") + name + " {\n";
    for (const char* event : {"Touch", "Clicked", "RClicked", "DoubleClicked", "LButtonUp", "RButtonUp"})
        item += std::string("      function On") + event + "(e) { root.out.report(\"" + event + "\", title); }\n";
    item += "      function OnCheckChanged(e) { root.out.report(\"CheckChanged\", title, checked); }\n"
            "      function OnEndLabelEdit(e) { root.out.report(\"EndLabelEdit\", title, e.cancel); }\n"
            "    }\n";
    return item;
}

// A view of the items A, B and C; the view's own events report with a "view" mark.
std::string threeItems() {
    return "Form f { x = 0; y = 0; width = 400; height = 300;\n"
           "  IconView v { x = 10; y = 10; width = 300; height = 200;\n"
           "    function OnClicked(e) { root.out.report(\"view Clicked\"); }\n"
           "    function OnRClicked(e) { root.out.report(\"view RClicked\"); }\n"
           "    function OnLButtonUp(e) { root.out.report(\"view LButtonUp\"); }\n"
           "    function OnDropped(e) { root.out.report(\"Dropped\", e.type, e.dropitem == null ? \"-\" :"
           " e.dropitem.title, e.dropitemPosition, e.type == 4 ? e.data[0].title + e.data[e.data.length - 1].title :"
           " \"\"); }\n" +
           reportingItem("a") + reportingItem("b") + reportingItem("c") +
           "  }\n"
           "}\n"
           "f.v.a.title = \"A\"; f.v.b.title = \"B\"; f.v.c.title = \"C\";\n";
}

class IconViews : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(threeItems()), std::vector<std::string>{}); }
    IconViewObject& view(const char* path = "f.v") { return dynamic_cast<IconViewObject&>(*object(path)); }
    QIconListView& list() { return *view().listView(); }
    QIconListModel& model() { return *view().itemModel(); }
    IconViewItemObject& item(const char* name) {
        return dynamic_cast<IconViewItemObject&>(*object("f.v")->getChild(symbol_t(string_t(QString::fromLatin1(name)))));
    }
    QRect itemRect(int row) { return list().visualRect(model().index(row, 0)); }
    void show() {
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        lines.clear();
    }
};

TEST_F(IconViews, RowsFollowTheItemsInChildOrderAndNameTheirObjects) {
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().item(0)->text(), QStringLiteral("A"));
    EXPECT_EQ(model().item(2)->text(), QStringLiteral("C"));
    EXPECT_EQ(IconViewItemObject::getJexObjectFromQt(model().item(1)).get(), &item("b"));
    EXPECT_FALSE(IconViewItemObject::getJexObjectFromQt(nullptr));
    QStandardItem stranger(QStringLiteral("x"));
    EXPECT_FALSE(IconViewItemObject::getJexObjectFromQt(&stranger));
    // A new item shows the style's file icon with an empty caption; it joins before the item it
    // is inserted in front of.
    EXPECT_EQ(run("var n = new IconViewItem(); f.v.b.insert(n, \"n\");\n"
                  "out.report(n.title, n.icon != null, n.owner == f.v, f.v.b.owner == f.v, new IconViewItem().owner);\n"),
              std::vector<std::string>{"\"\" true true true null"});
    ASSERT_EQ(model().rowCount(), 4);
    EXPECT_EQ(model().item(1)->text(), QString());
    EXPECT_EQ(model().item(2)->text(), QStringLiteral("B"));
    EXPECT_EQ(model().item(1)->icon().cacheKey(), item("n").itemQt()->icon().cacheKey());
    EXPECT_EQ(model().item(1)->flags(), Qt::ItemFlags(47));
    run("f.v.b.delete();\n");
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().item(2)->text(), QStringLiteral("C"));
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class IconViewScripts : public IconViews, public ::testing::WithParamInterface<Case> {};

TEST_P(IconViewScripts, Report) {
    lines.clear();
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Members, IconViewScripts,
    ::testing::Values(
        Case{"out.report(f.v.value, f.v.selectionMode, f.v.dragStyle, f.v.editable, f.v.checkBoxes,"
             " f.v.horzIconSpacing);\n",
             {"-1 0 0 false false 0"}},
        // The value makes a row the only selected and the current one; -1 clears both.
        Case{"f.v.value = 1; out.report(f.v.value, f.v.a.selected, f.v.b.selected);\n"
             "f.v.value = -1; out.report(f.v.value, f.v.b.selected);\n",
             {"\"Touch\" \"B\"", "1 false true", "-1 false"}},
        Case{"f.v.value = 3;\n", {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::IconView, value)"}},
        Case{"f.v.value = -2;\n", {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::IconView, value)"}},
        Case{"f.v.selectionMode = 1;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::IconView, selectionMode)"}},
        Case{"f.v.dragStyle = 2;\n", {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::IconView, dragStyle)"}},
        Case{"f.v.vertIconSpacing = -1;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::IconView, vertIconSpacing)"}},
        Case{"f.v.selectionMode = IconView.MODE_MULTI; f.v.dragStyle = IconView.DRAG_MOVE; f.v.editable = true;\n"
             "out.report(f.v.selectionMode, f.v.dragStyle, f.v.editable);\n",
             {"4 1 true"}},
        // In single selection a selected item is the only one; in multiple selection each adds.
        Case{"f.v.a.selected = true; f.v.c.selected = true; out.report(f.v.a.selected, f.v.c.selected, f.v.value);\n",
             {"\"Touch\" \"A\"", "\"Touch\" \"C\"", "false true 2"}},
        Case{"f.v.selectionMode = 4; f.v.a.selected = true; f.v.c.selected = true;"
             " out.report(f.v.a.selected, f.v.c.selected);\n",
             {"\"Touch\" \"A\"", "\"Touch\" \"A\"", "\"Touch\" \"C\"", "true true"}},
        // Checked needs check boxes; switching them on shows unchecked boxes, off removes the state.
        Case{"f.v.a.checked = true; out.report(f.v.a.checked); f.v.checkBoxes = true; out.report(f.v.a.checked);\n"
             "f.v.a.checked = true; f.v.a.checked = true; f.v.checkBoxes = false; out.report(f.v.a.checked);\n",
             {"false", "false", "\"CheckChanged\" \"A\" true", "\"CheckChanged\" \"A\" false", "false"}},
        // Values keep the item's sub type; tool tips are texts.
        Case{"f.v.a.value = 5; f.v.a.toolTip = 7; out.report(f.v.a.value, f.v.a.toolTip, f.v.a.title);\n",
             {"\"5\" \"7\" \"A\""}},
        Case{"f.v.a.icon = null; out.report(f.v.a.icon, f.v.b.icon.className);\n", {"null \"JEX::Common::UI::Image\""}},
        Case{"new Form().append(new IconViewItem());\n",
             {"! SYS-20:7 ObjectAccess_UnsupportedChildType(JEX::Common::UI::IconViewItem, JEX::Common::UI::Form)"}},
        Case{"f.v.append(new Button());\n",
             {"! SYS-20:7 ObjectAccess_UnsupportedChildType(JEX::Common::UI::Button, JEX::Common::UI::IconView)"}}));

TEST_F(IconViews, AnEmptyViewHasTheSmallGridAndTheStandardColours) {
    ASSERT_EQ(run("Form g { IconView e { } }\ng.e.horzIconSpacing = 0;\n"), std::vector<std::string>{});
    IconViewObject& empty = view("g.e");
    EXPECT_EQ(empty.listView()->gridSize(), QSize(64, 64));
    // Colour 0 stands for the standard colours, which the four slots hold.
    EXPECT_EQ(empty.fgColor(), QColor(0, 0, 0));
    EXPECT_EQ(empty.bgBrush().color(), QColor(255, 255, 255));
    EXPECT_EQ(empty.inactiveFgColor(), QColor(120, 120, 120));
    EXPECT_EQ(empty.inactiveBgBrush().color(), QColor(240, 240, 240));
    EXPECT_EQ(empty.listView()->viewMode(), QListView::IconMode);
}

TEST_F(IconViews, TheGridFollowsIconFontSpacingAndCheckBoxes) {
    const QSize icon = list().iconSize();
    EXPECT_FALSE(icon.isEmpty());
    const QStyle* style = list().style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    // The cell is as wide as the icon or as the widest title ("A", "B" and "C") with the text
    // margins on both sides, whichever is wider.
    const auto room = [&] {
        const QFontMetrics metrics(view().font());
        int title = 0;
        for (const char* t : {"A", "B", "C"})
            title = std::max(title, metrics.horizontalAdvance(QLatin1String(t)) + 2 * textMargin);
        return std::max(icon.width(), title);
    };
    const int fontHeight = QFontMetrics(view().font()).height();
    EXPECT_EQ(list().gridSize(), QSize(room(), fontHeight + icon.height()));
    run("f.v.horzIconSpacing = 10; f.v.vertIconSpacing = 6;\n");
    EXPECT_EQ(list().gridSize(), QSize(room() + 10, fontHeight + icon.height() + 6));
    // A larger font makes the cells taller by its height, and wider by its titles.
    run("f.v.font = new Font(\"DejaVu Sans\", 30);\n");
    const int largerFont = QFontMetrics(view().font()).height();
    EXPECT_GT(largerFont, fontHeight);
    EXPECT_GT(room(), icon.width());
    EXPECT_EQ(list().gridSize(), QSize(room() + 10, largerFont + icon.height() + 6));
    run("f.v.checkBoxes = true;\n");
    const int wider = style->pixelMetric(QStyle::PM_IndicatorWidth) + 4 * textMargin;
    EXPECT_EQ(list().gridSize().width(), room() + 10 + wider);
}

TEST_F(IconViews, TheIconSizeIsTheLargestIconTheFirstOfEqualOnes) {
    EXPECT_EQ(IconViewItemObject::getSizeLargest({QSize(16, 32), QSize(32, 16)}), QSize(16, 32));
    EXPECT_EQ(IconViewItemObject::getSizeLargest({}), QSize(0, 0));
    QImage tall(16, 32, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    QImage wide(32, 16, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    QImage big(40, 40, QImage::Format_ARGB32);
    big.fill(Qt::green);
    run("f.v.a.icon = null; f.v.b.icon = null; f.v.c.icon = null;\n");
    EXPECT_EQ(list().iconSize(), QSize(0, 0));
    const auto picture = [this](const QImage& image) {
        return Variant(objects::ui::ImageObject::fromQPixmap(context(), QPixmap::fromImage(image)));
    };
    item("b").setIcon(picture(tall));
    item("c").setIcon(picture(wide));
    EXPECT_EQ(list().iconSize(), QSize(16, 32));
    item("a").setIcon(picture(big));
    EXPECT_EQ(list().iconSize(), QSize(40, 40));
    // The largest leaving shrinks the size to the largest of the others, none leaves 0 x 0.
    run("f.v.a.delete();\n");
    EXPECT_EQ(list().iconSize(), QSize(16, 32));
    EXPECT_EQ(run("out.report(f.v.b.icon.width, f.v.b.icon.height);\n"), std::vector<std::string>{"16 32"});
    run("f.v.b.delete(); f.v.c.delete();\n");
    EXPECT_EQ(list().iconSize(), QSize(0, 0));
    EXPECT_EQ(list().gridSize(), QSize(64, 64));
}

TEST_F(IconViews, ALeftClickOnANewItemRaisesClickedTouchAndLButtonUp) {
    show();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, itemRect(1).center());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"B\"", "\"Touch\" \"B\"", "\"LButtonUp\" \"B\""}));
    lines.clear();
    // The selected item again: no Touch.
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, itemRect(1).center());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"B\"", "\"LButtonUp\" \"B\""}));
    lines.clear();
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, itemRect(2).center());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"C\"", "\"Touch\" \"C\"", "\"LButtonUp\" \"C\""}));
    lines.clear();
    // Outside any item the view itself gets the events; the middle button raises nothing.
    const QPoint empty(list().viewport()->width() - 5, list().viewport()->height() - 5);
    QTest::mouseClick(list().viewport(), Qt::MiddleButton, {}, itemRect(2).center());
    EXPECT_EQ(lines, std::vector<std::string>{});
    QTest::mousePress(list().viewport(), Qt::RightButton, {}, empty);
    QTest::mouseRelease(list().viewport(), Qt::RightButton, {}, empty);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"view RClicked\"", "\"view Clicked\"", "\"view LButtonUp\""}));
}

// The mouse events of a double click, selection's "Touch" left out.
TEST_F(IconViews, ARightDoubleClickIsNoDoubleClick) {
    show();
    const auto mouseEvents = [this] {
        std::vector<std::string> seen;
        for (const std::string& line : lines)
            if (line.rfind("\"Touch\"", 0) != 0)
                seen.push_back(line);
        lines.clear();
        return seen;
    };
    QTest::mouseDClick(list().viewport(), Qt::RightButton, {}, itemRect(0).center());
    EXPECT_EQ(mouseEvents(), (std::vector<std::string>{"\"RClicked\" \"A\"", "\"RClicked\" \"A\""}));
    QTest::mouseDClick(list().viewport(), Qt::LeftButton, {}, itemRect(0).center());
    const std::vector<std::string> left = mouseEvents();
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.back(), "\"DoubleClicked\" \"A\"");
}

TEST_F(IconViews, InMultipleSelectionDeselectingOneOfThreeTouchesAllThree) {
    run("f.v.selectionMode = 4; f.v.a.selected = true; f.v.b.selected = true; f.v.c.selected = true;\n");
    lines.clear();
    run("f.v.b.selected = false;\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Touch\" \"A\"", "\"Touch\" \"B\"", "\"Touch\" \"C\""}));
    // Items without handlers keep the notices for their observers.
    ASSERT_EQ(run("Form g { IconView w { selectionMode = 4; IconViewItem x; IconViewItem y; IconViewItem z; } }\n"
                  "g.w.x.selected = true; g.w.y.selected = true; g.w.z.selected = true;\n"),
              std::vector<std::string>{});
    IJEXObject& w = *object("g.w");
    for (const char* name : {"x", "y", "z"})
        w.getChild(symbol_t(string_t(QString::fromLatin1(name))))->setMonitorable();
    context().pvo().reflect();
    dynamic_cast<IconViewItemObject&>(*w.getChild(sym(u"y"))).setSelected(false);
    for (const char* name : {"x", "y", "z"})
        EXPECT_EQ(context().pvo().pendingKeys().count(
                      reflect::Key(w.getChild(symbol_t(string_t(QString::fromLatin1(name)))).get(), sym(u"selected"))),
                  1u)
            << name;
}

// The selection moves with the rows when an item before it goes: the item that then loses
// the selection is still told.
TEST_F(IconViews, AfterARemovalTheItemLosingTheSelectionIsNotified) {
    ASSERT_EQ(run("Form g { IconView w { IconViewItem x; IconViewItem y; IconViewItem z; } }\n"
                  "g.w.z.selected = true; g.w.x.delete();\n"),
              std::vector<std::string>{});
    IJEXObject& w = *object("g.w");
    for (const char* name : {"y", "z"})
        w.getChild(symbol_t(string_t(QString::fromLatin1(name))))->setMonitorable();
    context().pvo().reflect();
    dynamic_cast<IconViewItemObject&>(*w.getChild(sym(u"y"))).setSelected(true);
    for (const char* name : {"y", "z"})
        EXPECT_EQ(context().pvo().pendingKeys().count(
                      reflect::Key(w.getChild(symbol_t(string_t(QString::fromLatin1(name)))).get(), sym(u"selected"))),
                  1u)
            << name;
}

TEST_F(IconViews, CheckStateChangesRaiseCheckChangedOnce) {
    run("f.v.checkBoxes = true;\n");
    lines.clear();
    model().item(2)->setCheckState(Qt::Checked);
    model().item(2)->setCheckState(Qt::Checked);
    model().item(2)->setText(QStringLiteral("C2"));
    EXPECT_EQ(lines, std::vector<std::string>{"\"CheckChanged\" \"C\" true"});
}

TEST_F(IconViews, EscapeEndsTheCaptionEditWithCancelAndEnterWithout) {
    show();
    run("f.v.editable = true;\n");
    static_cast<QAbstractItemView&>(list()).edit(model().index(0, 0));
    auto* editor = list().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    lines.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndLabelEdit\" \"A\" true"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    static_cast<QAbstractItemView&>(list()).edit(model().index(1, 0));
    editor = list().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Z"));
    lines.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndLabelEdit\" \"Z\" false"});
}

TEST_F(IconViews, ClosingAnEditorTheViewDidNotOpenNamesNoItem) {
    std::vector<QModelIndex> closed;
    QObject::connect(&list(), &QIconListView::closeItemEditor, &list(),
                     [&closed](const QModelIndex& index, QAbstractItemDelegate::EndEditHint) { closed.push_back(index); });
    QLineEdit stranger;
    lines.clear();
    emit list().itemDelegate()->closeEditor(&stranger, QAbstractItemDelegate::NoHint);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_FALSE(closed[0].isValid());
    EXPECT_EQ(lines, std::vector<std::string>{});
}

// An item's tool tip shows for the view; an item without one gets Qt's own handling.
TEST_F(IconViews, TheDelegateShowsAnItemsToolTip) {
    show();
    run("f.v.b.toolTip = \"tip of B\";\n");
    const QPoint at = itemRect(1).center();
    QHelpEvent help(QEvent::ToolTip, at, list().viewport()->mapToGlobal(at));
    QStyleOptionViewItem option;
    EXPECT_TRUE(list().itemDelegate()->helpEvent(&help, &list(), option, model().index(1, 0)));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("tip of B"));
    EXPECT_FALSE(list().itemDelegate()->helpEvent(nullptr, &list(), option, model().index(1, 0)));
    EXPECT_FALSE(list().itemDelegate()->helpEvent(&help, nullptr, option, model().index(1, 0)));
    // Qt's own handling, which hides a shown tip, takes no event without a text.
    EXPECT_FALSE(list().itemDelegate()->helpEvent(&help, &list(), option, model().index(0, 0)));
}

TEST_F(IconViews, ADropNamesTheItemUnderItAlwaysOnTheItem) {
    show();
    run("f.v.acceptDrop = DisplayObject.DROP_STRING;\n");
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const QRect r = itemRect(1);
    ASSERT_EQ(syntheticDrop(list().viewport(), data, kCopyOrMove, Qt::NoModifier, QPoint(r.left() + 1, r.top() + 1)),
              Qt::CopyAction);
    ASSERT_EQ(syntheticDrop(list().viewport(), data, kCopyOrMove, Qt::NoModifier,
                            QPoint(list().viewport()->width() - 3, list().viewport()->height() - 3)),
              Qt::CopyAction);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Dropped\" 2 \"B\" 2 \"\"", "\"Dropped\" 2 \"-\" 2 \"\""}));
}

TEST_F(IconViews, TheDragCarriesTheItemsInTheOrderOfTheIndexes) {
    show();
    run("f.v.acceptDrop = DisplayObject.DROP_OBJECT;\n");
    const QModelIndexList indexes{model().index(2, 0), model().index(0, 0)};
    const Reference::Local<DragSourceObject> source = view().makeItemDragSource(indexes);
    EXPECT_FALSE(source->image().isNull());
    lines.clear();
    ASSERT_EQ(syntheticDrop(list().viewport(), source->payload(), kCopyOrMove, Qt::NoModifier, itemRect(1).center()),
              Qt::CopyAction);
    EXPECT_EQ(lines, std::vector<std::string>{"\"Dropped\" 4 \"B\" 2 \"CA\""});
    // A drag gesture over a selected item never starts Qt's drag: the view hands over the
    // selected indexes.
    QModelIndexList handed;
    QObject::connect(&list(), &QIconListView::startDragItem, &list(),
                     [&handed](const QModelIndexList& i, Qt::DropActions) { handed = i; });
    run("f.v.dragStyle = IconView.DRAG_MOVE; f.v.value = 1;\n");
    const QPoint from = itemRect(1).center();
    QTest::mousePress(list().viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 3; ++step) {
        const QPoint at = from + QPoint(0, step * QApplication::startDragDistance());
        QMouseEvent move(QEvent::MouseMove, at, list().viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(list().viewport(), &move);
    }
    QTest::mouseRelease(list().viewport(), Qt::LeftButton, {}, from);
    EXPECT_EQ(handed, QModelIndexList{model().index(1, 0)});
}

TEST_F(IconViews, APictureOfIndexesOutOfSightIsNull) {
    show();
    run("for (var i = 0; i < 200; i++) f.v.append(new IconViewItem());\n");
    const QModelIndex last = model().index(model().rowCount() - 1, 0);
    ASSERT_FALSE(list().visualRect(last).intersects(list().viewport()->rect()));
    QRect area;
    EXPECT_TRUE(list().renderToPixmap({last}, &area).isNull());
    EXPECT_FALSE(list().renderToPixmap({model().index(0, 0)}, &area).isNull());
    EXPECT_EQ(area, itemRect(0));
}

TEST_F(IconViews, DropTypesAndActionsFollowTheAcceptDropFlags) {
    struct Row {
        const char* flags;
        QStringList added;
        Qt::DropActions actions;
    };
    run("f.v.acceptDrop = DisplayObject.DROP_NONE;\n");
    const QStringList own = model().QStandardItemModel::mimeTypes();
    const Row rows[] = {
        {"DisplayObject.DROP_NONE", {}, Qt::CopyAction},
        {"DisplayObject.DROP_FILE + DisplayObject.DROP_OBJECT + DisplayObject.DROP_STRING",
         {QStringLiteral("text/plain"), QStringLiteral("text/uri-list"), QStringLiteral("application/x-jex-object")},
         Qt::CopyAction},
        {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", {QStringLiteral("text/plain")}, Qt::MoveAction},
        {"DisplayObject.DROP_MOVEMODE + DisplayObject.DROP_COPYMODE", {}, Qt::CopyAction | Qt::MoveAction},
    };
    for (const Row& row : rows) {
        run(std::string("f.v.acceptDrop = ") + row.flags + ";\n");
        EXPECT_EQ(model().mimeTypes(), own + row.added) << row.flags;
        EXPECT_EQ(model().supportedDropActions(), row.actions) << row.flags;
    }
}

TEST_F(IconViews, EveryKeyStopsAtTheList) {
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_F13, Qt::NoModifier);
        key.ignore();
        QCoreApplication::sendEvent(&list(), &key);
        EXPECT_TRUE(key.isAccepted()) << type;
    }
}

TEST_F(IconViews, AClonedViewAndItemKeepTheirSettings) {
    run("f.v.acceptDrop = DisplayObject.DROP_STRING;\n"
        "f.v.checkBoxes = true; f.v.horzIconSpacing = 3; f.v.selectionMode = 4; f.v.dragStyle = 1;"
        " f.v.a.selected = true; f.v.c.selected = true;\n"
        "f.v.a.value = 9; f.v.a.toolTip = \"tip\"; f.v.a.checked = true;\n");
    const Reference::Local<IJEXObject> copy = object("f.v")->clone();
    auto& clone = dynamic_cast<IconViewObject&>(*copy);
    EXPECT_TRUE(clone.getDoesUseCheckBoxes());
    EXPECT_EQ(clone.spacing(true), 3);
    EXPECT_EQ(clone.listView()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(clone.listView()->movement(), QListView::Free);
    // Qt's movement switches the viewport's drops; a view's come from its drop flags.
    run("f.v.dragStyle = 0;\n");
    EXPECT_TRUE(list().viewport()->acceptDrops());
    const Reference::Local<IJEXObject> still = object("f.v")->clone();
    EXPECT_TRUE(dynamic_cast<IconViewObject&>(*still).listView()->viewport()->acceptDrops());
    EXPECT_EQ(clone.listView()->gridSize(), list().gridSize());
    clone.ensureRows();
    ASSERT_EQ(clone.itemModel()->rowCount(), 3);
    QStandardItem* first = clone.itemModel()->item(0);
    EXPECT_NE(first, model().item(0));
    EXPECT_EQ(first->text(), QStringLiteral("A"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("tip"));
    EXPECT_EQ(first->checkState(), Qt::Checked);
    EXPECT_EQ(first->flags(), model().item(0)->flags());
    const Reference::Local<IconViewItemObject> cloned = IconViewItemObject::getJexObjectFromQt(first);
    ASSERT_TRUE(cloned);
    EXPECT_NE(cloned.get(), &item("a"));
    EXPECT_EQ(cloned->getParent().get(), &clone);
}

// The model goes with its view; the items in it go back to their objects, and an item that
// goes first leaves the model.
TEST_F(IconViews, TheModelAndItsItemsGoInAnyOrder) {
    EXPECT_EQ(run("var a = f.v.a; a.delete(); out.report(a.title, a.owner, a.selected);\n"),
              std::vector<std::string>{"\"A\" null false"});
    EXPECT_EQ(model().rowCount(), 2);
    // An item that outlives its view keeps its model item.
    const Reference::Local<IconViewItemObject> outliving(item("b").handleId());
    EXPECT_EQ(run("f.v.b.delete(); f.v.delete();\n"), std::vector<std::string>{});
    ASSERT_TRUE(outliving);
    EXPECT_EQ(outliving->itemQt()->model(), nullptr);
    EXPECT_EQ(outliving->itemQt()->text(), QStringLiteral("B"));
    // A model that goes hands its items back instead of deleting them.
    QStandardItem kept(QStringLiteral("kept"));
    {
        QIconListModel alone(nullptr, nullptr);
        alone.appendRow(&kept);
    }
    EXPECT_EQ(kept.model(), nullptr);
    EXPECT_EQ(kept.text(), QStringLiteral("kept"));
}

} // namespace
} // namespace jex::test
