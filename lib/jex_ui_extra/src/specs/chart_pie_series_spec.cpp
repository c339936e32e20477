// The declaration of ChartPieSeries, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_pie_series_object.h>

#include "objects/chart_bindings.h"

namespace jex::objects::charts {

const ClassSpec& ChartPieSeriesObject::spec() {
    const Validator unit = Validator::Range(0.0, 1.0);
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartPieSeries"), className(u"JEX::Common::Charts::ChartSeries"),
        {}, ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect, {}, {}, {},
        {
            declareProperty(u"startAngle", kReadWrite, u"num"),
            declareProperty(u"endAngle", kReadWrite, u"num"),
            declareProperty(u"pieSize", kReadWrite, u"num", unit),
            declareProperty(u"holeSize", kReadWrite, u"num", unit),
            declareProperty(u"hPosition", kReadWrite, u"num", unit),
            declareProperty(u"vPosition", kReadWrite, u"num", unit),
        },
        {
            declareMethod(ApiInfo(1), u"addItem", MethodModifier::None,
                          {signature(u"void (JEX::Common::Charts::ChartPieItem item)"),
                           signature(u"void (str label, num value)")}),
            declareMethod(ApiInfo(1), u"getItem", MethodModifier::None,
                          {signature(u"JEX::Common::Charts::ChartPieItem (str label)"),
                           signature(u"JEX::Common::Charts::ChartPieItem (int index)")}),
            declareMethod(ApiInfo(1), u"getItems", MethodModifier::None,
                          signature(u"JEX::Common::Charts::ChartPieItem[] ()")),
            declareMethod(ApiInfo(1), u"insertItem", MethodModifier::None,
                          signature(u"bool (int index, JEX::Common::Charts::ChartPieItem item)")),
            declareMethod(ApiInfo(1), u"removeItem", MethodModifier::None,
                          signature(u"bool (JEX::Common::Charts::ChartPieItem item)")),
            declareMethod(ApiInfo(1), u"truncate", MethodModifier::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"setLabelsVisible", MethodModifier::None, signature(u"void ([bool visible])")),
            declareMethod(ApiInfo(1), u"setLabelsPosition", MethodModifier::None, signature(u"void (int position)")),
        },
        {EventSpec(ApiInfo(1), sym(u"ItemClicked"), EventModel::Post),
         EventSpec(ApiInfo(1), sym(u"ItemHovered"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

} // namespace jex::objects::charts
