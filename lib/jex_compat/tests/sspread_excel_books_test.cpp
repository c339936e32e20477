// The spreadsheet control's books of the library's own format: a book written through a writer
// lists its sheets and imports each back, a sheet added to a given book takes the first free
// name, and refusals leave the sheet and the temporary folder as they were.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadExcelBooks : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        ASSERT_EQ(run(std::string(kRecordingSink) +
                      "namespace R { class Reader extends JEX::Common::UI::Form {\n"
                      "  property received { get { return v; } set(x) { v = x; } var v = null; }\n"
                      "  function readBinary() { return received; } } }\n"
                      "R::Reader reader { }\n"
                      "function names() { var l = f.s.GetExcelSheetList(reader); var t = \"\";\n"
                      "  for (var i = 0; i < l.length; i++) t = t + \"[\" + l[i].value + \"]\"; return t; }\n"),
                  std::vector<std::string>{});
        ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"first"), 1);
        ASSERT_EQ(SSSetData(hwnd(), 3, 2, u"a, b\nc"), 1);
    }
    std::int64_t writes() { return object("sink")->property(sym(u"calls"), -1).get().toInteger(); }
};

TEST_F(SpreadExcelBooks, ABookListsItsSheetsAndImportsThemBack) {
    EXPECT_EQ(run("f.s.ExportExcelBook(sink); reader.received = sink.received; out.report(names());\n"
                  "f.s.ExportToExcel(sink, \"Data\"); reader.received = sink.received; out.report(names());\n"
                  "f.s.ExportExcelBookEx(sink, 1); out.report(sink.calls);\n"),
              (std::vector<std::string>{"\"[Sheet1]\"", "\"[Data]\"", "3"}));
    EXPECT_EQ(run("f.s.ClearRange(-1, -1, -1, -1, false); f.s.ImportExcelSheet(reader, \"Data\");\n"
                  "out.report(f.s.GetText(1, 1), f.s.GetText(3, 2) == \"a, b\\nc\", f.s.ActiveCol, f.s.ActiveRow);\n"
                  "f.s.ClearRange(-1, -1, -1, -1, false); f.s.ImportExcelSheet(reader, 0); out.report(f.s.GetText(1, 1));\n"),
              (std::vector<std::string>{"\"first\" true 1 1", "\"first\""}));
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadExcelBooks, ASheetAddedToABookTakesTheFirstFreeName) {
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Data\"); reader.received = sink.received;\n"
                  "f.s.SetText(1, 1, \"second\"); f.s.ExportToExcelEx(sink, \"data\", 0, reader); reader.received = sink.received;\n"
                  "f.s.SetText(1, 1, \"third\"); f.s.ExportToExcelEx(sink, \"DATA\", 1, reader); reader.received = sink.received;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("out.report(names());\n"), std::vector<std::string>{"\"[Data][data (2)][DATA (3)]\""});
    EXPECT_EQ(run("f.s.ImportExcelSheet(reader, \"data (2)\"); out.report(f.s.GetText(1, 1));\n"
                  "f.s.ImportExcelSheet(reader, 2); out.report(f.s.GetText(1, 1), f.s.GetText(3, 2) == \"a, b\\nc\");\n"
                  "f.s.ImportExcelSheet(reader, \"Data\"); out.report(f.s.GetText(1, 1));\n"),
              (std::vector<std::string>{"\"second\"", "\"third\" true", "\"first\""}));
    // Without a book: a book of the one sheet.
    EXPECT_EQ(run("f.s.ExportToExcelEx(sink, \"Only\", 0); reader.received = sink.received; out.report(names());\n"),
              std::vector<std::string>{"\"[Only]\""});
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadExcelBooks, WhatIsNoBookOrNoSheetIsRefused) {
    ASSERT_EQ(run("f.s.ExportToExcel(sink, \"Data\"); reader.received = sink.received;\n"), std::vector<std::string>{});
    ASSERT_EQ(run("R::Reader notABook { }\n"
                  "notABook.received = new JEX::Compatible::V51::System::ByteArray(1, 2, 3);\n"),
              std::vector<std::string>{});
    expectErrors({{"f.s.GetExcelSheetList(notABook);", "call s.GetExcelSheetList"},
                  {"f.s.ImportExcelSheet(reader, \"Missing\");", "call s.ImportExcelSheet"},
                  {"f.s.ImportExcelSheet(reader, 4);", "call s.ImportExcelSheet"},
                  {"f.s.ExportToExcelEx(sink, \"x\", 0, notABook);", "call s.ExportToExcelEx"}});
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"first\""});
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
