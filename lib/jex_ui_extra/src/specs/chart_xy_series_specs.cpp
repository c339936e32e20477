// The declarations of ChartXYSeries, ChartLineSeries, ChartSplineSeries and ChartScatterSeries,
// offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_xy_series_object.h>

#include "objects/chart_bindings.h"

namespace jex::objects::charts {

namespace {

const Validator kNotNegative = Validator::GreaterEqual(0.0);

ClassSpec concreteSpec(const char16_t* name, const char16_t* base, std::vector<PropertySpec> properties = {}) {
    return ClassSpec(ApiInfo(1), className(name), className(base), {}, kConcreteFeatures, {}, {}, {},
                     std::move(properties), {}, {}, symbol_t(), {});
}

} // namespace

const ClassSpec& ChartXYSeriesObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartXYSeries"), className(u"JEX::Common::Charts::ChartSeries"), {},
        ClassFeature::Abstract | ClassFeature::AccessorClass | ClassFeature::Volatile, {}, {}, {},
        {
            declareProperty(u"color", kReadWriteNoCast, u"Color"),
            declareProperty(u"width", kReadWrite, u"num", kNotNegative),
            declareProperty(u"markerVisible", kReadWrite, u"bool"),
            declareProperty(u"labelsVisible", kReadWrite, u"bool"),
            declareProperty(u"labelsColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"labelsFont", kReadWriteNoCast, u"Font"),
            declareProperty(u"title", kReadWrite, u"str"),
        },
        {
            declareMethod(ApiInfo(1), u"addItem", MethodModifier::None, signature(u"void (num x, num y)")),
            declareMethod(ApiInfo(1), u"insertItem", MethodModifier::None, signature(u"void (int index, num x, num y)")),
            declareMethod(ApiInfo(1), u"truncate", MethodModifier::None, signature(u"bool ()")),
            declareMethod(ApiInfo(1), u"removeItem", MethodModifier::None,
                          {signature(u"bool (int index)"), signature(u"bool (num x, num y)")}),
            declareMethod(ApiInfo(1), u"getItems", MethodModifier::None, signature(u"Record ()")),
        },
        {EventSpec(ApiInfo(1), sym(u"ItemClicked"), EventModel::Post),
         EventSpec(ApiInfo(1), sym(u"ItemHovered"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

const ClassSpec& ChartLineSeriesObject::spec() {
    static const ClassSpec spec = concreteSpec(u"JEX::Common::Charts::ChartLineSeries", u"JEX::Common::Charts::ChartXYSeries");
    return spec;
}

const ClassSpec& ChartSplineSeriesObject::spec() {
    static const ClassSpec spec =
        concreteSpec(u"JEX::Common::Charts::ChartSplineSeries", u"JEX::Common::Charts::ChartLineSeries");
    return spec;
}

const ClassSpec& ChartScatterSeriesObject::spec() {
    static const ClassSpec spec =
        concreteSpec(u"JEX::Common::Charts::ChartScatterSeries", u"JEX::Common::Charts::ChartXYSeries",
                     {declareProperty(u"width", kReadWrite, u"num", kNotNegative)});
    return spec;
}

} // namespace jex::objects::charts
