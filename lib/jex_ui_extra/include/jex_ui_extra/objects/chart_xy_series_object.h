#pragma once

// The XY series: "JEX::Common::Charts::ChartXYSeries" with its line, scatter and spline
// classes over QLineSeries, QScatterSeries and QSplineSeries. The line's colour and width
// live on the series ("line_color", "line_width"), so a line hidden by width 0 keeps its
// colour.

#include <jex_ui_extra/objects/chart_series_object.h>

#include <jexrt/vm/call_arguments.h>

#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QSplineSeries>
#include <QtCharts/QXYSeries>

#include <QPointer>

#include <memory>
#include <vector>

namespace jex::objects::charts {

class ChartPointChanges;

class ChartXYSeriesObject : public ChartSeriesObject {
public:
    using ChartSeriesObject::ChartSeriesObject;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QtCharts::QXYSeries* xySeries() const { return static_cast<QtCharts::QXYSeries*>(series()); }
    void loadTable(IJEXTableObject& table) override;
    // Restyles the marker of an XY series in the chart's legend.
    static void styleLegendMarker(QtCharts::QLegendMarker& marker);
    void setLineColor(const QColor& color);
    void setLineWidth(double width);

    // Asks the chart of the series for a repaint and a legend restyling.
    static void announceChange(QtCharts::QXYSeries* series);
    // Tells the chart, in one replace, of the point changes made since the last sync pass.
    static void announcePoints(QtCharts::QAbstractSeries* series);
    // Every point of the series, those appended since it was last read included.
    static QVector<QPointF> pointsOf(QtCharts::QXYSeries* series);
    // A new handle of the class that matches the Qt series' type.
    static Reference::Local<ChartSeriesObject> wrapAny(ActorContext& context, QtCharts::QAbstractSeries* series);

protected:
    // Point labels unclipped, the clicked and hovered signals connected to the chart's events.
    static void prepare(QtCharts::QXYSeries* series);
    // A new handle of T over a new series with its line width, prepared.
    template <typename T>
    static Reference::Local<ChartSeriesObject> created(ActorContext& context, QtCharts::QXYSeries* series, int lineWidth);

private:
    Variant fncAddItem(vm::CallArguments args);
    Variant fncInsertItem(std::vector<Variant>&& args);
    Variant fncTruncate(std::vector<Variant>&& args);
    Variant fncRemoveItem(std::vector<Variant>&& args);
    Variant fncGetItems(std::vector<Variant>&& args);

    // The series' record of point changes not yet announced, found or made on first use.
    ChartPointChanges* pointChanges();
    // The series' points as the script gave them, those appended since it was last read moved
    // into it.
    QVector<QPointF> settledPoints();
    // Makes the points the series' own, announced at the next sync pass (a spline's at once).
    void replacePoints(QVector<QPointF>&& points);

    QPointer<ChartPointChanges> mPointChanges;

    JEX_CORE_CLASS_GLUE(ChartXYSeriesObject)
};

class ChartLineSeriesObject : public ChartXYSeriesObject {
public:
    using ChartXYSeriesObject::ChartXYSeriesObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartSeriesObject> create(ActorContext& context);
    static Reference::Local<ChartSeriesObject> wrap(ActorContext& context, QtCharts::QAbstractSeries* series);
};

class ChartScatterSeriesObject : public ChartXYSeriesObject {
public:
    using ChartXYSeriesObject::ChartXYSeriesObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartSeriesObject> create(ActorContext& context);
    static Reference::Local<ChartSeriesObject> wrap(ActorContext& context, QtCharts::QAbstractSeries* series);
};

class ChartSplineSeriesObject : public ChartLineSeriesObject {
public:
    using ChartLineSeriesObject::ChartLineSeriesObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartSeriesObject> create(ActorContext& context);
    static Reference::Local<ChartSeriesObject> wrap(ActorContext& context, QtCharts::QAbstractSeries* series);
};

} // namespace jex::objects::charts
