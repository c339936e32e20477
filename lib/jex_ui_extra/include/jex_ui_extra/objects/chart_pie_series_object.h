#pragma once

// The script class "JEX::Common::Charts::ChartPieSeries" over QPieSeries: slices as pie
// items, the pie's angles, size, hole and position. The sizes a script set are recorded on
// the series ("pie_size", "hole_size"); the pie drawn is never smaller than its hole.

#include <jex_ui_extra/objects/chart_series_object.h>

#include <QtCharts/QPieSeries>

#include <memory>
#include <vector>

namespace jex::objects::charts {

class QJEXPieSlice;

class ChartPieSeriesObject : public ChartSeriesObject {
public:
    ChartPieSeriesObject(ActorContext& context, const Class& cls, const symbol_t& name, QtCharts::QAbstractSeries* series);

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartSeriesObject> create(ActorContext& context);
    static Reference::Local<ChartSeriesObject> make(ActorContext& context, QtCharts::QAbstractSeries* series);

    QtCharts::QPieSeries* pieSeries() const { return static_cast<QtCharts::QPieSeries*>(series()); }
    void loadTable(IJEXTableObject& table) override;
    // Restyles the marker of a pie slice in the chart's legend.
    static void styleLegendMarker(QtCharts::QLegendMarker& marker);

private:
    void applySizes();
    void append(QJEXPieSlice* slice);
    Variant fncAddItem(std::vector<Variant>&& args);
    Variant fncGetItem(std::vector<Variant>&& args);
    Variant fncGetItems(std::vector<Variant>&& args);
    Variant fncInsertItem(std::vector<Variant>&& args);
    Variant fncRemoveItem(std::vector<Variant>&& args);
    Variant fncTruncate(std::vector<Variant>&& args);
    Variant fncSetLabelsVisible(std::vector<Variant>&& args);
    Variant fncSetLabelsPosition(std::vector<Variant>&& args);

    const double mMinimumPieSize = 0.00001;

    JEX_CORE_CLASS_GLUE(ChartPieSeriesObject)
};

} // namespace jex::objects::charts
