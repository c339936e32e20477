#pragma once

// "JEX::Common::Charts::ChartBoxSeries", over QBoxPlotSeries: declared but withheld from
// scripts (hidden, never registered). What is built is the filling of a box series from a
// table (one box per row, its five values computed from the row's numbers) and the ordering
// of the boxes by the chart's categories, which the chart's relayout uses.

#include <jex_ui_extra/objects/chart_series_object.h>

#include <QStringList>
#include <QtCharts/QBoxPlotSeries>
#include <QtCharts/QBoxSet>

#include <array>
#include <memory>
#include <vector>

namespace jex::objects::charts {

class ChartBoxSeriesObject : public ChartSeriesObject {
public:
    using ChartSeriesObject::ChartSeriesObject;

    static const ClassSpec& spec();
    // ClassAccess_ClassNotFound: the class is not registered.
    static Reference::Local<ChartSeriesObject> wrap(ActorContext& context, QtCharts::QAbstractSeries* series);

    void loadTable(IJEXTableObject& table) override;

    // The boxes of a table's rows, parentless; Chart::CSV General_InvalidData for a table of
    // fewer than two columns, no row, or a row with fewer than two numbers.
    static std::vector<QtCharts::QBoxSet*> boxSetsFromTable(const IJEXTableObject& table);
    // Lower extreme, lower quartile, median, upper quartile, upper extreme of at least two
    // numbers in any order.
    static std::array<double, 5> boxValues(std::vector<double> numbers);
    // Takes the first box of each category's label out and appends them in category order, a
    // new all-zero box for a category without one; other boxes stay in front.
    static void arrangeByCategories(QtCharts::QBoxPlotSeries* series, const QStringList& categories);
};

} // namespace jex::objects::charts
