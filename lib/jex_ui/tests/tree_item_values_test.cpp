// Items that no script has reached yet: they show, are found and are saved like the items a
// script holds; an item object, once taken, keeps its identity and its place while its
// siblings come and go around it.

#include "ui_script_support.h"

#include <jex_core/objects/json_document_object.h>
#include <jex_ui/objects/tree_item_object.h>
#include <jex_ui/objects/tree_view_object.h>

#include <QJsonDocument>

#include <string>

namespace jex::test {
namespace {

using objects::ui::TreeItemObject;
using objects::ui::TreeViewObject;

// A view filled from an item document: A (A1 (A1a), A2), B with values, icons, a tool tip
// and check states, and C with one child only.
const char* const kDocumentTree =
    "Form f { x = 0; y = 0; width = 400; height = 300;\n"
    "  TreeView t { x = 10; y = 10; width = 200; height = 200; } }\n"
    "var x = XML <<-<d><i title=\"A\" value=\"va\" openIcon=\"2\" closeIcon=\"1\">"
    "<i title=\"A1\" checked=\"true\"><i title=\"A1a\" toolTip=\"deep\"/></i><i title=\"A2\" value=\"7\"/></i>"
    "<i title=\"B\" toolTip=\"tip\"/><i title=\"C\"><i title=\"C1\"/></i></d>->>;\n"
    "var first = f.t.rootItem.append(x);\n";

// The JSON text of the tree above (taken with every item an object of its own), A1 marked for
// change events, B selected and A expanded.
const char* const kSavedJson =
    R"({"_styleSheetId":"ft","bgColor":{"@type":"JEX::Common::UI::Brush","color":{"@type":"JEX::Common::UI::Color","b":255,"g":255,"r":255,"rgba":4294967295}},"border":{"@type":"JEX::Common::UI::Border","color":{"@type":"JEX::Common::UI::Color","b":128,"g":128,"r":128,"rgba":4286611584}},"height":200,"inactiveBgColor":{"@type":"JEX::Common::UI::Brush","color":{"@type":"JEX::Common::UI::Color","b":240,"g":240,"r":240,"rgba":4293980400}},"inactiveFgColor":{"@type":"JEX::Common::UI::Color","b":120,"g":120,"r":120,"rgba":4286085240},"name":"t","rootItem":{"TreeItem":[{"TreeItem":[{"TreeItem":{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+3,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A1a","toolTip":"deep","useChange":false,"value":""},"checked":true,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+2,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A1","toolTip":"","useChange":true,"value":""},{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+4,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"A2","toolTip":"","useChange":false,"value":"7"}],"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":1,"expanded":true,"id":+1,"isArray":false,"name":"","openIcon":2,"selected":false,"subType":"","title":"A","toolTip":"","useChange":false,"value":"va"},{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+5,"isArray":false,"name":"","openIcon":0,"selected":true,"subType":"","title":"B","toolTip":"tip","useChange":false,"value":""},{"TreeItem":{"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+7,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"C1","toolTip":"","useChange":false,"value":""},"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+6,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"C","toolTip":"","useChange":false,"value":""}],"checked":false,"className":"JEX::Common::UI::TreeItem","closeIcon":0,"expanded":false,"id":+0,"isArray":false,"name":"","openIcon":0,"selected":false,"subType":"","title":"","toolTip":"","useChange":false,"value":""},"width":200,"x":10,"y":10})";

class TreeItemValues : public UiScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kDocumentTree), std::vector<std::string>{}); }
    QTreeWidget& tree() { return *dynamic_cast<TreeViewObject&>(*object("f.t")).treeWidget(); }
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
              std::vector<std::string>{});
    EXPECT_EQ(savedJson(), kSavedJson);
}

} // namespace
} // namespace jex::test
