// The declarations of ChartBarSeries and the bar series kinds, offered at every start; the code is
// in the chart part.

#include <jex_ui_extra/objects/chart_bar_series_object.h>

#include "objects/chart_bindings.h"

namespace jex::objects::charts {

const ClassSpec& ChartBarSeriesObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartBarSeries"), className(u"JEX::Common::Charts::ChartSeries"),
        {}, ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Abstract, {}, {}, {},
        {
            declareProperty(u"barWidth", kReadWrite, u"num", Validator::Range(0.0, 1.0)),
            declareProperty(u"labelsVisible", kReadWrite, u"bool"),
            declareProperty(u"labelsPosition", kReadWrite, u"int", Validator::Range(std::int64_t(0), std::int64_t(3))),
        },
        {
            declareMethod(ApiInfo(1), u"addItem", MethodModifier::None,
                          {signature(u"void (JEX::Common::Charts::ChartBarItem item)"),
                           signature(u"void (Number[] value[, str label])")}),
            declareMethod(ApiInfo(1), u"getItem", MethodModifier::None,
                          {signature(u"JEX::Common::Charts::ChartBarItem (str label)"),
                           signature(u"JEX::Common::Charts::ChartBarItem (int index)")}),
            declareMethod(ApiInfo(1), u"getItems", MethodModifier::None,
                          signature(u"JEX::Common::Charts::ChartBarItem[] ()")),
            declareMethod(ApiInfo(1), u"truncate", MethodModifier::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"removeItem", MethodModifier::None,
                          signature(u"bool (JEX::Common::Charts::ChartBarItem item)")),
        },
        {EventSpec(ApiInfo(1), sym(u"ItemClicked"), EventModel::Post),
         EventSpec(ApiInfo(1), sym(u"ItemHovered"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

template <typename Kind, typename QtSeries>
const ClassSpec& ChartBarSeriesKind<Kind, QtSeries>::spec() {
    static const ClassSpec spec(ApiInfo(1), className(Kind::kName), className(u"JEX::Common::Charts::ChartBarSeries"),
                                {}, kConcreteFeatures, {}, {}, {}, {}, {}, {}, symbol_t(), {});
    return spec;
}

template const ClassSpec& ChartBarSeriesKind<ChartStandardBarSeriesObject, QtCharts::QBarSeries>::spec();
template const ClassSpec& ChartBarSeriesKind<ChartStackedBarSeriesObject, QtCharts::QStackedBarSeries>::spec();
template const ClassSpec& ChartBarSeriesKind<ChartPercentBarSeriesObject, QtCharts::QPercentBarSeries>::spec();

} // namespace jex::objects::charts
