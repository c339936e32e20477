#pragma once

// The bar series: "JEX::Common::Charts::ChartBarSeries" with its standard, stacked and
// percent kinds, over QBarSeries, QStackedBarSeries and QPercentBarSeries. The kinds differ
// only in the Qt series they wrap; every member is the abstract class's.

#include <jex_ui_extra/objects/chart_series_object.h>

#include <QtCharts/QAbstractBarSeries>
#include <QtCharts/QBarSeries>
#include <QtCharts/QPercentBarSeries>
#include <QtCharts/QStackedBarSeries>

#include <memory>
#include <vector>

namespace jex::objects::charts {

class ChartBarSeriesObject : public ChartSeriesObject {
public:
    using ChartSeriesObject::ChartSeriesObject;

    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);

    QtCharts::QAbstractBarSeries* barSeries() const { return static_cast<QtCharts::QAbstractBarSeries*>(series()); }
    void loadTable(IJEXTableObject& table) override;
    // Restyles the marker of a bar set in the chart's legend.
    static void styleLegendMarker(QtCharts::QLegendMarker& marker);
    // Runs after the sets changed; nothing to do in these classes.
    virtual void onItemsChanged() {}

    // A new handle of the kind that matches the Qt series' type.
    static Reference::Local<ChartSeriesObject> wrapAny(ActorContext& context, QtCharts::QAbstractSeries* series);

protected:
    // Connects the series' clicked and hovered signals to the chart's item events.
    static void connectItemSignals(QtCharts::QAbstractBarSeries* series);

private:
    Variant fncAddItem(std::vector<Variant>&& args);
    Variant fncGetItem(std::vector<Variant>&& args);
    Variant fncGetItems(std::vector<Variant>&& args);
    Variant fncTruncate(std::vector<Variant>&& args);
    Variant fncRemoveItem(std::vector<Variant>&& args);
    void append(QtCharts::QBarSet* set);

    JEX_CORE_CLASS_GLUE(ChartBarSeriesObject)
};

// One kind: its own class declaration, and its factories over its Qt series class.
template <typename Kind, typename QtSeries>
class ChartBarSeriesKind : public ChartBarSeriesObject {
public:
    using ChartBarSeriesObject::ChartBarSeriesObject;
    static const ClassSpec& spec();
    static std::unique_ptr<Class> makeClass(ActorContext& context);
    static Reference::Local<ChartSeriesObject> wrap(ActorContext& context, QtCharts::QAbstractSeries* series);
    static Reference::Local<ChartSeriesObject> create(ActorContext& context);
};

class ChartStandardBarSeriesObject;
class ChartStackedBarSeriesObject;
class ChartPercentBarSeriesObject;

class ChartStandardBarSeriesObject : public ChartBarSeriesKind<ChartStandardBarSeriesObject, QtCharts::QBarSeries> {
public:
    using ChartBarSeriesKind::ChartBarSeriesKind;
    static constexpr const char16_t* kName = u"JEX::Common::Charts::ChartStandardBarSeries";
};

class ChartStackedBarSeriesObject : public ChartBarSeriesKind<ChartStackedBarSeriesObject, QtCharts::QStackedBarSeries> {
public:
    using ChartBarSeriesKind::ChartBarSeriesKind;
    static constexpr const char16_t* kName = u"JEX::Common::Charts::ChartStackedBarSeries";
};

class ChartPercentBarSeriesObject : public ChartBarSeriesKind<ChartPercentBarSeriesObject, QtCharts::QPercentBarSeries> {
public:
    using ChartBarSeriesKind::ChartBarSeriesKind;
    static constexpr const char16_t* kName = u"JEX::Common::Charts::ChartPercentBarSeries";
};

} // namespace jex::objects::charts
