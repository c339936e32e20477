// The chart's series and axes as scripts reach them: creating series on chosen or default
// axes, looking series and axes up, removing all series, and the relayout that fits the axes
// to the data of their series.

#include <jex_ui_extra/objects/chart_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_axis_object.h>
#include <jex_ui_extra/objects/chart_bar_series_object.h>
#include <jex_ui_extra/objects/chart_box_series_object.h>
#include <jex_ui_extra/objects/chart_pie_series_object.h>
#include <jex_ui_extra/objects/chart_xy_series_object.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/logging/log.h>

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSet>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace jex::objects::charts {

namespace {

using QtCharts::QAbstractSeries;

constexpr double kMax = std::numeric_limits<double>::max();
const std::pair<double, double> kEmptyRange(kMax, -kMax);

bool isBarFamily(int type) {
    return type == QAbstractSeries::SeriesTypeBar || type == QAbstractSeries::SeriesTypeStackedBar ||
           type == QAbstractSeries::SeriesTypePercentBar;
}

// A script argument as a chart axis; MethodAccess_InvalidArgs for null or no axis.
QtCharts::QAbstractAxis* axisArgument(ActorContext& context, const Variant& value) {
    static const TypeInfo axisType = TypeInfo::fromStringLiteral(u"JEX::Common::Charts::ChartAxis", 30);
    if (value.isNull() || value.isNullReference() || value.isVoid())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    const Reference::Local<IJEXObject> reference = value.toReference(context, axisType);
    auto* axis = dynamic_cast<ChartAxisObject*>(reference.get());
    if (!axis || !axis->axis())
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return axis->axis();
}

} // namespace

Reference::Local<ChartSeriesObject> ChartObject::createSeriesObject(std::int64_t seriesType) {
    int bars = 0;
    int pies = 0;
    const QList<QAbstractSeries*> all = mChart->series();
    const std::int64_t type = chartType();
    if (!all.isEmpty() && (type == constants::CHARTTYPE_BAR || type == constants::CHARTTYPE_MULTI ||
                           type == constants::CHARTTYPE_PIE)) {
        for (QAbstractSeries* s : all) {
            bars += isBarFamily(s->type());
            pies += s->type() == QAbstractSeries::SeriesTypePie;
        }
    }
    const bool xyChart = type == constants::CHARTTYPE_XY || type == constants::CHARTTYPE_MULTI;
    const bool barChart = (type == constants::CHARTTYPE_BAR || type == constants::CHARTTYPE_MULTI) && bars == 0;
    Reference::Local<ChartSeriesObject> series;
    const auto permitted = [](bool ok) {
        if (!ok)
            throw exceptions::Chart::Chart::General_NotPermittedOperation();
    };
    switch (seriesType) {
    case QAbstractSeries::SeriesTypeLine:
        permitted(xyChart);
        series = ChartLineSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypeSpline:
        permitted(xyChart);
        series = ChartSplineSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypeScatter:
        permitted(xyChart);
        series = ChartScatterSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypeBar:
        permitted(barChart);
        series = ChartStandardBarSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypeStackedBar:
        permitted(barChart);
        series = ChartStackedBarSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypePercentBar:
        permitted(barChart);
        series = ChartPercentBarSeriesObject::create(context());
        break;
    case QAbstractSeries::SeriesTypePie:
        permitted(type == constants::CHARTTYPE_PIE && pies == 0);
        series = ChartPieSeriesObject::create(context());
        break;
    default:
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    }
    series->setSeriesId(mNextSeriesId++);
    mChart->addSeries(series->series());
    return series;
}

Variant ChartObject::fncCreateSeries(std::vector<Variant>&& args) {
    const std::int64_t type = args[0].toPrimitive().toInteger();
    Reference::Local<ChartSeriesObject> series = createSeriesObject(type);
    QAbstractSeries* qt = series->series();
    QtCharts::QAbstractAxis* x = nullptr;
    QtCharts::QAbstractAxis* y = nullptr;
    if (args.size() > 1) {
        if (args.size() == 2)
            throw exceptions::SYS::MethodAccess_InvalidArgs();
        x = axisArgument(context(), args[1]);
        y = axisArgument(context(), args[2]);
        const Qt::Alignment xa = x->alignment(), ya = y->alignment();
        if ((xa != Qt::AlignTop && xa != Qt::AlignBottom) || (ya != Qt::AlignLeft && ya != Qt::AlignRight))
            throw exceptions::SYS::MethodAccess_InvalidArgs();
    } else if (qt->type() == QAbstractSeries::SeriesTypePie) {
        return Variant(series);
    } else {
        const QList<QtCharts::QAbstractAxis*> horizontal = mChart->axes(Qt::Horizontal);
        const QList<QtCharts::QAbstractAxis*> vertical = mChart->axes(Qt::Vertical);
        const bool categories = isBarFamily(qt->type()) || qt->type() == QAbstractSeries::SeriesTypeBoxPlot;
        if (!horizontal.isEmpty()) {
            x = horizontal.front();
        } else if (categories) {
            x = ChartStringAxisObject::create(context())->axis();
            mChart->addAxis(x, Qt::AlignBottom);
        } else {
            x = createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_BOTTOM)->axis();
        }
        y = !vertical.isEmpty() ? vertical.front()
                                : createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_LEFT)->axis();
    }
    qt->attachAxis(x);
    qt->attachAxis(y);
    return Variant(series);
}

Variant ChartObject::fncGetSeries(std::vector<Variant>&& args) {
    const std::int64_t id = args.empty() ? 0 : args[0].toPrimitive().toInteger();
    for (QAbstractSeries* s : mChart->series()) {
        if (s->property("id").toLongLong() == id)
            return Variant(seriesObject(context(), s));
    }
    throw exceptions::Chart::Chart::General_SeriesNotFound();
}

Variant ChartObject::fncGetAxis(std::vector<Variant>&& args) {
    const std::int64_t side = args[0].toPrimitive().toInteger();
    const Qt::Alignment alignment = toQtAlignment(side);
    for (QtCharts::QAbstractAxis* axis : mChart->axes(Qt::Horizontal | Qt::Vertical)) {
        if (axis->alignment() == alignment)
            return Variant(axisObject(context(), axis));
    }
    throw exceptions::Chart::Chart::General_AxisNotFound();
}

Variant ChartObject::fncRemoveAllSeries(std::vector<Variant>&&) {
    mChart->removeAllSeries();
    mNextSeriesId = 0;
    mDetachedLegendSeriesCount = 0;
    return Variant();
}

std::vector<QAbstractSeries*> ChartObject::seriesOfAxis(QtCharts::QAbstractAxis* axis) const {
    std::vector<QAbstractSeries*> found;
    for (QAbstractSeries* s : mChart->series()) {
        if (s->attachedAxes().contains(axis))
            found.push_back(s);
    }
    return found;
}

// A range taking in values; a value that is no finite number (NaN, infinity) stays out, as
// an axis cannot reach it.
class DataRange {
public:
    void take(double low, double high) {
        if (std::isfinite(low))
            mRange.first = std::min(mRange.first, low);
        if (std::isfinite(high))
            mRange.second = std::max(mRange.second, high);
    }
    std::pair<double, double> range() const { return mRange; }

private:
    std::pair<double, double> mRange = kEmptyRange;
};

std::pair<double, double> ChartObject::seriesXRange(QAbstractSeries* series) {
    if (auto* xy = qobject_cast<QtCharts::QXYSeries*>(series)) {
        DataRange range;
        const QVector<QPointF> points = ChartXYSeriesObject::pointsOf(xy);
        for (const QPointF& p : points)
            range.take(p.x(), p.x());
        return range.range();
    }
    if (auto* box = qobject_cast<QtCharts::QBoxPlotSeries*>(series))
        return {0.0, box->count() ? box->count() - 1.0 : 0.0};
    if (auto* bars = qobject_cast<QtCharts::QAbstractBarSeries*>(series))
        return {0.0, bars->count() ? bars->count() - 1.0 : 0.0};
    return kEmptyRange;
}

std::pair<double, double> ChartObject::seriesYRange(QAbstractSeries* series) {
    DataRange range;
    const auto take = [&range](double low, double high) { range.take(low, high); };
    if (auto* xy = qobject_cast<QtCharts::QXYSeries*>(series)) {
        const QVector<QPointF> points = ChartXYSeriesObject::pointsOf(xy);
        for (const QPointF& p : points)
            take(p.y(), p.y());
    } else if (auto* box = qobject_cast<QtCharts::QBoxPlotSeries*>(series)) {
        for (QtCharts::QBoxSet* set : box->boxSets())
            take(set->at(QtCharts::QBoxSet::LowerExtreme), set->at(QtCharts::QBoxSet::UpperExtreme));
    } else if (auto* stacked = qobject_cast<QtCharts::QStackedBarSeries*>(series)) {
        const QList<QtCharts::QBarSet*> sets = stacked->barSets();
        const int columns = sets.isEmpty() ? 0 : sets.front()->count();
        for (int i = 0; i < columns; ++i) {
            double above = 0, below = 0;
            for (QtCharts::QBarSet* set : sets) {
                if (i < set->count() && std::isfinite(set->at(i)))
                    (set->at(i) >= 0 ? above : below) += set->at(i);
            }
            take(below, above);
        }
    } else if (qobject_cast<QtCharts::QPercentBarSeries*>(series)) {
        return {0.0, 100.0};
    } else if (auto* bars = qobject_cast<QtCharts::QAbstractBarSeries*>(series)) {
        for (QtCharts::QBarSet* set : bars->barSets()) {
            for (int i = 0; i < set->count(); ++i)
                take(set->at(i), set->at(i));
        }
    }
    return range.range();
}

void ChartObject::relayoutAxis(QtCharts::QAbstractAxis* axis, bool horizontal, bool normalize) {
    const std::vector<QAbstractSeries*> series = seriesOfAxis(axis);
    if (series.empty())
        return;
    if (auto* value = qobject_cast<QtCharts::QValueAxis*>(axis)) {
        double low = kMax, high = -kMax;
        for (QAbstractSeries* s : series) {
            const std::pair<double, double> range = horizontal ? seriesXRange(s) : seriesYRange(s);
            low = std::min(low, range.first);
            high = std::max(high, range.second);
        }
        if (low == kMax || high == -kMax)
            return;
        if (low == high) {
            low -= 0.5;
            high += 0.5;
        }
        // Without normalising the range takes in zero.
        if (!normalize) {
            if (low > 0 && high > 0)
                low = 0;
            else if (low < 0 && high < 0)
                high = 0;
        }
        value->setRange(low, high);
        value->setProperty("_min", value->min());
        value->setProperty("_max", value->max());
        return;
    }
    auto* strings = qobject_cast<QtCharts::QBarCategoryAxis*>(axis);
    if (!strings)
        return;
    // The labels the axis shows now, the script's among them: a column keeps its label, and
    // only a column without one is numbered.
    const QStringList labels = ChartStringAxisObject::labelsOf(strings);
    QStringList categories;
    for (QAbstractSeries* s : series) {
        if (auto* box = qobject_cast<QtCharts::QBoxPlotSeries*>(s)) {
            for (QtCharts::QBoxSet* set : box->boxSets())
                if (!categories.contains(set->label()))
                    categories.push_back(set->label());
        } else if (auto* bars = qobject_cast<QtCharts::QAbstractBarSeries*>(s)) {
            // Every bar series, stacked ones too, has one category a column, whatever its label:
            // with fewer the later columns would not be drawn.
            int n = 0;
            for (QtCharts::QBarSet* set : bars->barSets())
                n = std::max(n, set->count());
            for (int i = int(categories.size()); i < n; ++i)
                categories.push_back(i < labels.size() && !labels[i].isEmpty() ? labels[i] : QString::number(i));
        }
    }
    for (QAbstractSeries* s : series) {
        if (auto* box = qobject_cast<QtCharts::QBoxPlotSeries*>(s)) {
            Log::w(LogType::Other, [](QTextStream& t) { t << __FILE__ << ":" << __LINE__ << " - calcLayoutItem : "; }, false);
            ChartBoxSeriesObject::arrangeByCategories(box, categories);
        }
    }
    ChartStringAxisObject::setLabels(strings, categories);
}

Variant ChartObject::fncRelayout(std::vector<Variant>&& args) {
    const bool normalize = !args.empty() && args[0].toBoolean();
    for (QtCharts::QAbstractAxis* axis : mChart->axes(Qt::Horizontal))
        relayoutAxis(axis, true, normalize);
    for (QtCharts::QAbstractAxis* axis : mChart->axes(Qt::Vertical))
        relayoutAxis(axis, false, normalize);
    return Variant();
}

} // namespace jex::objects::charts
