#include "svg_page_ids.h"
#include "svg_reading.h"
#include "svg_rewriting.h"

#include <QDomDocument>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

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

// The rewritten page as the preview reads it again, the blanks of its texts kept.
QDomElement rootOf(const QString& text)
{
    QDomDocument doc;
    EXPECT_TRUE(readSvg(doc, text)) << text.toStdString();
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

// Each text of the element as "x|y|characters".
QStringList placedTexts(const QDomElement& parent)
{
    QStringList texts;
    for (QDomElement t = parent.firstChildElement("text"); !t.isNull(); t = t.nextSiblingElement("text"))
        texts << t.attribute("x") + "|" + t.attribute("y") + "|" + t.text();
    return texts;
}

// A text without a place of its own becomes one text per chunk, in document order: a chunk
// begins at each span with an x of its own; a span without one takes the text's place, or goes
// on where the text before it ended.
TEST(SvgRewritingTest, TextsWithoutPositionBecomeOneTextPerChunk)
{
    const struct
    {
        const char* name;
        const char* text;
        QStringList placed;
    } cases[] = {
        {"RowOfColumns", "<text y=\"20\"><tspan x=\"1\">a</tspan><tspan x=\"5\">b</tspan></text>",
         {"1|20|a", "5|20|b"}},
        {"LineOnTheSpan", "<text x=\"7\"><tspan y=\"9\">a</tspan></text>", {"7|9|a"}},
        {"SpanGoesOn", "<text y=\"20\"><tspan x=\"1\">a</tspan> <tspan fill=\"red\">b</tspan></text>",
         {"1|20|a b"}},
        {"BlankBeforeAPlacedSpan", "<text y=\"20\"> <tspan x=\"1\">a</tspan></text>", {"1|20|a"}},
        {"BaselineCarried", "<text><tspan x=\"1\" y=\"2\">a</tspan><tspan x=\"3\">b</tspan></text>",
         {"1|2|a", "3|2|b"}},
        {"SpanAtABaselineOfItsOwnGoesOn", "<text x=\"3\">a<tspan y=\"9\">b</tspan></text>", {"3||ab"}},
        {"CharactersBeforeTheSpans",
         "<text x=\"5\" fill=\"red\">first<tspan x=\"1\" y=\"2\" dx=\"9\">one</tspan>"
         "<tspan x=\"3\" y=\"4\" font-weight=\"bold\">two</tspan> more</text>",
         {"5||first", "1|2|one", "3|4|two more"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDomElement g = forRenderer(QStringLiteral("<g>%1</g>").arg(QLatin1String(c.text))).firstChildElement("g");
        EXPECT_EQ(placedTexts(g), c.placed);
    }
    // Each copy keeps the text's look, and its spans theirs; a span's place went to its copy.
    const QDomElement g = forRenderer(QStringLiteral("<g>%1</g>").arg(QLatin1String(cases[6].text))).firstChildElement("g");
    const QDomElement two = g.lastChildElement("text");
    EXPECT_EQ(two.attribute("fill"), "red");
    EXPECT_EQ(two.firstChildElement("tspan").attribute("font-weight"), "bold");
    EXPECT_FALSE(two.firstChildElement("tspan").hasAttribute("x"));
    EXPECT_FALSE(two.hasAttribute("dx"));
    EXPECT_EQ(g.firstChildElement("text").nextSiblingElement("text").firstChildElement("tspan").attribute("dx"), "9");
    // A span at a baseline of its own after characters keeps it.
    const QDomElement goesOn = forRenderer(QStringLiteral("<g>%1</g>").arg(QLatin1String(cases[5].text)))
                                   .firstChildElement("g").firstChildElement("text");
    EXPECT_EQ(goesOn.firstChildElement("tspan").attribute("y"), "9");

    // A text with its own place keeps its spans; one inside a link is not flattened.
    const QDomElement root = forRenderer("<text x=\"1\" y=\"1\"><tspan x=\"7\" y=\"8\">kept</tspan></text>"
                                         "<a><text><tspan x=\"1\" y=\"1\">in a link</tspan></text></a>");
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
        "<g style=\"font-size:12pt\"><text x=\"10\" y=\"20\">ab</text></g>"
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

// The placed pieces of a text in document order (a piece is a span with a place and a baseline
// of its own), each with its place and the look the elements around it give it.
struct PlacedPiece
{
    QString text;
    double x;
    QString y;
    QDomElement element;
};

std::vector<PlacedPiece> piecesOf(const QDomElement& text)
{
    std::vector<PlacedPiece> pieces;
    const QDomNodeList spans = text.elementsByTagName("tspan");
    for (int i = 0; i < spans.count(); ++i) {
        const QDomElement span = spans.at(i).toElement();
        if (span.hasAttribute("x") && span.hasAttribute("y"))
            pieces.push_back({span.text(), span.attribute("x").toDouble(), span.attribute("y"), span});
    }
    return pieces;
}

// The value of a property the element takes from itself or the nearest element around it up
// to its text, empty when none gives it.
QString inherited(QDomElement e, const QString& name)
{
    for (; !e.isNull(); e = e.parentNode().toElement()) {
        if (e.hasAttribute(name))
            return e.attribute(name);
        if (e.tagName() == "text")
            break;
    }
    return QString();
}

// The advance of the text in DejaVu Sans at 12 pixels, bold when asked, spaced by the pixels
// between characters.
double advanceIn(const QString& text, bool bold, double letterSpacing = 0)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(bold);
    return QFontMetricsF(font).horizontalAdvance(text) + letterSpacing * text.size();
}

// A span keeps its look: its pieces stand inside it. It goes on from where the text before it
// ended, the blank between two spans counted, measured in its own font; a span with its own
// place starts there.
TEST(SvgRewritingTest, WebViewSpansKeepTheirLookAndPlace)
{
    const QDomElement root = rootOf(normalizeSvgForWebView(svg(
        "<text x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\">Start plain <tspan font-weight=\"bold\">"
        "BOLD</tspan> <tspan fill=\"red\">RED</tspan><tspan x=\"800\">FAR</tspan></text>")));
    const std::vector<PlacedPiece> pieces = piecesOf(root.firstChildElement("text"));
    QString characters;
    for (const PlacedPiece& piece : pieces)
        characters += piece.text;
    ASSERT_EQ(characters, "Start plain BOLD REDFAR");
    const double bold = 10 + advanceIn("Start plain ", false);
    const double red = bold + advanceIn("BOLD", true) + advanceIn(" ", false);
    struct Expected
    {
        int index;
        double x;
        const char* weight;
        const char* fill;
    } expected[] = {
        {0, 10, "", ""}, {11, 10 + advanceIn("Start plain", false), "", ""}, {12, bold, "bold", ""},
        {15, bold + advanceIn("BOL", true), "bold", ""}, {17, red, "", "red"}, {19, red + advanceIn("RE", false), "", "red"},
        {20, 800, "", ""}, {22, 800 + advanceIn("FA", false), "", ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.index);
        const PlacedPiece& piece = pieces.at(std::size_t(e.index));
        EXPECT_NEAR(piece.x, e.x, 0.5) << piece.text.toStdString();
        EXPECT_EQ(piece.y, "20");
        EXPECT_EQ(inherited(piece.element, "font-weight"), e.weight);
        EXPECT_EQ(inherited(piece.element, "fill"), e.fill);
    }
}

// Where a span goes when its text is anchored, shifted or moved to another baseline, and what
// its places do to the text after it: the first character of each line named.
TEST(SvgRewritingTest, WebViewSpansGoWhereTheirPlacesSay)
{
    struct Case
    {
        const char* name;
        const char* content;
        const char* attributes;
        int index; // of the piece
        double x;
        const char* y;
    } cases[] = {
        {"shifted", "ab<tspan dx=\"7\">cd</tspan>e", "", 2, 10 + advanceIn("ab", false) + 7, "20"},
        {"after the shift", "ab<tspan dx=\"7\">cd</tspan>e", "", 4, 10 + advanceIn("abcd", false) + 7, "20"},
        {"the text shifted", "ab<tspan>cd</tspan>", "dx=\"3\" dy=\"2\"", 0, 13, "22"},
        {"a lower baseline", "ab<tspan y=\"40\">cd</tspan>e", "", 4, 10 + advanceIn("abcd", false), "40"},
        {"a span shifted down", "ab<tspan dy=\"5\">cd</tspan>", "", 2, 10 + advanceIn("ab", false), "25"},
        {"anchored at its end", "ab<tspan x=\"300\">cd</tspan>", "text-anchor=\"end\"", 2, 300 - advanceIn("cd", false),
         "20"},
        {"the first line at its end", "ab<tspan x=\"300\">cd</tspan>", "text-anchor=\"end\"", 0,
         10 - advanceIn("ab", false), "20"},
        {"a place with no character", "ab <tspan x=\"300\"> </tspan>cd", "", 3, 10 + advanceIn("ab ", false), "20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDomElement root = rootOf(normalizeSvgForWebView(
            svg(QStringLiteral("<text x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\" %1>%2</text>")
                    .arg(QLatin1String(c.attributes), QLatin1String(c.content)))));
        const QDomElement text = root.firstChildElement("text");
        const std::vector<PlacedPiece> pieces = piecesOf(text);
        ASSERT_GT(pieces.size(), std::size_t(c.index));
        EXPECT_NEAR(pieces[std::size_t(c.index)].x, c.x, 0.5) << pieces[std::size_t(c.index)].text.toStdString();
        EXPECT_EQ(pieces[std::size_t(c.index)].y, c.y);
        // The places are taken: none is left for the engine to apply again.
        for (const char* name : {"dx", "dy"})
            EXPECT_TRUE(text.elementsByTagName("tspan").at(0).toElement().attribute(name).isEmpty()) << name;
        EXPECT_FALSE(text.hasAttribute("dx"));
        EXPECT_EQ(propertyOf(text, "text-anchor").isEmpty() ? QString("start") : propertyOf(text, "text-anchor"),
                  "start");
    }
}

// Letter and word spacing, given to a text or a span, in pixels, points or ems, in an
// attribute or a style: each character stands that much further than the one before it.
TEST(SvgRewritingTest, WebViewTextsKeepTheirSpacing)
{
    struct Case
    {
        const char* text;
        const char* content;
        int index;
        double x;
    } cases[] = {
        {"letter-spacing=\"3\"", "abc", 2, 10 + advanceIn("ab", false, 3)},
        {"style=\"letter-spacing: 3pt\"", "abc", 2, 10 + advanceIn("ab", false, 4)},
        {"letter-spacing=\"0.5em\"", "abc", 1, 10 + advanceIn("a", false, 6)},
        {"letter-spacing=\"-1px\"", "abc", 2, 10 + advanceIn("ab", false, -1)},
        // Closer than the letters are wide: each goes left of the one before, from the start.
        {"letter-spacing=\"-20\"", "abc", 0, 10},
        {"letter-spacing=\"-20\"", "abc", 2, 10 + advanceIn("ab", false, -20)},
        {"letter-spacing=\"normal\"", "abc", 2, 10 + advanceIn("ab", false)},
        {"", "a<tspan letter-spacing=\"5\">bc</tspan>d", 3, 10 + advanceIn("abc", false) + 10},
        {"word-spacing=\"6\"", "a b", 2, 10 + advanceIn("a b", false) - advanceIn("b", false) + 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.content);
        const QDomElement root = rootOf(normalizeSvgForWebView(
            svg(QStringLiteral("<text x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\" %1>%2</text>")
                    .arg(QLatin1String(c.text), QLatin1String(c.content)))));
        const std::vector<PlacedPiece> pieces = piecesOf(root.firstChildElement("text"));
        ASSERT_GT(pieces.size(), std::size_t(c.index));
        EXPECT_NEAR(pieces[std::size_t(c.index)].x, c.x, 0.5);
    }
}

// A right-to-left run in a span keeps the span's look in the text of its own that it becomes.
TEST(SvgRewritingTest, WebViewRightToLeftRunsKeepTheirSpansLook)
{
    const QDomElement root = rootOf(normalizeSvgForWebView(svg(
        "<text x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\">ab <tspan id=\"s\" fill=\"red\" "
        "direction=\"ltr\">\u05e9\u05dc\u05d5\u05dd</tspan></text>")));
    const QDomElement run = root.firstChildElement("text").nextSiblingElement("text");
    ASSERT_FALSE(run.isNull());
    EXPECT_EQ(run.attribute("direction"), "rtl");
    const QDomElement look = run.firstChildElement("tspan");
    EXPECT_EQ(look.attribute("fill"), "red");
    EXPECT_FALSE(look.hasAttribute("id"));
    EXPECT_FALSE(look.hasAttribute("direction")) << "the run's own direction holds";
    EXPECT_EQ(look.text(), "\u05e9\u05dc\u05d5\u05dd");
    EXPECT_NEAR(run.attribute("x").toDouble(), 10 + advanceIn("ab \u05e9\u05dc\u05d5\u05dd", false), 1);
    // The span whose characters all went is gone from the first text.
    EXPECT_TRUE(root.firstChildElement("text").elementsByTagName("tspan").count() == 3);
}

// Every character of each text of the page as the engine reads a text that keeps its blanks:
// all it holds, line breaks and blanks between its elements counted.
QStringList engineCharacters(const QString& page)
{
    QStringList texts;
    QXmlStreamReader reader(page);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && (depth > 0 || reader.name() == QLatin1String("text"))) {
            if (depth++ == 0)
                texts << QString();
        } else if (reader.isEndElement() && depth > 0) {
            --depth;
        } else if (reader.isCharacters() && depth > 0) {
            texts.last() += reader.text();
        }
    }
    return texts;
}

// The rewritten page adds no characters to a text that keeps its blanks: a right-to-left run in
// the text of its own, whose right edge is its place, holds its letters alone, where an
// indentation before its span would have stood at its right and moved it left.
TEST(SvgRewritingTest, RewrittenTextsHoldTheirCharactersAlone)
{
    const QString page = svg("<text x=\"10\" y=\"20\" xml:space=\"preserve\" font-family=\"DejaVu Sans\" "
                             "font-size=\"12\">\u0627\u0644\u0645\u062c\u0645\u0648\u0639 <tspan fill=\"red\">"
                             "\u0645\u0626\u0629</tspan></text>");
    EXPECT_EQ(engineCharacters(normalizeSvgForWebView(page)),
              QStringList({"\u0627\u0644\u0645\u062c\u0645\u0648\u0639 ", "\u0645\u0626\u0629"}));
    EXPECT_EQ(engineCharacters(normalizeSvgForRenderer(page, 1, 1)),
              QStringList({"\u0627\u0644\u0645\u062c\u0645\u0648\u0639 \u0645\u0626\u0629"}));
}

// Texts whose producer placed, turned or stretched characters itself, or that hold more than
// spans and links, are the engine's to lay out.
TEST(SvgRewritingTest, WebViewTextsTheEngineMustLayOutStay)
{
    const char* const contents[] = {
        "ab<tspan x=\"1 2\">cd</tspan>", "ab<tspan rotate=\"30\">cd</tspan>", "ab<tspan textLength=\"90\">cd</tspan>",
        "ab<textPath href=\"#p\">cd</textPath>", "ab<tspan x=\"3mm\">cd</tspan>",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        const QString page = svg(QStringLiteral("<text x=\"10\" y=\"20\">%1</text>").arg(QLatin1String(content)));
        const QDomElement text = rootOf(normalizeSvgForWebView(page)).firstChildElement("text");
        EXPECT_EQ(text.text(), "abcd");
        EXPECT_TRUE(piecesOf(text).empty());
    }
}

// The blanks between words are the engine's, as the page's reader sees them: one between two
// spans is kept and counts; unless preserved, blanks after a blank or at either end of a text
// go. A blank with a line break between spans is the file's layout and goes.
TEST(SvgRewritingTest, WebViewBlanksAreReadAsTheEngineReadsThem)
{
    struct Case
    {
        const char* attributes;
        const char* content;
        const char* characters;
    } cases[] = {
        {"", "<tspan>a</tspan> <tspan>b</tspan>", "a b"},
        {"", "  a   <tspan> b</tspan>\tc  ", "a b c"},
        {"xml:space=\"preserve\"", " a <tspan> b</tspan>", " a  b"},
        {"xml:space=\"preserve\"", "<tspan>a</tspan>\n  <tspan>b</tspan>", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const QDomElement root = rootOf(normalizeSvgForWebView(
            svg(QStringLiteral("<text x=\"10\" y=\"20\" font-family=\"DejaVu Sans\" font-size=\"12\" %1>%2</text>")
                    .arg(QLatin1String(c.attributes), QLatin1String(c.content)))));
        QString characters;
        const std::vector<PlacedPiece> pieces = piecesOf(root.firstChildElement("text"));
        for (const PlacedPiece& piece : pieces)
            characters += piece.text;
        EXPECT_EQ(characters, c.characters);
        EXPECT_NEAR(pieces.back().x, 10 + advanceIn(QString::fromLatin1(c.characters).chopped(1), false), 0.5);
    }
}

// The renderer's road keeps a blank between spans too.
TEST(SvgRewritingTest, TheRenderersTextsKeepTheBlankBetweenSpans)
{
    const QDomElement text =
        forRenderer("<text x=\"1\" y=\"2\"><tspan>a</tspan> <tspan fill=\"red\">b</tspan></text>").firstChildElement("text");
    EXPECT_EQ(text.text(), "a b");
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
