// The TreeView and its TreeItems: items made by append and insert, navigation, find, expand,
// check boxes with "CheckChanged", images by index, the mouse and selection events with the
// item concerned, the label editor's end, drops classified by their place on an item, drags of
// items through a drag source, deletion and cloning.

#include "synthetic_drop.h"
#include "ui_script_support.h"

#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/xml_document_object.h>
#include <jex_ui/objects/dragsource_object.h>
#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QDragEnterEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <string>

namespace jex::test {
namespace {

using LocalReference = IJEXObject::LocalReference;
using objects::ui::DragSourceObject;
using objects::ui::QTreeWidgetWithDrag;
using objects::ui::TreeItemObject;
using objects::ui::TreeViewObject;

// A view of A (A1, A2) and B whose events report the item's title.
const char* const kTree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  TreeView t { x = 10; y = 10; width = 200; height = 200;\n"
    "    function OnClicked(e) { root.out.report(\"Clicked\", e.item == null ? \"-\" : e.item.title); }\n"
    "    function OnRClicked(e) { root.out.report(\"RClicked\", e.item.title); }\n"
    "    function OnSelectChanged(e) { root.out.report(\"SelectChanged\", e.item.title); }\n"
    "    function OnLButtonUp(e) { root.out.report(\"LButtonUp\", e.item == null ? \"-\" : e.item.title); }\n"
    "    function OnDoubleClicked(e) { root.out.report(\"DoubleClicked\", e.item.title); }\n"
    "    function OnCheckChanged(e) { root.out.report(\"CheckChanged\", e.item.title, e.item.checked); }\n"
    "    function OnEndLabelEdit(e) { root.out.report(\"EndLabelEdit\", e.item.title, e.cancel); }\n"
    "    function OnDropped(e) { root.out.report(\"Dropped\", e.type, e.dropitem.title, e.dropitemPosition); }\n"
    "  }\n"
    "}\n"
    "var a = f.t.rootItem.append(\"A\"); a.append(\"A1\"); a.append(\"A2\"); f.t.rootItem.append(\"B\");\n";

class TreeViews : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kTree), std::vector<std::string>{}); }
    TreeViewObject& view(const char* path = "f.t") { return dynamic_cast<TreeViewObject&>(*object(path)); }
    QTreeWidgetWithDrag& tree() { return *view().treeWidget(); }
    QTreeWidgetItem* top(int i) { return tree().topLevelItem(i); }
    QRect rowRect(QTreeWidgetItem* item) { return tree().visualItemRect(item); }
    void show() {
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    }
    // Enter, move and drop of the payload at a viewport point.
    static void drop(QWidget* target, const QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
};

TEST_F(TreeViews, ItemsMirrorTheScriptTreeInTheWidget) {
    ASSERT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(top(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(top(0)->childCount(), 2);
    EXPECT_EQ(top(0)->child(1)->text(0), QStringLiteral("A2"));
    EXPECT_EQ(TreeItemObject::getJexObjectFromQt(top(1))->itemQt(), top(1));
    // Each new item takes the next identifier of the process.
    EXPECT_EQ(run("var r = f.t.rootItem; out.report(r.child.id - r.id, r.child.child.id - r.id, r.child.next.id - r.id,"
                  " r.child.owner == f.t);\n"),
              std::vector<std::string>{"1 2 4 true"});
    // An appended item is selectable but not editable until the view says so.
    EXPECT_TRUE(top(0)->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(top(0)->flags() & Qt::ItemIsEditable);
    run("f.t.editable = true;\n");
    EXPECT_TRUE(top(0)->child(1)->flags() & Qt::ItemIsEditable);
}

struct Case {
    const char* source;
    std::vector<std::string> lines;
};

class TreeViewScripts : public TreeViews, public ::testing::WithParamInterface<Case> {};

TEST_P(TreeViewScripts, Report) {
    EXPECT_EQ(run(GetParam().source), GetParam().lines) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Members, TreeViewScripts,
    ::testing::Values(
        // Navigation over the Qt items: the root item has no siblings, is its own parent and
        // the parent of the top-level items.
        Case{"var r = f.t.rootItem; var a = r.child;\n"
             "out.report(r.next == null, r.prev == null, r.nextVisible == null, r.parent == r, a.parent == r);\n"
             "out.report(a.next.title, a.prev == null, a.next.next == null, a.child.next.title, a.child.parent.title);\n"
             "out.report(a.nextVisible.title, a.prevVisible == r);\n"
             "a.expanded = true; out.report(a.nextVisible.title, a.next.prevVisible.title, a.child.next.nextVisible.title);\n",
             {"true true true true true", "\"B\" true true \"A2\" \"A\"", "\"B\" true", "\"A1\" \"A2\" \"B\""}},
        // Find: descendants only, depth first; titles match exactly.
        Case{"var all = f.t.rootItem.findItems(); out.report(all.length, all[0].title, all[1].title, all[2].title,"
             " all[3].title);\n"
             "out.report(f.t.rootItem.findItem(\"A2\", TreeItem.FIND_TITLE).title,"
             " f.t.rootItem.findItem(\"a2\", TreeItem.FIND_TITLE) == null, f.t.rootItem.findItem(\"A\", 0) == null);\n"
             "var r = f.t.rootItem; var b = r.child.next; r.child.child.value = b.id;\n"
             "var hits = r.findItems(b.id, 5); out.report(hits.length, hits[0].title, hits[1].title, r.findItem(b.id).title);\n"
             "out.report(r.child.findItem(\"A\", TreeItem.FIND_TITLE) == null);\n",
             {"4 \"A\" \"A1\" \"A2\" \"B\"", "\"A2\" true true", "2 \"A1\" \"B\" \"A1\"", "true"}},
        Case{"f.t.rootItem.findItem(1, 2, 3);\n", {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::UI::TreeItem, findItem)"}},
        // expandAll expands what has children and collapses the rest.
        Case{"var r = f.t.rootItem; r.expandAll();\n"
             "out.report(r.child.expanded, r.child.child.expanded, r.child.next.expanded);\n"
             "r.expandAll(false); out.report(r.child.expanded);\n",
             {"true false false", "false"}},
        // insert places the new item before the receiver among the Qt children.
        Case{"var b = f.t.rootItem.child.next; var n = b.insert(\"N\");\n"
             "out.report(f.t.rootItem.child.next.title, n.next.title, n.id > b.id);\n",
             {"\"N\" \"B\" true"}},
        Case{"f.t.rootItem.insert(\"N\");\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        // Deleting an item takes its subtree out of the view; deleteChild empties the receiver.
        Case{"var a = f.t.rootItem.child; a.delete(); out.report(f.t.rootItem.child.title, a.child.title);\n"
             "f.t.rootItem.deleteChild(); out.report(f.t.rootItem.child == null);\n",
             {"\"B\" \"A1\"", "true"}},
        // Selection from a script raises "SelectChanged" before the assignment returns.
        Case{"var b = f.t.rootItem.child.next; b.selected = true; out.report(f.t.selectedItem.title, b.selected);\n"
             "f.t.rootItem.child.selected = false; out.report(f.t.selectedItem == null);\n",
             {"\"SelectChanged\" \"B\"", "\"B\" true", "true"}},
        // Check boxes: switching them raises nothing; a change of the state raises the event.
        Case{"var b = f.t.rootItem.child.next; b.checked = true; f.t.checkBoxes = true; b.checked = false;"
             " b.checked = false; f.t.checkBoxes = false; out.report(b.checked);\n",
             {"\"CheckChanged\" \"B\" false", "false"}},
        Case{"f.t.indentation = -1;\n",
             {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::UI::TreeView, indentation)"}},
        Case{"f.t.setImage(3, new Image());\n", {"! JEX::Common::UI::Image-1:1 Format_InvalidImageFile"}},
        // Item documents: attribute names in any case, one icon attribute giving both icons.
        Case{"var r = f.t.rootItem; var x = XML <<-<d><i Title=\"X\" TOOLTIP=\"t\" OpenIcon=\"3x\" value=\"v\">"
             "<!-- c --><j title=\"Y\" checked=\"no\" expanded=\"0\"/></i><k title=\"Z\"/></d>->>;\n"
             "var n = r.append(x);\n"
             "out.report(n.title, n.toolTip, n.openIcon, n.closeIcon, n.value, n.child.title, n.child.checked,"
             " n.next.title, r.findItems().length);\n",
             {"\"X\" \"t\" 3 3 \"v\" \"Y\" true \"Z\" 7"}},
        // Names are read in lower case, where a dotted capital I is an "i" with its dot.
        Case{"var x = XML <<-<d><i T\xC4\xB0TLE=\"X\"/></d>->>; f.t.rootItem.append(x);\n",
             {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        // An element without a title adds nothing at all.
        Case{"var x = XML <<-<d><i title=\"X\"><j/></i></d>->>; f.t.rootItem.append(x);\n",
             {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        Case{"new TreeItem();\n", {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::UI::TreeItem)"}}));

TEST_F(TreeViews, ALeftClickOnAnUnselectedItemRaisesClickedSelectChangedAndLButtonUp) {
    show();
    lines.clear();
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, rowRect(top(1)).center());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"B\"", "\"SelectChanged\" \"B\"", "\"LButtonUp\" \"B\""}));
    lines.clear();
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, QPoint(5, rowRect(top(1)).bottom() + 30));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"-\"", "\"LButtonUp\" \"-\""}));
    lines.clear();
    QTest::mouseClick(tree().viewport(), Qt::MiddleButton, {}, rowRect(top(1)).center());
    EXPECT_EQ(lines, std::vector<std::string>{});
}

TEST_F(TreeViews, EscapeEndsTheLabelEditWithCancelAndEnterWithout) {
    show();
    run("f.t.editable = true; f.t.rootItem.child.editLabel();\n");
    auto* editor = tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor stands 2 pixels above and below its row.
    EXPECT_EQ(editor->height(), rowRect(top(0)).height() + 4);
    lines.clear();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndLabelEdit\" \"A\" true"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    run("f.t.rootItem.child.editLabel();\n");
    editor = tree().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Z"));
    lines.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, std::vector<std::string>{"\"EndLabelEdit\" \"Z\" false"});
}

TEST_F(TreeViews, ADropIsAboveOnOrBelowTheItemByItsPlaceInTheRow) {
    show();
    run("f.t.acceptDrop = DisplayObject.DROP_STRING;\n");
    QMimeData data;
    data.setText(QStringLiteral("x"));
    const QRect r = rowRect(top(0));
    lines.clear();
    drop(tree().viewport(), data, QPoint(r.center().x(), r.top() + 1));
    drop(tree().viewport(), data, QPoint(r.center().x(), r.center().y()));
    drop(tree().viewport(), data, QPoint(r.center().x(), r.bottom()));
    drop(tree().viewport(), data, QPoint(r.center().x(), rowRect(top(1)).bottom() + 40));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Dropped\" 2 \"A\" 1", "\"Dropped\" 2 \"A\" 2", "\"Dropped\" 2 \"A\" 3",
                                               "\"Dropped\" 2 \"\" 2"}));
}

// The tree's bar scrolls a row at a time; drops and item clicks still give content pixels.
TEST_F(TreeViews, AScrolledTreeGivesDropsAndClicksInContentPixels) {
    std::string rows;
    for (int i = 0; i < 30; ++i)
        rows += "g.t.rootItem.append(\"r" + std::to_string(i) + "\");\n";
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 300; height = 300;\n"
                  "  TreeView t { x = 10; y = 10; width = 200; height = 100; acceptDrop = DisplayObject.DROP_STRING;\n"
                  "    function OnDropped(e) { root.out.report(\"Dropped\", e.xPos, e.yPos, e.dropitem.title); }\n"
                  "    function OnClicked(e) { root.out.report(\"Clicked\", e.xPos, e.yPos, e.item.title); }\n"
                  "  } }\n" +
                  rows),
              std::vector<std::string>{});
    show();
    QTreeWidgetWithDrag& scrolled = *dynamic_cast<TreeViewObject&>(*object("g.t")).treeWidget();
    ASSERT_EQ(scrolled.verticalScrollMode(), QAbstractItemView::ScrollPerItem);
    scrolled.verticalScrollBar()->setValue(10);
    ASSERT_EQ(scrolled.horizontalScrollBar()->value(), 0);
    const QRect first = scrolled.visualItemRect(scrolled.topLevelItem(0));
    ASSERT_LT(first.top(), -first.height()) << "the tree has scrolled";
    const QPoint at = scrolled.visualItemRect(scrolled.topLevelItem(12)).center();
    // The first row starts the content at its top; clicks count from the tree's own corner.
    const int contentY = at.y() - first.top();
    const QPoint frame = scrolled.viewport()->mapTo(&scrolled, QPoint(0, 0));
    QMimeData text;
    text.setText(QStringLiteral("x"));
    lines.clear();
    ASSERT_EQ(syntheticDrop(scrolled.viewport(), text, Qt::CopyAction, Qt::NoModifier, at), Qt::CopyAction);
    QTest::mouseClick(scrolled.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "\"Dropped\" " + std::to_string(at.x()) + " " + std::to_string(contentY) + " \"r12\"",
                         "\"Clicked\" " + std::to_string(at.x() + frame.x()) + " " +
                             std::to_string(contentY + frame.y()) + " \"r12\""}));
}

TEST_F(TreeViews, AnItemDraggedThroughADragSourceDropsAsItself) {
    show();
    run("f.t.acceptDrop = DisplayObject.DROP_OBJECT;\n");
    const Class& cls = Class::getClassFromSpec(context(), DragSourceObject::spec());
    const Reference::Local<DragSourceObject> source = Reference::Local<DragSourceObject>::make(context(), cls, symbol_t());
    source->setObject(LocalReference(TreeItemObject::getJexObjectFromQt(top(1))));
    lines.clear();
    drop(tree().viewport(), source->payload(), rowRect(top(0)).center());
    EXPECT_EQ(lines, std::vector<std::string>{"\"Dropped\" 4 \"A\" 2"});
    // A drag the widget starts runs through a drag source and returns.
    tree().setCurrentItem(top(1));
    const QPixmap picture = tree().renderToPixmap(tree().selectionModel()->selectedIndexes(), nullptr);
    EXPECT_EQ(picture.size(), rowRect(top(1)).size());
    emit tree().startDragItem(tree().selectionModel()->selectedIndexes(), Qt::CopyAction);
}

TEST_F(TreeViews, MimeTypesAndDropActionsFollowTheAcceptDropFlags) {
    struct Row {
        const char* flags;
        QStringList added;
        Qt::DropActions actions;
    };
    run("f.t.acceptDrop = DisplayObject.DROP_NONE;\n");
    const QStringList own = tree().mimeTypes();
    EXPECT_FALSE(own.contains(QStringLiteral("text/plain")));
    const Row rows[] = {
        {"DisplayObject.DROP_NONE", {}, Qt::CopyAction},
        {"DisplayObject.DROP_FILE + DisplayObject.DROP_OBJECT",
         {QStringLiteral("text/uri-list"), QStringLiteral("application/x-jex-object")}, Qt::CopyAction},
        {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE", {QStringLiteral("text/plain")}, Qt::MoveAction},
        {"DisplayObject.DROP_STRING + DisplayObject.DROP_MOVEMODE + DisplayObject.DROP_COPYMODE",
         {QStringLiteral("text/plain")}, Qt::CopyAction | Qt::MoveAction},
    };
    for (const Row& row : rows) {
        run(std::string("f.t.acceptDrop = ") + row.flags + ";\n");
        EXPECT_EQ(tree().mimeTypes(), own + row.added) << row.flags;
        EXPECT_EQ(tree().supportedDropActions(), row.actions) << row.flags;
    }
}

TEST_F(TreeViews, ImagesSetTheIconSizeToTheLargestAndShowByExpansion) {
    QImage tall(16, 32, QImage::Format_ARGB32);
    tall.fill(Qt::red);
    QImage wide(32, 16, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    view().setImage(1, QPixmap::fromImage(tall));
    view().setImage(2, QPixmap::fromImage(wide));
    EXPECT_EQ(tree().iconSize(), QSize(32, 32));
    run("var a = f.t.rootItem.child; a.closeIcon = 1; a.openIcon = 2;\n");
    EXPECT_FALSE(top(0)->icon(0).isNull());
    EXPECT_EQ(top(0)->icon(0).availableSizes().value(0), QSize(16, 32));
    run("f.t.rootItem.child.expanded = true;\n");
    EXPECT_EQ(top(0)->icon(0).availableSizes().value(0), QSize(32, 16));
    EXPECT_TRUE(top(1)->icon(0).isNull());
    run("f.t.resetImage(1); f.t.resetImage(2); f.t.resetImage(9);\n");
    EXPECT_EQ(tree().iconSize(), QSize());
    EXPECT_TRUE(top(0)->icon(0).isNull());
}

TEST_F(TreeViews, AClonedViewHasOneRootItemAndTheSettingsButNotEditable) {
    run("f.t.checkBoxes = true; f.t.editable = true; f.t.indentation = 7;\n");
    QPixmap picture(8, 8);
    picture.fill(Qt::green);
    view().setImage(4, picture);
    const Reference::Local<IJEXObject> copy = object("f.t")->clone();
    auto& clone = dynamic_cast<TreeViewObject&>(*copy);
    EXPECT_TRUE(clone.getDoesUseCheckBoxes());
    EXPECT_FALSE(clone.getIsEditables());
    EXPECT_EQ(clone.treeWidget()->indentation(), 7);
    EXPECT_EQ(clone.treeWidget()->editTriggers(), tree().editTriggers());
    EXPECT_FALSE(clone.getIcon(4).isNull());
    int roots = 0;
    clone.enumChildren([&roots](LocalReference&& child) { roots += dynamic_cast<TreeItemObject*>(child.get()) != nullptr; },
                       IJEXObject::EnumChildrenMode::SkipArrayHolders | IJEXObject::EnumChildrenMode::WithArrayElements);
    EXPECT_EQ(roots, 1);
    ASSERT_TRUE(clone.rootItem());
    EXPECT_TRUE(clone.rootItem()->isRootItem());
    EXPECT_EQ(clone.rootItem()->itemQt(), clone.treeWidget()->invisibleRootItem());
    // The source keeps its own root item and items.
    EXPECT_EQ(view().rootItem()->itemQt(), tree().invisibleRootItem());
    EXPECT_EQ(tree().topLevelItemCount(), 2);
}

TEST_F(TreeViews, AClonedItemKeepsItsDataAndShowsWhereItIsAppended) {
    EXPECT_EQ(run("var a = f.t.rootItem.child; a.value = 5; a.toolTip = \"tip\";\n"
                  "var c = f.t.rootItem.child.next.append(a);\n"
                  "out.report(c.id == a.id, c.title, c.value, c.toolTip, c.child.title, c.parent.title);\n"),
              std::vector<std::string>{"true \"A\" 5 \"tip\" \"A1\" \"B\""});
    ASSERT_EQ(top(1)->childCount(), 1);
    QTreeWidgetItem* copy = top(1)->child(0);
    EXPECT_EQ(copy->childCount(), 2);
    EXPECT_NE(copy, top(0));
    // Neither shows an image; only the copy of the item with a tip has one.
    for (QTreeWidgetItem* item : {top(0), copy, copy->child(0)}) {
        EXPECT_FALSE(item->data(0, Qt::DecorationRole).isValid()) << item->text(0).toStdString();
        EXPECT_EQ(item->data(0, Qt::ToolTipRole).isValid(), item != copy->child(0)) << item->text(0).toStdString();
    }
}

// Each Qt item is deleted once, by its object, whichever goes first: a detached subtree, its
// old view and the actor's end.
TEST_F(TreeViews, ADetachedSubtreeAndItsViewGoInAnyOrder) {
    EXPECT_EQ(run("var a = f.t.rootItem.child; a.delete(); f.t.delete(); out.report(a.child.next.title);\n"),
              std::vector<std::string>{"\"A2\""});
    EXPECT_EQ(run("var b = new Form(); f.delete();\n"), std::vector<std::string>{});
}

// A string of `levels` nested item elements.
std::string nestedItems(int levels) {
    std::string nested;
    for (int i = 0; i < levels; ++i)
        nested += "<i title=\"n\">";
    for (int i = 0; i < levels; ++i)
        nested += "</i>";
    return nested;
}

// A failing script ends the actor's engine, so each failure has a fixture of its own.
TEST_F(TreeViews, ADocumentNestedTooDeepLeavesTheTreeAsItWas) {
    EXPECT_EQ(run("var x = XML <<-<d>" + nestedItems(22) + "</d>->>; f.t.rootItem.append(x);\n"),
              std::vector<std::string>{"! JEX::Common::Core-1:1 General_InvalidValue"});
    EXPECT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(view().rootItem()->getItemsChildren().size(), 2u);
}

TEST_F(TreeViews, AnElementWithoutTitleLeavesTheTreeAsItWas) {
    EXPECT_EQ(run("var x = XML <<-<d><k title=\"K\"/><i title=\"X\"><j/></i></d>->>; f.t.rootItem.append(x);\n"),
              std::vector<std::string>{"! JEX::Common::Core-1:1 General_InvalidValue"});
    EXPECT_EQ(tree().topLevelItemCount(), 2);
    EXPECT_EQ(view().rootItem()->getItemsChildren().size(), 2u);
}

TEST_F(TreeViews, ADocumentOfMoreItemsThanTheLimitIsRefusedBeforeAnyIsMade) {
    QDomDocument document;
    QDomElement top = document.createElement(QStringLiteral("d"));
    document.appendChild(top);
    for (int i = 0; i < 200'001; ++i) {
        QDomElement item = document.createElement(QStringLiteral("i"));
        item.setAttribute(QStringLiteral("title"), QStringLiteral("n"));
        top.appendChild(item);
    }
    const LocalReference xml = objects::core::XmlNodeObject::fromQDomNode(context(), document);
    const LocalReference root(view().rootItem());
    std::vector<Variant> args;
    args.emplace_back(xml);
    EXPECT_THROW(root->method(symbol_t(string_t(u"append")), -1).invoke(std::move(args), false), jex_exception);
    EXPECT_EQ(tree().topLevelItemCount(), 2);
}

TEST_F(TreeViews, TwentyOneLevelsOfADocumentAreRead) {
    EXPECT_EQ(run("var x = XML <<-<d>" + nestedItems(21) + "</d>->>; var n = f.t.rootItem.append(x);\n"
                  "out.report(n.title, n.findItems().length);\n"),
              std::vector<std::string>{"\"n\" 20"});
}

TEST_F(TreeViews, TheJsonFormHoldsTheRootItemAndItsItemsAndLoadsBack) {
    ASSERT_EQ(run("JsonDocument jd { }\nf.t >> jd;\nForm g { TreeView t { } }\ng.t << jd;\n"),
              std::vector<std::string>{});
    const auto& document = dynamic_cast<const objects::core::JsonDocumentObject&>(
        *context().rootObject()->getChild(symbol_t(string_t(u"jd"))));
    const QJsonObject root = document.document().object().value(QStringLiteral("rootItem")).toObject();
    const QJsonArray items = root.value(QStringLiteral("TreeItem")).toArray();
    ASSERT_EQ(items.size(), 2) << document.document().toJson().toStdString();
    EXPECT_TRUE(items[0].toObject().value(QStringLiteral("TreeItem")).isArray());
    EXPECT_EQ(run("var r = g.t.rootItem; out.report(r.child.title, r.child.child.next.title, r.child.next.title,"
                  " r.findItems().length);\n"),
              std::vector<std::string>{"\"A\" \"A2\" \"B\" 4"});
}

} // namespace
} // namespace jex::test
