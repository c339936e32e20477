// Items that no script has reached yet: they show, are found and are saved like the items a
// script holds; an item object, once taken, keeps its identity and its place while its
// siblings come and go around it.

#include "ui_script_support.h"

#include <jex_core/objects/json_document_object.h>
#include <jex_core/objects/xml_document_object.h>
#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>

#include <jexrt/runtime/debug_interface.h>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <string>

namespace jex::test {
namespace {

using objects::ui::TreeItemObject;
using objects::ui::TreeViewObject;

// A view filled from an item document: A (A1 (A1a), A2), B with values, icons, a tool tip
// and check states, and C with one child only.
const char* const kDocumentTree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  TreeView t { x = 10; y = 10; width = 200; height = 200;\n"
    "    function OnClicked(e) { root.out.report(\"Clicked\", e.item.title); }\n"
    "    function OnSelectChanged(e) { root.out.report(\"SelectChanged\", e.item == rootItem.findItem(e.item.id, 4)); }\n"
    "    function OnCheckChanged(e) { root.out.report(\"CheckChanged\", e.item.title, e.item.checked,"
    " e.item.parent == rootItem.child); }\n"
    "  } }\n"
    "var x = XML <<-<d><i title=\"A\" value=\"va\" openIcon=\"2\" closeIcon=\"1\">"
    "<i title=\"A1\" checked=\"true\"><i title=\"A1a\" toolTip=\"deep\"/></i><i title=\"A2\" value=\"7\"/></i>"
    "<i title=\"B\" toolTip=\"tip\"/><i title=\"C\"><i title=\"C1\"/></i></d>->>;\n"
    "out.report(f.t.rootItem.append(x).title);\n";
// Each script of a test names A as `first`.
const std::string kFirst = "var first = f.t.rootItem.child;\n";

// The JSON text of the tree above (taken with every item an object of its own), A1 marked for
// change events, B selected and A expanded.
const char* const kSavedJson =
    R"({"_styleSheetId":"ft","bgColor":{"@type":"JEX::Common::UI::Brush","color":{"@type":"JEX::Common::UI::Color","b":255,"g":255,"r":255,"rgba":4294967295}},"border":{"@type":"JEX::Common::UI::Border","color":{"@type":"JEX::Common::UI::Color","b":128,"g":128,"r":128,"rgba":4286611584}},"height":200,"inactiveBgColor":{"@type":"JEX::Common::UI::Brush","color":{"@type":"JEX::Common::UI::Color","b":240,"g":240,"r":240,"rgba":4293980400}},"inactiveFgColor":{"@type":"JEX::Common::UI::Color","b":120,"g":120,"r":120,"rgba":4286085240},"name":"t","rootItem":{"TreeItem":[{"TreeItem":[{"TreeItem":{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+3,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A1a","toolTip":"deep","useChange":false,"value":""},"checked":true,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+2,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A1","toolTip":"","useChange":true,"value":""},{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+4,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A2","toolTip":"","useChange":false,"value":"7"}],"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":1,"expanded":true,"id":+1,"isArray":false,"name":"","openIcon":2,"selected":false,"subType":"","title":"A","toolTip":"","useChange":false,"value":"va"},{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+5,"isArray":false,"name":"","openIcon":0,"selected":true,"subType":"","title":"B","toolTip":"tip","useChange":false,"value":""},{"TreeItem":{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+7,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"C1","toolTip":"","useChange":false,"value":""},"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+6,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"C","toolTip":"","useChange":false,"value":""}],"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+0,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"","toolTip":"","useChange":false,"value":""},"width":200,"x":10,"y":10})";

class TreeItemValues : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kDocumentTree), std::vector<std::string>{"\"A\""}); }
    std::vector<std::string> runWithFirst(const std::string& source) { return run(kFirst + source); }
    TreeViewObject& view() { return dynamic_cast<TreeViewObject&>(*object("f.t")); }
    QTreeWidget& tree() { return *view().treeWidget(); }
    // How many items of the subtree below `item` have their script objects.
    static int objectsBelow(const QTreeWidgetItem* item) {
        int count = 0;
        for (int i = 0; i < item->childCount(); ++i) {
            const TreeItemObject::Values* values = TreeItemObject::valuesOf(item->child(i));
            count += (values && values->object ? 1 : 0) + objectsBelow(item->child(i));
        }
        return count;
    }
    int objects() { return objectsBelow(tree().invisibleRootItem()); }
    // The titles of the items of the view's object-tree XML form, in document order.
    std::vector<std::string> xmlTitles() {
        EXPECT_EQ(run("XmlDocument xd { }\nf.t >> xd;\n"), std::vector<std::string>{});
        const auto& xml = dynamic_cast<const objects::core::XmlNodeObject&>(
            *context().rootObject()->getChild(symbol_t(string_t(u"xd"))));
        std::vector<std::string> titles;
        const QDomNodeList properties = xml.node().toDocument().elementsByTagName(QStringLiteral("property"));
        for (int i = 0; i < properties.count(); ++i) {
            const QDomElement property = properties.item(i).toElement();
            if (property.attribute(QStringLiteral("name")) == QLatin1String("title") && !property.text().isEmpty())
                titles.push_back(property.text().toStdString());
        }
        return titles;
    }
    // The view's JSON form as compact text, ids counted from the root item's.
    std::string savedJson() {
        EXPECT_EQ(run("JsonDocument jd { }\nf.t >> jd;\n"), std::vector<std::string>{});
        const auto& document = dynamic_cast<const objects::core::JsonDocumentObject&>(
            *context().rootObject()->getChild(symbol_t(string_t(u"jd"))));
        std::string text = document.document().toJson(QJsonDocument::Compact).toStdString();
        const std::uint64_t rootId = dynamic_cast<TreeViewObject&>(*object("f.t")).rootItem()->getId().id();
        // Identifiers are process-wide: the text names them relative to the root item's.
        for (std::uint64_t offset = 13; offset-- > 0;) {
            const std::string id = "\"id\":" + std::to_string(rootId + offset);
            for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at))
                text.replace(at, id.size(), "\"id\":+" + std::to_string(offset));
        }
        return text;
    }
};

TEST_F(TreeItemValues, TheJsonTextOfADocumentsItemsIsTheTextTheirObjectsGive) {
    ASSERT_EQ(run("f.t.rootItem.child.child.useChange = true; f.t.rootItem.child.next.selected = true;"
                  " f.t.rootItem.child.expanded = true;\n"),
              std::vector<std::string>{"\"SelectChanged\" true"});
    EXPECT_EQ(savedJson(), kSavedJson);
    // Asked for its value outside a save, the root item gives the form the save wrote.
    QJsonValue form;
    view().rootItem()->saveJsonValue(form);
    const QJsonObject saved = QJsonDocument::fromJson(QByteArray(kSavedJson).replace("+", "")).object();
    QJsonObject given = form.toObject();
    EXPECT_EQ(given.keys(), saved.value(QStringLiteral("rootItem")).toObject().keys());
    const std::uint64_t rootId = view().rootItem()->getId().id();
    EXPECT_EQ(given.value(QStringLiteral("id")).toDouble(), double(rootId));
    EXPECT_EQ(given.value(QStringLiteral("TreeItem")).toArray().size(), 3);
    EXPECT_EQ(given.value(QStringLiteral("TreeItem")).toArray().at(1).toObject().value(QStringLiteral("selected")),
              QJsonValue(true));
}

// A value the JSON form cannot hold leaves its member out; the members around it stay.
TEST_F(TreeItemValues, AnItemWithoutValueLeavesOnlyThatMemberOutOfItsJsonForm) {
    ASSERT_EQ(runWithFirst("first.value = null; first.next.value = null;\n"), std::vector<std::string>{});
    const QJsonArray items = QJsonDocument::fromJson(QByteArray::fromStdString(savedJson()).replace("+", ""))
                                 .object()
                                 .value(QStringLiteral("rootItem"))
                                 .toObject()
                                 .value(QStringLiteral("TreeItem"))
                                 .toArray();
    ASSERT_EQ(items.size(), 3);
    QStringList withValue = items.at(2).toObject().keys();
    withValue.removeOne(QStringLiteral("TreeItem"));
    for (const int i : {0, 1}) {
        QStringList keys = items.at(i).toObject().keys();
        keys.removeOne(QStringLiteral("TreeItem"));
        keys.append(QStringLiteral("value"));
        keys.sort();
        EXPECT_EQ(keys, withValue) << i;
    }
    EXPECT_EQ(items.at(0).toObject().value(QStringLiteral("useChange")), QJsonValue(false));
    EXPECT_EQ(items.at(1).toObject().value(QStringLiteral("toolTip")), QJsonValue(QStringLiteral("tip")));
}

TEST_F(TreeItemValues, ADocumentMakesTheObjectOfItsFirstItemOnlyAndFindingAllMakesEveryOne) {
    EXPECT_EQ(objects(), 1);
    EXPECT_EQ(runWithFirst("var found = f.t.rootItem.findItem(\"C1\", TreeItem.FIND_TITLE); out.report(found.parent.title);\n"),
              std::vector<std::string>{"\"C\""});
    // The found item and its parent; A stood first already.
    EXPECT_EQ(objects(), 3);
    EXPECT_EQ(runWithFirst("var found = f.t.rootItem.findItem(\"C1\", TreeItem.FIND_TITLE);\n"
                           "var all = f.t.rootItem.findItems(); out.report(all.length, all[2].title, all[6] == found,"
                           " all[2].parent == all[1], all[1].parent == first);\n"),
              std::vector<std::string>{"7 \"A1a\" true true true"});
    EXPECT_EQ(objects(), 7);
}

// The root item keeps its values in a part of its own (its Qt item is the widget's); every
// other item keeps them in its Qt item, so an item's object holds none.
TEST_F(TreeItemValues, TheRootItemsValuesAreItsOwnAndAnItemsAreInItsQtItem) {
    EXPECT_EQ(runWithFirst("var r = f.t.rootItem; r.value = \"rv\"; r.closeIcon = 3; first.value = \"fv\";\n"
                           "out.report(r.value, r.closeIcon, first.value, first.closeIcon, r.findItem(\"fv\").title);\n"),
              std::vector<std::string>{"\"rv\" 3 \"fv\" 1 \"A\""});
    TreeItemObject& root = *view().rootItem();
    const TreeItemObject::Values* rootValues = TreeItemObject::valuesOf(tree().invisibleRootItem());
    ASSERT_NE(rootValues, nullptr);
    EXPECT_EQ(rootValues, &root.values());
    EXPECT_EQ(rootValues->object, &root);
    EXPECT_EQ(str(rootValues->value.toString()), "rv");
    const TreeItemObject::Values* firstValues = TreeItemObject::valuesOf(tree().topLevelItem(0));
    ASSERT_NE(firstValues, nullptr);
    EXPECT_NE(firstValues, rootValues);
    EXPECT_EQ(str(firstValues->value.toString()), "fv");
    EXPECT_EQ(&firstValues->object->values(), firstValues);
    // An item no script reached has its values and no object.
    const TreeItemObject::Values* second = TreeItemObject::valuesOf(tree().topLevelItem(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->object, nullptr);
}

TEST_F(TreeItemValues, ItemsReachedAnyWayAreOneObjectEachTime) {
    EXPECT_EQ(runWithFirst("var r = f.t.rootItem; var b = r.child.next;\n"
                  "out.report(b == r.findItem(\"B\", TreeItem.FIND_TITLE), b.prev == first, b.next.prev == b,"
                  " r.findItems()[4] == b, b.id - first.id, b.toolTip, first.child.child.toolTip);\n"
                  "b.value = 5; first.child.next.title = \"A2x\"; out.report(r.findItem(5).title, r.findItem(\"7\").title);\n"),
              (std::vector<std::string>{"true true true true 4 \"tip\" \"deep\"", "\"B\" \"A2x\""}));
}

// A click on a row whose item no script has reached gives that item, the one found later.
TEST_F(TreeItemValues, AClickOnARowWithoutObjectGivesItsItem) {
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    EXPECT_EQ(objects(), 1);
    lines.clear();
    QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualItemRect(tree().topLevelItem(2)).center());
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\" \"C\"", "\"SelectChanged\" true"}));
    EXPECT_EQ(objects(), 2);
    EXPECT_EQ(run("out.report(f.t.selectedItem.title, f.t.selectedItem == f.t.rootItem.child.next.next);\n"),
              std::vector<std::string>{"\"C\" true"});
}

// An object taken stays itself and keeps its place while siblings come and go around it.
TEST_F(TreeItemValues, AnItemTakenKeepsItsIdentityAndPlaceAsSiblingsComeAndGo) {
    EXPECT_EQ(runWithFirst("var r = f.t.rootItem; var b = r.child.next;\n"
                  "var m = XML <<-<d><i title=\"M\"/></d>->>;\n"
                  "b.insert(\"N\"); r.append(\"E\"); first.delete(); out.report(r.child.insert(m).title);\n"
                  "b.title = \"B2\"; b.value = 9;\n"
                  "var all = r.findItems(); out.report(all.length, all[0].title, all[1].title, all[2].title, all[3].title,"
                  " all[4].title, all[5].title, all[2] == b, all[2].value, b.prev.title, b.next.title);\n"
                  "out.report(r.findItem(\"A\", TreeItem.FIND_TITLE) == null, r.findItem(\"A1a\", TreeItem.FIND_TITLE) == null,"
                  " first.child.child.title);\n"),
              (std::vector<std::string>{"\"M\"", "6 \"M\" \"N\" \"B2\" \"C\" \"C1\" \"E\" true 9 \"N\" \"C\"",
                                        "true true \"A1a\""}));
    EXPECT_EQ(xmlTitles(), (std::vector<std::string>{"M", "N", "B2", "C", "C1", "E"}));
    EXPECT_EQ(tree().topLevelItemCount(), 5);
}

// The object-tree form, clones and the JSON form follow the order the view shows, whichever
// items a script took first.
TEST_F(TreeItemValues, FormsAndCopiesFollowTheViewsOrderWhicheverItemsWereTakenFirst) {
    ASSERT_EQ(runWithFirst("var c1 = first.next.next.child; var a2 = first.child.next;\n"), std::vector<std::string>{});
    EXPECT_EQ(xmlTitles(), (std::vector<std::string>{"A", "A1", "A1a", "A2", "B", "C", "C1"}));
    EXPECT_EQ(runWithFirst("var copy = f.t.rootItem.child.next.append(first);\n"
                  "out.report(copy.title, copy.child.title, copy.child.child.title, copy.child.next.title, copy.child.next.value,"
                  " copy.child.checked, copy.child.child.toolTip, copy.openIcon);\n"),
              std::vector<std::string>{"\"A\" \"A1\" \"A1a\" \"A2\" \"7\" true \"deep\" 2"});
    ASSERT_EQ(tree().topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(tree().topLevelItem(1)->child(0)->child(1)->text(0), QStringLiteral("A2"));
}

// Removing items with and without objects: what is gone is found no more, a removed item
// loses its descendants as well, and objects held by a script outlive their view.
TEST_F(TreeItemValues, RemovedItemsAreFoundNoMoreAndHeldOnesOutliveTheirView) {
    EXPECT_EQ(runWithFirst("var r = f.t.rootItem; var a1 = first.child; r.child.next.next.deleteChild();\n"
                  "out.report(r.findItems().length, r.findItem(\"C1\", TreeItem.FIND_TITLE) == null);\n"
                  "first.deleteChild(); out.report(r.findItems().length, a1.parent == null, a1.child.title);\n"
                  "r.deleteChild(); out.report(r.findItems().length, r.child == null);\n"
                  "first.append(\"Z\"); f.delete(); out.report(first.child.title, a1.child.title);\n"),
              (std::vector<std::string>{"6 true", "3 true null", "0 true", "\"Z\" null"}));
}

// Qt items that Qt code puts in the widget, of its own type or of a user type, are no tree
// items: they have no values and no object, and neither find nor the JSON form sees them.
TEST_F(TreeItemValues, QtItemsOfOtherTypesAreNoTreeItems) {
    QTreeWidgetItem* b = tree().topLevelItem(1);
    auto* plain = new QTreeWidgetItem(b, QStringList{QStringLiteral("P")});
    auto* typed = new QTreeWidgetItem(QStringList{QStringLiteral("U")}, QTreeWidgetItem::UserType);
    tree().addTopLevelItem(typed);
    for (QTreeWidgetItem* stranger : {plain, typed}) {
        EXPECT_EQ(TreeItemObject::valuesOf(stranger), nullptr);
        EXPECT_FALSE(TreeItemObject::getJexObjectFromQt(stranger));
    }
    EXPECT_EQ(run("var r = f.t.rootItem; out.report(r.findItems().length, r.findItem(\"P\", TreeItem.FIND_TITLE) == null,"
                  " r.findItem(\"U\", TreeItem.FIND_TITLE) == null);\n"),
              std::vector<std::string>{"7 true true"});
    const std::string saved = savedJson();
    EXPECT_EQ(saved.find("\"P\""), std::string::npos);
    EXPECT_EQ(saved.find("\"U\""), std::string::npos);
    delete typed;
}

// A check box a person ticks on a row no script has reached raises "CheckChanged" with its item.
TEST_F(TreeItemValues, ATickOnARowWithoutObjectRaisesCheckChangedWithItsItem) {
    ASSERT_EQ(run("f.t.checkBoxes = true;\n"), std::vector<std::string>{});
    EXPECT_EQ(objects(), 1);
    lines.clear();
    QTreeWidgetItem* a2 = tree().topLevelItem(0)->child(1);
    ASSERT_EQ(a2->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree().topLevelItem(0)->child(0)->checkState(0), Qt::Checked);
    a2->setCheckState(0, Qt::Checked);
    EXPECT_EQ(lines, std::vector<std::string>{"\"CheckChanged\" \"A2\" true true"});
    EXPECT_EQ(objects(), 2);
}


// Two views with the same document of items: `f.t` with only its first item reached, `f.u` with
// every item reached before. A member that lists or searches children answers the same on both.
const char* const kTwoTrees =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  TreeView t { x = 10; y = 10; width = 150; height = 200; }\n"
    "  TreeView u { x = 200; y = 10; width = 150; height = 200; } }\n"
    "var x = XML <<-<d><i title=\"A\"><i title=\"A1\"><i title=\"A1a\"/></i><i title=\"A2\"/></i>"
    "<i title=\"B\"/><i title=\"C\"><i title=\"C1\"/><i title=\"C2\"/></i></d>->>;\n"
    "f.t.rootItem.append(x); f.u.rootItem.append(x); f.u.rootItem.findItems();\n"
    "function titles(m) { var s = []; for (var k in m) s.push(m[k].title); s.sort(); return s.join(); }\n";

struct ChildListCase {
    const char* member;
    // A script of `view` and its `root` item reporting one line; C is the third item.
    const char* probe;
    const char* expected;
};

// Reaches the item C.
#define THIRD "var c = root.child.next.next; "

const ChildListCase kChildListCases[] = {
    {"getChildObjects of the root item", "var m = root.getChildObjects(); out.report(m.length, titles(m));",
     "3 \"A,B,C\""},
    {"getChildObjects of an item", THIRD "var m = c.getChildObjects(); out.report(m.length, titles(m));",
     "2 \"C1,C2\""},
    {"getChildObjects of the view", "out.report(view.getChildObjects().length);", "1"},
    {"findObject of a class among the children", THIRD "out.report(c.findObject(TreeItem).title);", "\"C1\""},
    {"findObject of a class on the scope path", THIRD "out.report(c.findObject(TreeItem, Object.FIND_SCOPEPATH).title);",
     "\"C1\""},
    {"findObject of a class on the event path", THIRD "out.report(c.findObject(TreeItem, Object.FIND_EVENTPATH).title);",
     "\"C1\""},
    {"findObject of an unnamed child by name", THIRD "out.report(c.findObject(\"\"));", "null"},
    {"walking the children of the listed children",
     "var n = 0; var m = root.getChildObjects(); for (var k in m) n += m[k].getChildObjects().length; out.report(n);",
     "4"},
    {"the children of a copy",
     THIRD "var k = root.append(c); out.report(titles(k.getChildObjects()), k.child.next.title);",
     "\"C1,C2\" \"C2\""},
};

class TwoTrees : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kTwoTrees), std::vector<std::string>{}); }
    static int objectsBelow(const QTreeWidgetItem* item) {
        int count = 0;
        for (int i = 0; i < item->childCount(); ++i) {
            const TreeItemObject::Values* values = TreeItemObject::valuesOf(item->child(i));
            count += (values && values->object ? 1 : 0) + objectsBelow(item->child(i));
        }
        return count;
    }
    int objects(const char* view) {
        return objectsBelow(dynamic_cast<TreeViewObject&>(*object((std::string("f.") + view).c_str())).treeWidget()->invisibleRootItem());
    }
};

class TreeItemChildLists : public TwoTrees, public ::testing::WithParamInterface<ChildListCase> {
protected:
    std::vector<std::string> probe(const char* view) {
        return run(std::string("var view = f.") + view + "; var root = view.rootItem;\n" +
                   GetParam().probe + "\n");
    }
};

TEST_P(TreeItemChildLists, ItemsNotYetReachedAreListedAsIfReached) {
    ASSERT_EQ(objects("t"), 1);
    ASSERT_EQ(objects("u"), 8);
    const std::vector<std::string> reached = probe("u");
    EXPECT_EQ(reached, std::vector<std::string>{GetParam().expected});
    EXPECT_EQ(probe("t"), reached);
}

INSTANTIATE_TEST_SUITE_P(Members, TreeItemChildLists, ::testing::ValuesIn(kChildListCases),
                         [](const ::testing::TestParamInfo<ChildListCase>& info) {
                             std::string name;
                             for (const char* at = info.param.member; *at; ++at)
                                 if (std::isalnum(static_cast<unsigned char>(*at)))
                                     name += *at;
                             return name;
                         });

// The debugger's object lists show the items not yet reached, and that they have children.
TEST_F(TwoTrees, TheDebuggerListsItemsNotYetReached) {
    const auto rows = [this](const char* view) {
        auto& tree = dynamic_cast<TreeViewObject&>(*object((std::string("f.") + view).c_str()));
        const QJsonObject list = context().debugInterface().getChildObjects(tree.rootItem());
        std::vector<std::string> seen;
        for (const QJsonValue& row : list)
            seen.push_back(row.toObject().value(QStringLiteral("value")).toString().contains(QLatin1String("TreeItem"))
                               ? (row.toObject().value(QStringLiteral("hasChildren")).toBool() ? "children" : "leaf")
                               : "other");
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    EXPECT_EQ(rows("u"), (std::vector<std::string>{"children", "children", "leaf"}));
    EXPECT_EQ(rows("t"), rows("u"));
    // Listing an item's children makes them; whether they have children of their own does not.
    EXPECT_EQ(objects("t"), 3);
}

// The object view of the IDE and the runtime's collector walk the children without making any.
TEST_F(TwoTrees, WalkingTheChildrenMakesNoObject) {
    auto& root = *dynamic_cast<TreeViewObject&>(*object("f.t")).rootItem();
    EXPECT_EQ(root.getChildrenCount(IJEXObject::EnumChildrenMode::None), 1u);
    EXPECT_TRUE(IJEXLazyChildren::hasChildrenWithoutObjectsIn(root));
    EXPECT_EQ(objects("t"), 1);
    IJEXLazyChildren::makeChildObjectsOf(root);
    EXPECT_FALSE(IJEXLazyChildren::hasChildrenWithoutObjectsIn(root));
    EXPECT_EQ(root.getChildrenCount(IJEXObject::EnumChildrenMode::None), 3u);
}

} // namespace
} // namespace jex::test
