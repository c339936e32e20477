#include <printwell/print_stream_decoder.h>
#include <printwell/svg_page.h>

#include "print_stream_fixture.h"
#include "svg_reading.h"

#include <QDomDocument>

#include "test_application.h"

#include <gtest/gtest.h>

namespace {

QByteArray svgText(const char* body)
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">")
        + body + "</svg>";
}

SvgPage page(const char* body, SvgPage::Type type = SvgPage::Svg)
{
    QMap<QString, SvgPage::ImageInfo> images;
    images.insert("00000001.png", {QByteArray("PNGDATA"), "image/png"});
    return SvgPage(svgText(body), images, type, QByteArray("raw"));
}

QDomElement flatRoot(const SvgPage& p)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(p.flatData(), false));
    return doc.documentElement();
}

QString imageHref(const QDomElement& root, int i)
{
    return root.elementsByTagName("image").at(i).toElement().attribute("xlink:href");
}

TEST(SvgPageTest, InlinesTheImagesItNamesAsDataUris)
{
    const SvgPage p = page("<image xlink:href=\"00000001.png\"/><g><image xlink:href=\"00000001.png\"/></g>"
                           "<image xlink:href=\"00000002.png\"/><text x=\"1\" y=\"2\"> a  b </text>");
    const QDomElement root = flatRoot(p);
    const QString uri = "data:image/png;base64," + QString::fromLatin1(QByteArray("PNGDATA").toBase64());
    EXPECT_EQ(imageHref(root, 0), uri);
    EXPECT_EQ(imageHref(root, 1), uri);
    // An image the page does not hold keeps its name.
    EXPECT_EQ(imageHref(root, 2), "00000002.png");
    const QDomElement text = root.firstChildElement("text");
    EXPECT_EQ(text.attribute("xml:space"), "preserve");
    EXPECT_EQ(text.text(), " a  b ");
    // The page itself does not change.
    EXPECT_EQ(p.data(), svgText("<image xlink:href=\"00000001.png\"/><g><image xlink:href=\"00000001.png\"/></g>"
                                "<image xlink:href=\"00000002.png\"/><text x=\"1\" y=\"2\"> a  b </text>"));
}

// The blank between two spans is a word's end, not the file's layout: it stays; a blank with a
// line break between them goes, as before.
TEST(SvgPageTest, TheBlankBetweenSpansStays)
{
    const SvgPage p = page("<text x=\"1\" y=\"2\"><tspan>a</tspan> <tspan>b</tspan>\n <tspan>c</tspan></text>");
    QDomDocument doc;
    ASSERT_TRUE(readSvg(doc, p.flatData()));
    EXPECT_EQ(doc.documentElement().firstChildElement("text").text(), "a bc");
}

TEST(SvgPageTest, EmfAndEscpPagesGivePlaceholders)
{
    struct Case
    {
        SvgPage::Type type;
        const char* message;
    };
    for (const Case& c : {Case{SvgPage::Emf, "EMF is not supported"}, Case{SvgPage::Escp, "ESC/P is not supported"}}) {
        SCOPED_TRACE(c.message);
        const QByteArray flat = page("<text>ignored</text>", c.type).flatData();
        EXPECT_FALSE(flat.contains('\n'));
        EXPECT_TRUE(flat.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><svg "));
        const QDomElement root = flatRoot(page("", c.type));
        EXPECT_EQ(root.attribute("width"), "210mm");
        EXPECT_EQ(root.attribute("height"), "297mm");
        EXPECT_EQ(root.attribute("viewBox"), "0 0 800 1131");
        EXPECT_EQ(root.attribute("version"), "1.2");
        EXPECT_EQ(root.attribute("baseProfile"), "tiny");
        EXPECT_FALSE(root.firstChildElement("defs").isNull());
        const QDomElement text = root.firstChildElement("text");
        EXPECT_EQ(text.attribute("x"), "40");
        EXPECT_EQ(text.attribute("y"), "60");
        EXPECT_EQ(text.text(), c.message);
    }
}

// A page's SVG comes from outside: nothing that runs code or reaches outside the page survives.
TEST(SvgPageTest, StripsScriptsHandlersForeignObjectsAndExternalReferences)
{
    const SvgPage p = page(
        "<?xml-stylesheet href=\"http://evil.example/a.css\"?>"
        "<script>alert(1)</script><svg:script>alert(2)</svg:script>"
        "<foreignObject><div xmlns=\"http://www.w3.org/1999/xhtml\">x</div></foreignObject>"
        "<rect id=\"r\" onclick=\"alert(3)\" ONLOAD=\"alert(4)\" fill=\"url(#grad)\" width=\"5\"/>"
        "<rect id=\"s\" style=\"fill:url(http://evil.example/x)\" filter=\"url('file:///etc/passwd')\"/>"
        "<a xlink:href=\"javascript:alert(5)\" href=\"http://evil.example/\"><text x=\"1\" y=\"1\">t</text></a>"
        "<image id=\"f\" xlink:href=\"file:///etc/passwd\"/><image id=\"u\" href=\"../secret.png\"/>"
        "<use id=\"e\" xlink:href=\"http://evil.example/sprite.svg#a\"/><use id=\"l\" xlink:href=\"#r\"/>"
        "<set attributeName=\"xlink:href\" to=\"javascript:alert(6)\"/><animate attributeName=\"onclick\"/>"
        "<animate id=\"ok\" attributeName=\"opacity\" from=\"0\" to=\"1\"/>"
        "<style>@import url(http://evil.example/b.css);</style><style>rect{fill:red}</style>"
        "<image xlink:href=\"00000001.png\"/>");
    const QByteArray flat = p.flatData();
    for (const char* gone : {"alert", "evil.example", "foreignObject", "xml-stylesheet", "file:", "secret",
                             "onclick", "ONLOAD", "javascript"})
        EXPECT_FALSE(flat.contains(gone)) << gone << "\n" << flat.constData();
    const QDomElement root = flatRoot(p);
    EXPECT_EQ(root.firstChildElement("rect").attribute("fill"), "url(#grad)");
    EXPECT_EQ(root.firstChildElement("rect").attribute("width"), "5");
    EXPECT_FALSE(root.firstChildElement("a").firstChildElement("text").isNull());
    EXPECT_EQ(root.lastChildElement("use").attribute("xlink:href"), "#r");
    EXPECT_EQ(root.firstChildElement("animate").attribute("id"), "ok");
    EXPECT_EQ(root.lastChildElement("style").text(), "rect{fill:red}");
    EXPECT_TRUE(imageHref(root, 2).startsWith("data:image/png;base64,"));
}

// A page that cannot be read goes on as it came, so that the page view can say what is wrong
// with it (it flattened to nothing, which the view could only call empty).
TEST(SvgPageTest, APageThatIsNoXmlGoesOnAsItCame)
{
    EXPECT_EQ(SvgPage(QByteArray("<svg><unclosed>"), {}, SvgPage::Svg, {}).flatData(), QByteArray("<svg><unclosed>"));
}

TEST(SvgPageTest, CopiesOutliveTheDecoder)
{
    testApplication();
    SvgPage copy;
    QByteArray flat;
    {
        PrintStreamDecoder d;
        ASSERT_TRUE(d.load(printStream("pages")));
        copy = *d.getPage(1);
        flat = d.getPage(1)->flatData();
        d.init();
    }
    EXPECT_EQ(copy.flatData(), flat);
    EXPECT_TRUE(flat.contains("data:image/png;base64,"));
    EXPECT_FALSE(copy.stream().isEmpty());
    EXPECT_EQ(copy.images().keys(), QStringList({"00000003.png"}));
}

} // namespace
