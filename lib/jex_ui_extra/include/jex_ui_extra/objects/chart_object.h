#pragma once

// The script class "JEX::Common::Charts::Chart": a display object whose widget is a Qt Charts
// view. Its chart type chooses the default axes and the series it accepts; series, axes and
// the legend are script objects of their own, made afresh around the Qt Charts objects on
// every lookup. The chart's QChart carries the chart object's handle ("jex_handle_id"), by
// which the series, the legend and the bar items find the chart.

#include <jex_ui_extra/widgets/qjex_chart_view.h>

#include <jex_ui/objects/display_object.h>

#include <jex_core/class_glue.h>

#include <QPointer>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace jex::objects::charts {

class ChartAxisObject;
class ChartSeriesObject;

namespace constants {
enum AxisAlign : std::int64_t { AXISALIGN_LEFT = 1, AXISALIGN_RIGHT = 2, AXISALIGN_BOTTOM = 3, AXISALIGN_TOP = 4 };
enum AxisType : std::int64_t { AXISTYPE_VALUE = 1, AXISTYPE_STRING = 2, AXISTYPE_FIELD = 4 };
enum ChartType : std::int64_t { CHARTTYPE_XY = 0, CHARTTYPE_PIE = 1, CHARTTYPE_BAR = 2, CHARTTYPE_MULTI = 10 };
} // namespace constants

class ChartObject : public ui::DisplayObject {
public:
    ChartObject(ActorContext& context, const Class& cls, const symbol_t& name);
    // Deletes the chart (with its series and axes), then the view.
    ~ChartObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QtCharts::QChart* chart() const { return mChart.data(); }
    QJEXChartView* chartView() const { return mChartView.data(); }
    virtual std::int64_t chartType() const { return mChartType; }

    // A new series object of the type, given the next id and added to the chart; the chart
    // type decides which types it takes (General_NotPermittedOperation).
    virtual Reference::Local<ChartSeriesObject> createSeriesObject(std::int64_t seriesType);
    // A new axis of the type (value, string or field) added at the side.
    Reference::Local<ChartAxisObject> createAxis(std::int64_t axisType, std::int64_t axisAlign);
    // Sets the repaint flag and queues the chart for the next sync pass.
    void requestRepaint();

    // Qt alignment of a side and back; General_AxisNotFound for anything else.
    static Qt::Alignment toQtAlignment(std::int64_t axisAlign);
    static std::int64_t toAxisAlign(Qt::Alignment alignment);
    // New script objects around a Qt axis or series of the chart family, by their Qt type.
    static Reference::Local<ChartAxisObject> axisObject(ActorContext& context, QtCharts::QAbstractAxis* axis);
    static Reference::Local<ChartSeriesObject> seriesObject(ActorContext& context, QtCharts::QAbstractSeries* series);
    // The chart object of a Qt chart, found through its "jex_handle_id"; empty when gone.
    static Reference::Local<ChartObject> fromChart(const QtCharts::QChart* chart);

    // The horizontal and vertical data range of a series; (M, -M) for none.
    static std::pair<double, double> seriesXRange(QtCharts::QAbstractSeries* series);
    static std::pair<double, double> seriesYRange(QtCharts::QAbstractSeries* series);

    void setTitle(const QString& title) override;
    void setFgColor(const QColor& color) override;

protected:
    void onCloning(IJEXObject& clone) const override;
    void onLinked() override;
    void onSyncing(bool& heavy) override;
    bool performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) override;
    bool performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) override;

private:
    Variant constructor(std::vector<Variant>&& args);
    Variant fncGetSeries(std::vector<Variant>&& args);
    Variant fncGetAxis(std::vector<Variant>&& args);
    Variant fncCreateSeries(std::vector<Variant>&& args);
    Variant fncRelayout(std::vector<Variant>&& args);
    Variant fncRemoveAllSeries(std::vector<Variant>&& args);
    void connectView();
    std::vector<QtCharts::QAbstractSeries*> seriesOfAxis(QtCharts::QAbstractAxis* axis) const;
    void relayoutAxis(QtCharts::QAbstractAxis* axis, bool horizontal, bool normalize);

    QPointer<QJEXChartView> mChartView;
    QPointer<QtCharts::QChart> mChart;
    std::int64_t mNextSeriesId = 0;
    std::int64_t mChartType = constants::CHARTTYPE_XY;
    bool mFirstSyncPending = true;
    int mDetachedLegendSeriesCount = 0;

    JEX_CORE_CLASS_GLUE(ChartObject)
};

} // namespace jex::objects::charts
