// The declaration of ChartSeries, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_series_object.h>

#include "base/extra_declaration.h"

namespace jex::objects::charts {

const ClassSpec& ChartSeriesObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartSeries"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Abstract | ClassFeature::AccessorClass | ClassFeature::Volatile, {}, {}, {},
        {
            declareProperty(u"id", kRead, u"int"),
            declareProperty(u"opacity", kReadWrite, u"num"),
            declareProperty(u"type", kRead, u"int"),
            declareProperty(u"visible", kReadWrite, u"bool"),
        },
        {declareMethod(ApiInfo(1), u"load", MethodModifier::None, signature(u"void (table data)"))}, {}, sym(u"id"),
        {});
    return spec;
}

} // namespace jex::objects::charts
