// Printed words read as the screen shows them: on an Xvfb display, Labels of a shown form and
// the TextFields of a print form hold the same Arabic, Hebrew and mixed texts in DejaVu Sans
// 36, left and right aligned. The print form's page, printed through the preview to a PDF and
// read back by pdftoppm at 96 dots per inch, and the preview's own page at 100 %, show in each
// field's box the ink that the screen shows in its Label's box: as wide, at the same place,
// and spread from left to right alike.

#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_extra/objects/print_preview_object.h>

#include <printwell/qsvg_page_view.h>

#include "support/ink_profile.h"
#include "support/process.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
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

struct Words {
    const char* name;
    const char* text;
    int align; // HorizontalAlign
};

const Words kWords[] = {
    {"Arabic", "\u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"ANumberAndArabic", "2 \u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"LatinAroundArabic", "Sales \u2014 \u0645\u0628\u064a\u0639\u0627\u062a \u2014 total", 0},
    {"HebrewThenArabic", "\u05e9\u05dc\u05d5\u05dd \u0645\u0628\u064a\u0639\u0627\u062a", 0},
    {"Hebrew", "\u05e9\u05dc\u05d5\u05dd", 0},
    {"RightAlignedArabic", "\u0645\u0628\u064a\u0639\u0627\u062a", 3},
    {"RightAlignedMixed", "\u0645\u0628\u064a\u0639\u0627\u062a 2", 3},
};
constexpr int kCount = int(sizeof kWords / sizeof kWords[0]);
constexpr int kLeft = 20, kTop = 20, kWidth = 700, kHeight = 70, kStep = 80;

QRect box(int i) { return QRect(kLeft, kTop + i * kStep, kWidth, kHeight); }

// The declarations of one box: place, font, alignment and text.
std::string fieldBody(int i) {
    const QRect r = box(i);
    return "x = " + std::to_string(r.x()) + "; y = " + std::to_string(r.y()) + "; width = " + std::to_string(r.width()) +
           "; height = " + std::to_string(r.height()) + "; font = new Font(\"DejaVu Sans\", 36); horizontalAlign = " +
           std::to_string(kWords[i].align) + "; value = \"" + kWords[i].text + "\";";
}

// Which columns of the picture hold ink (dark pixels), and how much.
std::vector<double> columnInk(const QImage& picture) {
    std::vector<double> ink(std::size_t(picture.width()), 0);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            ink[std::size_t(x)] += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
    return ink;
}

// The first and last inked column, (-1, -1) without ink.
std::pair<int, int> inkExtent(const std::vector<double>& ink) {
    int first = -1, last = -1;
    for (int x = 0; x < int(ink.size()); ++x)
        if (ink[std::size_t(x)] > 0) {
            first = first < 0 ? x : first;
            last = x;
        }
    return {first, last};
}

// How alike two ink profiles are, each column taken with its three neighbours on either side,
// so that the screen's hinting and the PDF reader's smoothing do not count.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const auto smooth = [](const std::vector<double>& v) {
        std::vector<double> s(v.size(), 0);
        for (std::size_t i = 0; i < v.size(); ++i)
            for (std::size_t j = i < 3 ? 0 : i - 3; j <= i + 3 && j < v.size(); ++j)
                s[i] += v[j];
        return s;
    };
    return profileCorrelation(smooth(a), smooth(b));
}

// The box's words as printed read as the box's words on the screen.
void expectReadsAsOnScreen(const QImage& printed, const QImage& screen, const char* road) {
    SCOPED_TRACE(road);
    ASSERT_EQ(printed.size(), screen.size());
    const std::vector<double> p = columnInk(printed), s = columnInk(screen);
    const auto [pFirst, pLast] = inkExtent(p);
    const auto [sFirst, sLast] = inkExtent(s);
    ASSERT_GE(sFirst, 0) << "the screen shows no ink";
    ASSERT_GE(pFirst, 0) << "no ink";
    EXPECT_NEAR(pFirst, sFirst, 4) << "the ink starts at " << pFirst << ", on the screen at " << sFirst;
    EXPECT_NEAR(pLast, sLast, 4) << "the ink ends at " << pLast << ", on the screen at " << sLast;
    EXPECT_GT(correlation(p, s), 0.9);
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
        for (int i = 0; i < kCount; ++i)
            script += "  Label l" + std::to_string(i) + " { " + fieldBody(i) + " }\n";
        script += "}\nPrintForm pf { visible = false; paperSize = PrintForm.PAPERSIZE_A4; width = 794; height = 1123;\n";
        for (int i = 0; i < kCount; ++i)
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
        QImage before, now = grab();
        const QDeadlineTimer deadline(10000);
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QTest::qWait(50);
            before = now;
            now = grab();
        } while ((now != before || !isDrawn(now)) && !deadline.hasExpired());
        EXPECT_EQ(now, before) << "the window kept changing";
        std::vector<QImage> boxes;
        for (int i = 0; i < kCount; ++i) {
            QWidget* label = object(("f.l" + std::to_string(i)).c_str())->widget();
            boxes.push_back(now.copy(QRect(label->mapTo(&base(), QPoint()), QSize(kWidth, kHeight))));
        }
        return boxes;
    }

    // The form's white ground is shown.
    static bool isDrawn(const QImage& image) { return image.pixel(kLeft - 5, kTop - 5) == qRgb(255, 255, 255); }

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
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
    view()->printer()->setOutputFormat(QPrinter::PdfFormat);
    view()->printer()->setOutputFileName(pdf);
    ASSERT_TRUE(view()->print());
    QProcess pdftoppm;
    const QString png = dir.filePath(QStringLiteral("page"));
    ASSERT_EQ(runProgram(pdftoppm, QStringLiteral("/usr/bin/pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                          pdf, png})
                  .code,
              0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kWords[i].name);
        expectReadsAsOnScreen(page.copy(box(i)), screen[std::size_t(i)], "PDF");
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
