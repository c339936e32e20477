// The spreadsheet control's delimited text exports: what the library writes reaches the script's
// writer, the flags and delimiters go to the library as the control sends them, and a refused
// export writes nothing and leaves no file behind.

#include "sspread_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

class SpreadTextFiles : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        // The sink reports what it is given.
        ASSERT_EQ(run("namespace W { class Sink extends JEX::Common::UI::Form {\n"
                      "  function Write(d) { root.out.report(d); } } }\n"
                      "W::Sink sink { }\n"),
                  std::vector<std::string>{});
        ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"a,b"), 1);
        ASSERT_EQ(SSSetData(hwnd(), 2, 1, u"say \"x\""), 1);
        ASSERT_EQ(SSSetData(hwnd(), 1, 2, u"c"), 1);
    }
};

TEST_F(SpreadTextFiles, FlagsAndDelimitersGoToTheLibraryAsSent) {
    const struct {
        const char* call;
        const char* logged;
    } cases[] = {
        {"f.s.ExportToTextFile(sink, \"\", \",\", \"\", 2);", "SSExportToTextFile(w,\"\",\",\",\"\",1,\"\")"},
        {"f.s.ExportToTextFileU(sink, \"'\", \";\", \"|\", 0);", "SSExportToTextFileU(w,\"'\",\";\",\"|\",1,\"\")"},
        {"f.s.ExportRangeToTextFile(1, 1, 2, 2, sink, \"\", \"\", \"\", 7);",
         "SSExportRangeToTextFile(w,1,1,2,2,\"\",\"\",\"\",5,\"\")"},
    };
    for (const auto& c : cases) {
        SSCallLogClear();
        EXPECT_EQ(run(std::string(c.call) + "\n").size(), 1u) << c.call;
        const std::string log = spreadCallLog();
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.call << "\n" << log;
        EXPECT_EQ(leftFiles(), 0u) << c.call;
    }
}

TEST_F(SpreadTextFiles, TheWriterGetsTheTextAndARefusalWritesNothing) {
    EXPECT_EQ(run("f.s.ExportToTextFile(sink, \"\", \",\", \"\\n\", 0);\n"),
              std::vector<std::string>{"\"a,b\",\"say \"\"x\"\"\"\nc,\n"});
    EXPECT_EQ(run("f.s.SaveTabFile(sink);\n"),
              std::vector<std::string>{"a,b\t\"say \"\"x\"\"\"\r\nc\t\r\n"});
    const std::vector<std::string> refused =
        run("f.s.ExportRangeToTextFile(1, 1, 2, 501, sink, \"\", \"\", \"\", 0);\n");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("call s.ExportRangeToTextFile( Col=1 Row=1 Col2=2 Row2=501)"), std::string::npos)
        << refused[0];
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
