// The declaration of ChartPieItem, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_pie_item_object.h>

#include "objects/chart_bindings.h"

#include <any>

namespace jex::objects::charts {

const ClassSpec& ChartPieItemObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartPieItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Volatile, {}, {}, {},
        {
            declareProperty(u"borderColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"borderWidth", kReadWrite, u"int", Validator::GreaterEqual(std::int64_t(0))),
            declareProperty(u"color", kReadWriteNoCast, u"Brush"),
            declareProperty(u"label", kReadWrite, u"str"),
            declareProperty(u"labelColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"labelDistance", kReadWrite, u"num"),
            declareProperty(u"labelFont", kReadWriteNoCast, u"Font"),
            declareProperty(u"labelPosition", kReadWrite, u"int"),
            declareProperty(u"labelVisible", kReadWrite, u"bool"),
            declareProperty(u"percentage", kRead, u"num"),
            declareProperty(u"pickUp", kReadWrite, u"bool"),
            declareProperty(u"pickUpDistance", kReadWrite, u"num"),
            declareProperty(u"startAngle", kRead, u"num"),
            declareProperty(u"value", kReadWrite, u"num"),
        },
        {declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void ([num value[, str title]])"))}, {},
        symbol_t(), {{className(u"ide.parent.allow"), std::any(className(u"JEX::Common::Charts::Chart"))}});
    return spec;
}

} // namespace jex::objects::charts
