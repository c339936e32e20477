#include <printwell/qsvg_page_view.h>

#include "qpainted_svg_view.h"
#include "qsvg_page_item_delegate.h"
#include "qwebengine_svg_view.h"
#include "support/xvfb_rerun.h"
#include "test_application.h"
#include "zoom_steps.h"

#include <printwell/web_engine_drawing.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

const auto* const webApplication = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The web engine draws and the thumbnails' thread renders as fast as the machine lets them: a
// wait ends when the screen shows what it waits for, and its bound only keeps a broken run from
// hanging, far beyond what a loaded machine takes.
constexpr int kShownWithinMs = 120000;

TEST(ZoomStepTest, ScaleTextsOfTheStepsAndBetween)
{
    QStringList texts;
    for (double step : zoomSteps)
        texts << scaleText(step);
    EXPECT_EQ(texts.join(QLatin1Char(' ')),
              QStringLiteral("25 33 50 67 75 80 90 100 110 125 150 175 200 250 300 400 500"));
    EXPECT_EQ(scaleText(0.8333), QStringLiteral("83.33"));
    EXPECT_EQ(scaleText(0.845), QStringLiteral("84.5"));
    EXPECT_EQ(zoomStepIndex(0.8333), 5);
    EXPECT_EQ(zoomStepIndex(0.1), 0);
    EXPECT_EQ(zoomStepIndex(7), 16);
    EXPECT_DOUBLE_EQ(zoomStepAbove(1.0), 1.1);
    EXPECT_DOUBLE_EQ(zoomStepBelow(1.0), 0.9);
    EXPECT_DOUBLE_EQ(zoomStepBelow(0.25), 0.25);
    EXPECT_DOUBLE_EQ(zoomStepAbove(5.0), 5.0);
}

// A page of A4 with a box of the given colour at x, y (millimetres), 40 x 30 mm.
QString boxPage(int x, int y, const char* colour, const QString& extra = QString())
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" "
                          "viewBox=\"0 0 210 297\"><rect x=\"%1\" y=\"%2\" width=\"40\" height=\"30\" "
                          "id=\"box\" fill=\"%3\"/>%4</svg>")
        .arg(x)
        .arg(y)
        .arg(QLatin1String(colour))
        .arg(extra);
}

class PageViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!jex::test::onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of PageViewOnScreen";
        // Printing leaves its temporary page file in the temporary folder; a folder of the
        // test's own keeps other processes' prints out of the count of files left behind.
        ASSERT_TRUE(tempDir.isValid());
        savedTmp = qgetenv("TMPDIR");
        hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tempDir.path()));
        changedTmp = true;
        view = std::make_unique<QSvgPageView>();
        view->resize(800, 600);
    }

    void TearDown() override
    {
        view.reset();
        if (!changedTmp)
            return;
        if (hadTmp)
            qputenv("TMPDIR", savedTmp);
        else
            qunsetenv("TMPDIR");
    }

    QAction* action(const char* text) const
    {
        for (QAction* a : view->findChildren<QAction*>())
            if (a->text() == QLatin1String(text))
                return a;
        return nullptr;
    }
    QComboBox* scaleBox() const { return view->findChild<QComboBox*>(); }

    QTemporaryDir tempDir;
    QByteArray savedTmp;
    bool hadTmp = false;
    bool changedTmp = false;
    std::unique_ptr<QSvgPageView> view;
};

TEST_F(PageViewTest, ANewViewShowsNoPageAtNormalSize)
{
    EXPECT_EQ(scaleBox()->currentText(), QStringLiteral("100"));
    EXPECT_EQ(view->currentPage(), -1);
    for (const char* paging : {"First page", "Previous page", "Next page", "Last page"})
        EXPECT_FALSE(action(paging)->isEnabled()) << paging;
    view->fitToWindow();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    EXPECT_EQ(view->getSvg(-1), QString());
    EXPECT_EQ(view->getSvg(0), QString());
}

TEST_F(PageViewTest, ZoomStepsClampAndShowTheirText)
{
    view->zoomIn();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.1);
    view->normalSize();
    EXPECT_FALSE(action("Normal Size(Ctrl+=)")->isEnabled());
    view->zoomOut();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.9);
    view->setScaleFactor(0.8333);
    EXPECT_EQ(scaleBox()->currentText(), QStringLiteral("83.33"));
    view->setScaleFactor(10);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 5.0);
    EXPECT_FALSE(action("Zoom In(Ctrl++)")->isEnabled());
    view->zoomIn();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 5.0);
    view->setScaleFactor(0);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.25);
    EXPECT_FALSE(action("Zoom Out(Ctrl+-)")->isEnabled());
    view->zoomOut();
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.25);
    // A typed text that is no number brings the previous one back.
    scaleBox()->setEditText(QStringLiteral("abc"));
    QMetaObject::invokeMethod(view.get(), "scaleEditingFinished");
    EXPECT_EQ(scaleBox()->currentText(), QStringLiteral("25"));
    scaleBox()->setEditText(QStringLiteral("150"));
    QMetaObject::invokeMethod(view.get(), "scaleEditingFinished");
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.5);
}

TEST_F(PageViewTest, PagesAreShownOneAtATime)
{
    view->addSvg(boxPage(10, 10, "red"));
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_FALSE(action("Previous page")->isEnabled());
    EXPECT_FALSE(action("Next page")->isEnabled());
    view->addSvg(boxPage(20, 20, "green"));
    view->addSvg(boxPage(30, 30, "blue"));
    EXPECT_EQ(view->currentPage(), 0);
    view->nextPage();
    EXPECT_EQ(view->currentPage(), 1);
    view->lastPage();
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_FALSE(action("Next page")->isEnabled());
    view->nextPage();
    EXPECT_EQ(view->currentPage(), 2);
    view->setCurrentPage(3);
    EXPECT_EQ(view->currentPage(), 2);
    EXPECT_EQ(view->getNumSvgs(), 3);
    EXPECT_EQ(view->getSvg(3), QString());
    view->setScaleFactor(2.0);
    view->clearSvgs();
    EXPECT_EQ(scaleBox()->currentText(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 2.0);
    EXPECT_EQ(view->getNumSvgs(), 0);
    view->addSvg(boxPage(10, 10, "red"));
    EXPECT_EQ(view->currentPage(), 0);
}

// Ctrl with the wheel turned towards the user zooms out; without Ctrl no zoom is asked for.
TEST_F(PageViewTest, TheWheelWithCtrlAsksForZoom)
{
    auto* web = view->findChild<QWebEngineSvgView*>();
    ASSERT_NE(web, nullptr);
    QSignalSpy asked(web, &QWebEngineSvgView::scaleFactorChanged);
    const auto turn = [web](Qt::KeyboardModifiers mods) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(web, &event);
        return event.isAccepted();
    };
    EXPECT_TRUE(turn(Qt::ControlModifier));
    ASSERT_EQ(asked.count(), 1);
    EXPECT_DOUBLE_EQ(asked.front().front().toDouble(), -120);
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 0.9);
    turn(Qt::NoModifier);
    EXPECT_EQ(asked.count(), 1);
}

// Pages added to a hidden view wait; shown, it renders them in page order off the GUI thread,
// each item then shows its picture. Hidden again, the pages still waiting are dropped.
TEST_F(PageViewTest, ThumbnailsRenderInPageOrderWhileShown)
{
    QSignalSpy rendered(view.get(), &QSvgPageView::thumbnailRendered);
    for (int i = 0; i < 3; ++i)
        view->addSvg(boxPage(10 + 20 * i, 10, "red"));
    auto* list = view->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    // The list starts with the square box; fitted sizes follow page set-up and icon size changes.
    EXPECT_EQ(list->iconSize(), QSize(128, 128));
    // Nothing was started for the hidden view: once the renderers' pool is idle, no thumbnail came.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(rendered.count(), 0);
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.count() == 3; }, kShownWithinMs));
    EXPECT_EQ((QList<int>{rendered.at(0).front().toInt(), rendered.at(1).front().toInt(), rendered.at(2).front().toInt()}),
              (QList<int>{0, 1, 2}));
    QCoreApplication::processEvents();
    const QImage picture = list->item(1)->icon().pixmap(QSize(90, 128)).toImage();
    EXPECT_EQ(picture.size(), QSize(90, 128));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(45, 64), QColor(Qt::white));
    view->setIconSizeMax(64);
    EXPECT_EQ(list->iconSize(), QSize(45, 64));
    // A4 turned: 1122 x 793 pixels of paper.
    view->setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(list->iconSize(), QSize(64, 45));
    EXPECT_EQ(view->orientation(), QPageLayout::Landscape);
    view->hide();
    view->clearSvgs();
    EXPECT_EQ(list->count(), 0);
}

// The Qt messages that a block of code logs.
class QtMessages
{
public:
    QtMessages() { m_previous = qInstallMessageHandler(&QtMessages::take); }
    ~QtMessages() { qInstallMessageHandler(m_previous); }
    static QStringList& taken()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void take(QtMsgType, const QMessageLogContext&, const QString& text) { taken() << text; }
    QtMessageHandler m_previous;
};

// A page that is no page the view can show (no well-formed XML, empty, another kind of XML,
// nested deeper than its readers walk) is shown, and its thumbnail drawn, as a page that says
// why, and pageNotShown names it once; the good pages around it are shown as they are, and
// nothing reads the broken text as a document.
TEST_F(PageViewTest, APageThatCannotBeReadIsShownAsAPageThatSaysWhy)
{
    QSignalSpy notShown(view.get(), &QSvgPageView::pageNotShown);
    QSignalSpy rendered(view.get(), &QSvgPageView::thumbnailRendered);
    QtMessages::taken().clear();
    const QtMessages messages;
    view->addSvg(boxPage(10, 10, "red"));
    view->addSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect></svg>"));
    view->addSvg(QString());
    view->addSvg(QStringLiteral("<html><body>no page</body></html>"));
    view->addSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\">") + QStringLiteral("<g>").repeated(10000)
                 + QStringLiteral("</g>").repeated(10000) + QStringLiteral("</svg>"));
    view->addSvg(boxPage(30, 30, "blue"));
    ASSERT_EQ(notShown.count(), 4);
    const QStringList reasons{QStringLiteral("its SVG is not well-formed (line 1, column 52: Opening and ending tag mismatch.)"),
                              QStringLiteral("the page is empty"), QStringLiteral("it is no SVG (its element is \"html\")"),
                              QStringLiteral("its elements nest deeper than 256")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(notShown.at(i).at(0).toInt(), i + 2);
        EXPECT_EQ(notShown.at(i).at(1).toString(), reasons[i]);
        EXPECT_TRUE(view->getSvg(i + 1).contains(QStringLiteral("Page %1 cannot be shown:").arg(i + 2))) << i;
        EXPECT_TRUE(view->getSvg(i + 1).contains(reasons[i].toHtmlEscaped())) << i;
    }
    EXPECT_EQ(view->getSvg(0), boxPage(10, 10, "red"));
    EXPECT_EQ(view->getSvg(5), boxPage(30, 30, "blue"));
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rendered.count() == 6; }, kShownWithinMs));
    QCoreApplication::processEvents();
    // The thumbnail of the broken page holds its words: dark pixels on its paper.
    const QImage picture = view->findChild<QListWidget*>()->item(1)->icon().pixmap(QSize(90, 128)).toImage();
    int dark = 0;
    for (int y = 1; y < picture.height() - 1; ++y)
        for (int x = 1; x < picture.width() - 1; ++x)
            dark += qGray(picture.pixel(x, y)) < 160;
    EXPECT_GE(dark, 20);
    view->setCurrentPage(1);
    EXPECT_EQ(QtMessages::taken().filter(QStringLiteral("appendChild")), QStringList());
}

// A page whose svg element names no namespace, as Qt's renderer draws it, is drawn by the
// preview too, where the web engine showed it as the text of an XML file; an svg element of
// another namespace is no page and says so.
TEST_F(PageViewTest, APageWithoutTheSvgNamespaceIsDrawn)
{
    QSignalSpy notShown(view.get(), &QSvgPageView::pageNotShown);
    view->addSvg(QStringLiteral("<?xml version=\"1.0\"?><svg width=\"210mm\" height=\"297mm\" viewBox=\"0 0 210 297\">"
                                "<rect width=\"210\" height=\"297\" fill=\"#ff0000\"/></svg>"));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto* web = view->findChild<QWebEngineSvgView*>();
    ASSERT_NE(web, nullptr);
    int red = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const QPoint corner = web->mapToGlobal(QPoint());
        const QImage shown =
            QGuiApplication::primaryScreen()->grabWindow(0, corner.x(), corner.y(), web->width(), web->height()).toImage();
        red = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                red += shown.pixel(x, y) == qRgb(255, 0, 0);
        return red > 1000;
    }, kShownWithinMs)) << red << " red points of the page";
    EXPECT_EQ(notShown.count(), 0);
    view->addSvg(QStringLiteral("<svg xmlns=\"urn:other\"><rect/></svg>"));
    ASSERT_EQ(notShown.count(), 1);
    EXPECT_EQ(notShown.at(0).at(0).toInt(), 2);
    EXPECT_EQ(notShown.at(0).at(1).toString(), QStringLiteral("it is no SVG (its element is in the namespace \"urn:other\")"));
}

TEST(PageItemDelegateTest, PageNumbersTakeThreePlaces)
{
    QSvgPageItemDelegate delegate;
    EXPECT_EQ(delegate.displayText(7, QLocale::c()), QStringLiteral("  7"));
    EXPECT_EQ(delegate.displayText(1234, QLocale::c()), QStringLiteral("1234"));
}

QStringList printFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("_norvane_kq_print_*.html")}, QDir::Files);
}

TEST_F(PageViewTest, PrintingNothingFailsAndLeavesNoFile)
{
    const QStringList before = printFiles();
    EXPECT_FALSE(view->print());
    EXPECT_EQ(printFiles(), before);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Three A4 pages printed to a PDF with the given margins: pdfinfo from poppler reads three A4
// pages, and pdftoppm at 96 dots per inch shows each page's box where its SVG puts it on the
// paper. The first page carries a script that would paint its box black: print-stream pages
// run no JavaScript.
void printThreePages(QSvgPageView& printed, const QMarginsF& margins)
{
    QSvgPageView* view = &printed;
    struct Box
    {
        int x, y;
        const char* colour;
        QColor rgb;
    };
    const Box boxes[] = {{20, 30, "#ff0000", QColor(255, 0, 0)},
                         {100, 150, "#00ff00", QColor(0, 255, 0)},
                         {150, 250, "#0000ff", QColor(0, 0, 255)}};
    view->addSvg(boxPage(boxes[0].x, boxes[0].y, boxes[0].colour,
                         QStringLiteral("<script>document.getElementById('box').setAttribute('fill','black')</script>")));
    view->addSvg(boxPage(boxes[1].x, boxes[1].y, boxes[1].colour));
    view->addSvg(boxPage(boxes[2].x, boxes[2].y, boxes[2].colour));
    view->setMargins(margins);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    view->printer()->setOutputFormat(QPrinter::PdfFormat);
    view->printer()->setOutputFileName(pdf);
    const QStringList before = printFiles();
    ASSERT_TRUE(view->print());
    EXPECT_EQ(printFiles(), before);

    const QString info = run(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595 x 842 pts")))) << info.toStdString();
    run(QStringLiteral("/usr/bin/pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf,
                                              dir.filePath(QStringLiteral("page"))});
    const double pxPerMm = 96 / 25.4;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QImage page(dir.filePath(QStringLiteral("page-%1.png").arg(i + 1)));
        ASSERT_FALSE(page.isNull());
        const Box& b = boxes[i];
        const QRect box(qRound(b.x * pxPerMm), qRound(b.y * pxPerMm), qRound(40 * pxPerMm), qRound(30 * pxPerMm));
        // The engine prints compressed pictures of the pages: colours come within some steps.
        const auto near = [&page](const QPoint& p, const QColor& c) {
            const QColor got = page.pixelColor(p);
            return std::abs(got.red() - c.red()) <= 40 && std::abs(got.green() - c.green()) <= 40 &&
                std::abs(got.blue() - c.blue()) <= 40;
        };
        // Inside by 2 pixels the box's colour, outside by 2 pixels white paper.
        for (const QPoint& p : {box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2), box.center()})
            EXPECT_TRUE(near(p, b.rgb)) << p.x() << "," << p.y() << " " << page.pixelColor(p).name().toStdString();
        for (const QPoint& p : {box.topLeft() - QPoint(2, 2), box.bottomRight() + QPoint(2, 2)})
            EXPECT_TRUE(near(p, Qt::white)) << p.x() << "," << p.y() << " " << page.pixelColor(p).name().toStdString();
    }
}

TEST_F(PageViewTest, PrintsEveryPageToThePaper)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    printThreePages(*view, QMarginsF(0, 0, 0, 0));
}

// The engine leaves the margins blank and the page is moved back by them, so every box stays
// where the SVG puts it on the paper.
TEST_F(PageViewTest, PrintsWithMarginsWhereTheSvgPutsThePage)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    printThreePages(*view, QMarginsF(10, 15, 10, 10));
}

// A page in tenths of a millimetre, the unit of the stream's paper: A4 is 2100 x 2970. A red
// box of 40 x 30 mm near its top left corner and a blue one near its bottom right.
const QString kTenthsPage = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"210mm\" height=\"297mm\" viewBox=\"0 0 2100 2970\">"
    "<rect x=\"100\" y=\"100\" width=\"400\" height=\"300\" fill=\"#ff0000\"/>"
    "<rect x=\"1500\" y=\"2500\" width=\"400\" height=\"300\" fill=\"#0000ff\"/></svg>");

// The smallest rectangle around the pixels near a colour; empty when there are none.
QRect boundsOf(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor got = image.pixelColor(x, y);
            if (std::abs(got.red() - colour.red()) <= 40 && std::abs(got.green() - colour.green()) <= 40 &&
                std::abs(got.blue() - colour.blue()) <= 40)
                bounds |= QRect(x, y, 1, 1);
        }
    return bounds;
}

// On screen, at zooms that show the whole page on the display, both boxes show where the page
// puts them: the page's clip lies in the viewBox's units, not in pixels inside them (where it
// cut the page at 793 of its 2100 units, 38 % of its width).
TEST_F(PageViewTest, APageWhoseViewBoxIsNotInPixelsShowsWholeOnScreen)
{
    view->move(0, 0);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    auto* web = view->findChild<QWebEngineSvgView*>();
    ASSERT_NE(web, nullptr);
    view->addSvg(kTenthsPage);
    const auto screenshot = [web] {
        const QPoint origin = web->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), web->width(), web->height()).toImage();
    };
    for (const double zoom : {0.4, 0.25}) {
        SCOPED_TRACE(zoom);
        view->setScaleFactor(zoom);
        // One unit is 793 / 2100 pixels at 100 %; a box is 400 x 300 units.
        const double unit = 793.0 / 2100 * zoom;
        const QSizeF box(400 * unit, 300 * unit);
        // The box of that colour once the screen shows it whole.
        const auto shown = [&](const QColor& colour) {
            QRect found;
            const bool whole = QTest::qWaitFor(
                [&] {
                    found = boundsOf(screenshot(), colour);
                    return std::abs(found.width() - box.width()) <= 2 && std::abs(found.height() - box.height()) <= 2;
                },
                kShownWithinMs);
            EXPECT_TRUE(whole) << colour.name().toStdString() << " at " << found.x() << "," << found.y() << " "
                               << found.width() << "x" << found.height();
            return found;
        };
        const QRect red = shown(QColor(255, 0, 0));
        const QRect blue = shown(QColor(0, 0, 255));
        EXPECT_NEAR(red.x(), 100 * unit, 3);
        EXPECT_NEAR(red.y(), 100 * unit, 3);
        EXPECT_NEAR(blue.x() - red.x(), 1400 * unit, 3);
        EXPECT_NEAR(blue.y() - red.y(), 2400 * unit, 3);
    }
}

// On paper too: the printed A4 page holds both boxes at their places in millimetres.
TEST_F(PageViewTest, APageWhoseViewBoxIsNotInPixelsPrintsWhole)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/pdftoppm")))
        GTEST_SKIP() << "no poppler-utils";
    view->addSvg(kTenthsPage);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    view->printer()->setOutputFormat(QPrinter::PdfFormat);
    view->printer()->setOutputFileName(pdf);
    ASSERT_TRUE(view->print());
    run(QStringLiteral("/usr/bin/pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf,
                                              dir.filePath(QStringLiteral("page"))});
    const QImage page(dir.filePath(QStringLiteral("page-1.png")));
    ASSERT_FALSE(page.isNull());
    const double pxPerMm = 96 / 25.4;
    const struct
    {
        QColor colour;
        QRect at;
    } boxes[] = {{QColor(255, 0, 0), QRect(qRound(10 * pxPerMm), qRound(10 * pxPerMm), qRound(40 * pxPerMm), qRound(30 * pxPerMm))},
                 {QColor(0, 0, 255), QRect(qRound(150 * pxPerMm), qRound(250 * pxPerMm), qRound(40 * pxPerMm), qRound(30 * pxPerMm))}};
    for (const auto& b : boxes) {
        const QRect found = boundsOf(page, b.colour);
        EXPECT_NEAR(found.x(), b.at.x(), 3) << b.colour.name().toStdString();
        EXPECT_NEAR(found.y(), b.at.y(), 3) << b.colour.name().toStdString();
        EXPECT_NEAR(found.width(), b.at.width(), 3) << b.colour.name().toStdString();
        EXPECT_NEAR(found.height(), b.at.height(), 3) << b.colour.name().toStdString();
    }
}

// Off screen no OpenGL context can be made and the web engine cannot draw: the page is painted by
// Qt's SVG renderer instead, on its paper at the zoom factor, each box where its SVG puts it.
TEST(PaintedPageView, OffScreenThePageIsPaintedOnItsPaperAtTheZoom)
{
    if (jex::test::onXvfbDisplay() || webEngineCanDraw())
        GTEST_SKIP() << "the web engine draws the page here";
    QSvgPageView view;
    view.resize(1000, 800);
    EXPECT_EQ(view.findChild<QWebEngineSvgView*>(), nullptr);
    auto* painted = view.findChild<QPaintedSvgView*>();
    ASSERT_NE(painted, nullptr);
    EXPECT_TRUE(painted->page().isNull());
    view.addSvg(boxPage(20, 30, "#ff0000"));
    view.addSvg(boxPage(100, 150, "#0000ff"));
    EXPECT_EQ(view.currentPage(), 0);
    // The page's picture as the display shows it: its label holds the picture in its middle.
    const auto shown = [painted] {
        const QImage drawn = painted->widget()->grab().toImage();
        const QSize size = painted->page().size();
        return drawn.copy(QRect(QPoint((drawn.width() - size.width()) / 2, (drawn.height() - size.height()) / 2), size));
    };
    // A box of 40 x 30 mm at x, y mm: its colour 3 pixels inside, the paper's white 3 pixels out
    // (its edges are smoothed).
    const auto expectBox = [](const QImage& page, int x, int y, double zoom, const QColor& colour) {
        const double mm = 3.78 * zoom;
        const QRect box(qRound(x * mm), qRound(y * mm), qRound(40 * mm), qRound(30 * mm));
        for (const QPoint& p : {box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3), box.center()})
            EXPECT_EQ(page.pixelColor(p), colour) << p.x() << "," << p.y() << " zoom " << zoom;
        for (const QPoint& p : {box.topLeft() - QPoint(3, 3), box.bottomRight() + QPoint(3, 3)})
            EXPECT_EQ(page.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y() << " zoom " << zoom;
    };
    // A4 portrait, 210 x 297 mm, in whole pixels.
    EXPECT_EQ(painted->page().size(), QSize(793, 1122));
    expectBox(shown(), 20, 30, 1, QColor(255, 0, 0));
    view.setScaleFactor(0.5);
    EXPECT_EQ(painted->page().size(), QSize(397, 561));
    expectBox(shown(), 20, 30, 0.5, QColor(255, 0, 0));
    view.nextPage();
    expectBox(shown(), 100, 150, 0.5, QColor(0, 0, 255));
    // Ctrl with the wheel turned towards the user zooms out a step, as on the web view.
    view.normalSize();
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(painted->viewport(), &wheel);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 0.9);
    EXPECT_EQ(painted->page().size(), QSize(714, 1010));
    view.clearSvgs();
    EXPECT_TRUE(painted->page().isNull());
}

TEST(PageViewOnScreen, RunsOnAnXvfbDisplay)
{
    if (jex::test::onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the view's tests";
    jex::test::runOnXvfb(QStringLiteral("PageViewTest.*"), 12, jex::test::webEngineVariables());
}

} // namespace
