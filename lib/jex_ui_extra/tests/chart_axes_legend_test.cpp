// A chart's axes and legend as scripts use them: the stored range and its application, the
// minor ticks held back while hidden, category labels, the legend's sides and floating
// rectangles, and handles whose chart is gone.

#include "ui_script_support.h"

#include <jex_ui_extra/objects/chart_object.h>

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QValueAxis>

namespace jex::test {
namespace {

class ChartParts : public UiScript {
protected:
    ChartParts() : UiScript(ApiVersion(8), {string_t(u"jex_ui_extra")}) {}
    QtCharts::QChart* chart(const char* path) {
        auto* object = dynamic_cast<objects::charts::ChartObject*>(this->object(path));
        return object ? object->chart() : nullptr;
    }
};

class ChartPartCases : public ChartParts, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ChartPartCases, Report) { EXPECT_EQ(run(GetParam().source), GetParam().expected); }

#define BAR_FORM "Form f { Chart c(Chart.CHARTTYPE_BAR) { } }\nvar c = f.c;\n"

INSTANTIATE_TEST_SUITE_P(
    Parts, ChartPartCases,
    ::testing::Values(
        ScriptCase{"TheRangeIsStoredAndAppliedWhenItIsNotEmpty",
                   BAR_FORM "var y = c.getAxis(Chart.AXISALIGN_LEFT); var z = c.getAxis(Chart.AXISALIGN_LEFT);\n"
                            "y.min = 10; out.report(z.min, z.max); y.max = 5; out.report(z.min, z.max);\n"
                            "y.min = 0; out.report(z.min, z.max); y.max = 0; out.report(z.max);\n",
                   {"10 100", "10 5", "0 5", "0"}},
        ScriptCase{"MinorTicksWaitWhileHidden",
                   BAR_FORM "var y = c.getAxis(Chart.AXISALIGN_LEFT); out.report(y.minorTickCount);\n"
                            "y.minorTickVisible = false; y.minorTickCount = 4; out.report(y.minorTickCount, y.minorTickVisible);\n"
                            "y.minorTickVisible = true; y.minorTickVisible = false; out.report(y.minorTickCount);\n",
                   {"0", "4 false", "4"}},
        ScriptCase{"CategoryLabelsAreTexts",
                   BAR_FORM "var x = c.getAxis(Chart.AXISALIGN_BOTTOM); x.strings = [\"a\", 2, \"c\"];\n"
                            "var s = x.strings; out.report(s.length, s[0] + \"\", s[1] + \"\", s[2] + \"\");\n"
                            "x.strings = 5; out.report(x.strings.length); x.strings = [];\n"
                            "out.report(x.strings.length, x.strings[0] + \"\");\n",
                   {"3 \"a\" \"2\" \"c\"", "3", "1 \"\""}},
        ScriptCase{"AxesReportTheirSideAndType",
                   BAR_FORM "var x = c.getAxis(Chart.AXISALIGN_BOTTOM); var y = c.getAxis(Chart.AXISALIGN_LEFT);\n"
                            "out.report(x.alignment, x.type, y.alignment, y.type);\n"
                            "x.title = \"months\"; out.report(c.getAxis(Chart.AXISALIGN_BOTTOM).title);\n",
                   {"3 2 1 1", "\"months\""}},
        ScriptCase{"AnAxisOfADeletedChartIsAHusk",
                   BAR_FORM "var x = c.getAxis(Chart.AXISALIGN_BOTTOM); c = null; f.c.delete(); Application._gc(true);\n"
                            "out.report(x.title, x.type, x.visible); x.title = \"t\";\n",
                   {"\"\" 0 false", "! JEX::Common::Chart-1:1 General_InvalidAccessor"}},
        ScriptCase{"TheLegendKeepsItsAlignmentCode",
                   BAR_FORM "var l = c.legend; l.alignment = 3; out.report(c.legend.alignment);\n"
                            "l.alignment = 7; out.report(c.legend.alignment); l.bgVisible = true; out.report(c.legend.bgVisible);\n",
                   {"3", "7", "true"}},
        ScriptCase{"ANegativeLegendRectangleIsRefused", BAR_FORM "c.legend.detach(0, 0, -1, 10);\n",
                   {"! JEX::Common::Core-1:1 General_InvalidValue"}},
        ScriptCase{"ALegendOfADeletedChartIsAHusk",
                   BAR_FORM "var l = c.legend; c = null; f.c.delete(); Application._gc(true); out.report(l.alignment, l.bgVisible);\n"
                            "l.detach(0, 0, 10, 10);\n",
                   {"4 false", "! JEX::Common::Chart-1:1 General_InvalidAccessor"}},
        ScriptCase{"ScriptsCannotMakeALegend", "var l = new ChartLegend();\n",
                   {"! SYS-21:6 ClassAccess_IndirectClassInstanciation(JEX::Common::Charts::ChartLegend)"}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.what); });

TEST_F(ChartParts, TheLegendGoesToItsSideOrFloatsAtItsRectangle) {
    ASSERT_EQ(run(BAR_FORM "c.legend.alignment = 3;\n"), std::vector<std::string>{});
    QtCharts::QLegend* legend = chart("f.c")->legend();
    EXPECT_EQ(legend->alignment(), Qt::AlignBottom);
    ASSERT_EQ(run("f.c.legend.detach(5, 6, 200, 40);\n"), std::vector<std::string>{});
    EXPECT_FALSE(legend->isAttachedToChart());
    EXPECT_EQ(legend->alignment(), Qt::AlignTop) << "a row of markers";
    EXPECT_EQ(legend->geometry().topLeft(), QPointF(5, 6));
    ASSERT_EQ(run("f.c.legend.detach(0, 0, 40, 200);\n"), std::vector<std::string>{});
    EXPECT_EQ(legend->alignment(), Qt::AlignLeft) << "a column of markers";
    ASSERT_EQ(run("f.c.legend.alignment = 7; out.report(f.c.legend.alignment);\n"), std::vector<std::string>{"7"});
    EXPECT_TRUE(legend->isAttachedToChart());
    EXPECT_EQ(legend->alignment(), Qt::AlignTop);
}

TEST_F(ChartParts, ARangeIsAppliedOnlyWhenItIsNotEmpty) {
    ASSERT_EQ(run(BAR_FORM "var y = c.getAxis(Chart.AXISALIGN_LEFT); y.min = 10; y.max = 5; y.minorTickVisible = false;\n"),
              std::vector<std::string>{});
    auto* axis = qobject_cast<QtCharts::QValueAxis*>(chart("f.c")->axes(Qt::Vertical).front());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->min(), 10.0);
    EXPECT_EQ(axis->max(), 100.0);
    ASSERT_EQ(run("var y = f.c.getAxis(Chart.AXISALIGN_LEFT); y.minorTickCount = 4; y.minorTickVisible = true;\n"),
              std::vector<std::string>{});
    EXPECT_EQ(axis->minorTickCount(), 4);
    ASSERT_EQ(run("f.c.getAxis(Chart.AXISALIGN_LEFT).minorTickVisible = false;\n"), std::vector<std::string>{});
    EXPECT_EQ(axis->minorTickCount(), 0);
}

TEST_F(ChartParts, AClonesKeepsTheBackgroundsAndTheLegend) {
    ASSERT_EQ(run(BAR_FORM "c.plotBgColor = new Color(1, 2, 3); c.plotBgVisible = true; c.legend.alignment = 3;\n"
                           "c.legend.bgVisible = true; c.legend.borderColor = new Color(4, 5, 6);\n"
                           "out.report(c.plotBgColor.color.b, c.plotBgVisible);\n"),
              std::vector<std::string>{"3 true"});
    auto& source = dynamic_cast<objects::charts::ChartObject&>(*object("f.c"));
    const Reference::Local<IJEXObject> copy = source.clone();
    auto& clone = dynamic_cast<objects::charts::ChartObject&>(*copy);
    EXPECT_EQ(clone.chart()->plotAreaBackgroundBrush().color(), QColor(1, 2, 3));
    EXPECT_TRUE(clone.chart()->isPlotAreaBackgroundVisible());
    EXPECT_EQ(clone.chart()->legend()->alignment(), Qt::AlignBottom);
    EXPECT_TRUE(clone.chart()->legend()->isBackgroundVisible());
    EXPECT_EQ(clone.chart()->legend()->borderColor(), QColor(4, 5, 6));
    // The alignment code is the clone's own.
    EXPECT_EQ(clone.chart()->legend()->property("jex_legend_align").toLongLong(), 4);
}

} // namespace
} // namespace jex::test
