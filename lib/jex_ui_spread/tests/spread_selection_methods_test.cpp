// The script methods that add to or clear the selection: the rows and Range objects they take,
// what the operation mode keeps, and what they refuse.

#include "ui_script_support.h"
#include "support/case_names.h"

#include <jex_ui_spread/extras/spread_undo.h>
#include <jex_ui_spread/objects/spread_object.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using namespace objects::spread;

const std::string kInvalidArgs = "! SYS-23:5 MethodAccess_InvalidArgs(JEX::Common::Spread::Spread, addSelection)";

struct SelectionCase {
    const char* source;
    std::vector<std::string> reported;
    std::string selection; // each range as row1,column1,row2,column2 and a space
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
    printCaseName(os, c.source);
}

class SpreadSelectionMethods : public UiScript, public ::testing::WithParamInterface<SelectionCase> {
protected:
    SpreadSelectionMethods() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {
        run("Spread s { maxRows = 6; maxColumns = 5; }\n");
        sheet = dynamic_cast<SpreadObject*>(object("s"));
    }

    std::string selection() const {
        std::string out;
        for (const SpreadRange& r : sheet->sheet().selectedRanges())
            out += std::to_string(r.row1()) + "," + std::to_string(r.column1()) + "," + std::to_string(r.row2()) +
                   "," + std::to_string(r.column2()) + " ";
        return out;
    }

    SpreadObject* sheet = nullptr;
};

TEST_P(SpreadSelectionMethods, ChangeTheSelectionOrRefuse) {
    ASSERT_NE(sheet, nullptr);
    // A merged block to select whole or cut through.
    ASSERT_TRUE(sheet->sheet().merge(SpreadRange(4, 4, 5, 5)));
    EXPECT_EQ(run(std::string("s.clearSelection();\n") + GetParam().source), GetParam().reported);
    EXPECT_EQ(selection(), GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P(
    Selection, SpreadSelectionMethods,
    ::testing::Values(
        SelectionCase{"", {}, ""},
        SelectionCase{"out.report(s.addSelection(s.range(\"B2:C3\")), s.addSelection(3));\n", {"true true"},
                      "2,2,3,3 3,-1,3,-1 "},
        // A mode holding one row at a time keeps only the new row.
        SelectionCase{"s.operationMode = Spread.OPERATIONMODE_ROW; s.addSelection(2); s.addSelection(3);\n", {},
                      "3,-1,3,-1 "},
        SelectionCase{"s.addSelection(s.range(\"A1\")); out.report(s.addSelection(null));\n", {"false"},
                      "1,1,1,1 "},
        SelectionCase{"s.addSelection(0);\n", {kInvalidArgs}, ""},
        SelectionCase{"s.addSelection(7);\n", {kInvalidArgs}, ""},
        SelectionCase{"s.addSelection(new Spread());\n", {kInvalidArgs}, ""},
        SelectionCase{"out.report(s.addSelection(s.range(\"C3:D4\")), s.addSelection(s.range(\"C3:E5\")));\n",
                      {"false true"}, "3,3,5,5 "},
        SelectionCase{"s.addSelection(s.range(\"A1\")); s.addSelection(2); s.clearSelection();\n", {}, ""}));

class SpreadSelectionUndo : public UiScript {
protected:
    SpreadSelectionUndo() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread")}) {}
};

// A user's edit is no longer undoable once a script changed the selection.
TEST_F(SpreadSelectionUndo, BothMethodsDropTheUndoHistory) {
    for (const char* call : {"s.clearSelection();\n", "s.addSelection(2);\n"}) {
        run("Spread s { maxRows = 6; maxColumns = 5; }\n");
        auto* sheet = dynamic_cast<SpreadObject*>(object("s"));
        ASSERT_NE(sheet, nullptr);
        sheet->setFormulaOrValue(0, 0, Primitive::Integer(5), true, UNDOPUSH_RECORD, false);
        ASSERT_TRUE(sheet->sheet().undoBuffer().canUndo());
        EXPECT_TRUE(run(call).empty());
        EXPECT_FALSE(sheet->sheet().undoBuffer().canUndo()) << call;
    }
}

} // namespace
} // namespace jex::test
