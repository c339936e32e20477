// The spreadsheet control's file input: a path, a URL or a readable object goes through a
// temporary file into the library as its own format, tab-separated or delimited text; a refused
// load raises the method error, a failed fetch the loader's status, and no temporary file stays.

#include "sspread_support.h"
#include "support/python_http_server.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A python3 server on 127.0.0.1: "/tab" answers tab-separated text, "/<status>" that status.
const PythonHttpServer::Program kTableServer{
    QStringLiteral("import http.server\n"
                   "class H(http.server.BaseHTTPRequestHandler):\n"
                   "    def do_GET(self):\n"
                   "        code, body = (200, b'web\\tcell\\r\\n') if self.path == '/tab' else (int(self.path[1:]), b'no')\n"
                   "        self.send_response(code)\n"
                   "        self.send_header('Content-Length', str(len(body)))\n"
                   "        self.end_headers()\n"
                   "        self.wfile.write(body)\n"
                   "    def log_message(self, *args):\n"
                   "        pass\n"
                   "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
                   "print('port', s.server_address[1])\n"
                   "s.serve_forever()\n")};

class SpreadFileInput : public SpreadScriptOwnTemp {
protected:
    void SetUp() override {
        SpreadScriptOwnTemp::SetUp();
        ASSERT_TRUE(mFiles.isValid());
        ASSERT_EQ(run("var y = new XmlDocument(); y.parse(\"<m><message><E331>refused %s</E331></message></m>\");\n"
                      "JEX::Compatible::V51::System::Exception.loadMessages(\"" +
                      context().localeManager().locale().name().toStdString() + "\", \"JEX\", y);\n"
                      "namespace W { class Sink extends JEX::Common::UI::Form {\n"
                      "  property received { get { return v; } set(x) { v = x; } var v = null; }\n"
                      "  function Write(d) { received = d; } } }\n"
                      "W::Sink sink { }\n"
                      "namespace R { class Reader extends JEX::Common::UI::Form {\n"
                      "  property received { get { return v; } set(x) { v = x; } var v = null; }\n"
                      "  function readBinary() { return received; } } }\n"
                      "R::Reader reader { }\n"),
                  std::vector<std::string>{});
    }
    std::string file(const QByteArray& bytes, const QString& name) {
        const QString path = mFiles.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path.toStdString();
    }
    QTemporaryDir mFiles;
};

TEST_F(SpreadFileInput, TextFilesLoadWithTheirDelimitersAndQuotedCells) {
    const std::string tab = file("a\tb\r\nc\td\r\n", QStringLiteral("t.txt"));
    EXPECT_EQ(run("f.s.LoadTabFile(\"" + tab + "\"); out.report(f.s.GetText(1, 1), f.s.GetText(2, 1), f.s.GetText(2, 2));\n"),
              std::vector<std::string>{"\"a\" \"b\" \"d\""});
    const std::string csv = file("x,\"with, comma\nand break\"\ny,\"say \"\"hi\"\"\"\n", QStringLiteral("c.csv"));
    SSCallLogClear();
    EXPECT_EQ(run("f.s.LoadTextFile(\"" + csv + "\", \"\", \",\", \"\\n\", 3);\n"
                  "out.report(f.s.GetText(2, 1) == \"with, comma\\nand break\", f.s.GetText(2, 2), f.s.GetText(1, 2));\n"),
              std::vector<std::string>{"true \"say \"hi\"\" \"y\""});
    // The empty cell delimiter goes as none, the flags as given.
    EXPECT_NE(spreadCallLog().find("SSLoadTextFile(w,\"\",\",\",\"\n\",3,\"\")"), std::string::npos) << spreadCallLog();
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadFileInput, TheLibrarysOwnFileLoadsBackFromAPathOrAReader) {
    ASSERT_EQ(SSSetData(hwnd(), 2, 3, u"own"), 1);
    ASSERT_EQ(run("f.s.MaxRows = 40; f.s.SaveToFile(sink, false); reader.received = sink.received;\n"
                  "f.s.ClearRange(-1, -1, -1, -1, false); f.s.MaxRows = 500;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(run("f.s.LoadFromFile(reader); out.report(f.s.GetText(2, 3), f.s.MaxRows);\n"),
              std::vector<std::string>{"\"own\" 40"});
    const binary_t bytes = object("sink")->property(sym(u"received"), -1).get().toBinary();
    const std::string own = file(*bytes, QStringLiteral("own.bin"));
    ASSERT_EQ(run("f.s.ClearRange(-1, -1, -1, -1, false);\n"), std::vector<std::string>{});
    EXPECT_EQ(run("f.s.LoadFromFile(\"" + own + "\"); out.report(f.s.GetText(2, 3));\n"),
              std::vector<std::string>{"\"own\""});
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadFileInput, RefusedOrMissingInputChangesNothingAndLeavesNoFile) {
    ASSERT_EQ(SSSetData(hwnd(), 1, 1, u"kept"), 1);
    const std::string bad = file("not the library's bytes", QStringLiteral("bad.bin"));
    const std::string empty = file(QByteArray(), QStringLiteral("empty.txt"));
    expectErrors({{("f.s.LoadFromFile(\"" + bad + "\");").c_str(), "call s.LoadFromFile"},
                  {"f.s.LoadTabFile(\"/no/such/folder/t.txt\");", "refused HTTP 404"}});
    SSCallLogClear();
    EXPECT_EQ(run("f.s.LoadTabFile(\"" + empty + "\"); f.s.LoadFromFile(\"" + empty +
                  "\"); out.report(f.s.GetText(1, 1));\n"),
              std::vector<std::string>{"\"kept\""});
    EXPECT_EQ(spreadCallLog().find("SSLoad"), std::string::npos) << spreadCallLog();
    EXPECT_EQ(leftFiles(), 0u);
}

TEST_F(SpreadFileInput, UrlsLoadThroughTheLoaderAndItsStatusIsTheError) {
    PythonHttpServer server(kTableServer);
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(run("f.s.LoadTabFile(\"" + server.url(QStringLiteral("tab")).toStdString() +
                  "\"); out.report(f.s.GetText(1, 1), f.s.GetText(2, 1));\n"),
              std::vector<std::string>{"\"web\" \"cell\""});
    expectErrors({{("f.s.LoadTabFile(\"" + server.url(QStringLiteral("404")).toStdString() + "\");").c_str(),
                   "refused HTTP 404: 要求したオブジェクトは見つかりませんでした"},
                  {("f.s.LoadTextFile(\"" + server.url(QStringLiteral("500")).toStdString() + "\", \"\", \"\", \"\", 0);").c_str(),
                   "refused HTTP 500"},
                  {("f.s.LoadFromFile(\"" + server.url(QStringLiteral("404")).toStdString() + "\");").c_str(),
                   "refused HTTP 404"}});
    EXPECT_EQ(run("out.report(f.s.GetText(1, 1));\n"), std::vector<std::string>{"\"web\""});
    EXPECT_EQ(leftFiles(), 0u);
}

} // namespace
} // namespace jex::test
