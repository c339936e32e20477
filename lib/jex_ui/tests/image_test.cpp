// Pictures: loading from a loopback web server and from streams, saving in the three formats
// (read back by Python's imaging library), the image filters, SVG documents with their raster
// references, the size limit, and the picture properties of labels, buttons, brushes and the
// root.

#include "ui_script_support.h"

#include "loopback_http_server.h"
#include "png_bytes.h"
#include "support/case_names.h"
#include "support/memory_limit.h"

#include <jex_ui/objects/image_object.h>
#include <jex_ui/widgets/qjex_label.h>

#include <jexrt/runtime/shell.h>

#include <QBuffer>
#include <QDataStream>
#include <QDomDocument>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

namespace jex::test {
namespace {

using objects::ui::ImageObject;

QByteArray pngOf(int width, int height, QColor color = Qt::red) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A BMP header that claims a picture of width by height pixels, with no pixels after it.
QByteArray bmpClaiming(int width, int height) {
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const auto put32 = [&header](int at, quint32 value) { qToLittleEndian(value, header.data() + at); };
    put32(2, 54);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    qToLittleEndian(quint16(1), header.data() + 26);
    qToLittleEndian(quint16(24), header.data() + 28);
    return header;
}

class Images : public UiScript {
protected:
    Images()
        : server([](const HttpExchange& exchange) {
              const QRegularExpressionMatch size =
                  QRegularExpression(QStringLiteral("^/pic/(\\d+)x(\\d+)\\.png$")).match(QString::fromLatin1(exchange.target));
              if (size.hasMatch())
                  return HttpAnswer{200, {}, pngOf(size.captured(1).toInt(), size.captured(2).toInt())};
              // Headers that claim a size, without the pixels.
              const QRegularExpressionMatch claimed = QRegularExpression(QStringLiteral("^/claims/(\\d+)x(\\d+)\\.(png|bmp)$"))
                                                          .match(QString::fromLatin1(exchange.target));
              if (claimed.hasMatch()) {
                  const quint32 w = claimed.captured(1).toUInt(), h = claimed.captured(2).toUInt();
                  return HttpAnswer{200, {}, claimed.captured(3) == QLatin1String("png") ? halvesPng(w, h, false)
                                                                                        : bmpClaiming(int(w), int(h))};
              }
              if (exchange.target == "/doc/pic.png" || exchange.target == "/doc/up.PNG")
                  return HttpAnswer{200, {}, pngOf(2, 2)};
              if (exchange.target == "/text")
                  return HttpAnswer{200, {}, "no picture here"};
              // A format's signature over text.
              const QByteArray junk = "and then 31 bytes of plain text";
              if (exchange.target == "/junk.gif")
                  return HttpAnswer{200, {}, "GIF89a" + junk};
              if (exchange.target == "/junk87.gif")
                  return HttpAnswer{200, {}, "GIF87a" + junk};
              if (exchange.target == "/junk.png")
                  return HttpAnswer{200, {}, "\x89PNG\r\n\x1a\n" + junk};
              if (exchange.target == "/junk.jpg")
                  return HttpAnswer{200, {}, "\xff\xd8\xff\xe0" + junk};
              if (exchange.target == "/huge.png")
                  return HttpAnswer{200, {}, halvesPng(1000000, 1000000, false)};
              // 256 MB of pixels, far more than what other threads of the process may free while
              // the room is measured and used.
              if (exchange.target == "/empty.bmp")
                  return HttpAnswer{200, {}, bmpClaiming(8192, 8192)};
              return HttpAnswer{404, {}, "missing"};
          }) {}

    std::vector<std::string> runHere(const std::string& source) {
        lines.clear();
        loginScript(context(), source, lines, server.url(QStringLiteral("/app/main.jex")));
        sync();
        return lines;
    }

    std::string url(const char* path) { return "\"" + server.url(QString::fromLatin1(path)).toString().toStdString() + "\""; }

    LoopbackHttpServer server;
};

TEST_F(Images, APictureFromTheWebHasItsSize) {
    EXPECT_EQ(runHere("var i = new Image(" + url("/pic/7x5.png") + ");\nout.report(i.width, i.height);\n"
                      "var e = new Image();\nout.report(e.width, e.height);\n"),
              (std::vector<std::string>{"7 5", "0 0"}));
}

struct RefusedLoad {
    const char* what;
    const char* path;
    const char* error;
};

void PrintTo(const RefusedLoad& c, std::ostream* os) {
    printCaseName(os, c.what);
}

class RefusedLoads : public Images, public ::testing::WithParamInterface<RefusedLoad> {};

TEST_P(RefusedLoads, FailWithTheirError) {
    const std::vector<std::string> seen =
        runHere("var i = new Image(" + url("/pic/3x3.png") + ");\ni.loadImage(" + url(GetParam().path) + ");\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(GetParam().error), std::string::npos) << seen[0];
}

const RefusedLoad kRefused[] = {
    {"a missing picture", "/nothing.png", "ResourceLoading_CommunicationError(http status failed [404])"},
    {"bytes that are no picture", "/text", "Format_InvalidImageFile"},
    {"text after a GIF89a signature", "/junk.gif", "Format_InvalidImageFile"},
    {"text after a GIF87a signature", "/junk87.gif", "Format_InvalidImageFile"},
    {"text after a PNG signature", "/junk.png", "Format_InvalidImageFile"},
    {"text after a JPEG signature", "/junk.jpg", "Format_InvalidImageFile"},
    // Refused from its header, in words that say why: the pixels are never allocated.
    {"a picture larger than memory", "/huge.png", "Format_ImageTooLarge(a picture of 1000000 x 1000000 pixels is too large"},
    // More than 2^31 - 1 bytes of pixels, which no Qt picture holds, however much memory the
    // machine has.
    {"a picture larger than one picture holds", "/claims/30000x30000.png",
     "Format_ImageTooLarge(a picture of 30000 x 30000 pixels is too large: it needs 3600000000 bytes, more than the "
     "2147483647 bytes one picture holds)"},
    {"a PNG wider than a row holds", "/claims/67108864x1.png",
     "Format_ImageTooLarge(a picture 67108864 pixels wide is too large"},
    {"a PNG of 2^31-1 a side", "/claims/2147483647x2147483647.png",
     "Format_ImageTooLarge(a picture 2147483647 pixels wide is too large"},
    {"a PNG wider than the PNG reader takes", "/claims/1000001x1.png",
     "Format_ImageTooLarge(a PNG picture of 1000001 x 1 pixels is too large: the PNG reader takes at most 1000000 "
     "pixels a side)"},
    {"a BMP larger than the BMP reader takes", "/claims/20000x20000.bmp",
     "Format_ImageTooLarge(a BMP picture of 20000 x 20000 pixels is too large: the BMP reader takes at most 268435456 "
     "pixels)"},
    {"a BMP larger than one picture holds", "/claims/40000x40000.bmp",
     "Format_ImageTooLarge(a picture of 40000 x 40000 pixels is too large"},
};
INSTANTIATE_TEST_SUITE_P(Loads, RefusedLoads, ::testing::ValuesIn(kRefused));

// A picture of an allowed size whose pixels find no room is out of memory, not a bad file;
// with room, the same bytes (a header without pixels) are no picture.
TEST_F(Images, APictureWithoutRoomIsOutOfMemory) {
    const std::string load = "var i = new Image(" + url("/pic/3x3.png") + ");\ni.loadImage(" + url("/empty.bmp") + ");\n";
    runHere("new Image(" + url("/pic/3x3.png") + ");"); // the first load's work done with room
    std::vector<std::string> seen;
    {
        const MemoryLimit little(24 << 20);
        ASSERT_TRUE(little.applied());
        seen = runHere(load);
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("out of memory for 268435456 bytes"), std::string::npos) << seen[0];
    seen = runHere(load);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("Format_InvalidImageFile"), std::string::npos) << seen[0];
}

// Null is no format, though it reads as 0 (BMP), nor a member not found, a boolean, an object or
// a number that is no constant (infinite and NaN among them), and a text is none but the name of
// one, blanks and all; nothing is written.
TEST_F(Images, SavingInAnUnknownFormatIsRefused) {
    for (const char* format : {"3", "-1", "2.5", "1e999", "-1e999", "Math.sqrt(-1)", "1e300", "null", "Image.nosuch", "false",
                               "new ByteArray()", "\"TIFF\"", "\"2\"", "\"\"", "\" png\"", "\"PNG \""}) {
        SCOPED_TRACE(format);
        const std::vector<std::string> seen =
            runHere("var b = new ByteArray(); var s = new ByteStream(b);\n"
                    "try { new Image(" + url("/pic/3x3.png") + ").save(s, " + format + "); }\n"
                    "catch (e) { out.report(e.message); }\nout.report(b.length);\n");
        EXPECT_EQ(seen, (std::vector<std::string>{"\"Format_InvalidImageFormat\"", "0"}));
    }
}

// A format given by its name is that format, in any case.
TEST_F(Images, AFormatNamedIsTheFormatOfThatName) {
    const std::vector<std::string> seen = runHere(
        "var i = new Image(" + url("/pic/9x4.png") + ");\n"
        "for (var f in [\"BMP\", \"jpeg\", \"Png\"]) {\n"
        "  var name = [\"BMP\", \"jpeg\", \"Png\"][f];\n"
        "  var b = new ByteArray(); var s = new ByteStream(b); i.save(s, name); s.close();\n"
        "  out.report(b.toHexString().substring(0, 5));\n"
        "}\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"\"42 4d\"", "\"ff d8\"", "\"89 50\""}));
}

// Each saved picture is read back through a stream, and by Python's imaging library.
TEST_F(Images, SavedPicturesOpenElsewhereAtTheirSize) {
    const std::vector<std::string> seen =
        runHere("var i = new Image(" + url("/pic/9x4.png") + ");\n"
                "for (var f = 0; f < 3; f++) {\n"
                "  var b = new ByteArray(); var s = new ByteStream(b); i.save(s, f); s.close();\n"
                "  var back = new Image(new ByteStream(b));\n"
                "  out.report(back.width, back.height);\n  out.report(b.toHexString());\n"
                "}\n");
    ASSERT_EQ(seen.size(), 6u);
    QTemporaryDir dir;
    const char* const formats[] = {"BMP", "JPEG", "PNG"};
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(formats[f]);
        EXPECT_EQ(seen[2 * f], "9 4");
        QFile file(dir.filePath(QStringLiteral("saved")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The hexadecimal text, its quotes and blanks skipped.
        file.write(QByteArray::fromHex(QByteArray::fromStdString(seen[2 * f + 1])));
        file.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys; from PIL import Image; i = Image.open(sys.argv[1]); "
                                     "print(i.format, i.size[0], i.size[1])"),
                      file.fileName()});
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray(formats[f]) + " 9 4");
    }
}

struct FilterCase {
    const char* call;
    const char* size;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    printCaseName(os, c.call);
}

class Filters : public Images, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, MakeNewPicturesOfTheirSize) {
    EXPECT_EQ(runHere("var p = new Image(" + url("/pic/100x50.png") + "); var q = new Image(" + url("/pic/40x20.png") +
                      ");\nvar r = " + GetParam().call + ";\nout.report(r.width, r.height, p.width, q.width);\n"),
              (std::vector<std::string>{std::string(GetParam().size) + " 100 40"}));
}

const FilterCase kFilters[] = {
    {"ImageFilter.resize(p, 50, 50, ImageFilter.IGNORE)", "50 50"},
    {"ImageFilter.resize(p, 50, 50, ImageFilter.KEEP)", "50 25"},
    {"ImageFilter.resize(p, 50, 50, ImageFilter.EXPAND)", "100 50"},
    {"ImageFilter.resize(p, 50, 50)", "50 50"},
    {"ImageFilter.rotate(q, 90)", "20 40"},
    {"ImageFilter.alphaBlend(p, 0.5)", "100 50"},
    {"ImageFilter.trimming(p, 90, 0, 10, 50)", "10 50"},
    {"ImageFilter.divide(p, 30, 25, 5)", "30 25"},
};
INSTANTIATE_TEST_SUITE_P(Calls, Filters, ::testing::ValuesIn(kFilters));

class RefusedFilters : public Images, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedFilters, FailWithInvalidArguments) {
    const std::vector<std::string> seen =
        runHere("var p = new Image(" + url("/pic/100x50.png") + ");\nvar r = " + GetParam() + ";\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("MethodAccess_InvalidArgs"), std::string::npos) << seen[0];
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedFilters,
    ::testing::Values("ImageFilter.resize(p, 50, 50, 3)", "ImageFilter.resize(p, -1, 50)",
                      "ImageFilter.alphaBlend(p, 1.5)", "ImageFilter.trimming(p, 90, 0, 11, 50)",
                      "ImageFilter.divide(p, 0, 25, 0)", "ImageFilter.rotate(new Color(), 90)",
                      "ImageFilter.rotate(p, Math.log(0))"));

struct TooLargeFilter {
    const char* call;
    const char* size; // the result's, as the refusal gives it
};

void PrintTo(const TooLargeFilter& c, std::ostream* os) {
    printCaseName(os, c.call);
}

class TooLargeFilters : public Images, public ::testing::WithParamInterface<TooLargeFilter> {};

// A result larger than memory or than one picture holds is refused before it is made, as a
// load of such a picture is; the input stays as it was.
TEST_P(TooLargeFilters, AreRefusedBeforeTheyAreMade) {
    const std::vector<std::string> seen =
        runHere("var p = new Image(" + url("/pic/100x50.png") + ");\n"
                "var line = ImageFilter.resize(p, 60000, 1); var tall = ImageFilter.resize(p, 1, 60000);\n"
                "try { var r = " + GetParam().call + "; out.report(r.width, r.height); }\n"
                "catch (e) { out.report(e.message); }\nout.report(p.width, p.height, line.width, tall.height);\n");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find(std::string("Format_ImageTooLarge(a picture of ") + GetParam().size + " pixels is too large"),
              std::string::npos)
        << seen[0];
    EXPECT_EQ(seen[1], "100 50 60000 60000");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, TooLargeFilters,
    ::testing::Values(TooLargeFilter{"ImageFilter.resize(p, 2000000, 2000000)", "2000000 x 2000000"},
                      TooLargeFilter{"ImageFilter.resize(p, 30000, 30000)", "30000 x 30000"},
                      TooLargeFilter{"ImageFilter.resize(p, 60000, 30000, ImageFilter.KEEP)", "60000 x 30000"},
                      // A line turned half way stands in a square of its length a side.
                      TooLargeFilter{"ImageFilter.rotate(line, 45)", "42428 x 42428"},
                      TooLargeFilter{"ImageFilter.rotate(tall, -45)", "42428 x 42428"},
                      TooLargeFilter{"ImageFilter.rotate(ImageFilter.resize(p, 2000000, 1), 45)", "1414215 x 1414215"}));

// A line turned a quarter is a line again, made at its size.
TEST_F(Images, AFilterMakesALongLineTurned) {
    EXPECT_EQ(runHere("var p = new Image(" + url("/pic/100x50.png") + ");\n"
                      "var r = ImageFilter.rotate(ImageFilter.resize(p, 60000, 1), 90); out.report(r.width, r.height);\n"),
              (std::vector<std::string>{"1 60000"}));
}

TEST_F(Images, ScriptsCannotMakeAnImageFilter) {
    const std::vector<std::string> seen = runHere("var f = new ImageFilter();\n");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("ClassAccess_IndirectClassInstanciation"), std::string::npos) << seen[0];
}

TEST_F(Images, LabelsAndButtonsShowTheirPicturesSized) {
    EXPECT_EQ(runHere("Form f { Label l { resize = 1; imageWidth = 100; imageHeight = 50; }\n"
                      "  Button b { x = 0; y = 0; width = 60; height = 30; } }\n"
                      "f.l.image = " + url("/pic/200x200.png") + ";\nf.b.image = new Image(" + url("/pic/20x10.png") + ");\n"),
              std::vector<std::string>{});
    EXPECT_EQ(runHere("out.report(f.l.image.width, f.l.image.height, f.b.image.width);\n"
                      "f.l.resize = 2;\n"),
              (std::vector<std::string>{"50 50 20"}));
    EXPECT_EQ(runHere("out.report(f.l.image.width, f.l.image.height);\nf.b.image = null;\nout.report(f.b.image);\n"),
              (std::vector<std::string>{"100 50", "null"}));
    EXPECT_EQ(qobject_cast<objects::ui::QJEXCommonUiLabelWidget*>(widget("f.l"))->picture().size(), QSize(100, 50));
    EXPECT_TRUE(qobject_cast<QPushButton*>(widget("f.b"))->icon().isNull());
}

TEST_F(Images, ABrushPaintsAPictureAndTheRootTakesAnIcon) {
    EXPECT_EQ(runHere("var i = new Image(" + url("/pic/8x8.png") + ");\nvar b = new Brush(i);\n"
                      "out.report(b.style, b.texture.width);\nLabel l { bgColor = i; }\nroot.icon = i;\n"),
              (std::vector<std::string>{"30 8"}));
    EXPECT_TRUE(widget("l")->styleSheet().startsWith(QStringLiteral("#l {background-image: url(")));
    EXPECT_EQ(context().shell().icon().availableSizes(), (QList<QSize>{QSize(8, 8)}));
}

// The core library reaches the Image class by name for file icons.
TEST_F(Images, FileIconsAreImages) {
    EXPECT_EQ(runHere("var icons = FileSystem.getFileIcon(\"txt\");\n"
                      "var ok = true; for (var i = 0; i < icons.length; i++) ok = ok && icons[i].width > 0;\n"
                      "out.report(ok);\n"),
              std::vector<std::string>{"true"});
}

// The raster pictures of an SVG document become data URIs, fetched from the document's own
// origin only.
TEST_F(Images, AnSvgXmlDocumentIsAPicture) {
    EXPECT_EQ(runHere("var d = XML <<-<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\">"
                      "<image href=\"/doc/pic.png\" width=\"2\" height=\"2\"/></svg>->>;\n"
                      "var i = new Image(d);\nout.report(i.width, i.height);\n"
                      "i.loadImage(new XmlDocument());\nout.report(i.width, i.height);\n"),
              (std::vector<std::string>{"12 8", "! JEX::Common::UI::Image-1:1 Format_InvalidImageFile"}));
}

// The picture's reader gets an SVG document in the encoding the document declares, which it
// follows; a declared UTF-16 read from UTF-8 bytes is no picture.
TEST_F(Images, AnSvgXmlDocumentIsReadInTheEncodingItDeclares) {
    EXPECT_EQ(runHere("var d = new XmlDocument(); d.parse(\"<?xml version='1.0' encoding='UTF-16'?>"
                      "<svg xmlns='http://www.w3.org/2000/svg' width='12' height='8'><title>\\u00e9</title></svg>\");\n"
                      "var i = new Image(d);\nout.report(i.width, i.height);\n"
                      "d.documentElement.appendChild(d.createElement(\"g\"));\ni.loadImage(d);\nout.report(i.width, i.height);\n"),
              (std::vector<std::string>{"12 8", "12 8"}));
}

TEST_F(Images, SvgPicturesFromTheDocumentsOriginBecomeDataUris) {
    LoopbackHttpServer other([](const HttpExchange&) { return HttpAnswer{200, {}, pngOf(2, 2)}; });
    QDomDocument svg;
    ASSERT_TRUE(svg.setContent(
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                       "<image href=\"pic.png\"/><image href=\"up.PNG\"/><image href=\"file:///etc/hostname.png\"/>"
                       "<image href=\"%1\"/><image xlink:href=\"only.png\"/></svg>")
            .arg(other.url(QStringLiteral("/x.png")).toString())));
    const QDomDocument expanded =
        ImageObject::expandSvgImage(context(), svg, string_t(server.url(QStringLiteral("/doc/page.svg")).toString()));
    const QDomNodeList images = expanded.elementsByTagName(QStringLiteral("image"));
    ASSERT_EQ(images.count(), 5);
    const auto link = [&images](int i) {
        return images.at(i).toElement().attributeNS(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"));
    };
    const QString data = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(2, 2).toBase64());
    EXPECT_EQ(link(0), data);
    EXPECT_EQ(link(1), data);
    EXPECT_EQ(link(2), QStringLiteral("file:///etc/hostname.png"));
    EXPECT_EQ(link(3), other.url(QStringLiteral("/x.png")).toString());
    EXPECT_EQ(link(4), QStringLiteral("only.png"));
    EXPECT_TRUE(other.received.empty());
    // Each picture keeps one reference, the namespaced one, and the text reads back as XML.
    const QString text = expanded.toString();
    EXPECT_FALSE(text.contains(QStringLiteral(" href="))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("xlink:href=")), 5) << text.toStdString();
    EXPECT_TRUE(QDomDocument().setContent(text, true));
    // The document given is left as it was.
    EXPECT_EQ(svg.elementsByTagName(QStringLiteral("image")).at(0).toElement().attribute(QStringLiteral("href")),
              QStringLiteral("pic.png"));
}

} // namespace
} // namespace jex::test
