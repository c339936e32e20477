// The declaration of ChartBoxSeries, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_box_series_object.h>

#include "base/extra_declaration.h"

namespace jex::objects::charts {

const ClassSpec& ChartBoxSeriesObject::spec() {
    const auto method = [](const char16_t* name, const TypeInfo& result, int minArgs, int maxArgs) {
        return MethodSpec(ApiInfo(1), symbol_t(string_t(name)), MethodModifier::None, result, minArgs, maxArgs,
                          MethodSpec::ParamCandidates());
    };
    static const ClassSpec spec(
        ApiInfo::hidden(1), className(u"JEX::Common::Charts::ChartBoxSeries"),
        className(u"JEX::Common::Charts::ChartSeries"), {},
        ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect, {}, {}, {},
        {
            declareProperty(u"boxOutlineVisible", kReadWrite, u"bool"),
            declareProperty(u"boxWidth", kReadWrite, u"num"),
            declareProperty(u"color", kReadWriteNoCast, u"Brush"),
            declareProperty(u"title", kReadWrite, u"str"),
        },
        {
            method(u"addItem", TypeInfo::Void(), 1, 1),
            method(u"getItem", TypeInfo::Unspecified(), 1, 1),
            method(u"getItems", TypeInfo::Unspecified(), 0, 0),
            method(u"insertItem", TypeInfo::Boolean(), 2, 2),
            method(u"truncate", TypeInfo::Boolean(), 0, 0),
            method(u"removeItem", TypeInfo::Boolean(), 1, 1),
        },
        {EventSpec(ApiInfo(1), sym(u"ItemClicked"), EventModel::Post),
         EventSpec(ApiInfo(1), sym(u"ItemHovered"), EventModel::Send)},
        symbol_t(), {});
    return spec;
}

} // namespace jex::objects::charts
