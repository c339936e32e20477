#pragma once

// The script class "JEX::Common::Charts::ChartSeries": the base of every series a chart
// draws. A series object is a handle on one Qt Charts series and holds nothing else; state
// that every handle of one series shares lives in the series or in its Qt dynamic properties.
// Item clicks and hovers of the series reach scripts as events of the chart object.

#include <jex_core/class_glue.h>
#include <jex_core/objects/object.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/interfaces/table_interface.h>

#include <QBrush>
#include <QPen>
#include <QPointer>
#include <QStringList>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QLegendMarker>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace jex::objects::charts {

// A new script Array of the elements in order (the item lists of the series).
Variant makeScriptArray(ActorContext& context, std::vector<Variant>&& elements);

class ChartSeriesObject : public core::Object {
public:
    ChartSeriesObject(ActorContext& context, const Class& cls, const symbol_t& name, QtCharts::QAbstractSeries* series);
    // Deletes the series when no chart has taken it.
    ~ChartSeriesObject() override;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    // Null once Qt has deleted the series.
    QtCharts::QAbstractSeries* series() const { return mSeries.data(); }
    bool hasSeries() const { return !mSeries.isNull(); }
    // General_InvalidAccessor when the series is gone.
    void checkSeries() const;

    // Fills the series from a table; the base adds nothing.
    virtual void loadTable(IJEXTableObject& table);
    // Stores the id the chart gave the series in its property "id".
    virtual void setSeriesId(std::int64_t id);
    // The legend's look of a marker, given only where it differs: setting even the same pen or
    // brush redraws the legend.
    static void keepMarkerPen(QtCharts::QLegendMarker& marker, const QPen& pen);
    static void keepMarkerBrush(QtCharts::QLegendMarker& marker, const QBrush& brush);
    // Asks the chart for a repaint and a legend restyling at its next sync pass.
    virtual void requestChartUpdate();

    // The cells of a table as texts, row by row, a number as its value (getCellValue), not as
    // its display text, but for the first column when it holds `labels`, which keep the texts a
    // person reads; Chart::CSV General_InvalidData when it has fewer than two columns or no row.
    static std::vector<QStringList> readTable(const IJEXTableObject& table, bool labels);

    // The item events of a series, raised on the chart object that shows it (a series in no
    // chart raises nothing), with the arguments made inside the chart's actor context. A click
    // is posted: its handler runs after the Qt signal has returned, so that it may remove the
    // series. A hover is sent with "state" added (true on coming onto the item): its handler
    // runs before the pointer's move is done, and its result is not used.
    using ItemArguments = std::function<IJEXObject::EventArguments(ActorContext&)>;
    static void postItemClicked(QtCharts::QAbstractSeries* series, const ItemArguments& arguments);
    static void sendItemHovered(QtCharts::QAbstractSeries* series, bool state, const ItemArguments& arguments);

private:
    QPointer<QtCharts::QAbstractSeries> mSeries;

    JEX_CORE_CLASS_GLUE(ChartSeriesObject)
};

} // namespace jex::objects::charts
