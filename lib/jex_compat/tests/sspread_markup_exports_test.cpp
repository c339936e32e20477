// The spreadsheet control's HTML and XML exports, read back by Python's own parsers: the cells
// arrive escaped and whole, the texts given go to the library (empty ones as none), and a refused
// export writes nothing and leaves no file behind.

#include "sspread_support.h"

#include "excel_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// Python's html.parser: the page's title, the table's attributes, header cells, then each row.
const char* const kHtmlReader =
    "from html.parser import HTMLParser\n"
    "class P(HTMLParser):\n"
    "    def __init__(self):\n"
    "        super().__init__(); self.rows = []; self.cell = None; self.title = None; self.attrs = None; self.t = False\n"
    "    def handle_starttag(self, tag, attrs):\n"
    "        if tag == 'title': self.t = True\n"
    "        if tag == 'table': self.attrs = attrs\n"
    "        if tag == 'tr': self.rows.append([])\n"
    "        if tag in ('td', 'th'): self.cell = ''\n"
    "        if tag == 'br' and self.cell is not None: self.cell += '\\n'\n"
    "    def handle_endtag(self, tag):\n"
    "        if tag == 'title': self.t = False\n"
    "        if tag in ('td', 'th'): self.rows[-1].append(self.cell); self.cell = None\n"
    "    def handle_data(self, data):\n"
    "        if self.t: self.title = data\n"
    "        elif self.cell is not None: self.cell += data\n"
    "p = P(); p.feed(open(src, encoding='utf-8').read())\n"
    "print(p.title, p.attrs); [print(r) for r in p.rows]\n";

class SpreadMarkupExports : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        ASSERT_EQ(run(kRecordingSink),
                  std::vector<std::string>{});
        ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"a<b & \"c\""), 1);
        ASSERT_EQ(SSSetData(hwnd(), 2, 1, u"x"), 1);
        ASSERT_EQ(SSSetData(hwnd(), 1, 2, u"line\nbreak"), 1);
    }
};

TEST_F(SpreadMarkupExports, HtmlPagesHoldTheCellsAsATable) {
    ASSERT_EQ(run("f.s.ExportToHTML(sink);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl(kHtmlReader, written()).out.toStdString(),
              "None []\n['A', 'B']\n['a<b & \"c\"', 'x']\n['line\\nbreak', '']");
    SSCallLogClear();
    ASSERT_EQ(run("f.s.ExportToHTMLEx(sink, \"Book <1>\", \"td { color: red }\", \"border=\\\"1\\\"\", \"\", \"\", \"\");\n"),
              std::vector<std::string>{});
    EXPECT_NE(spreadCallLog().find("SSExportToHTMLEx(w,0,\"\",\"Book <1>\",\"td { color: red }\",\"border=\"1\"\",\"\",\"\",\"\")"),
              std::string::npos)
        << spreadCallLog();
    EXPECT_EQ(openpyxl(kHtmlReader, written()).out.toStdString(),
              "Book <1> [('border', '1')]\n['A', 'B']\n['a<b & \"c\"', 'x']\n['line\\nbreak', '']");
    ASSERT_EQ(run("f.s.ExportRangeToHTML(2, 1, 2, 1, sink);\n"), std::vector<std::string>{});
    EXPECT_EQ(openpyxl(kHtmlReader, written()).out.toStdString(), "None []\n['B']\n['x']");
    ASSERT_EQ(run("f.s.ExportRangeToHTMLEx(1, 2, 1, 2, sink, \"\", \"\", \"\", \"\", \"\", \"\");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(openpyxl(kHtmlReader, written()).out.toStdString(), "None []\n['A']\n['line\\nbreak']");
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadMarkupExports, XmlDocumentsHoldARowElementPerRow) {
    SSCallLogClear();
    ASSERT_EQ(run("f.s.ExportToXML(sink, \"Book\", \"Line\", 3);\n"), std::vector<std::string>{});
    EXPECT_NE(spreadCallLog().find("SSExportToXML(w,\"Book\",\"Line\",0,\"\")"), std::string::npos) << spreadCallLog();
    const char* const reader = "import xml.etree.ElementTree as E\n"
                               "r = E.parse(src).getroot(); print(r.tag)\n"
                               "for line in r: print(line.tag, [(c.tag, c.text) for c in line])\n";
    EXPECT_EQ(openpyxl(reader, written()).out.toStdString(),
              "Book\nLine [('A', 'a<b & \"c\"'), ('B', 'x')]\nLine [('A', 'line\\nbreak')]");
    SSCallLogClear();
    ASSERT_EQ(run("f.s.ExportRangeToXML(1, 2, 2, 2, sink, \"R\", \"C\", 1);\n"), std::vector<std::string>{});
    EXPECT_NE(spreadCallLog().find("SSExportRangeToXML(w,1,2,2,2,\"R\",\"C\",1,\"\")"), std::string::npos)
        << spreadCallLog();
    EXPECT_EQ(openpyxl(reader, written()).out.toStdString(), "R\nC [('A', 'line\\nbreak')]");
}

TEST_F(SpreadMarkupExports, RefusedExportsWriteNothing) {
    expectErrors({{"f.s.ExportToXML(sink, \"not a name\", \"Line\", 0);", "call s.ExportToXML"},
                  {"f.s.ExportToXML(sink, \"Book\", \"<x>\", 0);", "call s.ExportToXML"},
                  {"f.s.ExportRangeToHTML(1, 1, 2, 501, sink);", "call s.ExportRangeToHTML( Col=1 Row=1 Col2=2 Row2=501)"},
                  {"f.s.ExportRangeToXML(1, 1, 2, 501, sink, \"R\", \"C\", 0);",
                   "call s.ExportRangeToXML( Col=1 Row=1 Col2=2 Row2=501)"}});
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
