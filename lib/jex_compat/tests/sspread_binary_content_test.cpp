// The bytes the spreadsheet control takes from a script value: an object's byte method, a local
// path or a URL through the resource loader, with the errors of each, and a picture cell that
// takes them.

#include "sspread_support.h"
#include "support/python_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

// A python3 server on 127.0.0.1 answering every path "/<status>" with that status and the body
// "body <status>".
const PythonHttpServer::Program kStatusServer{
    QStringLiteral("import http.server\n"
                   "class H(http.server.BaseHTTPRequestHandler):\n"
                   "    def do_GET(self):\n"
                   "        code = int(self.path[1:])\n"
                   "        body = ('body %d' % code).encode()\n"
                   "        self.send_response(code)\n"
                   "        self.send_header('Content-Length', str(len(body)))\n"
                   "        self.end_headers()\n"
                   "        self.wfile.write(body)\n"
                   "    def log_message(self, *args):\n"
                   "        pass\n"
                   "s = http.server.HTTPServer(('127.0.0.1', 0), H)\n"
                   "print('port', s.server_address[1])\n"
                   "s.serve_forever()\n")};

class SpreadBinaryContent : public SpreadScript {
protected:
    std::optional<QByteArray> load(const Variant& value) { return sheet().loadFromVariant(value); }
    // The message of the error the load raises; empty when it raises none.
    std::string errorOf(const Variant& value) {
        try {
            load(value);
        } catch (const jex_exception& e) {
            return e.info()->message().q_str().toStdString();
        }
        return std::string();
    }
    Variant text(const QString& s) { return Variant(Primitive::String(string_t(s))); }
    Reference::Local<IJEXObject> made(const std::string& source, const char16_t* name) {
        EXPECT_EQ(run(source), std::vector<std::string>{});
        return context().rootObject()->getChild(symbol_t(string_t(name)));
    }
    void SetUp() override {
        SpreadScript::SetUp();
        ASSERT_EQ(run("var x = new XmlDocument(); x.parse(\"<m><message><E24>unreadable</E24></message></m>\");\n"
                      "JEX::Compatible::V51::System::Exception.loadMessages(\"" +
                      context().localeManager().locale().name().toStdString() + "\", \"EXT\", x);\n"
                      "var y = new XmlDocument(); y.parse(\"<m><message><E331>refused %s</E331></message></m>\");\n"
                      "JEX::Compatible::V51::System::Exception.loadMessages(\"" +
                      context().localeManager().locale().name().toStdString() + "\", \"JEX\", y);\n"),
                  std::vector<std::string>{});
    }
};

TEST_F(SpreadBinaryContent, ObjectsGiveTheBytesOfTheirByteMethod) {
    const Reference::Local<IJEXObject> both =
        made("namespace B { class Both extends JEX::Common::UI::Form {\n"
             "  function readBinary() { return new JEX::Compatible::V51::System::ByteArray(65, 66); }\n"
             "  function read() { return new JEX::Compatible::V51::System::ByteArray(67); } } }\n"
             "B::Both both { }\n",
             u"both");
    ASSERT_TRUE(both);
    EXPECT_EQ(load(Variant(both)), QByteArray("AB"));
    const Reference::Local<IJEXObject> reader =
        made("namespace B { class Reader extends JEX::Common::UI::Form {\n"
             "  function read() { return new JEX::Compatible::V51::System::ByteArray(67); } } }\n"
             "B::Reader reader { }\n",
             u"reader");
    ASSERT_TRUE(reader);
    EXPECT_EQ(load(Variant(reader)), QByteArray("C"));
    // An empty byte string, null and an error of the method are the byte-method error.
    const char* const bodies[] = {"return new JEX::Compatible::V51::System::ByteArray();", "return null;",
                                  "return root.f.s.SetText(3, 900, \"x\");"};
    for (int i = 0; i < 3; ++i) {
        const std::string name = "bad" + std::to_string(i);
        const std::string source = "namespace B { class Bad" + std::to_string(i) +
                                   " extends JEX::Common::UI::Form {\n  function readBinary() { " + bodies[i] +
                                   " } } }\nB::Bad" + std::to_string(i) + " " + name + " { }\n";
        const QString child = QString::fromStdString(name);
        const Reference::Local<IJEXObject> bad = made(source, reinterpret_cast<const char16_t*>(child.utf16()));
        ASSERT_TRUE(bad) << bodies[i];
        EXPECT_EQ(errorOf(Variant(bad)), "unreadable") << bodies[i];
    }
}

TEST_F(SpreadBinaryContent, PathsAreLocalFilesAndUrlsGoThroughTheLoader) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("a.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("bytes of a");
    file.close();
    EXPECT_EQ(load(text(path)), QByteArray("bytes of a"));
    EXPECT_EQ(load(text(QUrl::fromLocalFile(path).toString())), QByteArray("bytes of a"));
    // An empty resource gives nothing and no error.
    QFile empty(folder.filePath(QStringLiteral("empty.bin")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(load(text(empty.fileName())), std::nullopt);
    // A text of two backslashes names a local file, never a host of the network; a drive path too.
    EXPECT_EQ(errorOf(text(QStringLiteral("\\\\127.0.0.1\\share\\a.bin"))).rfind("refused HTTP 404", 0), 0u);
    EXPECT_EQ(errorOf(text(QStringLiteral("C:\\pics\\a.bmp"))).rfind("refused HTTP 404", 0), 0u);
    // Schemes other than file, assets and http(s) are refused.
    EXPECT_EQ(errorOf(text(QStringLiteral("ftp://127.0.0.1/a.bin"))), "unreadable");
}

TEST_F(SpreadBinaryContent, AnswersOtherThan200RaiseTheStatus) {
    PythonHttpServer server(kStatusServer);
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(load(text(server.url(QStringLiteral("200")))), QByteArray("body 200"));
    EXPECT_EQ(errorOf(text(server.url(QStringLiteral("404")))), "refused HTTP 404: 要求したオブジェクトは見つかりませんでした");
    EXPECT_EQ(errorOf(text(server.url(QStringLiteral("500")))), "refused HTTP 500");
}

TEST_F(SpreadBinaryContent, APictureCellTakesThePictureOfAPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(0xFF00FF00);
    const QString path = folder.filePath(QStringLiteral("green.png"));
    ASSERT_TRUE(image.save(path));
    ASSERT_EQ(run("f.s.Col = 2; f.s.Row = 2; f.s.CellType = 9; f.s.TypePictPicture = \"" + path.toStdString() + "\";\n"),
              std::vector<std::string>{});
    SS_CELLTYPE record{};
    ASSERT_TRUE(SSGetCellType(hwnd(), 2, 2, &record));
    ASSERT_NE(record.text.picture, nullptr);
    const QImage* drawn = static_cast<const QImage*>(record.text.picture);
    EXPECT_EQ(drawn->size(), QSize(4, 3));
    EXPECT_EQ(drawn->pixel(1, 1), 0xFF00FF00u);
    ASSERT_EQ(run("f.s.TypePictPicture = null;\n"), std::vector<std::string>{});
    ASSERT_TRUE(SSGetCellType(hwnd(), 2, 2, &record));
    EXPECT_EQ(record.text.picture, nullptr);
}

} // namespace
} // namespace jex::test
