// The box series: the boxes of a table's rows and their ordering by
// the chart's categories.

#include <jex_ui_extra/objects/chart_box_series_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <algorithm>

namespace jex::objects::charts {

using QtCharts::QBoxSet;

Reference::Local<ChartSeriesObject> ChartBoxSeriesObject::wrap(ActorContext& context, QtCharts::QAbstractSeries* series) {
    const Class& cls = Class::getClassFromSpec(context, spec());
    return Reference::Local<ChartSeriesObject>(Reference::Local<ChartBoxSeriesObject>::make(context, cls, symbol_t(), series));
}

std::array<double, 5> ChartBoxSeriesObject::boxValues(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const auto median = [&v](std::size_t begin, std::size_t count) {
        const std::size_t half = count / 2;
        return count % 2 ? v[begin + half] : (v[begin + half] + v[begin + half - 1]) * 0.5;
    };
    return {v.front(), median(0, n / 2), median(0, n), median(n / 2 + n % 2, n / 2), v.back()};
}

std::vector<QBoxSet*> ChartBoxSeriesObject::boxSetsFromTable(const IJEXTableObject& table) {
    const std::vector<QStringList> rows = readTable(table, true);
    std::vector<std::vector<double>> numbers;
    for (const QStringList& row : rows) {
        std::vector<double> values;
        for (int c = 1; c < row.size(); ++c) {
            if (!row[c].isEmpty())
                values.push_back(row[c].toDouble());
        }
        // Quartiles need two numbers at least; such a row is no box.
        if (values.size() < 2)
            throw exceptions::Chart::CSV::General_InvalidData();
        numbers.push_back(std::move(values));
    }
    std::vector<QBoxSet*> sets;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto* set = new QBoxSet(rows[r].front());
        const std::array<double, 5> values = boxValues(numbers[r]);
        set->setValue(QBoxSet::LowerExtreme, values[0]);
        set->setValue(QBoxSet::UpperExtreme, values[4]);
        set->setValue(QBoxSet::Median, values[2]);
        set->setValue(QBoxSet::LowerQuartile, values[1]);
        set->setValue(QBoxSet::UpperQuartile, values[3]);
        sets.push_back(set);
    }
    return sets;
}

void ChartBoxSeriesObject::loadTable(IJEXTableObject& table) {
    checkSeries();
    auto* box = static_cast<QtCharts::QBoxPlotSeries*>(series());
    for (QBoxSet* set : boxSetsFromTable(table))
        box->append(set);
}

void ChartBoxSeriesObject::arrangeByCategories(QtCharts::QBoxPlotSeries* series, const QStringList& categories) {
    QList<QBoxSet*> remaining = series->boxSets();
    QList<QBoxSet*> ordered;
    for (const QString& label : categories) {
        const auto found = std::find_if(remaining.begin(), remaining.end(), [&](QBoxSet* s) { return s->label() == label; });
        if (found != remaining.end()) {
            QBoxSet* set = *found;
            remaining.erase(found);
            series->take(set);
            ordered.push_back(set);
        } else {
            auto* set = new QBoxSet(label);
            for (int i = 0; i < 5; ++i)
                set->setValue(i, 0);
            ordered.push_back(set);
        }
    }
    series->append(ordered);
}

} // namespace jex::objects::charts
