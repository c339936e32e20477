// The spreadsheet control's indexed properties: each method returns a new holder of the property
// at its index, which reads and writes through the control on every access.

#include "sspread_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

TEST_F(SpreadScript, ACheckBoxPictureHolderReadsNullAndWritesTheTemplate) {
    EXPECT_EQ(run("out.report(f.s.TypeCheckPicture(1).value == null);\n"), std::vector<std::string>{"true"});
    // A write reaches the check-box template and goes to the current cell; an index past the
    // six pictures changes none of them but still writes the template.
    const std::string log = logOf("f.s.Col = 2; f.s.Row = 3; f.s.CellType = 10; f.s.TypeCheckText = \"t\";"
                                  " f.s.TypeCheckPicture(6).value = null;\n");
    const std::size_t last = log.rfind("SSSetTypeCheckBox(w,0,\"t\")\nSSSetCellType(w,2,3,12)");
    EXPECT_NE(last, std::string::npos) << log;
    EXPECT_NE(log.rfind("SSSetTypeCheckBox(w,0,\"t\")\nSSSetCellType(w,2,3,12)", last - 1), std::string::npos) << log;
}

TEST_F(SpreadScript, HoldersOfPropertiesNotBuiltRaiseNotImplementedAndScriptsCannotMakeOne) {
    for (const char* call : {"ColWidth(2)", "RowHeight(5)", "ColUserSortIndicator(1)",
                             "MaxTextColWidth(1)", "MaxTextRowHeight(1)"}) {
        const std::vector<std::string> out = run("out.report(f.s." + std::string(call) + ".value);\n");
        ASSERT_EQ(out.size(), 1u) << call;
        EXPECT_NE(out[0].find("SSpreadBase." + std::string(call).substr(0, std::string(call).find('('))),
                  std::string::npos)
            << out[0];
    }
    const std::vector<std::string> made = run("var h = new JEX::Compatible::V51::Extension5::_SSpreadProp();\n");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].rfind("! ", 0), 0u) << made[0];
}

} // namespace
} // namespace jex::test
