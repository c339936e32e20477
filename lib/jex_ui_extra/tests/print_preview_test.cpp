// The print preview as scripts use it: a document's pages added as it holds them, pages
// refused by an "AddPage" handler or missing from the document, zoom limits, the hidden
// paper setters the print-stream viewer calls, and the direct methods' argument checks.

#include "web_actor_support.h"

#include <jex_ui_extra/objects/print_preview_object.h>

#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace jex::test {
namespace {

using objects::printing::PrintPreviewObject;

// The page view draws its pages with the web engine, which runs on the display of the
// program's second run.
const auto* const kPreviewWorld = ::testing::AddGlobalTestEnvironment(new ApplicationWorld);

class PrintPreviews : public WebActorTest {
protected:
    // The page views the actor's objects leave go before the web engine's profile does.
    void TearDown() override {
        WebActorTest::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QSvgPageView* view() {
        auto* preview = dynamic_cast<PrintPreviewObject*>(object("p"));
        return preview != nullptr ? preview->view() : nullptr;
    }
};

// A form of three pages printed into a finished document.
#define THREE_PAGES "PrintForm pf { pageCount = 3; }\nvar doc = pf.printDocument();\n"

class PrintPreviewCases : public PrintPreviews, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(PrintPreviewCases, Report) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Previews, PrintPreviewCases,
    ::testing::Values(
        ScriptCase{"AFinishedDocumentShowsEveryPage",
                   THREE_PAGES "PrintPreview p { function OnAddPage(e) { root.out.report(\"AddPage\", e.page); return true; } }\n"
                               "p.document = doc; var pp = p.previewedPages;\n"
                               "out.report(pp.length, pp[0] + 0, pp[2] + 0, p.numberOfPages, p.value);\n"
                               "p.document = doc; out.report(p.numberOfPages);\n",
                   {"\"AddPage\" 1", "\"AddPage\" 2", "\"AddPage\" 3", "3 1 3 3 1", "3"}},
        ScriptCase{"AHandlerAnsweringNothingRefusesThePage",
                   THREE_PAGES "PrintPreview p { function OnAddPage(e) { if (e.page != 2) return true; } }\n"
                               "p.document = doc; var pp = p.previewedPages; out.report(pp.length, pp[1] + 0);\n",
                   {"2 3"}},
        ScriptCase{"APageTheDocumentDoesNotHoldIsNotFound",
                   THREE_PAGES "PrintPreview p; p.autoAddPage = false; p.document = doc; p.addPage(2);\n"
                               "out.report(p.numberOfPages); p.addPage(9);\n",
                   {"1", "! JEX::Common::Printing::PrintPreview-1:1 General_SpecifiedPageNotFound"}},
        ScriptCase{"AddPageTakesOneArgument", THREE_PAGES "PrintPreview p; p.document = doc; p.addPage(1, 2);\n",
                   {"! SYS-23:3 MethodAccess_TooManyArgs(JEX::Common::Printing::PrintPreview, addPage)"}},
        ScriptCase{"TheZoomStaysWithinAQuarterAndFive",
                   "PrintPreview p; p.zoomFactor = 9; out.report(p.zoomFactor); p.zoomFactor = 0.1; out.report(p.zoomFactor);\n"
                   "p.zoomMatchsize = 5; out.report(p.zoomMatchsize); p.zoomMatchsize = 0; out.report(p.zoomMatchsize);\n",
                   {"5", "0.25", "1", "0"}},
        ScriptCase{"ADocumentWithAListenerIsRefused",
                   THREE_PAGES "PrintPreview p; PrintPreview q; p.document = doc; q.document = doc;\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"NavigationFollowsThePages",
                   THREE_PAGES "PrintPreview p; out.report(p.value); p.document = doc; p.last(); out.report(p.value);\n"
                               "p.prev(); out.report(p.value); p.value = 9; out.report(p.value);\n",
                   {"0", "3", "2", "2"}},
        ScriptCase{"ADirectPrintRefusesAnOpenRange", THREE_PAGES "PrintPreview.printDialogDirect(doc, \"\", 0, 3);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"ADirectPrintRefusesABackwardRange", THREE_PAGES "PrintPreview.printDialogDirect(doc, \"\", 3, 2);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"ADirectPrintRefusesNoCopies", THREE_PAGES "PrintPreview.printDialogDirect(doc, \"\", 1, 3, 0);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"ADirectPreviewRefusesANegativeStart", THREE_PAGES "PrintPreview.previewDirect(doc, true, -1);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"TheDirectMethodsIgnoreWhatIsNoDocument",
                   "PrintPreview.printDialogDirect(5); PrintPreview.previewDirect(\"x\"); out.report(1);\n", {"1"}}));

TEST_F(PrintPreviews, TheViewersSettersTakeTextsAndPaperNumbers) {
    run("PrintPreview p;\np._setPageSize(9, 2100, 2970);\n");
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->pageSize().id(), QPageSize::A4);
    run("p._setPageSize(0, \"2000\", \"1000\");\n");
    EXPECT_EQ(view()->pageSize().id(), QPageSize::Custom);
    EXPECT_NEAR(view()->pageSize().size(QPageSize::Millimeter).width(), 200, 0.01);
    EXPECT_NEAR(view()->pageSize().size(QPageSize::Millimeter).height(), 100, 0.01);
    run("p._setPageSize(120, 2000, 1000); p._setOrientation(\"2\"); p._setMargins(\"150\", \"100\");\n"
        "p._setPageRange(\"2\", \"3\");\n");
    EXPECT_EQ(view()->pageSize().id(), QPageSize::Custom);
    EXPECT_EQ(view()->orientation(), QPageLayout::Landscape);
    EXPECT_NEAR(view()->leftMargin(), 15, 0.01);
    EXPECT_NEAR(view()->bottomMargin(), 10, 0.01);
    EXPECT_EQ(view()->fromPage(), 2);
    EXPECT_EQ(view()->toPage(), 3);
    EXPECT_EQ(run("p._setMargins(1);\n"),
              (std::vector<std::string>{"! SYS-23:4 MethodAccess_TooFewArgs(JEX::Common::Printing::PrintPreview, _setMargins)"}));
}

TEST_F(PrintPreviews, PaperNumbersMapToQtSizes) {
    using objects::printing::constants::PrintPaperSize;
    const auto id = [](std::int64_t code) {
        return PrintPreviewObject::convertPageSizeFromPrintStreamToQt(PrintPaperSize(code), 10, 20).id();
    };
    EXPECT_EQ(id(8), QPageSize::A3);
    EXPECT_EQ(id(12), QPageSize::JisB4);
    EXPECT_EQ(id(42), QPageSize::B4);
    EXPECT_EQ(id(117), QPageSize::EnvelopePrc9);
    for (std::int64_t custom : {0, 16, 90, 118, -1})
        EXPECT_EQ(id(custom), QPageSize::Custom) << custom;
}

// Setting another document or null withdraws the preview as the document's listener.
TEST_F(PrintPreviews, ADetachedDocumentTakesANewPreview) {
    EXPECT_EQ(run(THREE_PAGES "var p = new PrintPreview(); p.document = doc; p.document = null;\n"
                              "var q = new PrintPreview(); q.document = doc; out.report(p.numberOfPages, q.numberOfPages);\n"),
              (std::vector<std::string>{"3 3"}));
}

// The custom size the viewer sets is the paper of the print, lying across as it is wider
// than tall: pdfinfo from poppler reads a page of 200 by 100 millimetres.
TEST_F(PrintPreviews, TheViewersPageSizeIsThePrintedPaper) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdfinfo")))
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    run("PrintPreview p; p._setPageSize(0, 2000, 1000);\n"
        "p._addSvg(\"<svg xmlns='http://www.w3.org/2000/svg' width='200mm' height='100mm' viewBox='0 0 200 100'>"
        "<rect x='10' y='10' width='50' height='20' fill='#000000'/></svg>\");\n");
    ASSERT_NE(view(), nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    view()->printer()->setOutputFormat(QPrinter::PdfFormat);
    view()->printer()->setOutputFileName(pdf);
    ASSERT_TRUE(view()->print());
    QProcess info;
    info.start(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Page size:\\s+(566\\.9\\d*|567) x 283(\\.4\\d*)? pts"))))
        << text.toStdString();
}

TEST(PrintPreviewOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the preview's tests";
    runOnXvfb(QStringLiteral("*PrintPreview*:-PrintPreviewOnScreen.*"), 16, webEngineVariables());
}

} // namespace
} // namespace jex::test
