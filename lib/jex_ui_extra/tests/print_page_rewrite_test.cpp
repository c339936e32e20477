// The page rewrite on a stream against the form's DOM conversion: for a table of pages in the
// shapes Qt's SVG generator writes (text between clip and scale markers, groups with and
// without texts, groups that end up empty, pictures, escaped texts), both give the same tree,
// attribute for attribute, and the same clip numbering; a page that cannot be read is stored
// empty.

#include "print_page_support.h"
#include "ui_script_support.h"

#include "objects/print_page_rewrite.h"

#include <jex_ui_extra/objects/print_form_object.h>

#include <QDomDocument>


namespace jex::test {
namespace {

using objects::printing::PrintFormObject;
using objects::printing::rewritePageSvg;

struct DomConversion : PrintFormObject {
    static void run(PrintFormObject& form, QDomDocument& dom, PrintInfo& info) {
        (form.*(&DomConversion::convertSvg))(dom, info);
    }
};

const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                          "<svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 794 1123\" "
                          "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "version=\"1.2\" baseProfile=\"tiny\">\n<title>T</title>\n<desc>T</desc>\n<defs>\n</defs>\n";
const char* const kBeginClip = "<rect x=\"-999901\" y=\"-999902\" width=\"800\" height=\"160\"/>\n";
const char* const kBeginScale = "<rect x=\"-999905\" y=\"-999906\" width=\"8\" height=\"8\"/>\n";
const char* const kEndClip = "<rect x=\"-999903\" y=\"-999904\" width=\"800\" height=\"160\"/>\n";
const char* const kEndScale = "<rect x=\"-999907\" y=\"-999908\" width=\"8\" height=\"8\"/>\n";
const char* const kStyled = "fill=\"#000000\" fill-opacity=\"1\" stroke=\"#000000\" stroke-opacity=\"1\" stroke-width=\"1\" "
                            "stroke-linecap=\"square\" stroke-linejoin=\"bevel\" font-family=\"Sans\" font-size=\"9\" "
                            "font-weight=\"400\" font-style=\"normal\"";

QByteArray page(const QString& body) { return QByteArray(kHead) + body.toUtf8() + "</svg>\n"; }

QString group(const QString& inner, const QString& attributes = QString::fromLatin1(kStyled)) {
    return QStringLiteral("<g %1>\n%2</g>\n").arg(attributes, inner);
}

QString text(const char* value) {
    return QStringLiteral("<text fill=\"#000000\" xml:space=\"preserve\" x=\"8\" y=\"80\" font-family=\"Sans\">%1</text>\n")
        .arg(QString::fromUtf8(value));
}

QString cell(const char* value) {
    return group(QString::fromLatin1(kBeginClip)) + group(QString::fromLatin1(kBeginScale)) +
           group(text(value), QStringLiteral("transform=\"matrix(1,0,0,1,20,30)\" ") + QString::fromLatin1(kStyled)) +
           group(QString::fromLatin1(kEndClip)) + group(QString::fromLatin1(kEndScale));
}

struct PageCase {
    const char* name;
    QByteArray svg;
};

class PageRewrite : public UiScript, public ::testing::WithParamInterface<PageCase> {
protected:
    PageRewrite() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

TEST_P(PageRewrite, GivesTheTreeOfTheDomConversion) {
    ASSERT_EQ(run("PrintForm pf;\n"), std::vector<std::string>{});
    auto* form = dynamic_cast<PrintFormObject*>(object("pf"));
    ASSERT_NE(form, nullptr);
    PrintFormObject::PrintInfo domInfo{3, 5, false};
    QDomDocument dom;
    dom.setContent(GetParam().svg, false);
    DomConversion::run(*form, dom, domInfo);
    PrintFormObject::PrintInfo streamInfo{3, 5, false};
    const QByteArray streamed = rewritePageSvg(GetParam().svg, streamInfo);
    EXPECT_EQ(canonicalBytes(streamed), canonical(dom));
    EXPECT_EQ(streamed.isEmpty(), dom.toByteArray(1).isEmpty());
    // The XML declaration, which the trees leave out, names the encoding as before.
    const QByteArray declaration = dom.toByteArray(1).split('\n').value(0);
    if (declaration.contains("encoding")) {
        EXPECT_EQ(streamed.split('\n').value(0), declaration);
    }
    EXPECT_EQ(streamInfo.textClipId, domInfo.textClipId);
    EXPECT_EQ(streamInfo.groupClipId, domInfo.groupClipId);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageRewrite,
    ::testing::Values(
        PageCase{"OneCell", page(cell("r1c1"))},
        PageCase{"CellsAndGridLines", page(cell("a") + cell("b") +
                                           group(QStringLiteral("<polyline fill=\"none\" points=\"20,20 720,20 \"/>\n")) +
                                           group(QStringLiteral("<rect x=\"21\" y=\"21\" width=\"139\" height=\"19\"/>\n")))},
        PageCase{"ClipWithoutScale", page(group(QString::fromLatin1(kBeginClip)) + group(text("only clipped")) +
                                          group(QString::fromLatin1(kEndClip)))},
        PageCase{"TextOutsideTheMarkers", page(group(text("free")) + cell("in") + group(text("after")))},
        PageCase{"NestedGroupsThatEndUpEmpty",
                 page(group(group(group(QString::fromLatin1(kBeginClip)) + QStringLiteral("<g/>\n")) +
                            group(QStringLiteral("<g>\n</g>\n"))) +
                      group(text("deep")) + group(QString::fromLatin1(kEndClip)))},
        PageCase{"AGroupOfTextAndShapes",
                 page(group(QStringLiteral("<path d=\"M0,0 L10,10\"/>\n") + text("with shapes") +
                            QStringLiteral("<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>\n")))},
        PageCase{"EscapedTextsAndAPicture",
                 page(cell("a &amp; b &lt;c&gt; \xc3\xa9") +
                      group(QStringLiteral("<image x=\"0\" y=\"0\" width=\"2\" height=\"2\" preserveAspectRatio=\"none\" "
                                           "xlink:href=\"data:image/png;base64,iVBORw0KGgo=\"/>\n")))},
        PageCase{"AttributesAndTextsThatNeedEscapes",
                 page(QStringLiteral("<!-- drawn -->\n") +
                      group(QStringLiteral("<text x=\"1\" y=\"2\" font-family=\"a &quot;b&quot; &amp; &lt;c&gt;&#10;d\">"
                                           "x &gt; y &amp;&amp; &lt;z&gt;</text>\n")) +
                      cell("\"quoted\" 'single' \t tab"))},
        PageCase{"AnEmptyPage", page(QString())},
        PageCase{"NotAnSvgRoot", QByteArray("<?xml version=\"1.0\"?>\n<html><g><rect x=\"-999901\" y=\"-999902\"/></g></html>\n")}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Qt's DOM keeps what it read before the fault; the page is none the less unreadable and
// stored empty, whole or not at all.
TEST(PageRewriteOfUnreadablePages, GivesAnEmptyPage) {
    const QByteArray whole = page(cell("a") + cell("b"));
    for (const QByteArray& svg : {QByteArray("<svg><g></svg>"), whole.left(whole.size() / 2), QByteArray("svg")}) {
        PrintFormObject::PrintInfo info;
        EXPECT_TRUE(rewritePageSvg(svg, info).isEmpty()) << svg.toStdString();
        EXPECT_EQ(info.textClipId, 1);
    }
}

} // namespace
} // namespace jex::test
