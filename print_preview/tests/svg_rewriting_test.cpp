#include "svg_page_ids.h"
#include "svg_rewriting.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "test_application.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The application goes down before the program's static destruction: the text measuring and
// picture drawing leave per-thread data that a static application's destructor would reach after
// it is gone.
const auto* const svgApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

QString svg(const QString& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"100\" height=\"100\">" + body + "</svg>";
}

QDomElement rootOf(const QString& text)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text, false)) << text.toStdString();
    return doc.documentElement();
}

QDomElement forRenderer(const QString& body)
{
    return rootOf(normalizeSvgForRenderer(svg(body), 1, 1));
}

TEST(SvgRewritingTest, PointFontSizesBecomePixels)
{
    struct Case
    {
        const char* attribute;
        const char* style;
        const char* expectedAttribute;
        const char* expectedStyle;
    };
    const Case cases[] = {
        {"12pt", "", "16", ""},
        {" 7.5pt ", "", "10", ""},
        {"12px", "", "12px", ""},
        {"1em", "", "1em", ""},
        {"", "font-size:12pt;fill:red", "", "font-size: 16;fill:red"},
        {"", "fill:red; font-size:9pt", "", "fill:red; font-size: 12"},
        {"", "font-size:12px;fill:red", "", "font-size:12px;fill:red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "|" + c.style);
        QString attributes;
        if (*c.attribute)
            attributes += QStringLiteral(" font-size=\"%1\"").arg(c.attribute);
        if (*c.style)
            attributes += QStringLiteral(" style=\"%1\"").arg(c.style);
        const QDomElement text = forRenderer("<g><text x=\"1\" y=\"2\"" + attributes + ">t</text></g>")
                                     .firstChildElement("g").firstChildElement("text");
        EXPECT_EQ(text.attribute("font-size"), c.expectedAttribute);
        EXPECT_EQ(text.attribute("style"), c.expectedStyle);
    }
}

TEST(SvgRewritingTest, TextsWithoutPositionBecomeOneTextPerSpan)
{
    const QDomElement root = forRenderer(
        "<g><text x=\"5\" fill=\"red\">lost<tspan x=\"1\" y=\"2\" dx=\"9\">one</tspan>"
        "<tspan x=\"3\" y=\"4\">two</tspan></text></g>"
        "<text x=\"1\" y=\"1\"><tspan x=\"7\" y=\"8\">kept</tspan></text>"
        "<a><text><tspan x=\"1\" y=\"1\">in a link</tspan></text></a>");
    const QDomNodeList texts = root.firstChildElement("g").elementsByTagName("text");
    ASSERT_EQ(texts.count(), 2);
    // The copies stand in reverse order, each with its span's position and content only.
    EXPECT_EQ(texts.at(0).toElement().attribute("x"), "3");
    EXPECT_EQ(texts.at(0).toElement().text(), "two");
    EXPECT_EQ(texts.at(1).toElement().attribute("y"), "2");
    EXPECT_EQ(texts.at(1).toElement().text(), "one");
    EXPECT_EQ(texts.at(1).toElement().attribute("fill"), "red");
    EXPECT_FALSE(texts.at(1).toElement().hasAttribute("dx"));
    EXPECT_EQ(root.firstChildElement("text").firstChildElement("tspan").text(), "kept");
    EXPECT_FALSE(root.firstChildElement("a").firstChildElement("text").firstChildElement("tspan").isNull());
}

TEST(SvgRewritingTest, ClippedElementsBecomePicturesOfThemselves)
{
    const QDomElement root = forRenderer(
        "<defs><clipPath id=\"c\"><path d=\"M10 10L50 10L50 30L10 30L10 10\"/></clipPath>"
        "<clipPath id=\"blank\"><path d=\"M 10 10L50 10L50 30L10 30L10 10\"/></clipPath></defs>"
        "<g clip-path=\"url(#c)\"><rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#ff0000\"/></g>"
        "<g clip-path=\"url(#blank)\"><rect width=\"1\" height=\"1\"/></g>");
    EXPECT_TRUE(root.elementsByTagName("clipPath").isEmpty());
    const QDomElement image = root.firstChildElement("image");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.attribute("x"), "10");
    EXPECT_EQ(image.attribute("y"), "10");
    EXPECT_EQ(image.attribute("width"), "40");
    EXPECT_EQ(image.attribute("height"), "20");
    EXPECT_EQ(image.attribute("preserveAspectRatio"), "none");
    const QString href = image.attribute("xlink:href");
    ASSERT_TRUE(href.startsWith("data:image/png;base64,"));
    const QImage picture = QImage::fromData(QByteArray::fromBase64(href.mid(22).toLatin1()), "PNG");
    ASSERT_EQ(picture.size(), QSize(40, 20));
    EXPECT_EQ(picture.pixelColor(20, 10), QColor(Qt::red));
    // A clip path written with blanks is not recognised: its element stays, unclipped.
    EXPECT_EQ(root.firstChildElement("g").attribute("clip-path"), "url(#blank)");
    EXPECT_EQ(root.elementsByTagName("image").count(), 1);
}

TEST(SvgRewritingTest, NoSvgRootIsLeftAlone)
{
    const QString text = "<html><text><tspan x=\"1\">a</tspan></text></html>";
    EXPECT_TRUE(normalizeSvgForRenderer(text, 1, 1).contains("<tspan x=\"1\">a</tspan>"));
}

QStringList spanTexts(const QDomElement& text)
{
    QStringList texts;
    for (QDomElement s = text.firstChildElement("tspan"); !s.isNull(); s = s.nextSiblingElement("tspan"))
        texts << s.text();
    return texts;
}

TEST(SvgRewritingTest, WebViewTextsBecomeOneSpanPerCharacter)
{
    const QDomElement root = rootOf(normalizeSvgForWebView(svg(
        "<g style=\"font-size:12pt\"><text x=\"10\" y=\"20\"><tspan x=\"99\" y=\"99\">ab</tspan></text></g>"
        "<text x=\"5\" y=\"6\">c</text>"
        "<text y=\"7\">e\u0301\U0001F600z</text>")));
    const QDomElement ab = root.firstChildElement("g").firstChildElement("text");
    ASSERT_EQ(spanTexts(ab), QStringList({"a", "b"}));
    const QDomElement a = ab.firstChildElement("tspan");
    const QDomElement b = a.nextSiblingElement("tspan");
    EXPECT_EQ(a.attribute("x"), "10");
    EXPECT_EQ(a.attribute("y"), "20");
    // The second character stands one advance of "a" further, at 16 pixels (12pt).
    const double bx = b.attribute("x").toDouble();
    EXPECT_GT(bx, 10 + 16 * 0.2);
    EXPECT_LT(bx, 10 + 16 * 1.0);
    EXPECT_EQ(b.attribute("y"), "20");
    // One character is not split.
    EXPECT_EQ(root.firstChildElement("text").text(), "c");
    EXPECT_TRUE(root.firstChildElement("text").firstChildElement("tspan").isNull());
    // A combining accent and a surrogate pair stay with their character.
    const QDomElement mixed = root.lastChildElement("text");
    EXPECT_EQ(spanTexts(mixed), QStringList({"e\u0301", "\U0001F600", "z"}));
    EXPECT_EQ(mixed.firstChildElement("tspan").attribute("x"), "0");
}

// The width Qt's text layout gives the text in DejaVu Sans at 12 pixels.
double advanceOf(const QString& text)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The texts of the root in document order: their attribute, and the characters they hold.
QStringList textsOf(const QDomElement& root, const char* attribute)
{
    QStringList found;
    for (QDomElement t = root.firstChildElement("text"); !t.isNull(); t = t.nextSiblingElement("text"))
        found << t.attribute(attribute) + QLatin1Char('|') + t.text();
    return found;
}

// A right-to-left run is one text of its own that the engine reads right to left without
// reordering, standing at the run's right edge: a Hebrew word, an Arabic one whose letters do
// not all join (the alef joins none after it), and a Hebrew and an Arabic word in one text.
TEST(SvgRewritingTest, WebViewRightToLeftRunsStandAtTheirRightEdge)
{
    const QStringList words = {"\u05e9\u05dc\u05d5\u05dd", "\u0645\u0628\u064a\u0639\u0627\u062a",
                               "\u05e9\u05dc\u05d5\u05dd \u0645\u0628\u064a\u0639\u0627\u062a"};
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        const QDomElement root = rootOf(normalizeSvgForWebView(
            svg("<text id=\"w\" x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\">" + word + "</text>")));
        const QDomElement text = root.firstChildElement("text");
        EXPECT_TRUE(text.nextSiblingElement("text").isNull()) << "one run, one text";
        EXPECT_TRUE(text.firstChildElement("tspan").isNull());
        EXPECT_EQ(text.text(), word);
        EXPECT_EQ(text.attribute("id"), "w");
        EXPECT_EQ(text.attribute("direction"), "rtl");
        EXPECT_EQ(text.attribute("unicode-bidi"), "bidi-override");
        EXPECT_EQ(text.attribute("text-anchor"), "start");
        EXPECT_EQ(text.attribute("xml:space"), "preserve");
        EXPECT_EQ(text.attribute("y"), "20");
        // Shaped, the Arabic letters are narrower than alone: the right edge is the layout's.
        EXPECT_GT(text.attribute("x").toDouble(), 10 + advanceOf(word) * 0.8);
        EXPECT_LT(text.attribute("x").toDouble(), 10 + advanceOf(word) * 1.2);
    }
}

// A text reads in its first strong character's direction: Latin letters after an Arabic word
// stand left of it, each a span of their own; Latin first, the Arabic word stands right of
// them. Neither copy of the text takes the first one's id.
TEST(SvgRewritingTest, WebViewMixedTextsKeepTheLayoutsOrder)
{
    const QString arabic = "\u0633\u0644\u0627\u0645";
    const QDomElement root = rootOf(normalizeSvgForWebView(svg(
        "<g font-family=\"DejaVu Sans\" font-size=\"12\"><text id=\"r\" x=\"10\" y=\"20\">" + arabic + "ab</text>"
        "<text x=\"10\" y=\"40\">ab" + arabic + "</text></g>")));
    const QDomElement group = root.firstChildElement("g");
    const QDomElement latin = group.firstChildElement("text");
    ASSERT_EQ(spanTexts(latin), QStringList({"a", "b"}));
    EXPECT_EQ(latin.firstChildElement("tspan").attribute("x"), "10") << "the Latin letters stand left";
    const QDomElement run = latin.nextSiblingElement("text");
    EXPECT_EQ(run.text(), arabic);
    EXPECT_EQ(run.attribute("direction"), "rtl");
    EXPECT_FALSE(run.hasAttribute("id"));
    EXPECT_NEAR(run.attribute("x").toDouble(), 10 + advanceOf("ab") + advanceOf(arabic), advanceOf(arabic) * 0.2);
    const QDomElement latinFirst = run.nextSiblingElement("text");
    ASSERT_EQ(spanTexts(latinFirst), QStringList({"a", "b"}));
    EXPECT_EQ(latinFirst.firstChildElement("tspan").attribute("x"), "10");
    const QDomElement after = latinFirst.nextSiblingElement("text");
    EXPECT_EQ(after.text(), arabic);
    EXPECT_NEAR(after.attribute("x").toDouble(), 10 + advanceOf("ab") + advanceOf(arabic), advanceOf(arabic) * 0.2);
    EXPECT_TRUE(after.nextSiblingElement("text").isNull());
}

// A line anchored at its end or middle (as a print stream's producer anchors right-aligned and
// centred lines) has its characters placed from its left edge so that the line ends, or is
// centred, where it was anchored; a text told to read right to left starts at its right end.
TEST(SvgRewritingTest, WebViewAnchoredLinesStandWhereTheyWereAnchored)
{
    struct Case
    {
        const char* attributes;
        double left; // times the width, from x
    } cases[] = {
        {"text-anchor=\"end\"", -1},
        {"style=\"fill:red; text-anchor: middle\"", -0.5},
        {"text-anchor=\"start\"", 0},
        {"direction=\"rtl\"", -1},
        {"direction=\"rtl\" text-anchor=\"end\"", 0},
    };
    const QString line = "Total\u5408\u8a08";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        const QDomElement root = rootOf(normalizeSvgForWebView(svg(
            QStringLiteral("<g %1><text x=\"200\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\">%2</text></g>")
                .arg(c.attributes, line))));
        const QDomElement text = root.firstChildElement("g").firstChildElement("text");
        ASSERT_EQ(spanTexts(text).join(QString()), line);
        const double first = text.firstChildElement("tspan").attribute("x").toDouble();
        const double last = text.lastChildElement("tspan").attribute("x").toDouble();
        const double width = last + advanceOf(line.right(1)) - first;
        EXPECT_NEAR(first, 200 + c.left * width, 0.5);
        EXPECT_EQ(text.attribute("text-anchor", "start"), "start");
        EXPECT_EQ(text.attribute("direction", "ltr"), "ltr");
    }
}

// The value of a text property as the engine takes it: the element's own style over its
// attribute.
QString propertyOf(const QDomElement& e, const QString& name)
{
    QString value = e.attribute(name);
    for (const QString& declaration : e.attribute("style").split(';', Qt::SkipEmptyParts))
        if (declaration.section(':', 0, 0).trimmed() == name)
            value = declaration.section(':', 1).trimmed();
    return value;
}

// A text anchored or given its direction in its own style, as editors write every property of
// a text, stands where it was anchored too: what the pieces are told is what the engine reads,
// and the rest of the style stays.
TEST(SvgRewritingTest, WebViewTextsStyledByThemselvesStandWhereTheyWereAnchored)
{
    struct Case
    {
        const char* style;
        QString text;
        double left; // times the width, from x
    } cases[] = {
        {"fill:red; text-anchor: end", "Total\u5408\u8a08", -1},
        {"text-anchor:middle;fill:red", "Total\u5408\u8a08", -0.5},
        {"fill:red;direction:rtl", "Total\u5408\u8a08", -1},
        {"fill:red;text-anchor:end", "\u0645\u0628\u064a\u0639\u0627\u062a", -1},
        {"fill:red;text-anchor:middle", "ab\u0633\u0644\u0627\u0645", -0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const QDomElement root = rootOf(normalizeSvgForWebView(svg(
            QStringLiteral("<text x=\"200\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\" style=\"%1\">%2</text>")
                .arg(QLatin1String(c.style), c.text))));
        // Every piece: a text of spans (left to right, each at its left edge) or a right-to-left
        // run (at its right edge).
        double left = 1e9, right = -1e9;
        for (QDomElement t = root.firstChildElement("text"); !t.isNull(); t = t.nextSiblingElement("text")) {
            EXPECT_TRUE(propertyOf(t, "text-anchor").isEmpty() || propertyOf(t, "text-anchor") == "start")
                << propertyOf(t, "text-anchor").toStdString();
            EXPECT_TRUE(propertyOf(t, "fill") == "red");
            if (t.firstChildElement("tspan").isNull()) {
                EXPECT_EQ(propertyOf(t, "direction"), "rtl");
                right = std::max(right, t.attribute("x").toDouble());
                left = std::min(left, t.attribute("x").toDouble() - advanceOf(t.text()));
            } else {
                EXPECT_NE(propertyOf(t, "direction"), "rtl");
                for (QDomElement s = t.firstChildElement("tspan"); !s.isNull(); s = s.nextSiblingElement("tspan")) {
                    left = std::min(left, s.attribute("x").toDouble());
                    right = std::max(right, s.attribute("x").toDouble() + advanceOf(s.text()));
                }
            }
        }
        const double width = advanceOf(c.text);
        EXPECT_NEAR(left, 200 + c.left * width, width * 0.1);
        EXPECT_NEAR(right, 200 + (c.left + 1) * width, width * 0.1);
    }
}

// A producer that placed every character itself is followed; a text longer than any printed
// line (a 4 MB one) is left whole to the engine rather than measured character by character.
TEST(SvgRewritingTest, WebViewTextsPlacedByCharacterOrTooLongStay)
{
    const QString huge(4 << 20, QLatin1Char('w'));
    const QDomElement root = rootOf(normalizeSvgForWebView(svg("<text x=\"10 20 30\" y=\"20\" text-anchor=\"end\">abc</text>"
                                                               "<text x=\"5\" y=\"40\">" + huge + "</text>")));
    EXPECT_EQ(textsOf(root, "x"), QStringList({"10 20 30|abc", "5|" + huge}));
    EXPECT_TRUE(root.firstChildElement("text").firstChildElement("tspan").isNull());
    EXPECT_TRUE(root.lastChildElement("text").firstChildElement("tspan").isNull());
}

TEST(SvgRewritingTest, LargerFontsGiveWiderAdvances)
{
    auto secondX = [](const char* attributes) {
        const QDomElement root = rootOf(normalizeSvgForWebView(
            svg(QStringLiteral("<text x=\"0\" y=\"0\" %1>mm</text>").arg(attributes))));
        return root.firstChildElement("text").lastChildElement("tspan").attribute("x").toDouble();
    };
    const double plain = secondX("");
    EXPECT_NEAR(secondX("font-size=\"24px\""), plain * 2, plain * 0.2);
    EXPECT_NEAR(secondX("style=\"font-size: 18pt\""), plain * 2, plain * 0.2);
    EXPECT_GT(secondX("font-weight=\"bold\" font-family=\"'DejaVu Sans', serif\""), 0);
}

TEST(SvgPageIdsTest, IdsGetThePageSuffixAndClipReferencesFollow)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(svg("<clipPath id=\"a\"><rect id=\"b\"/></clipPath>"
                                   "<g clip-path=\"url(#a)\"/><g style=\"clip-path:url(#b)\" clip-path=\"url(#a)\"/>"
                                   "<g clip-path=\"url(#other)\"/>"),
                               false));
    QDomElement root = doc.documentElement();
    QSet<QString> ids;
    findSvgId(root, ids);
    EXPECT_EQ(ids, QSet<QString>({"a", "b"}));
    renameSvgId(root, 12, ids);
    const QDomElement clip = root.firstChildElement("clipPath");
    EXPECT_EQ(clip.attribute("id"), "a_page012");
    EXPECT_EQ(clip.firstChildElement("rect").attribute("id"), "b_page012");
    const QDomNodeList groups = root.elementsByTagName("g");
    EXPECT_EQ(groups.at(0).toElement().attribute("clip-path"), "url(#a_page012)");
    // A style is judged alone: the attribute beside it stays.
    EXPECT_EQ(groups.at(1).toElement().attribute("style"), "clip-path:url(#b_page012)");
    EXPECT_EQ(groups.at(1).toElement().attribute("clip-path"), "url(#a)");
    EXPECT_EQ(groups.at(2).toElement().attribute("clip-path"), "url(#other)");

    QDomElement big = root.firstChildElement("g");
    renameSvgId(root, 1234, {"a_page012"});
    EXPECT_EQ(big.attribute("clip-path"), "url(#a_page012_page1234)");
}

} // namespace
