// What a range gives the consumers of its numbers: a chart series draws a number cell's stored
// value and a printed report's number fields format it, whatever number format the cell shows
// it in, while what the range writes into a CsvDocument stays the text a person reads.

#include "ui_script_support.h"
#include "print_run_support.h"

#include <jex_ui_extra/objects/chart_object.h>
#include <jex_ui_extra/objects/print_form_object.h>

#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QXYSeries>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::printing::PrintFormDocumentObject;
using objects::printing::PrintFormObject;

// Labels in A, money in B ("#,##0.00"), shares in C ("0.0%"): 1,148.76 and 10.0% in row 1,
// -1,078.79 and -5.0% in row 2.
const char* const kSheet =
    "var s = new Spread(); s.maxRows = 2; s.maxColumns = 3;\n"
    "var money = new SpreadStyle(); money.format = \"#,##0.00\";\n"
    "var share = new SpreadStyle(); share.format = \"0.0%\";\n"
    "s.range(\"B1:B2\").style = money; s.range(\"C1:C2\").style = share;\n"
    "s.cell(1, 1).value = \"Mar\"; s.cell(1, 2).value = 1148.76; s.cell(1, 3).value = 0.1;\n"
    "s.cell(2, 1).value = \"Apr\"; s.cell(2, 2).value = -1078.79; s.cell(2, 3).value = -0.05;\n";

class RangeConsumers : public UiScript {
protected:
    RangeConsumers() : UiScript(ApiVersion(8), {string_t(u"jex_ui_spread"), string_t(u"jex_ui_extra")}) {}

    QtCharts::QChart* chart(const char* path) {
        auto* found = dynamic_cast<objects::charts::ChartObject*>(object(path));
        return found ? found->chart() : nullptr;
    }

    template <class T>
    Reference::Local<T> child(const char* name) {
        return context().rootObject()->getChild(symbol_t(string_t(QString::fromUtf8(name)))).cast<T>();
    }
};

TEST_F(RangeConsumers, ChartSeriesDrawTheStoredNumbers) {
    ASSERT_EQ(run(std::string(kSheet) +
                  "Form f { Chart line(Chart.CHARTTYPE_XY) { width = 300; height = 200; }\n"
                  "  Chart bars(Chart.CHARTTYPE_BAR) { y = 200; width = 300; height = 200; } }\n"
                  "f.line.createSeries(Chart.SERIESTYPE_LINE).load(s.range(\"B1:C2\"));\n"
                  "f.bars.createSeries(Chart.SERIESTYPE_BAR).load(s.range(\"A1:C2\"));\n"),
              std::vector<std::string>{});
    ASSERT_NE(chart("f.line"), nullptr);
    auto* line = qobject_cast<QtCharts::QXYSeries*>(chart("f.line")->series().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->pointsVector(), (QVector<QPointF>{{1148.76, 0.1}, {-1078.79, -0.05}}));

    ASSERT_NE(chart("f.bars"), nullptr);
    auto* bars = qobject_cast<QtCharts::QAbstractBarSeries*>(chart("f.bars")->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    const QtCharts::QBarSet* march = bars->barSets().at(0);
    const QtCharts::QBarSet* april = bars->barSets().at(1);
    EXPECT_EQ(march->label(), QStringLiteral("Mar"));
    ASSERT_EQ(march->count(), 2);
    EXPECT_EQ(march->at(0), 1148.76);
    EXPECT_EQ(march->at(1), 0.1);
    ASSERT_EQ(april->count(), 2);
    EXPECT_EQ(april->at(0), -1078.79);
    EXPECT_EQ(april->at(1), -0.05);
}

// A bar's or a slice's label is a text a person reads: a label column under a number format
// keeps the text its cells show, while the values beside it come as stored.
TEST_F(RangeConsumers, ChartLabelsKeepTheShownTexts) {
    ASSERT_EQ(run(std::string(kSheet) +
                  "Form f { Chart bars(Chart.CHARTTYPE_BAR) { width = 300; height = 200; }\n"
                  "  Chart pie(Chart.CHARTTYPE_PIE) { y = 200; width = 300; height = 200; } }\n"
                  "f.bars.createSeries(Chart.SERIESTYPE_BAR).load(s.range(\"B1:C2\"));\n"
                  "f.pie.createSeries(Chart.SERIESTYPE_PIE).load(s.range(\"B1:C2\"));\n"),
              std::vector<std::string>{});
    ASSERT_NE(chart("f.bars"), nullptr);
    auto* bars = qobject_cast<QtCharts::QAbstractBarSeries*>(chart("f.bars")->series().front());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 2);
    EXPECT_EQ(bars->barSets().at(0)->label(), QStringLiteral("1,148.76"));
    EXPECT_EQ(bars->barSets().at(0)->at(0), 0.1);
    EXPECT_EQ(bars->barSets().at(1)->label(), QStringLiteral("-1,078.79"));
    EXPECT_EQ(bars->barSets().at(1)->at(0), -0.05);

    ASSERT_NE(chart("f.pie"), nullptr);
    auto* pie = qobject_cast<QtCharts::QPieSeries*>(chart("f.pie")->series().front());
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("1,148.76"));
    EXPECT_EQ(pie->slices().at(0)->value(), 0.1);
    EXPECT_EQ(pie->slices().at(1)->label(), QStringLiteral("-1,078.79"));
}

// Only a number field formats a number: a plain text field of a printed record prints the
// text the cell shows, its neighbour of sub-type Number the stored value in its own format.
TEST_F(RangeConsumers, APlainPrintedFieldPrintsTheShownText) {
    ASSERT_EQ(run(std::string(kSheet) +
                  "PrintForm pf { width = 400; height = 300;\n"
                  "  PrintRegion r { x = 10; y = 10; width = 380; height = 200;\n"
                  "    PrintRecord rows[] { height = 24; TextField a { width = 60; }\n"
                  "      TextField b { width = 120; }\n"
                  "      TextField:Number c { width = 120; format = \"0.000\"; } } } }\n"
                  "PrintFormDocument d;\n"
                  "pf.r << s.range(\"A1:C2\");\n"),
              std::vector<std::string>{});
    const Reference::Local<PrintFormObject> form = child<PrintFormObject>("pf");
    const Reference::Local<PrintFormDocumentObject> document = child<PrintFormDocumentObject>("d");
    ASSERT_TRUE(form && document);
    PrintRun::into(*form, document);
    const QString page = QString::fromUtf8(document->pageData(1));
    for (const char* shown : {">1,148.76<", ">0.100<", ">-1,078.79<", ">-0.050<"})
        EXPECT_TRUE(page.contains(QLatin1String(shown))) << shown << " in " << page.toStdString();
}

TEST_F(RangeConsumers, APrintedRegionFormatsTheStoredNumbersAndACsvKeepsTheTexts) {
    ASSERT_EQ(run(std::string(kSheet) +
                  "PrintForm pf { width = 400; height = 300;\n"
                  "  PrintRegion r { x = 10; y = 10; width = 380; height = 200;\n"
                  "    PrintRecord rows[] { height = 24; TextField a { width = 60; }\n"
                  "      TextField:Number b { width = 120; format = \"9,990.00\"; }\n"
                  "      TextField:Number c { width = 120; format = \"0.00\"; } } } }\n"
                  "PrintFormDocument d;\n"
                  "pf.r << s.range(\"A1:C2\");\n"
                  "var t = new CsvDocument(); s.range(\"A1:C2\") >> t;\n"
                  "for (var r = 0; r < 2; r++) out.report(t.getCell(r, 0), t.getCell(r, 1), t.getCell(r, 2));\n"),
              (std::vector<std::string>{"\"Mar\" \"1,148.76\" \"10.0%\"", "\"Apr\" \"-1,078.79\" \"-5.0%\""}));
    const Reference::Local<PrintFormObject> form = child<PrintFormObject>("pf");
    const Reference::Local<PrintFormDocumentObject> document = child<PrintFormDocumentObject>("d");
    ASSERT_TRUE(form && document);
    PrintRun::into(*form, document);
    const QString page = QString::fromUtf8(document->pageData(1));
    for (const char* shown : {">Mar<", ">1,148.76<", ">0.10<", ">Apr<", ">-1,078.79<", ">-0.05<"})
        EXPECT_TRUE(page.contains(QLatin1String(shown))) << shown << " in " << page.toStdString();
}

} // namespace
} // namespace jex::test
