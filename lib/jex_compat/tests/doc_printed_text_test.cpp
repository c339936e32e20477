// Printed words of the compatibility print document read as the screen shows them: on an Xvfb
// display, the Labels of a shown form and the Labels of a Doc's page hold the same Arabic,
// Hebrew and mixed texts in DejaVu Sans 36, aligned as a label aligns and at the right. The
// page, printed through a preview to a PDF and read back by pdftoppm at 96 dots per inch, shows
// in each label's box the ink that the screen shows in its Label's box.

#include "standard_controls_support.h"
#include "support/printed_words.h"
#include "support/xvfb_rerun.h"
#include "xvfb_app_support.h"

#include <jex_compat/objects/doc_object.h>

#include <jex_ui_extra/objects/print_preview_object.h>

#include <printwell/qsvg_page_view.h>

#include <QFileInfo>
#include <QTest>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::compatible::DocObject;
using objects::printing::PrintPreviewObject;

// The preview prints through the web engine, which draws only with shared contexts, set before
// the application exists.
const bool kWebSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true), true);

// The owner declared with the labels l0 and on inside, each with its box and font, then their
// texts and alignments set, as a compatibility script sets them.
std::string withLabels(const std::string& declaration, const std::string& owner) {
    std::string declared, set;
    for (int i = 0; i < kPrintedWordsCount; ++i) {
        const QRect r = printedWordsBox(i);
        const std::string name = owner + ".l" + std::to_string(i);
        declared += "  JEX::Compatible::V51::Standard::Label l" + std::to_string(i) + " { x = " + std::to_string(r.x()) +
                    "; y = " + std::to_string(r.y()) + "; width = " + std::to_string(r.width()) +
                    "; height = " + std::to_string(r.height()) +
                    "; font = new JEX::Common::UI::Font(\"DejaVu Sans\", 36); }\n";
        set += name + ".Value = \"" + kPrintedWords[i].text + "\"; " + name +
               ".HorizontalAlign = " + std::to_string(kPrintedWords[i].align) + ";\n";
    }
    return declaration + " " + owner + " {\n" + declared + "}\n" + set;
}

class DocPrintedText : public CompatWindowScript {
protected:
    // The form "f" on the screen, the document "p" with one page of the same labels, ended, and
    // the preview "v" holding its pages.
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of DocPrintedTextOnScreen";
        base().resize(780, 600);
        ASSERT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n" + standardControls() +
                      withLabels("JEX::Common::UI::Form", "f") + "f.x = 0; f.y = 0; f.width = 760; f.height = 600;\n"
                      "f.bgColor = 0xFFFFFFFF;\n" +
                      withLabels("JEX::Compatible::V51::Standard::Doc", "p") + "p.Preview = 1; p.ShowPage();\n"),
                  std::vector<std::string>{});
        const Reference::Local<IJEXObject> doc = context().rootObject()->getChild(symbol_t(string_t(u"p")));
        ASSERT_TRUE(doc);
        const Reference::Local<IJEXObject> pages(dynamic_cast<DocObject&>(*doc).document());
        ASSERT_TRUE(pages);
        context().rootObject()->appendChild(pages, symbol_t(string_t(u"pages")), Handle::Id());
        ASSERT_EQ(run("p.Delete();\n"
                      "JEX::Common::Printing::PrintPreview v { x = 0; y = 0; width = 1000; height = 800; visible = false; }\n"
                      "v.document = pages;\n"),
                  std::vector<std::string>{});
    }

    QSvgPageView* view() {
        auto* preview = dynamic_cast<PrintPreviewObject*>(object("v"));
        return preview != nullptr ? preview->view() : nullptr;
    }
};

TEST_F(DocPrintedText, ThePrintedPdfShowsTheWordsAsTheScreenDoes) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    base().move(0, 0);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    const QImage screen = shownAsPainted(base());
    ASSERT_FALSE(screen.isNull()) << "the screen never showed the form";
    ASSERT_NE(view(), nullptr);
    const QImage page = printedPdfPage(*view());
    ASSERT_FALSE(page.isNull());
    for (int i = 0; i < kPrintedWordsCount; ++i) {
        SCOPED_TRACE(kPrintedWords[i].name);
        const QWidget* label = widget(("f.l" + std::to_string(i)).c_str());
        ASSERT_NE(label, nullptr);
        const QRect onScreen(label->mapTo(&base(), QPoint()), printedWordsBox(i).size());
        expectReadsAsOnScreen(page.copy(printedWordsBox(i)), screen.copy(onScreen), "PDF");
        expectAtTheEdgeAlignedTo(page.copy(printedWordsBox(i)), kPrintedWords[i].align);
    }
}

TEST(DocPrintedTextOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    std::vector<std::pair<QString, QString>> variables = webEngineVariables();
    variables.emplace_back(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    runOnXvfb(QStringLiteral("DocPrintedText.*"), 1, variables);
}

} // namespace
} // namespace jex::test
