// The Chart: construction of the chart and its view, the script constructor
// and properties, the view's mouse events, the sync and clone passes, and the helpers that map
// Qt Charts axes and series to script objects.

#include <jex_ui_extra/objects/chart_object.h>

#include <jex_ui_extra/exceptions/extra_errors.h>
#include <jex_ui_extra/objects/chart_axis_object.h>
#include <jex_ui_extra/objects/chart_bar_series_object.h>
#include <jex_ui_extra/objects/chart_box_series_object.h>
#include <jex_ui_extra/objects/chart_handles.h>
#include <jex_ui_extra/objects/chart_legend_object.h>
#include <jex_ui_extra/objects/chart_pie_series_object.h>
#include <jex_ui_extra/objects/chart_xy_series_object.h>
#include <jex_ui_extra/widgets/qjex_chart_view.h>

#include <jex_ui/objects/brush_object.h>

#include <jex_core/exceptions/core_errors.h>

#include "base/extra_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>

#include <jex/types/assert.h>

#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>

namespace jex::objects::charts {

ChartObject::ChartObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ui::DisplayObject(context, cls, subType) {
    mChart = new QtCharts::QChart(nullptr, Qt::WindowFlags());
    mChart->setObjectName(QStringLiteral("jex-chart"));
    mChart->setAnimationOptions(QtCharts::QChart::NoAnimation);
    mChartView = new QJEXChartView(mChart);
    mChartView->setRenderHint(QPainter::Antialiasing);
    mChartView->viewport()->setObjectName(QStringLiteral("jex-chart-view"));
    connectView();
    mChart->setProperty("jex_handle_id", handleVariant(handleId()));
    mChart->setBackgroundVisible(false);
    mChart->setMinimumSize(0, 0);
    QtCharts::QLegend* legend = mChart->legend();
    legend->setAlignment(Qt::AlignTop);
    legend->setProperty("jex_legend_align", QVariant(qlonglong(constants::AXISALIGN_TOP)));
    legend->setProperty("chart_handle_id", handleVariant(handleId()));
    legend->setMinimumSize(0, 0);
    mChartView->setFocusPolicy(Qt::NoFocus);
    setWidget(mChartView);
}

ChartObject::~ChartObject() {
    delete mChart.data();
    delete mChartView.data();
}

std::unique_ptr<Class> ChartObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ChartObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> ChartObject& { return *static_cast<ChartObject*>(o); };
    cls->registerMemberProperty(
        sym(u"chartType"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).chartType())); }, {},
        TypeInfo::Integer(false), kNode);
    cls->registerMemberProperty(
        sym(u"legend"), 1,
        [of](IJEXObject* o) {
            ChartObject& self = of(o);
            return self.mChart ? Variant(ChartLegendObject::wrap(self.context(), self.mChart->legend())) : Variant();
        },
        {}, TypeInfo::Unspecified(), kNode);
    cls->registerMemberProperty(
        sym(u"plotBgColor"), 1,
        [of](IJEXObject* o) {
            ChartObject& self = of(o);
            return Variant(ui::BrushObject::fromQBrush(
                self.context(), self.mChart ? self.mChart->plotAreaBackgroundBrush() : QBrush()));
        },
        [of](IJEXObject* o, Variant&& v) {
            ChartObject& self = of(o);
            const QBrush brush = ui::BrushObject::convertToQBrush(v);
            if (self.mChart)
                self.mChart->setPlotAreaBackgroundBrush(brush);
        },
        TypeInfo::Unspecified(), kNode);
    cls->registerMemberProperty(
        sym(u"plotBgVisible"), 1,
        [of](IJEXObject* o) {
            ChartObject& self = of(o);
            return Variant(Primitive::Boolean(self.mChart && self.mChart->isPlotAreaBackgroundVisible()));
        },
        [of](IJEXObject* o, Variant&& v) {
            ChartObject& self = of(o);
            if (self.mChart)
                self.mChart->setPlotAreaBackgroundVisible(v.toBoolean());
        },
        TypeInfo::Boolean(false), kNode);
    using Fn = Variant (ChartObject::*)(std::vector<Variant>&&);
    const auto bind = [&](const char16_t* name, Fn fn) {
        cls->registerMemberMethod(
            symbol_t(string_t(name)), 1,
            [of, fn](IJEXObject* o, std::vector<Variant>&& args) { return (of(o).*fn)(std::move(args)); }, kNode);
    };
    bind(u"<init>", &ChartObject::constructor);
    bind(u"getSeries", &ChartObject::fncGetSeries);
    bind(u"getAxis", &ChartObject::fncGetAxis);
    bind(u"createSeries", &ChartObject::fncCreateSeries);
    bind(u"relayout", &ChartObject::fncRelayout);
    bind(u"removeAllSeries", &ChartObject::fncRemoveAllSeries);
    return cls;
}

// --- construction by chart type ---

Variant ChartObject::constructor(std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    if (!args[0].isPrimitive())
        throw exceptions::Core::General_InvalidValue();
    const std::int64_t type = args[0].toPrimitive().toInteger();
    const auto stringAxisAtBottom = [this] {
        const Reference::Local<ChartAxisObject> axis = ChartStringAxisObject::create(context());
        mChart->addAxis(axis->axis(), Qt::AlignBottom);
    };
    switch (type) {
    case constants::CHARTTYPE_XY:
        createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_BOTTOM);
        createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_LEFT);
        break;
    case constants::CHARTTYPE_PIE:
        break;
    case constants::CHARTTYPE_BAR:
        stringAxisAtBottom();
        createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_LEFT);
        break;
    case constants::CHARTTYPE_MULTI:
        stringAxisAtBottom();
        createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_LEFT);
        createAxis(constants::AXISTYPE_VALUE, constants::AXISALIGN_RIGHT);
        break;
    default:
        throw exceptions::Core::General_InvalidValue();
    }
    mChartType = type;
    return Variant();
}

Reference::Local<ChartAxisObject> ChartObject::createAxis(std::int64_t axisType, std::int64_t axisAlign) {
    Reference::Local<ChartAxisObject> axis;
    switch (axisType) {
    case constants::AXISTYPE_VALUE:
        axis = ChartValueAxisObject::create(context());
        break;
    case constants::AXISTYPE_STRING:
        axis = ChartStringAxisObject::create(context());
        break;
    case constants::AXISTYPE_FIELD:
        axis = ChartFieldAxisObject::create(context());
        break;
    default:
        JEX_ASSERT_X(false, "unknown axis type");
    }
    mChart->addAxis(axis->axis(), toQtAlignment(axisAlign));
    return axis;
}

Qt::Alignment ChartObject::toQtAlignment(std::int64_t axisAlign) {
    switch (axisAlign) {
    case constants::AXISALIGN_LEFT:
        return Qt::AlignLeft;
    case constants::AXISALIGN_RIGHT:
        return Qt::AlignRight;
    case constants::AXISALIGN_BOTTOM:
        return Qt::AlignBottom;
    case constants::AXISALIGN_TOP:
        return Qt::AlignTop;
    default:
        throw exceptions::Chart::Chart::General_AxisNotFound();
    }
}

std::int64_t ChartObject::toAxisAlign(Qt::Alignment alignment) {
    if (alignment == Qt::AlignLeft)
        return constants::AXISALIGN_LEFT;
    if (alignment == Qt::AlignRight)
        return constants::AXISALIGN_RIGHT;
    if (alignment == Qt::AlignBottom)
        return constants::AXISALIGN_BOTTOM;
    if (alignment == Qt::AlignTop)
        return constants::AXISALIGN_TOP;
    throw exceptions::Chart::Chart::General_AxisNotFound();
}

// --- script objects of the chart's Qt objects ---

Reference::Local<ChartAxisObject> ChartObject::axisObject(ActorContext& context, QtCharts::QAbstractAxis* axis) {
    JEX_ASSERT(axis != nullptr);
    switch (axis->type()) {
    case QtCharts::QAbstractAxis::AxisTypeValue:
        return ChartValueAxisObject::wrap(context, axis);
    case QtCharts::QAbstractAxis::AxisTypeBarCategory:
        return ChartStringAxisObject::wrap(context, axis);
    case QtCharts::QAbstractAxis::AxisTypeCategory:
        return ChartFieldAxisObject::wrap(context, axis);
    default:
        JEX_ASSERT_X(false, "unknown axis type");
    }
    return {};
}

Reference::Local<ChartSeriesObject> ChartObject::seriesObject(ActorContext& context, QtCharts::QAbstractSeries* series) {
    JEX_ASSERT(series != nullptr);
    switch (series->type()) {
    case QtCharts::QAbstractSeries::SeriesTypeLine:
    case QtCharts::QAbstractSeries::SeriesTypeScatter:
    case QtCharts::QAbstractSeries::SeriesTypeSpline:
        return ChartXYSeriesObject::wrapAny(context, series);
    case QtCharts::QAbstractSeries::SeriesTypeBar:
    case QtCharts::QAbstractSeries::SeriesTypeStackedBar:
    case QtCharts::QAbstractSeries::SeriesTypePercentBar:
        return ChartBarSeriesObject::wrapAny(context, series);
    case QtCharts::QAbstractSeries::SeriesTypePie:
        return ChartPieSeriesObject::make(context, series);
    case QtCharts::QAbstractSeries::SeriesTypeBoxPlot:
        return ChartBoxSeriesObject::wrap(context, series);
    default:
        JEX_ASSERT_X(false, "unknown series type");
    }
    return {};
}

Reference::Local<ChartObject> ChartObject::fromChart(const QtCharts::QChart* chart) {
    return resolveHandle<ChartObject>(chart, "jex_handle_id");
}

void ChartObject::requestRepaint() {
    mFirstSyncPending = true;
    regSync();
}

// --- display object overrides ---

void ChartObject::setTitle(const QString& title) {
    ui::DisplayObject::setTitle(title);
    if (mChart)
        mChart->setTitle(title);
}

void ChartObject::setFgColor(const QColor& color) {
    ui::DisplayObject::setFgColor(color);
    if (mChart)
        mChart->setTitleBrush(QBrush(color, Qt::SolidPattern));
}

void ChartObject::connectView() {
    // Each connection enters the chart's actor context first; nothing is raised when it
    // cannot be entered.
    const Handle::Id id = handleId();
    const auto guarded = [id](auto call) { return answerInContext<ChartObject>(id, false, call); };
    using Mods = Qt::KeyboardModifiers;
    QJEXChartView* view = mChartView.data();
    QObject::connect(view, &QJEXChartView::lButtonDblClick, view,
                     guarded([](ChartObject& o, QPoint p, Mods m) { return o.performOnLButtonDblClick(p, m); }));
    // A press raises "Clicked" through the display object itself: the chart's own override
    // (which raises nothing) stands for the display object's filter.
    QObject::connect(view, &QJEXChartView::lButtonPress, view, guarded([](ChartObject& o, QPoint p, Mods m) {
                         return o.ui::DisplayObject::performOnLButtonPress(p, m);
                     }));
    QObject::connect(view, &QJEXChartView::lButtonRelease, view,
                     guarded([](ChartObject& o, QPoint p, Mods m) { return o.performOnLButtonRelease(p, m); }));
    QObject::connect(view, &QJEXChartView::rButtonRelease, view,
                     guarded([](ChartObject& o, QPoint p, Mods m) { return o.performOnRButtonRelease(p, m); }));
    QObject::connect(view, &QJEXChartView::mouseMove, view,
                     guarded([](ChartObject& o, QPoint p, Mods m, Qt::MouseButtons b) {
                         return o.performOnMouseMove(p, m, b);
                     }));
}

bool ChartObject::performOnLButtonPress(const QPoint&, Qt::KeyboardModifiers) { return true; }

bool ChartObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::DisplayObject::performOnLButtonDblClick(pos, mods);
    return true;
}

bool ChartObject::performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    ui::DisplayObject::performOnRButtonPress(pos, mods);
    return true;
}

bool ChartObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    ui::DisplayObject::performOnContextMenu(pos, mods, reason);
    return true;
}

// The title starts as the object's name, known once the object is linked.
void ChartObject::onLinked() {
    ui::DisplayObject::onLinked();
    if (mChart && title().isEmpty())
        mChart->setTitle(name().str().q_str());
}

// --- sync and clone ---

namespace {

// Each kind of marker takes its look from its own Qt series or item, without the series' script
// object; box plots keep Qt's look.
void styleChartLegendMarker(QtCharts::QLegendMarker& marker) {
    switch (marker.type()) {
    case QtCharts::QLegendMarker::LegendMarkerTypeXY:
        ChartXYSeriesObject::styleLegendMarker(marker);
        break;
    case QtCharts::QLegendMarker::LegendMarkerTypeBar:
        ChartBarSeriesObject::styleLegendMarker(marker);
        break;
    case QtCharts::QLegendMarker::LegendMarkerTypePie:
        ChartPieSeriesObject::styleLegendMarker(marker);
        break;
    default:
        break;
    }
}

} // namespace

void ChartObject::onSyncing(bool& heavy) {
    ui::DisplayObject::onSyncing(heavy);
    if (!mChart)
        return;
    // Setting even the same font lays the title and the chart out again.
    const QFont font = scaledFont();
    if (mChart->titleFont() != font)
        mChart->setTitleFont(font);
    for (QtCharts::QAbstractSeries* series : mChart->series())
        ChartXYSeriesObject::announcePoints(series);
    if (mFirstSyncPending) {
        if (mChartView)
            mChartView->update();
        mFirstSyncPending = false;
    }
    QtCharts::QLegend* legend = mChart->legend();
    if (!legend)
        return;
    if (!legend->isAttachedToChart()) {
        const int count = mChart->series().size();
        if (mDetachedLegendSeriesCount == 0 && count > 0) {
            if (const Reference::Local<ChartLegendObject> floating =
                    resolveHandle<ChartLegendObject>(legend, "jex_handle_id"))
                floating->restoreGeometry();
        }
        mDetachedLegendSeriesCount = count;
    }
    for (QtCharts::QLegendMarker* marker : legend->markers()) {
        if (marker->series())
            styleChartLegendMarker(*marker);
    }
}

void ChartObject::onCloning(IJEXObject& clone) const {
    ui::DisplayObject::onCloning(clone);
    auto* target = dynamic_cast<ChartObject*>(&clone);
    if (!target || !mChart || !target->mChart)
        return;
    QtCharts::QChart* to = target->mChart.data();
    to->setBackgroundBrush(mChart->backgroundBrush());
    to->setBackgroundVisible(mChart->isBackgroundVisible());
    to->setPlotAreaBackgroundBrush(mChart->plotAreaBackgroundBrush());
    to->setPlotAreaBackgroundVisible(mChart->isPlotAreaBackgroundVisible());
    ChartLegendObject::copyLegend(mChart->legend(), to->legend());
}

} // namespace jex::objects::charts
