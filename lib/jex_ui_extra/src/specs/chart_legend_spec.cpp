// The declaration of ChartLegend, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_legend_object.h>

#include "objects/chart_bindings.h"

namespace jex::objects::charts {

const ClassSpec& ChartLegendObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartLegend"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Indirect, {}, {}, {},
        {
            declareProperty(u"alignment", kReadWrite, u"int"),
            declareProperty(u"bgColor", kReadWriteNoCast, u"Brush"),
            declareProperty(u"bgVisible", kReadWrite, u"bool"),
            declareProperty(u"borderColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"font", kReadWrite, u"Font"),
        },
        {declareMethod(ApiInfo(1), u"detach", MethodModifier::None,
                       signature(u"void (int x, int y, int width, int height)"))},
        {}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::charts
