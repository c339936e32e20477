// The pages printDocument writes against the pages of Qt's SVG generator rewritten as before,
// for the forms of the print benchmark and of the page tests: each page is the stream
// rewrite's bytes, the DOM conversion's tree and, drawn by rsvg-convert, its pixels; the form's
// own paint device writes every one of them itself, and a page it leaves to the generator
// (a gradient) is the same too.

#include "print_page_support.h"
#include "print_run_support.h"
#include "ui_script_support.h"

#include "objects/print_page_device.h"
#include "objects/print_page_rewrite.h"

#include <jex_ui_extra/objects/print_form_object.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>

namespace jex::test {
namespace {

using objects::printing::PrintFormDocumentObject;
using objects::printing::PrintFormObject;
using objects::printing::PrintPageDevice;
using objects::printing::rewritePageSvg;

// The protected drawing of a form's page, on Qt's generator or on the form's own device.
struct FormPage : PrintFormObject {
    static QByteArray generated(PrintFormObject& form, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex) {
        return (form.*(&FormPage::drawOnGenerator))(pageNo, hIndex, vIndex);
    }
    static void convert(PrintFormObject& form, QDomDocument& dom, PrintInfo& info) {
        (form.*(&FormPage::convertSvg))(dom, info);
    }
    // Whether the form's own device writes the page by itself.
    static bool written(PrintFormObject& form, std::int64_t pageNo, std::int64_t hIndex, std::int64_t vIndex) {
        QSvgGenerator settings;
        (form.*(&FormPage::initializeSvgGenerator))(settings);
        PrintInfo info;
        PrintPageDevice page(settings, info);
        QPainter painter(&page);
        (form.*(&FormPage::paintPage))(&painter, pageNo, hIndex, vIndex);
        painter.end();
        return page.isWritten();
    }
};

bool haveRsvg() { return QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")); }

// A region of 30 rows of 24 over two pages, as the region rows' page tests print it.
std::string regionForm(const char* fields, const char* header = "") {
    return std::string("PrintForm pf { width = 400; height = 600;\n  PrintRegion r { x = 10; y = 10; width = 300; height = 500;\n") +
           header + "    PrintRecord rows[] { height = 24; " + fields + " } } }\n";
}

struct FormCase {
    const char* name;
    std::string script; // declares the form "pf"; PICTURE is a picture file's URL
    int pages;
    bool written = true; // by the form's own device
};

class FormPages : public UiScript, public ::testing::WithParamInterface<FormCase> {
protected:
    FormPages() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

TEST_P(FormPages, AreThePagesOfTheGeneratorRewritten) {
    const FormCase& form = GetParam();
    QTemporaryDir dir;
    ASSERT_EQ(run(withPicture(form.script, dir) + "PrintFormDocument d;\n"), std::vector<std::string>{});
    const Reference::Local<IJEXObject> root = context().rootObject();
    const auto pf = root->getChild(symbol_t(string_t(u"pf"))).cast<PrintFormObject>();
    const auto document = root->getChild(symbol_t(string_t(u"d"))).cast<PrintFormDocumentObject>();
    ASSERT_TRUE(pf && document);
    PrintRun::into(*pf, document);
    ASSERT_EQ(document->pageCount(), form.pages);
    PrintFormObject::PrintInfo streamInfo;
    PrintFormObject::PrintInfo domInfo;
    for (std::int64_t n = 1; n <= document->pageCount(); ++n) {
        SCOPED_TRACE(n);
        const std::int64_t hIndex = 0;
        const std::int64_t vIndex = n - 1;
        const QByteArray page = document->pageData(n);
        const QByteArray generated = FormPage::generated(*pf, n, hIndex, vIndex);
        const QByteArray streamed = rewritePageSvg(generated, streamInfo);
        ASSERT_FALSE(streamed.isEmpty());
        EXPECT_EQ(QString::fromUtf8(page), QString::fromUtf8(streamed));
        QDomDocument dom;
        dom.setContent(generated, false);
        FormPage::convert(*pf, dom, domInfo);
        EXPECT_EQ(canonicalBytes(page), canonical(dom));
        EXPECT_EQ(FormPage::written(*pf, n, hIndex, vIndex), form.written);
        if (haveRsvg()) {
            const QImage drawn = renderedByRsvg(page).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(drawn.isNull());
            EXPECT_TRUE(drawn == renderedByRsvg(dom.toByteArray(1)).convertToFormat(QImage::Format_ARGB32));
            int inked = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    inked += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
            EXPECT_GT(inked, 100) << "the page shows what the form holds";
        }
    }
    EXPECT_EQ(streamInfo.textClipId, domInfo.textClipId);
    EXPECT_GT(domInfo.textClipId, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormPages,
    ::testing::Values(
        // The print benchmark's form: five columns of 140, rows of 20 in a region of 1000.
        FormCase{"BenchmarkTable",
                 csvDocument(100, 5, plainCell) +
                     "PrintForm pf { width = 794; height = 1123;\n"
                     "  PrintRegion r { x = 20; y = 20; width = 702; height = 1000;\n"
                     "    PrintRecord rows[] { height = 20; TextField c[5] { width = 140; } } } }\npf.r << t;\n",
                 3},
        FormCase{"TextFields",
                 "PrintForm pf { width = 794; height = 1123; pageCount = 2;\n"
                 "  TextField a { x = 100; y = 100; width = 200; height = 40; value = \"HHHH\"; fgColor = \"#FF000000\"; }\n"
                 "  TextField b { x = 400; y = 600; width = 200; height = 40; value = \"MMMM\"; fgColor = \"#FF000000\"; } }\n",
                 2},
        FormCase{"FieldsOfEveryKind",
                 csvDocument(30, 3, [](int r, int c) { return c == 1 ? numberCell(r, c) : richCell(r, c) + " & <i>more</i>"; }) +
                     "PrintForm pf { width = 400; height = 600; documentTitle = \"Sales \xe2\x80\x94 costs > 0\";\n"
                     "  TextField title { x = 10; y = 5; width = 300; height = 30; value = \"Title\"; horizontalAlign = 3;"
                     " bgColor = \"#FF20C040\"; fgColor = \"#FFC02020\"; border = new Border(Border.SOLID, 2, Color.RED); }\n"
                     "  ImageField logo { x = 320; y = 5; width = 60; height = 30; image = \"PICTURE\"; }\n"
                     "  PrintRegion r { x = 10; y = 40; width = 302; height = 400;\n"
                     "    PrintHeader h { height = 20; HeaderField k { width = 100; suppress = true; } HeaderField v[2] { width = 100; } }\n"
                     "    PrintRecord rows[] { height = 24; TextField a { width = 100; wordWrap = true; }"
                     " TextField:Number n { width = 100; format = \"9,990.00\"; verticalAlign = 2; }"
                     " TextField b { width = 100; richText = true; active = false; } } } }\npf.r << t;\n",
                 2},
        FormCase{"RegionCellBackgrounds",
                 "PrintForm pf { width = 794; height = 1123;\n"
                 "  PrintRegion r { x = 10; y = 10; width = 202; height = 200;\n"
                 "    PrintHeader h { height = 20; HeaderField c[2] { width = 100; bgColor = \"#FF0000FF\"; value = \"H\"; } }\n"
                 "    PrintRecord rows[3] { height = 30; TextField c[2] { width = 100; bgColor = \"#FF00FF00\"; } } } }\n",
                 1},
        FormCase{"Plain", csvDocument(30, 3, plainCell) + regionForm("TextField c[3] { width = 90; }") + "pf.r << t;\n", 2},
        FormCase{"Aligned",
                 csvDocument(30, 3, plainCell) +
                     regionForm("TextField c[3] { width = 90; horizontalAlign = 3; verticalAlign = 2; }") + "pf.r << t;\n",
                 2},
        FormCase{"Coloured",
                 csvDocument(30, 3, plainCell) +
                     regionForm("TextField c[3] { width = 90; bgColor = \"#FF20C040\"; fgColor = \"#FFC02020\"; }") +
                     "pf.r << t;\n",
                 2},
        FormCase{"Bordered",
                 csvDocument(30, 3, plainCell) +
                     regionForm("TextField c[3] { width = 90; border = new Border(Border.SOLID, 2, Color.RED); }") +
                     "pf.r << t;\n",
                 2},
        FormCase{"NumberFormat",
                 csvDocument(30, 3, numberCell) + regionForm("TextField:Number c[3] { width = 90; format = \"9,990.00\"; }") +
                     "pf.r << t;\n",
                 2},
        FormCase{"Wrapped",
                 csvDocument(30, 3, wordsCell) + regionForm("TextField c[3] { width = 90; wordWrap = true; }") + "pf.r << t;\n",
                 2},
        FormCase{"Disabled",
                 csvDocument(30, 3, plainCell) + regionForm("TextField c[3] { width = 90; active = false; }") + "pf.r << t;\n",
                 2},
        FormCase{"RichText",
                 csvDocument(30, 3, richCell) + regionForm("TextField c[3] { width = 90; richText = true; }") + "pf.r << t;\n",
                 2},
        FormCase{"ImageBeside",
                 csvDocument(30, 3, plainCell) +
                     regionForm("TextField a { width = 90; } ImageField i { width = 60; bgColor = \"#FFE0E000\"; image = "
                                "\"PICTURE\"; } TextField b { width = 90; }") +
                     "pf.r << t;\n",
                 2},
        FormCase{"SuppressedKeys",
                 csvDocument(30, 3, keyCell) +
                     regionForm("TextField c[3] { width = 90; }",
                                "    PrintHeader h { height = 20; HeaderField k { width = 90; suppress = true; }"
                                " HeaderField v[2] { width = 90; } }\n") +
                     "pf.r << t;\n",
                 2},
        FormCase{"RecordsMade",
                 csvDocument(30, 3, plainCell) + regionForm("TextField c[3] { width = 90; }") +
                     "pf.r << t;\nfor (var i = 0; i < pf.r.rows.length; i++) pf.r.rows[i].height;\n",
                 2},
        FormCase{"RootFont",
                 "root.font = new Font(\"DejaVu Serif\", 13);\n" + csvDocument(30, 2, plainCell) +
                     "PrintForm pf { width = 400; height = 600; bgColor = \"#FFFFF0E0\";\n"
                     "  PrintRegion r { x = 10; y = 10; width = 202; height = 500;\n"
                     "    PrintRecord rows[] { height = 24; TextField c[2] { width = 100; bgColor = \"#80000000\"; } } } }\n"
                     "pf.r << t;\n",
                 2},
        FormCase{"AGradientBackground",
                 csvDocument(30, 3, plainCell) +
                     "PrintForm pf { width = 400; height = 600;\n"
                     "  bgColor = new Gradient();\n"
                     "  PrintRegion r { x = 10; y = 10; width = 300; height = 500;\n"
                     "    PrintRecord rows[] { height = 24; TextField c[3] { width = 90; } } } }\npf.r << t;\n",
                 2, false}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jex::test
