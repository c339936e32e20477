// The spreadsheet control's content as byte arrays: a sheet or a block saved and loaded back
// keeps its texts, formulas and borders; bad bytes and bad blocks change nothing.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

TEST_F(SpreadScript, ASavedSheetLoadsBackWithItsCellsAndSize) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"a\"); f.s.SetText(3, 2, \"b,\\n\"); f.s.MaxRows = 40;\n"
                  "f.s.SetCellBorder(3, 2, 3, 2, 1, \"#123456\", 2);\n"
                  "var saved = f.s.SaveToBuffer();\n"
                  "f.s.ClearRange(-1, -1, -1, -1, false); f.s.MaxRows = 500; f.s.SetText(5, 5, \"later\");\n"
                  "f.s.LoadFromBuffer(saved);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("var b = f.s.GetCellBorder(3, 2, 1);\n"
                  "out.report(f.s.GetText(1, 1), f.s.GetText(3, 2) == \"b,\\n\", f.s.GetText(5, 5), f.s.MaxRows,"
                  " b.Color.value, b.Style.value);\n"),
              std::vector<std::string>{"\"a\" true \"\" 40 \"#123456\" 2"});
}

TEST_F(SpreadScript, ABlockGoesToAnotherPlaceAsFarAsTheTargetReaches) {
    ASSERT_EQ(run("f.s.SetText(1, 1, \"p\"); f.s.SetText(2, 1, \"q\"); f.s.SetText(1, 2, \"r\");\n"
                  "var block = f.s.SaveBlockToBuffer(1, 1, 2, 2);\n"
                  "f.s.SetText(6, 6, \"gone\"); f.s.LoadBlockFromBuffer(5, 5, 6, 5, block);\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("out.report(f.s.GetText(5, 5), f.s.GetText(6, 5), f.s.GetText(5, 6), f.s.GetText(6, 6));\n"),
              std::vector<std::string>{"\"p\" \"q\" \"\" \"gone\""});
    const struct {
        const char* call;
        const char* error;
    } refused[] = {
        {"f.s.SaveBlockToBuffer(0, 1, 2, 2);", "arg s.SaveBlockToBuffer"},
        {"f.s.LoadBlockFromBuffer(1, -1, 2, 2, f.s.SaveToBuffer());", "arg s.LoadBlockFromBuffer"},
        {"f.s.SaveBlockToBuffer(1, 1, 2, 501);", "call s.SaveBlockToBuffer"},
        {"f.s.LoadFromBuffer(new JEX::Compatible::V51::System::ByteArray(1, 2, 3));", "call s.LoadFromBuffer"},
    };
    SSCallLogClear();
    for (const auto& r : refused) {
        const std::vector<std::string> out = run(std::string(r.call) + "\n");
        ASSERT_EQ(out.size(), 1u) << r.call;
        EXPECT_NE(out[0].find(r.error), std::string::npos) << r.call << out[0];
    }
    EXPECT_EQ(spreadCallLog().find("SSSaveBlockToBuffer(w,0"), std::string::npos);
    // An empty byte array loads nothing and asks nothing of the library.
    SSCallLogClear();
    EXPECT_EQ(run("f.s.LoadFromBuffer(new JEX::Compatible::V51::System::ByteArray()); out.report(f.s.GetText(5, 5));\n"),
              std::vector<std::string>{"\"p\""});
    EXPECT_EQ(spreadCallLog().find("SSLoadFromBuffer"), std::string::npos) << spreadCallLog();
}

TEST_F(SpreadScript, TheSheetsFileToAWriterHoldsTheSameBytesAsItsBuffer) {
    ASSERT_EQ(run("namespace W { class Sink extends JEX::Common::UI::Form {\n"
                  "  function Write(d) { root.out.report(d == root.f.s.SaveToBuffer()); } } }\n"
                  "W::Sink sink { }\n"
                  "f.s.SetText(2, 2, \"x\");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("f.s.SaveToFile(sink, false);\n"), std::vector<std::string>{"true"});
}

} // namespace
} // namespace jex::test
