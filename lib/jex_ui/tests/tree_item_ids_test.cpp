// Tree item identifiers come from one counter of the whole process: the first tree view's
// root item gets 1, and every later item of any view the next number.

#include "ui_script_support.h"

namespace jex::test {
namespace {

class TreeItemIds : public UiScript {};

TEST_F(TreeItemIds, TheFirstRootItemOfTheProcessIsOne) {
    EXPECT_EQ(run("TreeView t1 { } TreeView t2 { }\n"
                  "var a = t1.rootItem.append(\"a\");\n"
                  "out.report(t1.rootItem.id, t2.rootItem.id, a.id);\n"),
              std::vector<std::string>{"1 2 3"});
}

} // namespace
} // namespace jex::test
