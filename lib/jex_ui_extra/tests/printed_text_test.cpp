// Printed words read as the screen shows them: on an Xvfb display, Labels of a shown form and
// the TextFields of a print form hold the same Arabic, Hebrew and mixed texts in DejaVu Sans
// 36, left and right aligned. The print form's page, printed through the preview to a PDF and
// read back by pdftoppm at 96 dots per inch, and the preview's own page at 100 %, show in each
// field's box the ink that the screen shows in its Label's box: as wide, at the same place,
// and spread from left to right alike, and words aligned left or right at that edge.

#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_extra/objects/print_preview_object.h>

#include <printwell/qsvg_page_view.h>

#include "support/printed_words.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QDeadlineTimer>
#include <QWebEngineView>

#include <algorithm>
#include <vector>

namespace jex::test {
namespace {

using objects::printing::PrintPreviewObject;

// The preview prints through the web engine, which draws only with shared contexts, set before
// the application exists.
const bool kWebSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true), true);

// The declarations of one box: place, font, alignment and text.
std::string fieldBody(int i) {
    const QRect r = printedWordsBox(i);
    return "x = " + std::to_string(r.x()) + "; y = " + std::to_string(r.y()) + "; width = " + std::to_string(r.width()) +
           "; height = " + std::to_string(r.height()) + "; font = new Font(\"DejaVu Sans\", 36); horizontalAlign = " +
           std::to_string(kPrintedWords[i].align) + "; value = \"" + kPrintedWords[i].text + "\";";
}

class PrintedText : public UiScript {
protected:
    PrintedText() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    // The form of Labels on the screen, the print form of TextFields printed into "doc" and
    // the preview "p" holding it.
    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of PrintedTextOnScreen";
        base().resize(780, 600);
        std::string script = "Form f { x = 0; y = 0; width = 760; height = 600; bgColor = 0xFFFFFFFF;\n";
        for (int i = 0; i < kPrintedWordsCount; ++i)
            script += "  Label l" + std::to_string(i) + " { " + fieldBody(i) + " }\n";
        script += "}\nPrintForm pf { visible = false; paperSize = PrintForm.PAPERSIZE_A4; width = 794; height = 1123;\n";
        for (int i = 0; i < kPrintedWordsCount; ++i)
            script += "  TextField t" + std::to_string(i) + " { " + fieldBody(i) + " }\n";
        script += "}\nvar doc = pf.printDocument();\n"
                  "PrintPreview p { x = 0; y = 0; width = 1000; height = 800; visible = false; }\np.document = doc;\n";
        ASSERT_EQ(run(script), std::vector<std::string>{});
    }

    // Each Label as the screen shows it, once the window stops changing.
    std::vector<QImage> screenBoxes() {
        base().move(0, 0);
        base().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&base()));
        const QRect area(base().mapToGlobal(QPoint()), base().size());
        const auto grab = [&area] {
            return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        };
        const auto boxesOf = [this](const QImage& image) {
            std::vector<QImage> boxes;
            for (int i = 0; i < kPrintedWordsCount; ++i) {
                QWidget* label = object(("f.l" + std::to_string(i)).c_str())->widget();
                boxes.push_back(image.copy(QRect(label->mapTo(&base(), QPoint()), printedWordsBox(i).size())));
            }
            return boxes;
        };
        // Two equal grabs alone may both come before the labels are painted, on a loaded
        // machine: the words' ink is waited for too.
        QImage before, now = grab();
        const QDeadlineTimer deadline(10000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QTest::qWait(50);
            before = now;
            now = grab();
        } while ((now != before || !isDrawn(now, boxesOf(now))) && !deadline.hasExpired());
        EXPECT_EQ(now, before) << "the window kept changing";
        return boxesOf(now);
    }

    // The form's white ground is shown, and each label's words on it.
    static bool isDrawn(const QImage& image, const std::vector<QImage>& boxes) {
        if (image.pixel(printedWordsBox(0).x() - 5, printedWordsBox(0).y() - 5) != qRgb(255, 255, 255))
            return false;
        return std::all_of(boxes.begin(), boxes.end(), [](const QImage& box) {
            for (int y = 0; y < box.height(); ++y)
                for (int x = 0; x < box.width(); ++x)
                    if (qGray(box.pixel(x, y)) < 128)
                        return true;
            return false;
        });
    }

    QSvgPageView* view() {
        auto* preview = dynamic_cast<PrintPreviewObject*>(object("p"));
        return preview != nullptr ? preview->view() : nullptr;
    }
};

TEST_F(PrintedText, ThePrintedPdfShowsTheWordsAsTheScreenDoes) {
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    const std::vector<QImage> screen = screenBoxes();
    ASSERT_NE(view(), nullptr);
    const QImage page = printedPdfPage(*view());
    ASSERT_FALSE(page.isNull());
    for (int i = 0; i < kPrintedWordsCount; ++i) {
        SCOPED_TRACE(kPrintedWords[i].name);
        expectReadsAsOnScreen(page.copy(printedWordsBox(i)), screen[std::size_t(i)], "PDF");
        expectAtTheEdgeAlignedTo(page.copy(printedWordsBox(i)), kPrintedWords[i].align);
    }
}

TEST(PrintedTextOnScreen, RunsOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the tests";
    std::vector<std::pair<QString, QString>> variables = webEngineVariables();
    variables.emplace_back(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
    runOnXvfb(QStringLiteral("PrintedText.*"), 1, variables);
}

} // namespace
} // namespace jex::test
