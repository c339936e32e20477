// Request parameters and "get": the form fields made from script arguments, a CSV document and
// an Excel workbook fetched from a loopback server (a POST echoes its body back as one cell),
// status errors, and fetched code run only from the application's own origin.

#include <jex_core/objects/csv_document_object.h>

#include "core_script_support.h"
#include "loopback_server.h"

#include <string>
#include <vector>

namespace jex::test {
namespace {

// A loopback server: /data.csv, /code.jex, /created (201), anything else 404; a POST answers
// with its body as one CSV cell.
class EchoServer : public LoopbackServer {
public:
    EchoServer() : LoopbackServer(kProgram) {}

private:
    static constexpr const char* kProgram = R"(
    def do_GET(self):
        bodies = {'/data.csv': (200, b'a,b\n1,2\n'), '/code.jex': (200, b'out.report("ran", this.name);'),
                  '/created': (201, b'x,y\n')}
        self.reply(*bodies.get(self.path, (404, b'missing')))
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode()
        self.reply(200, ('"' + body.replace('"', '""') + '"\n').encode())
)";
};

class RequestScript : public CoreScript {
protected:
    RequestScript() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
    static void SetUpTestSuite() { sServer = new EchoServer; }
    static void TearDownTestSuite() { delete sServer; }
    void SetUp() override { ASSERT_NE(sServer->port(), 0) << "the loopback server did not start"; }
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
    std::vector<std::string> runServed(const std::string& source) {
        return run(source, QUrl(QString::fromStdString(sServer->url("start.jex"))));
    }
    static inline EchoServer* sServer = nullptr;
};

TEST_F(RequestScript, MakeRequestParamsNamesFieldsByPosition) {
    run("var m = __makeRequestParams(\"u\", \"a=1\", \"a=2\"); out.report(m.length, m[\"a\"]);\n"
        "var n = __makeRequestParams(\"u\", \"x\", \"=e\", \"k=\", \"p=q=r\");\n"
        "out.report(n.length, n[\"arg0\"], n[\"\"], n[\"k\"], n[\"p\"]);\n"
        "out.report(__makeRequestParams().length, __makeRequestParams(\"u\").length);");
    ASSERT_EQ(values.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(values[0][0].toInteger(), 1);
    EXPECT_EQ(*values[0][1].toBinary(), QByteArray("2")) << "the later value of a repeated name";
    EXPECT_EQ(values[1][0].toInteger(), 4);
    EXPECT_EQ(*values[1][1].toBinary(), QByteArray("x"));
    EXPECT_EQ(*values[1][2].toBinary(), QByteArray("e")) << "an empty name";
    EXPECT_EQ(*values[1][3].toBinary(), QByteArray());
    EXPECT_EQ(*values[1][4].toBinary(), QByteArray("q")) << "parts after a second '=' are dropped";
    EXPECT_EQ(lines[2], "0 0");
}

TEST_F(RequestScript, CsvGetReadsTheAnswerAndPostsItsParameters) {
    EXPECT_EQ(run("var c = new CsvDocument(); c.get(" + quoted(sServer->url("data.csv")) +
                  "); out.report(c.rows, c.columns, c.getCell(1, 1));\n"
                  "c.get(" + quoted(sServer->url("echo")) + ", \"x\", \"name=v w\", 5);\n"
                  "out.report(c.getCell(0, 0));"),
              (std::vector<std::string>{"2 2 \"2\"", "\"arg0=x&name=v%20w&arg2=5\""}));
}

TEST_F(RequestScript, AStatusOtherThan200Raises) {
    EXPECT_EQ(run("var c = new CsvDocument(); c.parse(\"keep\");\n"
                  "try { c.get(" + quoted(sServer->url("missing")) + "); } catch (e) { out.report(e.message); }\n"
                  "try { c.get(" + quoted(sServer->url("created")) + "); } catch (e) { out.report(e.message); }\n"
                  "out.report(c.getCell(0, 0));"),
              (std::vector<std::string>{"\"ResourceLoading_CommunicationError(http status failed [404])\"",
                                        "\"ResourceLoading_CommunicationError(http status failed [201])\"",
                                        "\"keep\""}));
}

TEST_F(RequestScript, ExcelGetKeepsTheWorkbookOnAStatusError) {
    EXPECT_EQ(run("var d = new ExcelDocument([\"keep\"]); var s = d.getSheet(0);\n"
                  "try { d.get(" + quoted(sServer->url("missing")) + "); } catch (e) { out.report(e.message); }\n"
                  "out.report(s.title); d.get(" + quoted(sServer->url("data.csv")) + ");\n"
                  "out.report(d.getSheetNames().length); s.title;"),
              (std::vector<std::string>{"\"ResourceLoading_CommunicationError(http status failed [404])\"", "\"keep\"",
                                        "0", "! JEX::Common::Core::ExcelDocument-1:1 General_InvalidAccessor"}));
}

TEST_F(RequestScript, FetchedCodeRunsOnlyFromTheOwnOrigin) {
    EXPECT_EQ(runServed("get(\"code.jex\");"), (std::vector<std::string>{"\"ran\" \"root\""}));
    EXPECT_EQ(run("get(" + quoted(sServer->url("code.jex")) + ");"),
              (std::vector<std::string>{"! SYS-80:1 SecurityControl_ExecuteNotPermitted"}));
}

} // namespace
} // namespace jex::test
