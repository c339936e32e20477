// The declaration of Chart, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_object.h>

#include "base/extra_declaration.h"

#include <any>

namespace jex::objects::charts {

namespace {

constexpr const char16_t* kName = u"JEX::Common::Charts::Chart";

EnumSpec enumeration(const char16_t* name, std::vector<ConstantSpec>&& constants) {
    return EnumSpec(ApiInfo(1), symbol_t(string_t(name)), EnumType::Enum, std::move(constants));
}

} // namespace

const ClassSpec& ChartObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(kName), className(u"JEX::Common::UI::DisplayObject"), {}, ClassFeature::Cloneable,
        {
            enumeration(u"AxisAlign", {constant(u"AXISALIGN_LEFT", 1), constant(u"AXISALIGN_RIGHT", 2),
                                       constant(u"AXISALIGN_BOTTOM", 3), constant(u"AXISALIGN_TOP", 4)}),
            enumeration(u"LegendAlign", {constant(u"LEGENDALIGN_LEFT", 1), constant(u"LEGENDALIGN_RIGHT", 2),
                                         constant(u"LEGENDALIGN_BOTTOM", 3), constant(u"LEGENDALIGN_TOP", 4)}),
            enumeration(u"AxisType", {constant(u"AXISTYPE_VALUE", 1), constant(u"AXISTYPE_STRING", 2)}),
            enumeration(u"SeriesType",
                        {constant(u"SERIESTYPE_LINE", 0), constant(u"SERIESTYPE_SCATTER", 6),
                         constant(u"SERIESTYPE_SPLINE", 7), constant(u"SERIESTYPE_PIE", 5),
                         constant(u"SERIESTYPE_BAR", 2), constant(u"SERIESTYPE_STACKEDBAR", 3),
                         constant(u"SERIESTYPE_PERCENTBAR", 4)}),
            enumeration(u"PieLabelPosition",
                        {constant(u"PIELABEL_OUTSIDE", 0), constant(u"PIELABEL_INSIDE_HORIZONTAL", 1),
                         constant(u"PIELABEL_INSIDE_TANGENTIAL", 2), constant(u"PIELABEL_INSIDE", 3)}),
            enumeration(u"BarLabelPosition",
                        {constant(u"BARLABEL_CENTER", 0), constant(u"BARLABEL_INSIDE_END", 1),
                         constant(u"BARLABEL_INSIDE_BASE", 2), constant(u"BARLABEL_OUTSIDE_END", 3)}),
            enumeration(u"ChartType", {constant(u"CHARTTYPE_XY", 0), constant(u"CHARTTYPE_PIE", 1),
                                       constant(u"CHARTTYPE_BAR", 2), constant(u"CHARTTYPE_MULTI", 10)}),
        },
        {}, {},
        {
            declareProperty(u"chartType", kRead, u"int"),
            declareProperty(u"legend", kRead, u"JEX::Common::Charts::ChartLegend"),
            declareProperty(u"plotBgColor", kReadWriteNoCast, u"Brush"),
            declareProperty(u"plotBgVisible", kReadWrite, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void ([int type])")),
            declareMethod(ApiInfo(1), u"getSeries", MethodModifier::Constant, signature(u"ChartSeries ([int id])")),
            declareMethod(ApiInfo(1), u"getAxis", MethodModifier::Constant, signature(u"ChartAxis   (int axisAlign)")),
            declareMethod(ApiInfo(1), u"createSeries", MethodModifier::None,
                          signature(u"ChartSeries (int seriesType[, ChartAxis xAxis, ChartAxis yAxis])")),
            declareMethod(ApiInfo(1), u"relayout", MethodModifier::None, signature(u"void ([bool normalize])")),
            declareMethod(ApiInfo(1), u"removeAllSeries", MethodModifier::Constant, signature(u"void ()")),
        },
        {}, symbol_t(), {{className(u"ide.placeable"), std::any(true)}});
    return spec;
}

} // namespace jex::objects::charts
