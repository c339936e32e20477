// The chart as a person meets it, in a real window on an Xvfb display: the mouse events of
// the view, a bar's click and hover as chart events, the bars' drawn heights, a line filled
// point by point, a colour changed after unchanged syncs, and beside plain Qt Charts a spline
// through a value that is no number and bars whose labels repeat.

#include "ui_script_support.h"
#include "support/xvfb_rerun.h"

#include <jex_ui_extra/objects/chart_bar_series_object.h>
#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/chart_pie_series_object.h>
#include <jex_ui_extra/objects/chart_xy_series_object.h>

#include <algorithm>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QChartView>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QValueAxis>
#include <QPen>

namespace jex::test {
namespace {

// A bar chart of one item (5 and 10, solid red, no outline) on the axis 0 to 10, reporting
// its mouse and item events.
class ChartScreen : public UiScript {
protected:
    ChartScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of ChartOnScreen";
        ASSERT_EQ(run("Form f { x = 0; y = 0; width = 400; height = 300;\n"
                      "  Chart c(Chart.CHARTTYPE_BAR) { x = 0; y = 0; width = 400; height = 300;\n"
                      "    function OnClicked(e) { root.out.report(\"Clicked\"); }\n"
                      "    function OnRClicked(e) { root.out.report(\"RClicked\"); }\n"
                      "    function OnLButtonUp(e) { root.out.report(\"LButtonUp\"); }\n"
                      "    function OnRButtonUp(e) { root.out.report(\"RButtonUp\"); }\n"
                      "    function OnItemClicked(e) { root.out.report(\"itemClicked\", e.index, e.series.id, e.item.title);\n"
                      "      if (e.index == 0) { this.removeAllSeries(); root.out.report(\"removed\", e.item.length); } }\n"
                      "    function OnItemHovered(e) { root.out.report(\"itemHovered\", e.state, e.index);\n"
                      "      if (e.state && this.title == \"remove on hover\") { this.removeAllSeries(); root.out.report(\"removed\"); } }\n"
                      "  } }\n"
                      "var s = f.c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([5, 10], \"v\");\n"
                      "var i = s.getItem(0); i.barColor = new Color(255, 0, 0); i.border = new Border(3, 0);\n"
                      "f.c.relayout(); var y = f.c.getAxis(Chart.AXISALIGN_LEFT); out.report(y.min, y.max);\n"),
                  std::vector<std::string>{"0 10"});
        auto* chart = dynamic_cast<objects::charts::ChartObject*>(object("f.c"));
        ASSERT_NE(chart, nullptr);
        mChart = chart->chart();
        mView = chart->chartView()->viewport();
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        settle();
        lines.clear();
    }

    // Lets the window paint and the posted events arrive.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qWait(10);
            while (context().engine().executePostedEvent()) {
            }
        }
    }

    // The plot area in the viewport's coordinates.
    QRect plotArea() const { return mChart->plotArea().toRect(); }
    // The middle of the bar of a category (0 or 1), a little above the axis.
    QPoint bar(int category) const {
        const QRect area = plotArea();
        return QPoint(area.left() + area.width() * (1 + 2 * category) / 4, area.bottom() - 10);
    }

    QtCharts::QChart* mChart = nullptr;
    QWidget* mView = nullptr;
};

TEST_F(ChartScreen, ARightPressRaisesNothingAndItsReleaseRButtonUp) {
    const QPoint empty(bar(0).x(), plotArea().top() + 10);
    QTest::mousePress(mView, Qt::RightButton, Qt::NoModifier, empty);
    settle();
    EXPECT_EQ(lines, std::vector<std::string>{});
    QTest::mouseRelease(mView, Qt::RightButton, Qt::NoModifier, empty);
    settle();
    EXPECT_EQ(lines, std::vector<std::string>{"\"RButtonUp\""});
}

// The press comes onto the bar, whose hover is heard at once; the click comes after the release.
TEST_F(ChartScreen, ABarClickIsPostedToTheChart) {
    QTest::mouseClick(mView, Qt::LeftButton, Qt::NoModifier, bar(1));
    settle();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"Clicked\"", "\"itemHovered\" true 1", "\"LButtonUp\"",
                                               "\"itemClicked\" 1 0 \"v\""}));
}

TEST_F(ChartScreen, HoveringABarEntersAndLeavesIt) {
    QTest::mouseMove(mView, QPoint(plotArea().left() + 2, plotArea().top() + 2));
    settle();
    lines.clear();
    QTest::mouseMove(mView, bar(0));
    settle();
    QTest::mouseMove(mView, QPoint(bar(0).x(), plotArea().top() + 5));
    settle();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"itemHovered\" true 0", "\"itemHovered\" false 0"}));
}

// A receiver connected after the chart's own sees the signal before the script does: the
// script's event is posted, not sent from inside the signal.
TEST_F(ChartScreen, TheScriptSeesAClickOnlyAfterQtChartsSignalHasReturned) {
    auto* series = qobject_cast<QtCharts::QAbstractBarSeries*>(mChart->series().value(0));
    ASSERT_NE(series, nullptr);
    std::size_t linesAtSignal = 0;
    bool signalled = false;
    QObject::connect(series, &QtCharts::QAbstractBarSeries::clicked, series, [&] {
        linesAtSignal = lines.size();
        signalled = true;
    });
    QTest::mouseClick(mView, Qt::LeftButton, Qt::NoModifier, bar(1));
    settle();
    ASSERT_TRUE(signalled);
    const auto clicked = std::find(lines.begin(), lines.end(), std::string("\"itemClicked\" 1 0 \"v\""));
    ASSERT_NE(clicked, lines.end());
    EXPECT_GE(static_cast<std::size_t>(clicked - lines.begin()), linesAtSignal);
}

// A hover is sent, as every series class declares it (and a click posted): the script has heard
// it when a receiver connected after the chart's own sees Qt Charts' signal.
TEST_F(ChartScreen, TheScriptHearsAHoverInsideQtChartsSignal) {
    using namespace objects::charts;
    for (const ClassSpec* spec :
         {&ChartBarSeriesObject::spec(), &ChartPieSeriesObject::spec(), &ChartXYSeriesObject::spec()}) {
        std::vector<std::string> models;
        for (const EventSpec& e : spec->events())
            models.push_back(e.name().str().q_str().toStdString() + (e.model() == EventModel::Send ? " sent" : " posted"));
        EXPECT_EQ(models, (std::vector<std::string>{"ItemClicked posted", "ItemHovered sent"}))
            << spec->name().str().q_str().toStdString();
    }
    auto* series = qobject_cast<QtCharts::QAbstractBarSeries*>(mChart->series().value(0));
    ASSERT_NE(series, nullptr);
    QTest::mouseMove(mView, QPoint(plotArea().left() + 2, plotArea().top() + 2));
    settle();
    lines.clear();
    std::vector<std::string> linesAtSignal;
    QObject::connect(series, &QtCharts::QAbstractBarSeries::hovered, series, [&](bool state) {
        if (state)
            linesAtSignal = lines;
    });
    QTest::mouseMove(mView, bar(1));
    settle();
    EXPECT_EQ(linesAtSignal, std::vector<std::string>{"\"itemHovered\" true 1"});
}

// A hover's handler runs inside Qt Charts' signal and may still remove the series whose bar
// emitted it: the bar's items go only after the signal has returned.
TEST_F(ChartScreen, AHoverHandlerMayRemoveTheSeriesOfTheBar) {
    ASSERT_EQ(run("f.c.title = \"remove on hover\";\n"), std::vector<std::string>{});
    QTest::mouseMove(mView, QPoint(plotArea().left() + 2, plotArea().top() + 2));
    settle();
    lines.clear();
    QTest::mouseMove(mView, bar(0));
    settle();
    EXPECT_EQ(lines, (std::vector<std::string>{"\"itemHovered\" true 0", "\"removed\""}));
    EXPECT_TRUE(mChart->series().isEmpty());
    // The emptied chart still takes the pointer.
    QTest::mouseMove(mView, bar(1));
    settle();
    EXPECT_EQ(lines.size(), 2u);
}

// The handler runs after Qt Charts' signal has returned, so it may remove the series whose
// bar emitted it (the fixture's handler does for the first bar).
TEST_F(ChartScreen, AHandlerMayRemoveTheSeriesOfTheClickedBar) {
    QTest::mouseClick(mView, Qt::LeftButton, Qt::NoModifier, bar(0));
    settle();
    EXPECT_EQ(lines.back(), "\"removed\" 0");
    EXPECT_TRUE(mChart->series().isEmpty());
}

// The red run of a column of the screenshot, in pixels.
int redRun(const QImage& image, int x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
    return count;
}

TEST_F(ChartScreen, BarsStandInProportionToThePlotAreasHeight) {
    const QPoint origin = mView->mapToGlobal(QPoint(0, 0));
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, origin.x(), origin.y(), mView->width(), mView->height())
                            .toImage();
    ASSERT_EQ(shot.size(), mView->size());
    const double height = mChart->plotArea().height();
    EXPECT_NEAR(redRun(shot, bar(0).x()), height * 0.5, 1.0);
    EXPECT_NEAR(redRun(shot, bar(1).x()), height, 1.0);
}

// Two line charts of one size side by side: "a" filled by a script point by point over two
// scripts with a window paint between them, "b" given the same points at once.
class ChartLineScreen : public UiScript {
protected:
    ChartLineScreen() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}

    void SetUp() override {
        if (!onXvfbDisplay())
            GTEST_SKIP() << "runs on the Xvfb display of ChartOnScreen";
    }

    QImage shot(const char* path) {
        auto* chart = dynamic_cast<objects::charts::ChartObject*>(object(path));
        if (!chart)
            return {};
        QWidget* view = chart->chartView()->viewport();
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), view->width(), view->height()).toImage();
    }

    QtCharts::QChart* chart(const char* path) {
        auto* object = dynamic_cast<objects::charts::ChartObject*>(this->object(path));
        return object ? object->chart() : nullptr;
    }

    void paint() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qWait(10);
        }
    }
};

TEST_F(ChartLineScreen, ALineAddedPointByPointIsDrawnAsTheSamePointsGivenAtOnce) {
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 640; height = 300;\n"
                  "  Chart a(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 260; title = \"line\"; }\n"
                  "  Chart b(Chart.CHARTTYPE_XY) { x = 320; y = 0; width = 300; height = 260; title = \"line\"; } }\n"
                  "var p = g.a.createSeries(Chart.SERIESTYPE_LINE); p.color = \"#ff0000\"; p.width = 2;\n"
                  "var q = g.b.createSeries(Chart.SERIESTYPE_LINE); q.color = \"#ff0000\"; q.width = 2;\n"
                  "function fix(c) { var x = c.getAxis(Chart.AXISALIGN_BOTTOM); x.min = 0; x.max = 400;\n"
                  "  var y = c.getAxis(Chart.AXISALIGN_LEFT); y.min = 0; y.max = 100; }\n"
                  "fix(g.a); fix(g.b);\n"
                  "for (var i = 0; i < 200; i++) p.addItem(i, (i * 37) % 100);\n"),
              std::vector<std::string>{});
    base().move(0, 0);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    paint();
    ASSERT_EQ(run("var p = g.a.getSeries(0); for (var i = 200; i < 400; i++) p.addItem(i, (i * 37) % 100);\n"
                  "p.insertItem(10, 9.5, 50); p.removeItem(11);\n"),
              std::vector<std::string>{});
    QVector<QPointF> points;
    for (int i = 0; i < 400; ++i)
        points.append(QPointF(i, (i * 37) % 100));
    points[10] = QPointF(9.5, 50);
    ASSERT_NE(chart("g.b"), nullptr);
    ASSERT_EQ(chart("g.b")->series().size(), 1);
    static_cast<QtCharts::QXYSeries*>(chart("g.b")->series().front())->replace(points);
    paint();
    ASSERT_EQ(chart("g.a")->plotArea(), chart("g.b")->plotArea());
    const QImage byPoints = shot("g.a");
    const QImage atOnce = shot("g.b");
    ASSERT_FALSE(byPoints.isNull());
    ASSERT_EQ(byPoints.size(), atOnce.size());
    int red = 0;
    int differing = 0;
    for (int y = 0; y < byPoints.height(); ++y)
        for (int x = 0; x < byPoints.width(); ++x) {
            const QColor c = byPoints.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            differing += byPoints.pixel(x, y) != atOnce.pixel(x, y);
        }
    EXPECT_GT(red, 2000) << "the line is drawn";
    EXPECT_EQ(differing, 0);
}

// Chart "a" drawn red and synchronised again and again unchanged, with paints between, then
// turned blue, shows exactly what chart "b", blue from the start, shows: line and legend marker.
TEST_F(ChartLineScreen, AColourChangedAfterUnchangedSyncsIsDrawnInLineAndLegend) {
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 640; height = 300;\n"
                  "  Chart a(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 260; title = \"line\"; }\n"
                  "  Chart b(Chart.CHARTTYPE_XY) { x = 320; y = 0; width = 300; height = 260; title = \"line\"; } }\n"
                  "var p = g.a.createSeries(Chart.SERIESTYPE_LINE); p.color = \"#ff0000\"; p.width = 3;\n"
                  "var q = g.b.createSeries(Chart.SERIESTYPE_LINE); q.color = \"#0000ff\"; q.width = 3;\n"
                  "function fix(c) { var x = c.getAxis(Chart.AXISALIGN_BOTTOM); x.min = 0; x.max = 100;\n"
                  "  var y = c.getAxis(Chart.AXISALIGN_LEFT); y.min = 0; y.max = 100; }\n"
                  "fix(g.a); fix(g.b);\n"
                  "for (var i = 0; i < 100; i++) { p.addItem(i, (i * 37) % 100); q.addItem(i, (i * 37) % 100); }\n"),
              std::vector<std::string>{});
    base().move(0, 0);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    paint();
    const auto redPixels = [](const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    ASSERT_GT(redPixels(shot("g.a")), 500) << "drawn red first";
    for (int i = 0; i < 5; ++i) {
        context().objectManager().regSync(object("g.a")->handleId());
        sync();
        paint();
    }
    ASSERT_EQ(run("g.a.getSeries(0).color = \"#0000ff\";\n"), std::vector<std::string>{});
    paint();
    const QImage turned = shot("g.a");
    const QImage blue = shot("g.b");
    ASSERT_FALSE(turned.isNull());
    ASSERT_EQ(turned.size(), blue.size());
    int bluePixels = 0;
    int differing = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x) {
            const QColor c = turned.pixelColor(x, y);
            bluePixels += c.blue() > 200 && c.red() < 80 && c.green() < 80;
            differing += turned.pixel(x, y) != blue.pixel(x, y);
        }
    EXPECT_EQ(redPixels(turned), 0);
    EXPECT_GT(bluePixels, 500);
    EXPECT_EQ(differing, 0);
}

// A stacked bar chart keeps a category for each of its three columns at its relayout, with the
// names the script gave them, and all three stacks are drawn, red below blue.
TEST_F(ChartLineScreen, AStackedBarChartKeepsEveryColumnAtItsRelayout) {
    ASSERT_EQ(run("Form g { x = 0; y = 0; width = 400; height = 300;\n"
                  "  Chart c(Chart.CHARTTYPE_BAR) { x = 0; y = 0; width = 400; height = 300; } }\n"
                  "var s = g.c.createSeries(Chart.SERIESTYPE_STACKEDBAR); s.addItem([1, 2, 3]); s.addItem([3, 2, 1]);\n"
                  "var a = s.getItem(0); a.barColor = new Color(255, 0, 0); a.border = new Border(0, 0);\n"
                  "var b = s.getItem(1); b.barColor = new Color(0, 0, 255); b.border = new Border(0, 0);\n"
                  "var x = g.c.getAxis(Chart.AXISALIGN_BOTTOM); x.strings = [\"one\", \"two\", \"three\"];\n"
                  "g.c.relayout();\n"
                  "out.report(x.strings.length, x.strings[2] + \"\", g.c.getAxis(Chart.AXISALIGN_LEFT).max);\n"),
              std::vector<std::string>{"3 \"three\" 4"});
    base().move(0, 0);
    base().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
    paint();
    QtCharts::QChart* c = chart("g.c");
    ASSERT_NE(c, nullptr);
    const QRect area = c->plotArea().toRect();
    const QImage image = shot("g.c");
    ASSERT_FALSE(image.isNull());
    // Each column's stack fills the plot area's height: red values 1, 2, 3 below blue 3, 2, 1.
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const int x = area.left() + area.width() * (1 + 2 * column) / 6;
        int red = 0, blue = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor p = image.pixelColor(x, y);
            red += p.red() > 200 && p.green() < 80 && p.blue() < 80;
            blue += p.blue() > 200 && p.red() < 80 && p.green() < 80;
        }
        EXPECT_NEAR(red, area.height() * (column + 1) / 4.0, 3.0);
        EXPECT_NEAR(blue, area.height() * (3 - column) / 4.0, 3.0);
    }
}

// A plain Qt chart of the given series on the axes x and 0 to yMax, without a legend, drawn
// smoothly as the runtime's charts are, in a view of the given size at `at` of the screen.
struct PlainChart {
    PlainChart(QtCharts::QAbstractSeries* series, QtCharts::QAbstractAxis* x, double yMax, const QSize& size,
               const QPoint& at) {
        chart->addSeries(series);
        chart->addAxis(x, Qt::AlignBottom);
        auto* y = new QtCharts::QValueAxis;
        y->setRange(0, yMax);
        chart->addAxis(y, Qt::AlignLeft);
        series->attachAxis(x);
        series->attachAxis(y);
        chart->legend()->hide();
        view.setRenderHint(QPainter::Antialiasing);
        view.setWindowFlag(Qt::FramelessWindowHint);
        view.resize(size);
        view.move(at);
        view.show();
    }
    QImage shot() {
        QWidget* v = view.viewport();
        const QPoint origin = v->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), v->width(), v->height()).toImage();
    }
    QtCharts::QChart* chart = new QtCharts::QChart;
    QtCharts::QChartView view{chart};
};

bool isRed(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

// Whether the picture is red within two pixels of the point.
bool redNear(const QImage& image, const QPointF& at) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && isRed(image.pixelColor(p)))
                return true;
        }
    return false;
}

// The places of the series' values in the chart's view.
std::vector<QPointF> curvePlaces(QtCharts::QChart& chart, QtCharts::QAbstractSeries* series,
                                 const std::vector<QPointF>& values) {
    std::vector<QPointF> places;
    for (const QPointF& value : values)
        places.push_back(chart.mapToPosition(value, series));
    return places;
}

// A spline through 40 values of which one is no finite number draws its curve through each
// of the others, as plain Qt Charts draws the same values.
TEST_F(ChartLineScreen, ASplineDrawsItsCurveThroughTheFiniteValues) {
    std::vector<QPointF> finite;
    for (int i = 0; i < 40; ++i)
        if (i != 20)
            finite.emplace_back(i, (i * 37) % 100);
    auto* spline = new QtCharts::QSplineSeries;
    spline->setPen(QPen(QColor(255, 0, 0), 2));
    for (const QPointF& p : finite)
        spline->append(p);
    auto* axis = new QtCharts::QValueAxis;
    axis->setRange(0, 40);
    PlainChart plain(spline, axis, 100, QSize(300, 260), QPoint(320, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.view));
    paint();
    const QImage plainShot = plain.shot();
    for (const QPointF& at : curvePlaces(*plain.chart, spline, finite))
        ASSERT_TRUE(redNear(plainShot, at)) << "plain Qt Charts draws no curve at " << at.x() << ", " << at.y();

    for (const char* bad : {"Math.acos(2)", "-Math.log(0)", "Math.log(0)"}) {
        SCOPED_TRACE(bad);
        ASSERT_EQ(run(std::string("Form g { x = 0; y = 0; width = 300; height = 260;\n"
                                  "  Chart a(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 260; } }\n"
                                  "var p = g.a.createSeries(Chart.SERIESTYPE_SPLINE); p.color = \"#ff0000\"; p.width = 2;\n"
                                  "p.markerVisible = false;\n"
                                  "var x = g.a.getAxis(Chart.AXISALIGN_BOTTOM); x.min = 0; x.max = 40;\n"
                                  "var y = g.a.getAxis(Chart.AXISALIGN_LEFT); y.min = 0; y.max = 100;\n"
                                  "for (var i = 0; i < 40; i++) p.addItem(i, i == 20 ? ") +
                          bad + " : (i * 37) % 100);\n"
                                "out.report(p.getItems().X.length);\n"),
                  std::vector<std::string>{"40"});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        paint();
        QtCharts::QChart* ours = chart("g.a");
        ASSERT_NE(ours, nullptr);
        const QImage drawn = shot("g.a");
        int missed = 0;
        for (const QPointF& at : curvePlaces(*ours, ours->series().front(), finite))
            missed += !redNear(drawn, at);
        EXPECT_EQ(missed, 0) << "places of the curve not drawn";
        run("g.delete();\n");
    }
}

// Bar labels that are numbers, or four equal ones, leave each of four columns its own category:
// four bars stand where plain Qt Charts draws them with four labels of their own.
TEST_F(ChartLineScreen, EveryColumnKeepsItsCategoryWhateverItsLabel) {
    auto* set = new QtCharts::QBarSet(QStringLiteral("data"));
    set->append({4, 3, 2, 1});
    set->setColor(QColor(255, 0, 0));
    set->setBorderColor(QColor(255, 0, 0));
    auto* bars = new QtCharts::QBarSeries;
    bars->append(set);
    auto* axis = new QtCharts::QBarCategoryAxis;
    axis->append({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    PlainChart plain(bars, axis, 4, QSize(300, 260), QPoint(320, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.view));
    paint();
    // The middles of the red runs along a row just above the axis, as parts of the plot area's
    // width: one for each bar.
    const auto bars_ = [](const QImage& image, const QRect& area) {
        std::vector<double> middles;
        int start = -1;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            const bool red = x <= area.right() && isRed(image.pixelColor(x, area.bottom() - 3));
            if (red && start < 0)
                start = x;
            if (!red && start >= 0) {
                middles.push_back(((start + x - 1) / 2.0 - area.left()) / area.width());
                start = -1;
            }
        }
        return middles;
    };
    const std::vector<double> expected = bars_(plain.shot(), plain.chart->plotArea().toRect());
    ASSERT_EQ(expected.size(), 4u);
    for (const char* labels : {"[\"1\", \"2\"]", "[\"x\", \"x\", \"x\", \"x\"]"}) {
        SCOPED_TRACE(labels);
        ASSERT_EQ(run(std::string("Form g { x = 0; y = 0; width = 300; height = 260;\n"
                                  "  Chart c(Chart.CHARTTYPE_BAR) { x = 0; y = 0; width = 300; height = 260; } }\n"
                                  "var s = g.c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([4, 3, 2, 1]);\n"
                                  "var a = s.getItem(0); a.barColor = new Color(255, 0, 0); a.border = new Border(0, 0);\n"
                                  "var x = g.c.getAxis(Chart.AXISALIGN_BOTTOM); x.strings = ") +
                          labels + ";\n g.c.relayout(); out.report(x.strings.length);\n"),
                  std::vector<std::string>{"4"});
        base().move(0, 0);
        base().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&base()));
        paint();
        QtCharts::QChart* ours = chart("g.c");
        ASSERT_NE(ours, nullptr);
        const std::vector<double> drawn = bars_(shot("g.c"), ours->plotArea().toRect());
        ASSERT_EQ(drawn.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(drawn[i], expected[i], 0.02) << i;
        run("g.delete();\n");
    }
}

// Runs the tests above on a display of their own.
TEST(ChartOnScreen, IsDrawnOnAnXvfbDisplay) {
    if (onXvfbDisplay())
        GTEST_SKIP() << "the program on the display runs the screen tests";
    runOnXvfb(QStringLiteral("ChartScreen.*:ChartLineScreen.*"), 13);
}

} // namespace
} // namespace jex::test
