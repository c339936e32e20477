// The spreadsheet control's delimited text exports: what the library writes reaches the script's
// writer, the flags and delimiters go to the library as the control sends them, and a refused
// export writes nothing and leaves no file behind; wherever the control reads tab-separated
// lines, a line ends at "\r\n", "\n" or "\r".

#include "sspread_support.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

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

// Each line end, as Windows, Unix and the classic Mac write them, ends a line of Clip,
// ClipValue, the clipboard's text and a text file read with a line end as its row delimiter;
// another row delimiter still ends the rows alone.
TEST_F(SpreadTextFiles, EveryLineEndEndsALineWhereverTabSeparatedLinesAreRead) {
    const QString file = mTemp.filePath(QStringLiteral("lines.txt"));
    const std::string read = "out.report(f.s.GetText(1, 1), f.s.GetText(2, 1), f.s.GetText(1, 2), f.s.GetText(2, 2));\n";
    const struct {
        const char* end;
        const char* written; // as a script writes it
    } ends[] = {{"\r\n", "\\r\\n"}, {"\n", "\\n"}, {"\r", "\\r"}};
    for (const auto& [end, written] : ends) {
        SCOPED_TRACE(written);
        const std::string lines = std::string("1\t2") + end + "3\t4";
        const std::string escaped = std::string("1\\t2") + written + "3\\t4";
        const std::vector<std::string> expected{"\"1\" \"2\" \"3\" \"4\""};
        for (const char* property : {"Clip", "ClipValue"}) {
            EXPECT_EQ(run("f.s.ClearRange(-1, -1, -1, -1, true); f.s.Col = 1; f.s.Row = 1; f.s.Col2 = 2; f.s.Row2 = 2; f.s." +
                          std::string(property) + " = \"" + escaped + "\";\n" + read),
                      expected)
                << property;
        }
        // The clipboard's text as another program leaves it, its last line ended too.
        QGuiApplication::clipboard()->setText(QString::fromStdString(lines + end));
        EXPECT_EQ(run("f.s.ClearRange(-1, -1, -1, -1, true); f.s.SetActiveCell(1, 1); f.s.ClipboardPaste();\n" + read +
                      "out.report(f.s.DataRowCnt);\n"),
                  (std::vector<std::string>{expected[0], "2"}));
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray::fromStdString(lines + end));
        text.close();
        for (const std::string& delimiter : {std::string(), std::string(written)}) {
            EXPECT_EQ(run("f.s.LoadTextFile(\"" + file.toStdString() + "\", \"\", \"\", \"" + delimiter + "\", 0);\n" + read +
                          "out.report(f.s.DataRowCnt);\n"),
                      (std::vector<std::string>{expected[0], "2"}))
                << "row delimiter " << delimiter;
        }
        EXPECT_EQ(run("f.s.LoadTabFile(\"" + file.toStdString() + "\");\n" + read), expected);
    }
    // A row delimiter that is no line end leaves the line ends in the cells.
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("a\nb\tc|d\te|");
    text.close();
    EXPECT_EQ(run("f.s.LoadTextFile(\"" + file.toStdString() + "\", \"\", \"\", \"|\", 0);\n" + read),
              std::vector<std::string>{"\"a\nb\" \"c\" \"d\" \"e\""});
}

} // namespace
} // namespace jex::test
