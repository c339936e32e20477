// Print forms as scripts use them in a window actor: the paper arithmetic, a print run's
// events and document, the SVG pages (their size, view box, clip paths and scales, checked
// with librsvg's rsvg-convert where the text lands), the region's page pieces and grid
// lines, key breaks of a table copied into a region, and the classes' registration.

#include "print_page_support.h"
#include "print_run_support.h"
#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include <QDomDocument>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <cstdlib>
#include <functional>

namespace jex::test {
namespace {

using objects::printing::PrintFormDocumentObject;
using objects::printing::PrintFormObject;
using objects::printing::PrintRegionObject;


class PrintScript : public UiScript {
protected:
    PrintScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    template <typename T>
    Reference::Local<T> child(const char* name) {
        return context().rootObject()->getChild(symbol_t(string_t(QString::fromLatin1(name)))).template cast<T>();
    }

    // Page n of the root's document "d", printed from the form "pf".
    QByteArray printPage(std::int64_t n) {
        const Reference::Local<PrintFormObject> form = child<PrintFormObject>("pf");
        const Reference::Local<PrintFormDocumentObject> document = child<PrintFormDocumentObject>("d");
        EXPECT_TRUE(form && document);
        PrintRun::into(*form, document);
        return document->pageData(n);
    }

    // The bounding box of the pixels darker than mid-grey inside the rectangle.
    static QRect darkBox(const QImage& image, const QRect& within) {
        QRect box;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

class PrintScriptCases : public PrintScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(PrintScriptCases, Report) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    PrintForms, PrintScriptCases,
    ::testing::Values(
        ScriptCase{"ANewFormIsUprightA4WithoutAFixedPageCount",
                   "var f = new PrintForm(); out.report(f.paperSize, f.paperWidth, f.paperHeight, f.orientation, f.pageCount);\n",
                   {"9 2100 2970 0 0"}},
        ScriptCase{"LandscapeSwapsTheSidesAndBackAgain",
                   "var f = new PrintForm(); f.orientation = 2; out.report(f.paperWidth, f.paperHeight, f.paperSize);\n"
                   "f.orientation = 1; out.report(f.paperWidth, f.paperHeight); f.orientation = 2; f.paperSize = 8;\n"
                   "out.report(f.paperWidth, f.paperHeight);\n",
                   {"2970 2100 9", "2100 2970", "4200 2970"}},
        ScriptCase{"AWidthOfItsOwnMakesThePaperUnknown",
                   "var f = new PrintForm(); f.paperWidth = 2100; out.report(f.paperSize); f.paperWidth = 2000;\n"
                   "out.report(f.paperWidth, f.paperSize); f.paperSize = 9; out.report(f.paperWidth, f.paperHeight);\n"
                   "f.paperSize = 5; out.report(f.paperSize, f.paperWidth);\n",
                   {"9", "2000 0", "2100 2970", "5 2100"}},
        ScriptCase{"PaperSizeThirteenIsRefused", "var f = new PrintForm(); f.paperSize = 13;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Printing::PrintForm, paperSize)"}},
        ScriptCase{"PaperSizeMinusOneIsRefused", "var f = new PrintForm(); f.paperSize = -1;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Printing::PrintForm, paperSize)"}},
        ScriptCase{"AnEmptyFormPrintsOnePageOfItsPaper",
                   "PrintForm pf { documentTitle = \"T\";\n"
                   "  function OnPrintStart(e) { root.out.report(\"PrintStart\"); }\n"
                   "  function OnPageChange(e) { root.out.report(\"PageChange\", e.page); }\n"
                   "  function OnPrintEnd(e) { root.out.report(\"PrintEnd\"); } }\n"
                   "var d = pf.printDocument();\n"
                   "out.report(d.status, d.pageCount, d.width, d.height, d.paperSize, d.title);\n",
                   {"\"PrintStart\"", "\"PageChange\" 1", "\"PrintEnd\"", "2 1 2100 2970 9 \"T\""}}));

TEST_F(PrintScript, TheDocumentStoresEachPageBetweenItsPageChanges) {
    run("PrintForm pf { pageCount = 2;\n"
        "  function OnPrintStart(e) { root.out.report(\"PrintStart\"); }\n"
        "  function OnPageChange(e) { root.out.report(\"PageChange\", e.page); }\n"
        "  function OnPrintEnd(e) { root.out.report(\"PrintEnd\"); } }\n"
        "PrintFormDocument d { function OnExtractPage(e) { root.out.report(\"ExtractPage\", e.page); } }\n");
    lines.clear();
    printPage(1);
    EXPECT_EQ(lines, (std::vector<std::string>{"\"PrintStart\"", "\"PageChange\" 1", "\"ExtractPage\" 1",
                                               "\"PageChange\" 2", "\"ExtractPage\" 2", "\"PrintEnd\""}));
}

TEST_F(PrintScript, AStoppedRunLeavesAFailedDocument) {
    run("PrintForm pf { pageCount = 3; function OnPageChange(e) { if (e.page == 2) throw new Exception(\"stop\"); } }\n"
        "PrintFormDocument d;\n");
    const Reference::Local<PrintFormDocumentObject> document = child<PrintFormDocumentObject>("d");
    EXPECT_THROW(printPage(1), jex_exception);
    EXPECT_EQ(document->status(), objects::printing::constants::STATUS_FAILED);
    EXPECT_FALSE(document->pageData(1).empty());
    EXPECT_TRUE(document->pageData(2).empty());
}

TEST_F(PrintScript, AnA4PageIsDrawnAt96DotsPerInch) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    run("PrintForm pf { width = 800; height = 1000; }\nPrintFormDocument d;\n");
    const QByteArray svg = printPage(1);
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(svg));
    EXPECT_EQ(dom.documentElement().attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 800 1131.43"));
    EXPECT_EQ(renderedByRsvg(svg).size(), QSize(794, 1123));
}

TEST_F(PrintScript, PaperWidthZeroKeepsTheFrameAsViewBox) {
    run("PrintForm pf { width = 800; height = 1000; paperWidth = 0; }\nPrintFormDocument d;\n");
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(printPage(1)));
    EXPECT_EQ(dom.documentElement().attribute(QStringLiteral("viewBox")), QStringLiteral("0 0 800 1000"));
}

// Two fields on two pages: the clip ids count on over the run, each text is shown at one
// eighth of its enlarged size inside its clip, and no marker survives.
TEST_F(PrintScript, TextFieldsBecomeClippedScaledTexts) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    run("PrintForm pf { width = 794; height = 1123; pageCount = 2;\n"
        "  TextField a { x = 100; y = 100; width = 200; height = 40; value = \"HHHH\"; fgColor = \"#FF000000\"; }\n"
        "  TextField b { x = 400; y = 600; width = 200; height = 40; value = \"MMMM\"; fgColor = \"#FF000000\"; } }\n"
        "PrintFormDocument d;\n");
    const Reference::Local<PrintFormDocumentObject> document = child<PrintFormDocumentObject>("d");
    printPage(1);
    const QString page1 = QString::fromUtf8(document->pageData(1));
    const QString page2 = QString::fromUtf8(document->pageData(2));
    EXPECT_TRUE(page1.contains(QStringLiteral("id=\"text_clip_1\""))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("id=\"text_clip_2\"")));
    EXPECT_TRUE(page2.contains(QStringLiteral("id=\"text_clip_3\"")));
    EXPECT_TRUE(page2.contains(QStringLiteral("id=\"text_clip_4\"")));
    EXPECT_TRUE(page2.contains(QStringLiteral("id=\"group_clip_4\"")));
    EXPECT_TRUE(page1.contains(QStringLiteral("transform=\"matrix(0.125,0,0,0.125,0,0)\"")));
    EXPECT_FALSE(page1.contains(QRegularExpression(QStringLiteral("x=\"-99990[1-8]\""))));
    EXPECT_FALSE(page2.contains(QRegularExpression(QStringLiteral("x=\"-99990[1-8]\""))));
    const QImage image = renderedByRsvg(document->pageData(1));
    ASSERT_EQ(image.size(), QSize(794, 1123));
    const QRect a = darkBox(image, QRect(0, 0, 794, 400));
    const QRect b = darkBox(image, QRect(0, 400, 794, 723));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_TRUE(QRect(99, 99, 202, 42).contains(a)) << a.x() << "," << a.y() << " " << a.width() << "x" << a.height();
    EXPECT_TRUE(QRect(399, 599, 202, 42).contains(b)) << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
    // Left and top aligned: the text starts at the field's corner.
    EXPECT_LE(a.left(), 104);
    EXPECT_LE(a.top(), 112);
}

// A field's format follows its sub-type: the number format language for a number field, the
// string display format (which flags every character it does not know) for a field of the
// default type.
TEST_F(PrintScript, TextFieldsPrintTheirValuesInTheFormatOfTheirSubType) {
    struct Case {
        const char* field;
        const char* value;
        const char* format;
        const char* printed;
    };
    const Case cases[] = {
        {"TextField:Number", "1234.5", "9,990.00", "1,234.50"},
        {"TextField:Number", "-10", "9,990.00", "-10.00"},
        {"TextField:Number", "1234.5", "", "1234.5"},
        {"TextField", "\"Ann\"", "\"Name: \"@", "Name: Ann"},
        {"TextField", "1234.5", "#,##0.00", "#?,?#?#?0?.?0?0?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.format);
        run(std::string("PrintForm pf { width = 794; height = 1123;\n  ") + c.field +
            " f { x = 100; y = 100; width = 300; height = 40; value = " + c.value + "; format = \"" +
            QString::fromLatin1(c.format).replace(QLatin1String("\""), QLatin1String("\\\"")).toStdString() +
            "\"; } }\nPrintFormDocument d;\n");
        const QString page = QString::fromUtf8(printPage(1));
        EXPECT_TRUE(page.contains(QLatin1Char('>') + QString::fromLatin1(c.printed).toHtmlEscaped() + QLatin1Char('<')))
            << page.toStdString();
    }
}

// A number field's format in a spreadsheet's way ("#" is no character of the number format
// language) is warned of once in the log, naming the first such character.
TEST_F(PrintScript, ANumberFieldWarnsOfAFormatCharacterItDoesNotKnow) {
    const LogRecorder log;
    run("PrintForm pf { width = 794; height = 1123;\n"
        "  TextField:Number f { x = 100; y = 100; width = 300; height = 40; value = 3.85; format = \"#,##0.00\"; }\n"
        "  TextField:Number g { x = 100; y = 200; width = 300; height = 40; value = 3.85; format = \"9,990.00\"; } }\n"
        "pf.f.format = \"#,##0.00\";\n");
    const std::vector<QString> warned = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("TextField.format"));
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_TRUE(warned.front().contains(QStringLiteral("holds \"#\" at position 1"))) << warned.front().toStdString();
}

// Region 100 high, a header of 20, rows of 30 and the border 1: 78 for rows, two a piece.
TEST_F(PrintScript, ARegionSplitsItsRowsIntoPagePieces) {
    run("PrintForm pf { PrintRegion r { width = 120; height = 100;\n"
        "  PrintHeader h { height = 20; HeaderField c[3] { width = 50; } }\n"
        "  PrintRecord rows[5] { height = 30; TextField c[3] { width = 50; } } } }\n");
    sync();
    auto* region = dynamic_cast<PrintRegionObject*>(object("pf.r"));
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(region->rowCount(), 5);
    const std::vector<std::int64_t> pieces = region->pagePieces();
    ASSERT_EQ(pieces.size(), 3u);
    const auto piece = [](std::int64_t first, std::int64_t count) { return (count << 32) | first; };
    EXPECT_EQ(pieces[0], piece(0, 2));
    EXPECT_EQ(pieces[1], piece(2, 2));
    EXPECT_EQ(pieces[2], piece(4, 1));
    region->recalcSize(true);
    auto* frame = dynamic_cast<objects::printing::QJEXPrintRegionFrame*>(region->widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mColumnLines, (std::vector<std::int64_t>{0, 51, 119}));
}

TEST_F(PrintScript, PageRowsLimitEveryPiece) {
    run("PrintForm pf { PrintRegion r { width = 120; height = 100; pageRows = 1;\n"
        "  PrintRecord rows[3] { height = 30; TextField c { width = 50; } } } }\n");
    auto* region = dynamic_cast<PrintRegionObject*>(object("pf.r"));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->calculateVerticalSplitCount(), 3);
}

TEST_F(PrintScript, AChangedKeyColumnRaisesOneKeyBreak) {
    EXPECT_EQ(run("PrintForm pf { PrintRegion r { width = 300; height = 400;\n"
                  "  PrintHeader h { height = 20; HeaderField k { width = 100; keyBreakTiming = 1; keyBreakPriority = 1; }\n"
                  "    HeaderField v { width = 100; } }\n"
                  "  PrintRecord rows[] { height = 20; TextField c[2] { width = 100; }\n"
                  "    function OnKeyBreak(e) { root.out.report(\"KeyBreak\", e.row, e.column); } } } }\n"
                  "var t = new CsvDocument(); t.parse(\"A,1\\nA,2\\nB,3\\n\");\n"
                  "pf.r << t; out.report(pf.r.rows.length, pf.r.rows[2].c[0].value, pf.r.rows[2].c[1].value);\n"),
              (std::vector<std::string>{"\"KeyBreak\" 1 0", "3 \"B\" \"3\""}));
}

// A table without column names (a CSV text) leaves the headings the script declared, copied
// into the region or into one of its records.
TEST_F(PrintScript, ATableCopiedInKeepsTheDeclaredHeadingsItHasNoNamesFor) {
    EXPECT_EQ(run("PrintForm pf { PrintRegion r { width = 300; height = 400;\n"
                  "  PrintHeader h { height = 20; HeaderField n { width = 100; value = \"Name\"; }\n"
                  "    HeaderField p { width = 100; value = \"Price\"; } }\n"
                  "  PrintRecord rows[] { height = 20; TextField c[2] { width = 100; } } } }\n"
                  "var t = new CsvDocument(); t.parse(\"apple,1\\npear,2\\n\");\n"
                  "pf.r << t; out.report(pf.r.h.n.value, pf.r.h.p.value, pf.r.rows.length);\n"
                  "pf.r.rows[0] << t; out.report(pf.r.h.n.value, pf.r.h.p.value);\n"),
              (std::vector<std::string>{"\"Name\" \"Price\" 2", "\"Name\" \"Price\""}));
}

TEST_F(PrintScript, TheRegionDrawsItsColumnLinesOnPaper) {
    run("PrintForm pf { width = 794; height = 1123;\n"
        "  PrintRegion r { x = 10; y = 10; width = 120; height = 100;\n"
        "    PrintRecord rows[2] { height = 30; TextField c[3] { width = 50; } } } }\n"
        "PrintFormDocument d;\n");
    const QString page = QString::fromUtf8(printPage(1));
    // The left edge and the lines after the first two columns, the second stretched.
    for (const char* x : {"10.5", "61.5", "129.5"})
        EXPECT_TRUE(page.contains(QStringLiteral("points=\"%1,10.5 %1,72.5 \"").arg(QLatin1String(x)))) << x;
}

// Each text is laid out in its whole box at the enlarged size: every word shows, and the
// alignment puts the text against the box's edges or in its middle.
TEST_F(PrintScript, TextsAreLaidOutInTheirWholeBox) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    struct Case {
        const char* align;
        const char* value;
        int minWidth;
        std::function<bool(const QRect&)> placed;
    };
    const QRect field(200, 200, 300, 60);
    const std::vector<Case> cases = {
        {"", "HHHH MMMM WWWW", 120, [&](const QRect& r) { return r.left() <= field.left() + 4 && r.top() <= field.top() + 12; }},
        {"horizontalAlign = 3; verticalAlign = 3;", "MMMM", 30,
         [&](const QRect& r) { return r.right() >= field.right() - 4 && r.bottom() >= field.bottom() - 8; }},
        {"horizontalAlign = 2; verticalAlign = 2;", "MMMM", 30,
         [&](const QRect& r) { return std::abs(r.center().x() - field.center().x()) <= 3 && std::abs(r.center().y() - field.center().y()) <= 4; }},
        {"wordWrap = true; horizontalAlign = 2;", "one two three four five six seven eight nine ten eleven twelve", 200,
         // Two lines or more of the 10-point default font; one line is below 16 pixels high.
         [&](const QRect& r) { return r.height() > 20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        run(QStringLiteral("PrintForm pf { width = 794; height = 1123;\n"
                           "  TextField t { x = 200; y = 200; width = 300; height = 60; fgColor = \"#FF000000\"; %1 value = \"%2\"; } }\n"
                           "PrintFormDocument d;\n")
                .arg(QLatin1String(c.align), QLatin1String(c.value))
                .toStdString());
        const QRect box = darkBox(renderedByRsvg(printPage(1)), QRect(0, 0, 794, 1123));
        ASSERT_FALSE(box.isNull());
        EXPECT_TRUE(field.adjusted(-1, -1, 1, 1).contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_GE(box.width(), c.minWidth);
        EXPECT_TRUE(c.placed(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        run("pf.delete(); d.delete();\n");
    }
}

// The header and row cells of a region print their own backgrounds.
TEST_F(PrintScript, RegionCellsPrintTheirBackgrounds) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/rsvg-convert")))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    run("PrintForm pf { width = 794; height = 1123;\n"
        "  PrintRegion r { x = 10; y = 10; width = 202; height = 200;\n"
        "    PrintHeader h { height = 20; HeaderField c[2] { width = 100; bgColor = \"#FF0000FF\"; } }\n"
        "    PrintRecord rows[3] { height = 30; TextField c[2] { width = 100; bgColor = \"#FF00FF00\"; } } } }\n"
        "PrintFormDocument d;\n");
    const QImage image = renderedByRsvg(printPage(1));
    ASSERT_EQ(image.size(), QSize(794, 1123));
    EXPECT_EQ(image.pixel(60, 20), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(160, 20), qRgb(0, 0, 255));
    for (const int y : {45, 76, 107})
        EXPECT_EQ(image.pixel(60, y), qRgb(0, 255, 0)) << y;
    EXPECT_EQ(image.pixel(300, 300), qRgb(255, 255, 255));
}

} // namespace
} // namespace jex::test
