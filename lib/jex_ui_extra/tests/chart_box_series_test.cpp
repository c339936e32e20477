// The withheld box series: five values of a row's numbers, boxes from a table (rows with
// fewer than two numbers refused) and the ordering of boxes by the chart's categories.

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_box_series_object.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace jex::test {
namespace {

using objects::charts::ChartBoxSeriesObject;
using QtCharts::QBoxSet;

// A table of texts, rows of equal width.
class Table : public IJEXTableObject {
public:
    explicit Table(std::vector<QStringList> rows) : mRows(std::move(rows)) {}
    void initialize(std::int64_t, std::int64_t) override {}
    void setColumnName(std::int64_t, const string_t&) override {}
    void setCell(std::int64_t, std::int64_t, const string_t&) override {}
    std::int64_t appendRow() override { return 0; }
    std::int64_t getRows() const override { return std::int64_t(mRows.size()); }
    std::int64_t getColumns() const override { return mRows.empty() ? 0 : mRows.front().size(); }
    string_t getColumnName(std::int64_t) override { return string_t(); }
    bool getCell(std::int64_t row, std::int64_t column, string_t& value) const override {
        value = string_t(mRows[std::size_t(row)][int(column)]);
        return true;
    }

private:
    std::vector<QStringList> mRows;
};

struct BoxCase {
    std::vector<double> numbers;
    std::array<double, 5> box;
};

TEST(BoxSeries, ComputesTheFiveValuesOfARow) {
    const BoxCase cases[] = {
        {{1, 2, 3, 4, 5}, {1, 1.5, 3, 4.5, 5}},
        {{6, 1, 4, 2}, {1, 1.5, 3, 5, 6}},
        {{1, 2, 3}, {1, 1, 2, 3, 3}},
        {{2, 8}, {2, 2, 5, 8, 8}},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(ChartBoxSeriesObject::boxValues(c.numbers), c.box);
}

TEST(BoxSeries, MakesOneBoxPerRowSkippingEmptyCells) {
    const Table table({{"a", "1", "", "3"}, {"b", "x", "4", ""}});
    const std::vector<QBoxSet*> sets = ChartBoxSeriesObject::boxSetsFromTable(table);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->label(), QStringLiteral("a"));
    EXPECT_EQ(sets[0]->at(QBoxSet::Median), 2.0);
    // A text that is no number counts as 0.
    EXPECT_EQ(sets[1]->at(QBoxSet::LowerExtreme), 0.0);
    EXPECT_EQ(sets[1]->at(QBoxSet::UpperExtreme), 4.0);
    for (QBoxSet* set : sets)
        delete set;
}

TEST(BoxSeries, RefusesTablesItCannotUse) {
    const std::vector<std::vector<QStringList>> tables = {
        {{"a"}, {"b"}},                   // one column
        {},                               // no row
        {{"a", "1", "2"}, {"b", "3", ""}}, // a row with one number
    };
    for (const std::vector<QStringList>& rows : tables) {
        try {
            ChartBoxSeriesObject::boxSetsFromTable(Table(rows));
            ADD_FAILURE() << "no error";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::Chart::CSV::is_General_InvalidData(e));
        }
    }
}

TEST(BoxSeries, OrdersItsBoxesByTheCategories) {
    QtCharts::QBoxPlotSeries series;
    series.append(new QBoxSet(1, 2, 3, 4, 5, QStringLiteral("B")));
    series.append(new QBoxSet(1, 2, 3, 4, 5, QStringLiteral("A")));
    series.append(new QBoxSet(1, 2, 3, 4, 5, QStringLiteral("Z")));
    ChartBoxSeriesObject::arrangeByCategories(&series, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QStringList labels;
    for (QBoxSet* set : series.boxSets())
        labels.push_back(set->label());
    EXPECT_EQ(labels, (QStringList{"Z", "A", "B", "C"}));
    EXPECT_EQ(series.boxSets().last()->at(QBoxSet::UpperExtreme), 0.0);
}

} // namespace
} // namespace jex::test
