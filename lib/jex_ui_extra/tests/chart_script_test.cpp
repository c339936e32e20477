// The chart family as scripts use it in a window actor: chart types and their axes, series
// kinds and ids, handles of removed series, relayout ranges, bar items, XY and pie series,
// and the script errors of bad input.

#include "ui_script_support.h"

#include "support/log_capture.h"

#include <jex_ui_extra/objects/chart_object.h>

#include <QCoreApplication>
#include <QImage>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QXYSeries>

namespace jex::test {
namespace {

class ChartScript : public UiScript {
protected:
    ChartScript() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
};

class ChartScriptCases : public ChartScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ChartScriptCases, Report) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

#define MULTI "var c = new Chart(Chart.CHARTTYPE_MULTI);\n"
#define BAR "var c = new Chart(Chart.CHARTTYPE_BAR);\n"
#define XY "var c = new Chart(Chart.CHARTTYPE_XY);\n"
#define PIE "var c = new Chart(Chart.CHARTTYPE_PIE);\n"

INSTANTIATE_TEST_SUITE_P(
    Charts, ChartScriptCases,
    ::testing::Values(
        ScriptCase{"AMultiChartHasAStringAxisAndTwoValueAxes",
                   MULTI "out.report(c.chartType, c.getAxis(Chart.AXISALIGN_BOTTOM).type, c.legend.alignment);\n"
                         "var l = c.getAxis(Chart.AXISALIGN_LEFT); var r = c.getAxis(Chart.AXISALIGN_RIGHT);\n"
                         "out.report(l.type, l.min, l.max, l.alignment, r.type, r.min, r.max, r.alignment);\n",
                   {"10 2 4", "1 0 100 1 1 0 100 2"}},
        ScriptCase{"ChartTypeThreeIsRefused", "var c = new Chart(3);\n",
                   {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        ScriptCase{"AnXYChartHasNoTopAxis", XY "c.getAxis(Chart.AXISALIGN_TOP);\n",
                   {"! JEX::Common::Chart::Chart-1:1 General_AxisNotFound"}},
        ScriptCase{"ASecondBarSeriesIsRefused", BAR "c.createSeries(Chart.SERIESTYPE_BAR);\nc.createSeries(Chart.SERIESTYPE_BAR);\n",
                   {"! JEX::Common::Chart::Chart-1:4 General_NotPermittedOperation"}},
        ScriptCase{"SeriesTypeOneIsNoSeries", MULTI "c.createSeries(1);\n", {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"NullAxesAreInvalidArguments", XY "c.createSeries(Chart.SERIESTYPE_LINE, null, null);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"AnUnknownIdIsNoSeries", XY "c.getSeries(4);\n",
                   {"! JEX::Common::Chart::Chart-1:3 General_SeriesNotFound"}},
        ScriptCase{"IdsCountInAddOrderAndStartAgainAfterRemovingAll",
                   MULTI "var a = c.createSeries(Chart.SERIESTYPE_LINE); var b = c.createSeries(Chart.SERIESTYPE_SPLINE);\n"
                         "var s = c.createSeries(Chart.SERIESTYPE_SCATTER); out.report(a.id, b.id, s.id, c.getSeries(1).type);\n"
                         "c.removeAllSeries(); out.report(a.id, a.opacity, a.type, a.visible);\n"
                         "out.report(c.createSeries(Chart.SERIESTYPE_BAR).id, c.getSeries().type);\n",
                   {"0 1 2 7", "-1 0 0 false", "0 2"}},
        ScriptCase{"AGoneSeriesRefusesItsSetters",
                   XY "var a = c.createSeries(Chart.SERIESTYPE_LINE); c.removeAllSeries(); a.opacity = 0.5;\n",
                   {"! JEX::Common::Chart-1:1 General_InvalidAccessor"}},
        // Relayout: without normalising the range takes in zero.
        ScriptCase{"RelayoutFitsTheValueAxesToTheirSeries",
                   XY "var s = c.createSeries(Chart.SERIESTYPE_LINE); s.addItem(1, 5); s.addItem(2, 10);\n"
                      "var y = c.getAxis(Chart.AXISALIGN_LEFT); var x = c.getAxis(Chart.AXISALIGN_BOTTOM);\n"
                      "c.relayout(); out.report(y.min, y.max, x.min, x.max); c.relayout(true); out.report(y.min, y.max);\n"
                      "s.truncate(); s.addItem(0, 7); c.relayout(); out.report(y.min, y.max);\n"
                      "c.relayout(true); out.report(y.min, y.max);\n"
                      "s.truncate(); s.addItem(0, -3); s.addItem(1, -1); c.relayout(); out.report(y.min, y.max);\n"
                      "s.truncate(); c.relayout(); out.report(y.min, y.max);\n",
                   {"0 10 0 2", "5 10", "0 7.5", "6.5 7.5", "-3 0", "-3 0"}},
        // NaN (acos 2) and infinities (log 0) are no values an axis can reach.
        ScriptCase{"NonFiniteValuesStayOutOfTheRange",
                   XY "var s = c.createSeries(Chart.SERIESTYPE_LINE); s.addItem(1, 5); s.addItem(2, -Math.log(0));\n"
                      "s.addItem(3, Math.acos(2)); s.addItem(Math.log(0), 3); s.addItem(4, 10);\n"
                      "var y = c.getAxis(Chart.AXISALIGN_LEFT); var x = c.getAxis(Chart.AXISALIGN_BOTTOM);\n"
                      "c.relayout(); out.report(y.min, y.max, x.min, x.max); c.relayout(true); out.report(y.min, y.max);\n",
                   {"0 10 0 4", "3 10"}},
        // A missing value is an empty bar in its own category: the later bars stay where they are.
        ScriptCase{"AMissingBarValueKeepsItsCategory",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1, Math.acos(2), 3]);\n"
                       "var i = s.getItem(0); i.add(-Math.log(0)); i.add([Math.acos(2), 6]); i.insert(0, Math.acos(2));\n"
                       "i.replace(1, Math.log(0)); out.report(i.length, i.at(0), i.at(1), i.at(2), i.at(3), i.at(6));\n"
                       "var t = new CsvDocument(); t.parse(\"n,nan,2\\n\"); s.load(t); out.report(s.getItem(\"n\").length);\n"
                       "c.relayout(); out.report(c.getAxis(Chart.AXISALIGN_BOTTOM).strings.length, c.getAxis(Chart.AXISALIGN_LEFT).max);\n",
                   {"7 0 0 0 3 6", "2", "7 6"}},
        ScriptCase{"StackedBarsReachFromTheNegativeToThePositiveSums",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_STACKEDBAR); s.addItem([1, 2]); s.addItem([3, -4]);\n"
                       "c.relayout(); var y = c.getAxis(Chart.AXISALIGN_LEFT); out.report(y.min, y.max);\n"
                       "var b = c.getAxis(Chart.AXISALIGN_BOTTOM).strings; out.report(b.length, b[0] + \"\", b[1] + \"\");\n",
                   {"-4 4", "2 \"0\" \"1\""}},
        ScriptCase{"PercentBarsReachAHundred",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_PERCENTBAR); s.addItem([1, 2]);\n"
                       "c.relayout(); var y = c.getAxis(Chart.AXISALIGN_LEFT); out.report(y.min, y.max);\n",
                   {"0 100"}},
        ScriptCase{"BarCategoriesCountTheLongestItem",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1, 2, 3]); s.addItem([1, 2, 3, 4, 5]);\n"
                       "c.relayout(); var b = c.getAxis(Chart.AXISALIGN_BOTTOM).strings;\n"
                       "out.report(b.length, b[0] + \"\", b[4] + \"\");\n",
                   {"5 \"0\" \"4\""}},
        // The script's own labels stay at every relayout, of a standard or a stacked series, and
        // only the categories without one are numbered.
        ScriptCase{"RelayoutKeepsTheLabelsTheScriptGave",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1, 2, 3, 4]);\n"
                       "var x = c.getAxis(Chart.AXISALIGN_BOTTOM); x.strings = [\"Q1\", \"Q2\", \"\"];\n"
                       "c.relayout(); c.relayout(true); var b = x.strings;\n"
                       "out.report(b.length, b[0] + \"\", b[1] + \"\", b[2] + \"\", b[3] + \"\");\n"
                       "var t = new Chart(Chart.CHARTTYPE_BAR); var st = t.createSeries(Chart.SERIESTYPE_STACKEDBAR);\n"
                       "st.addItem([1, 2, 3]); st.addItem([4, 5, 6]); var y = t.getAxis(Chart.AXISALIGN_BOTTOM);\n"
                       "y.strings = [\"Q1\", \"Q2\", \"Q3\"]; t.relayout(); b = y.strings;\n"
                       "out.report(b.length, b[0] + \"\", b[1] + \"\", b[2] + \"\");\n",
                   {"4 \"Q1\" \"Q2\" \"2\" \"3\"", "3 \"Q1\" \"Q2\" \"Q3\""}},
        // Qt's category axis takes equal texts for one category: each column keeps its own.
        ScriptCase{"EqualLabelsAndNumbersAmongThemKeepACategoryAColumn",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1, 2, 3, 4]);\n"
                       "var x = c.getAxis(Chart.AXISALIGN_BOTTOM); x.strings = [\"1\", \"2\"]; c.relayout(); var b = x.strings;\n"
                       "out.report(b.length, b[0] + \"\", b[1] + \"\", b[2] + \"\", b[3] + \"\");\n"
                       "x.strings = [\"q\", \"q\", \"q\", \"q\"]; out.report(x.strings.length);\n"
                       "c.relayout(); b = x.strings; out.report(b.length, b[0] + \"\", b[3] + \"\");\n",
                   {"4 \"1\" \"2\" \"2\" \"3\"", "4", "4 \"q\" \"q\""}},
        // A spline keeps every value the script gave, one that is no number among them.
        ScriptCase{"ASplineKeepsItsValuesThatAreNoNumbers",
                   XY "var s = c.createSeries(Chart.SERIESTYPE_SPLINE); s.addItem(1, 5); s.addItem(2, Math.acos(2));\n"
                      "s.addItem(3, 7); s.insertItem(1, 1.5, -Math.log(0)); var p = s.getItems();\n"
                      "out.report(p.X.length, p.Y[1] + 0 > 1e308, p.Y[2] + 0 == p.Y[2] + 0, p.Y[3] + 0);\n"
                      "s.removeItem(0); out.report(s.getItems().Y[0] + 0 > 1e308);\n"
                      "s.removeItem(3, 7); out.report(s.getItems().X.length); s.truncate(); out.report(s.getItems().X.length);\n",
                   {"4 true false 7", "true", "2", "0"}},
        // Bar items.
        ScriptCase{"ANewBarItemIsAWhiteOutlinedDataRow",
                   "var i = new ChartBarItem(); var b = i.border;\n"
                   "out.report(i.title, i.length, b.width, b.color.r, b.color.g, b.color.b, b.color.a);\n"
                   "i.add(5); i.add([1, 2, 3]); i.insert(i.length, 9); out.report(i.length, i.at(0), i.at(4));\n",
                   {"\"data\" 0 1 255 255 255 255", "5 5 9"}},
        ScriptCase{"AnItemRefusesAPositionPastItsEnd", "var i = new ChartBarItem(); i.add(1); i.insert(i.length + 1, 2);\n",
                   {"! SYS-24:1 ArrayAccess_IndexOutOfBounds"}},
        ScriptCase{"ArraysAddLabelledItems",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1]); s.addItem([2]); s.addItem([3], 5);\n"
                       "var items = s.getItems(); out.report(items.length, items[0].title, items[1].title, items[2].title);\n"
                       "out.report(s.getItem(\"Data1\").at(0), s.getItem(7).title, s.removeItem(items[0]), s.getItems().length);\n",
                   {"3 \"Data0\" \"Data1\" \"5\"", "2 \"data\" true 2"}},
        ScriptCase{"ABarTableLoadsOneItemPerRow",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); var t = new CsvDocument(); t.parse(\"a,1,x\\nb,3,4\\n\");\n"
                       "s.load(t); out.report(s.getItem(\"a\").at(1), s.getItem(\"b\").at(0), s.getItems().length);\n",
                   {"0 3 2"}},
        ScriptCase{"AOneColumnTableIsNoBarData",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); var t = new CsvDocument(); t.parse(\"a\\nb\\n\");\n"
                       "s.load(t);\n",
                   {"! JEX::Common::Chart::CSVDocument-1:2 General_InvalidData"}},
        // XY series.
        ScriptCase{"LinesAndScattersStartWithTheirWidths",
                   XY "var l = c.createSeries(Chart.SERIESTYPE_LINE); var s = c.createSeries(Chart.SERIESTYPE_SCATTER);\n"
                      "out.report(l.width, s.width); s.width = 4; out.report(s.width);\n",
                   {"2 15", "4"}},
        ScriptCase{"AddItemTakesTwoNumbersOnALiveSeries",
                   XY "var l = c.createSeries(Chart.SERIESTYPE_LINE); l.addItem(\"3\", true); var p = l.getItems();\n"
                      "out.report(p.X.length, p.X[0] + 0, p.Y[0] + 0);\n"
                      "try { l.addItem(1); } catch (e) { out.report(e.message); }\n"
                      "try { l.addItem(1, 2, 3); } catch (e) { out.report(e.message); }\n"
                      "out.report(l.getItems().X.length); c.removeAllSeries(); l.addItem(1, 2);\n",
                   {"1 3 1", "\"MethodAccess_TooFewArgs(JEX::Common::Charts::ChartXYSeries, addItem)\"",
                    "\"MethodAccess_TooManyArgs(JEX::Common::Charts::ChartXYSeries, addItem)\"", "1",
                    "! JEX::Common::Chart-1:1 General_InvalidAccessor"}},
        ScriptCase{"AnXYTableAppendsItsPoints",
                   XY "var l = c.createSeries(Chart.SERIESTYPE_LINE); l.addItem(0, 0); var t = new CsvDocument();\n"
                      "t.parse(\"1,2\\n3,abc\\n\"); l.load(t); var p = l.getItems();\n"
                      "out.report(p.X.length, p.X[1] + 0, p.Y[1] + 0, p.X[2] + 0, p.Y[2] + 0);\n",
                   {"3 1 2 3 0"}},
        // Pie series.
        ScriptCase{"PieLabelsShowTheShares",
                   PIE "var p = c.createSeries(Chart.SERIESTYPE_PIE); p.addItem(\"Apples %.0%\", 30); p.addItem(\"Pears %.0%\", 90);\n"
                       "out.report(p.getItem(0).label, p.getItem(\"Apples 25%\").value, p.getItem(\"Pears 75%\").value);\n"
                       "out.report(p.getItem(\"Pears %.0%\").value, p.getItems().length);\n"
                       "p.addItem(new ChartPieItem(1234567, \"%v\")); out.report(p.getItem(\"1.23457e+06\").value);\n"
                       "p.pieSize = 0.5; p.holeSize = 0.8; out.report(p.pieSize, p.holeSize);\n",
                   {"\"Apples %.0%\" 30 90", "0 2", "1234567", "0.5 0.8"}},
        ScriptCase{"PieItemsGoInOnceAndComeOutOnce",
                   PIE "var p = c.createSeries(Chart.SERIESTYPE_PIE); var a = new ChartPieItem(1, \"a\"); p.addItem(a); p.addItem(a);\n"
                       "var b = new ChartPieItem(2, \"b\"); out.report(p.getItems().length, p.insertItem(0, a), p.insertItem(0, b));\n"
                       "out.report(p.getItem(0).value, p.removeItem(b), p.removeItem(b), b.value, p.truncate(), p.getItems().length);\n",
                   {"1 false true", "2 true false 0 true 0"}},
        ScriptCase{"APieIndexPastTheSlicesIsInvalid",
                   PIE "var p = c.createSeries(Chart.SERIESTYPE_PIE); p.addItem(\"a\", 1); p.getItem(1);\n",
                   {"! SYS-23:5 MethodAccess_InvalidArgs"}},
        ScriptCase{"ABorderOfWidthZeroRemovesTheOutline",
                   "var i = new ChartBarItem(\"x\"); i.border = new Border(3, 0, new Color(255, 0, 0));\n"
                   "out.report(i.title, i.border.width); i.border = new Border(3, 2, new Color(0, 0, 255));\n"
                   "out.report(i.border.width, i.border.color.b, i.border.color.r);\n",
                   {"\"x\" 0", "2 255 0"}},
        ScriptCase{"AnItemOfARemovedSetIsAHusk",
                   BAR "var s = c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([1, 2]); var i = s.getItem(0);\n"
                       "s.truncate(); out.report(i.length, i.title); i.add(1);\n",
                   {"0 \"\"", "! JEX::Common::Chart-1:1 General_InvalidAccessor"}},
        ScriptCase{"APieItemRefusesANegativeLabelDistance", "var i = new ChartPieItem(); i.labelDistance = -0.1;\n",
                   {"! SYS-22:5 PropertyAccess_OutOfRange(JEX::Common::Charts::ChartPieItem, labelDistance)"}},
        ScriptCase{"ASecondPieIsRefused", PIE "c.createSeries(Chart.SERIESTYPE_PIE); c.createSeries(Chart.SERIESTYPE_PIE);\n",
                   {"! JEX::Common::Chart::Chart-1:4 General_NotPermittedOperation"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.what); });

// What the script cannot read back: the chart's title, the line's pen and the pie's drawn size.
class ChartWidgets : public ChartScript {
protected:
    QtCharts::QChart* chart(const char* path) {
        auto* object = dynamic_cast<objects::charts::ChartObject*>(this->object(path));
        return object ? object->chart() : nullptr;
    }
};

// A slice of a negative value (or of none, NaN) has no size to draw: the pie leaves it out and
// one W line of the class libraries (not "***") names it, while its value reads as given. Qt
// would draw the magnitude of it.
TEST_F(ChartScript, ANegativePieSliceIsNotDrawn) {
    const LogRecorder log;
    EXPECT_EQ(run(PIE "var p = c.createSeries(Chart.SERIESTYPE_PIE); p.addItem(\"a\", 3); p.addItem(\"b %v\", -1);\n"
                      "p.addItem(new ChartPieItem(1, \"c\")); var t = new CsvDocument(); t.parse(\"d,-2\\n\"); p.load(t);\n"
                      "var i = p.getItems();\n"
                      "out.report(i[0].percentage, i[1].percentage, i[2].percentage, i[3].percentage);\n"
                      "out.report(i[1].value, i[3].value, i[1].label);\n"
                      "i[1].value = 4; out.report(i[0].percentage, i[1].percentage); i[0].value = -3;\n"
                      "out.report(i[0].value, i[0].percentage, i[1].percentage);\n"),
              (std::vector<std::string>{"0.75 0 0.25 0", "-1 -2 \"b %v\"", "0.375 0.5", "-3 0 0.8"}));
    const std::vector<QString> told = log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("no size"));
    ASSERT_EQ(told.size(), 3u);
    EXPECT_TRUE(told[0].contains(QStringLiteral("-1"))) << told[0].toStdString();
}

TEST_F(ChartWidgets, TheTitleIsTheObjectsName) {
    ASSERT_EQ(run("Form f { Chart sales(Chart.CHARTTYPE_BAR) { } }\n"), std::vector<std::string>{});
    ASSERT_NE(chart("f.sales"), nullptr);
    EXPECT_EQ(chart("f.sales")->title(), QStringLiteral("sales"));
    EXPECT_FALSE(chart("f.sales")->isBackgroundVisible());
    EXPECT_EQ(chart("f.sales")->legend()->alignment(), Qt::AlignTop);
}

TEST_F(ChartWidgets, WidthZeroHidesTheLineAndKeepsItsColour) {
    ASSERT_EQ(run("Form f { Chart c(Chart.CHARTTYPE_XY) { } }\n"
                  "var l = f.c.createSeries(Chart.SERIESTYPE_LINE); l.color = \"#ff0000\"; l.width = 0;\n"
                  "l.color = \"#0000ff\"; out.report(l.width, l.color.b);\n"),
              std::vector<std::string>{"0 255"});
    auto* line = qobject_cast<QtCharts::QLineSeries*>(chart("f.c")->series().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pen().color().alpha(), 0) << "hidden";
    EXPECT_EQ(run("f.c.getSeries(0).width = 3;\n"), std::vector<std::string>{});
    EXPECT_EQ(line->pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(line->pen().widthF(), 3.0);
}

// Points go into the series at once and reach the drawing at the sync pass after the script.
TEST_F(ChartWidgets, AddedPointsAreDrawnAfterTheScript) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Chart c(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 200; } }\n"
                  "var l = f.c.createSeries(Chart.SERIESTYPE_LINE); l.color = \"#ff0000\"; l.width = 4;\n"),
              std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    ASSERT_EQ(run("var l = f.c.getSeries(0); for (var i = 0; i <= 10; i++) l.addItem(i * 10, i * 10);\n"
                  "out.report(l.getItems().X.length);\n"),
              std::vector<std::string>{"11"});
    QWidget* view = widget("f.c");
    ASSERT_NE(view, nullptr);
    const QImage drawn = view->grab().toImage();
    int red = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 100) << "the line is drawn";
}

// Points appended in a script reach the chart in one update at the sync after it, through
// whichever script objects of the series appended them.
TEST_F(ChartWidgets, AppendedPointsReachTheChartOnceASync) {
    ASSERT_EQ(run("Form f { Chart c(Chart.CHARTTYPE_XY) { } }\n"
                  "var l = f.c.createSeries(Chart.SERIESTYPE_LINE);\n"),
              std::vector<std::string>{});
    ASSERT_EQ(chart("f.c")->series().size(), 1);
    auto* line = qobject_cast<QtCharts::QLineSeries*>(chart("f.c")->series().front());
    ASSERT_NE(line, nullptr);
    int updates = 0;
    QObject::connect(line, &QtCharts::QXYSeries::pointsReplaced, line, [&updates] { ++updates; });
    const struct {
        const char* source;
        std::vector<std::string> lines;
        int points;
    } rounds[] = {
        {"var l = f.c.getSeries(0); for (var i = 0; i < 50; i++) l.addItem(i, i);\n", {}, 50},
        {"var m = f.c.getSeries(0); m.addItem(50, 1); f.c.getSeries(0).addItem(51, 2);\n", {}, 52},
        {"f.c.getSeries(0).addItem(52, 3);\n", {}, 53},
        {"out.report(f.c.getSeries(0).getItems().X.length);\n", {"53"}, 53},
    };
    for (const auto& round : rounds) {
        EXPECT_EQ(run(round.source), round.lines) << round.source;
        EXPECT_EQ(line->count(), round.points) << round.source;
    }
    EXPECT_EQ(updates, 3) << "one update for each script that appended";
}

// Appended points are kept in blocks of a few thousand: a series of several blocks, the last one
// part full, reaches the chart whole and in order, also when points are appended to it again.
TEST_F(ChartWidgets, PointsAppendedPastSeveralBlocksReachTheChartInOrder) {
    ASSERT_EQ(run("Form f { Chart c(Chart.CHARTTYPE_XY) { } }\n"
                  "var l = f.c.createSeries(Chart.SERIESTYPE_LINE);\n"
                  "for (var i = 0; i < 8195; i++) l.addItem(i, (i * 7) % 100);\n"),
              std::vector<std::string>{});
    auto* line = qobject_cast<QtCharts::QLineSeries*>(chart("f.c")->series().front());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 8195);
    ASSERT_EQ(run("for (var i = 8195; i < 12300; i++) f.c.getSeries(0).addItem(i, (i * 7) % 100);\n"),
              std::vector<std::string>{});
    ASSERT_EQ(line->count(), 12300);
    const QVector<QPointF> points = line->pointsVector();
    for (int i = 0; i < points.size(); ++i)
        ASSERT_EQ(points[i], QPointF(i, (i * 7) % 100)) << i;
}

// Points added, inserted, removed and read back between the sync passes of a shown line or
// scatter: every change keeps the order of the points, reads see points appended just before
// them, and the chart hears of each script's changes in one replace, and of a script that changed
// nothing not at all.
class ChartPointChangesOfKind : public ChartWidgets, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChartPointChangesOfKind, KeepTheirOrderBetweenSyncs) {
    ASSERT_EQ(run(std::string("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                              "  Chart c(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 200; } }\n"
                              "var l = f.c.createSeries(Chart.") +
                  GetParam() + "); l.addItem(0, 0); l.addItem(1, 1);\n"),
              std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    auto* line = qobject_cast<QtCharts::QXYSeries*>(chart("f.c")->series().front());
    ASSERT_NE(line, nullptr);
    int replaced = 0;
    int single = 0;
    QObject::connect(line, &QtCharts::QXYSeries::pointsReplaced, line, [&replaced] { ++replaced; });
    for (auto signal : {&QtCharts::QXYSeries::pointAdded, &QtCharts::QXYSeries::pointRemoved, &QtCharts::QXYSeries::pointReplaced})
        QObject::connect(line, signal, line, [&single] { ++single; });
    QObject::connect(line, &QtCharts::QXYSeries::pointsRemoved, line, [&single] { ++single; });
    const struct {
        const char* source;
        std::vector<std::string> lines;
        std::vector<QPointF> points;
        int replaces = 1;
    } rounds[] = {
        {"var l = f.c.getSeries(0); l.addItem(2, 2); l.addItem(3, 3); l.addItem(4, 4); l.insertItem(4, 9, 9);\n"
         "out.report(l.removeItem(3));\n",
         {"true"},
         {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {4, 4}}},
        {"out.report(f.c.getSeries(0).getItems().X.length);\n", {"5"}, {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {4, 4}}, 0},
        {"var l = f.c.getSeries(0); l.addItem(5, 5); var p = l.getItems();\n"
         "out.report(p.X.length, p.X[5] + 0, p.Y[5] + 0, p.X[3] + 0);\n",
         {"6 5 5 9"},
         {{0, 0}, {1, 1}, {2, 2}, {9, 9}, {4, 4}, {5, 5}}},
        {"var l = f.c.getSeries(0); l.addItem(6, 6); out.report(l.removeItem(6, 6), l.removeItem(6, 6));\n"
         "l.removeItem(0); l.insertItem(0, -1, 3);\n",
         {"true false"},
         {{-1, 3}, {1, 1}, {2, 2}, {9, 9}, {4, 4}, {5, 5}}},
        {"var a = f.c.getSeries(0); var b = f.c.getSeries(0); a.truncate(); a.addItem(7, 1); b.addItem(8, 2);\n"
         "a.addItem(9, 3); out.report(b.getItems().X.length); b.insertItem(3, 10, 4);\n",
         {"3"},
         {{7, 1}, {8, 2}, {9, 3}, {10, 4}}},
        {"var l = f.c.getSeries(0); l.addItem(11, 5); var t = new CsvDocument(); t.parse(\"12,6\\n13,7\\n\"); l.load(t);\n"
         "l.addItem(14, 8);\n",
         {},
         {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}}},
        {"var l = f.c.getSeries(0); l.addItem(15, 9); l.insertItem(10, 0, 0);\n",
         {"! SYS-24:1 ArrayAccess_IndexOutOfBounds"},
         {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}, {15, 9}}},
        {"var l = f.c.getSeries(0); l.addItem(16, 200); f.c.relayout(); var y = f.c.getAxis(Chart.AXISALIGN_LEFT);\n"
         "out.report(y.max);\n",
         {"200"},
         {{7, 1}, {8, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}, {15, 9}, {16, 200}}},
        {"var l = f.c.getSeries(0); l.truncate(); l.addItem(1, 1); l.truncate();\n", {}, {}},
    };
    for (const auto& round : rounds) {
        replaced = 0;
        EXPECT_EQ(run(round.source), round.lines) << round.source;
        EXPECT_EQ(line->pointsVector(), QVector<QPointF>(round.points.begin(), round.points.end())) << round.source;
        EXPECT_EQ(replaced, round.replaces) << "the chart hears of a script's changes at once, and only then: "
                                            << round.source;
        EXPECT_EQ(single, 0) << "and never point by point: " << round.source;
        // Drawn in between, as a window between two scripts is.
        EXPECT_FALSE(widget("f.c")->grab().isNull()) << round.source;
    }
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartPointChangesOfKind, ::testing::Values("SERIESTYPE_LINE", "SERIESTYPE_SCATTER"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(std::string("SERIESTYPE_").size());
                         });

// A spline recomputes its curve from every point it holds, so an axis range set in the middle
// of a script redraws it from points appended, inserted and removed just before.
TEST_F(ChartWidgets, ASplineRedrawnInTheMiddleOfAScriptUsesEveryPoint) {
    ASSERT_EQ(run("Form f { x = 0; y = 0; width = 300; height = 200;\n"
                  "  Chart c(Chart.CHARTTYPE_XY) { x = 0; y = 0; width = 300; height = 200; } }\n"
                  "var s = f.c.createSeries(Chart.SERIESTYPE_SPLINE); s.addItem(0, 0); s.addItem(1, 4);\n"),
              std::vector<std::string>{});
    base().show();
    QCoreApplication::processEvents();
    auto* spline = qobject_cast<QtCharts::QSplineSeries*>(chart("f.c")->series().front());
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(run("var s = f.c.getSeries(0); for (var i = 2; i < 40; i++) s.addItem(i, i % 7); f.c.relayout();\n"
                  "s.insertItem(5, 4.5, 9); s.removeItem(0); f.c.getAxis(Chart.AXISALIGN_LEFT).max = 20;\n"
                  "s.truncate(); s.addItem(0, 1); s.addItem(1, 2); s.addItem(2, 1); f.c.relayout();\n"
                  "out.report(s.getItems().X.length);\n"),
              std::vector<std::string>{"3"});
    EXPECT_EQ(spline->pointsVector(), (QVector<QPointF>{{0, 1}, {1, 2}, {2, 1}}));
    EXPECT_FALSE(widget("f.c")->grab().isNull());
}

// The title is drawn in the chart's font, followed through every change and kept between them.
TEST_F(ChartWidgets, TheTitleFollowsTheChartsFont) {
    ASSERT_EQ(run("Form f { Chart c(Chart.CHARTTYPE_XY) { } }\nf.c.font = new Font(\"DejaVu Serif\", 20);\n"),
              std::vector<std::string>{});
    QtCharts::QChart* shown = chart("f.c");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleFont().family(), QStringLiteral("DejaVu Serif"));
    const int first = shown->titleFont().pixelSize() > 0 ? shown->titleFont().pixelSize() : shown->titleFont().pointSize();
    EXPECT_EQ(run("var l = f.c.createSeries(Chart.SERIESTYPE_LINE); l.addItem(1, 1);\n"), std::vector<std::string>{});
    EXPECT_EQ(shown->titleFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(run("f.c.font = new Font(\"DejaVu Sans\", 30);\n"), std::vector<std::string>{});
    EXPECT_EQ(shown->titleFont().family(), QStringLiteral("DejaVu Sans"));
    const int second = shown->titleFont().pixelSize() > 0 ? shown->titleFont().pixelSize() : shown->titleFont().pointSize();
    EXPECT_GT(second, first);
}

// The legend marker of each series kind, the colour a script changes and how the marker shows
// it: an XY line's colour fills its marker, a bar item's and a pie slice's border outline theirs.
struct LegendCase {
    const char* what;
    const char* chartType;
    const char* series;
    const char* red;
    const char* blue;
    bool fills;
};

void PrintTo(const LegendCase& c, std::ostream* os) {
    *os << c.what;
}

class ChartLegendMarkers : public ChartWidgets, public ::testing::WithParamInterface<LegendCase> {
protected:
    // The chart queued and synchronised again with nothing changed, and what it posted delivered.
    void syncUnchanged() {
        for (int i = 0; i < 3; ++i) {
            context().objectManager().regSync(object("f.c")->handleId());
            sync();
            QCoreApplication::sendPostedEvents();
        }
    }
    QColor shown() {
        const QList<QtCharts::QLegendMarker*> markers = chart("f.c")->legend()->markers();
        if (markers.isEmpty())
            return {};
        return GetParam().fills ? markers.front()->brush().color() : markers.front()->pen().color();
    }
};

// Unchanged syncs leave the marker alone; every change after them, a change undone within one
// run, and a series' own pen changed by Qt still end in the marker the script's colour asks for.
TEST_P(ChartLegendMarkers, FollowTheColourThroughUnchangedSyncs) {
    const LegendCase& c = GetParam();
    ASSERT_EQ(run(std::string("Form f { Chart c(Chart.") + c.chartType + ") { } }\n" + c.series + c.red), std::vector<std::string>{});
    ASSERT_EQ(chart("f.c")->legend()->markers().size(), 1);
    QtCharts::QLegendMarker* marker = chart("f.c")->legend()->markers().front();
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    EXPECT_EQ(marker->pen().width(), 1);
    syncUnchanged();
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    ASSERT_EQ(run(c.blue), std::vector<std::string>{});
    EXPECT_EQ(shown(), QColor(0, 0, 255));
    syncUnchanged();
    ASSERT_EQ(run(std::string(c.red) + c.blue + c.red), std::vector<std::string>{});
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    ASSERT_EQ(run(std::string(c.blue) + c.red), std::vector<std::string>{});
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    chart("f.c")->series().front()->setOpacity(0.5);
    syncUnchanged();
    EXPECT_EQ(shown(), QColor(255, 0, 0));
    EXPECT_EQ(marker->pen().width(), 1);
    if (c.fills) {
        EXPECT_EQ(marker->pen().color(), QColor(0, 0, 0)) << "an XY marker is outlined in black";
        qobject_cast<QtCharts::QXYSeries*>(chart("f.c")->series().front())->setPen(QPen(QColor(0, 255, 0), 4));
        syncUnchanged();
        EXPECT_EQ(marker->pen().color(), QColor(0, 0, 0));
        EXPECT_EQ(marker->pen().width(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChartLegendMarkers,
    ::testing::Values(LegendCase{"line", "CHARTTYPE_XY", "var s = f.c.createSeries(Chart.SERIESTYPE_LINE); s.addItem(1, 1);\n",
                                 "f.c.getSeries(0).color = \"#ff0000\";\n", "f.c.getSeries(0).color = \"#0000ff\";\n", true},
                      LegendCase{"scatter", "CHARTTYPE_XY", "var s = f.c.createSeries(Chart.SERIESTYPE_SCATTER); s.addItem(1, 1);\n",
                                 "f.c.getSeries(0).color = \"#ff0000\";\n", "f.c.getSeries(0).color = \"#0000ff\";\n", true},
                      LegendCase{"bar", "CHARTTYPE_BAR", "var s = f.c.createSeries(Chart.SERIESTYPE_BAR); s.addItem([5, 10], \"v\");\n",
                                 "f.c.getSeries(0).getItem(0).border = new Border(3, 0, new Color(255, 0, 0));\n",
                                 "f.c.getSeries(0).getItem(0).border = new Border(3, 0, new Color(0, 0, 255));\n", false},
                      LegendCase{"pie", "CHARTTYPE_PIE", "var s = f.c.createSeries(Chart.SERIESTYPE_PIE); s.addItem(\"a\", 1);\n",
                                 "f.c.getSeries(0).getItem(0).borderColor = new Color(255, 0, 0);\n",
                                 "f.c.getSeries(0).getItem(0).borderColor = new Color(0, 0, 255);\n", false}));

TEST_F(ChartWidgets, APieIsNeverSmallerThanItsHole) {
    ASSERT_EQ(run("Form f { Chart c(Chart.CHARTTYPE_PIE) { } }\n"
                  "var p = f.c.createSeries(Chart.SERIESTYPE_PIE); p.pieSize = 0.5; p.holeSize = 0.8;\n"),
              std::vector<std::string>{});
    auto* pie = qobject_cast<QtCharts::QPieSeries*>(chart("f.c")->series().front());
    ASSERT_NE(pie, nullptr);
    EXPECT_DOUBLE_EQ(pie->pieSize(), 0.8);
    EXPECT_DOUBLE_EQ(pie->holeSize(), 0.8);
}

} // namespace
} // namespace jex::test
