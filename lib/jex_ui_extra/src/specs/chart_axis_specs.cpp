// The declarations of ChartAxis, ChartValueAxis, ChartStringAxis and ChartFieldAxis, offered at
// every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_axis_object.h>

#include "objects/chart_bindings.h"

namespace jex::objects::charts {

const ClassSpec& ChartAxisObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartAxis"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Volatile | ClassFeature::AccessorClass | ClassFeature::Abstract, {}, {}, {},
        {
            declareProperty(u"alignment", kRead, u"int"),
            declareProperty(u"gridLineColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"gridLineVisible", kReadWrite, u"bool"),
            declareProperty(u"labelsAngle", kReadWrite, u"int"),
            declareProperty(u"labelsColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"labelsFont", kReadWriteNoCast, u"Font"),
            declareProperty(u"labelsVisible", kReadWrite, u"bool"),
            declareProperty(u"lineColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"title", kReadWrite, u"str"),
            declareProperty(u"titleColor", kReadWriteNoCast, u"Color"),
            declareProperty(u"titleFont", kReadWriteNoCast, u"Font"),
            declareProperty(u"titleVisible", kReadWrite, u"bool"),
            declareProperty(u"type", kRead, u"int"),
            declareProperty(u"visible", kReadWrite, u"bool"),
        },
        {}, {}, symbol_t(), {});
    return spec;
}

const ClassSpec& ChartValueAxisObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::Charts::ChartValueAxis"),
                                className(u"JEX::Common::Charts::ChartAxis"), {}, kConcreteFeatures, {}, {}, {},
                                {
                                    declareProperty(u"tickCount", kReadWrite, u"int"),
                                    declareProperty(u"minorTickColor", kReadWriteNoCast, u"Color"),
                                    declareProperty(u"minorTickCount", kReadWrite, u"int"),
                                    declareProperty(u"minorTickVisible", kReadWrite, u"bool"),
                                    declareProperty(u"max", kReadWrite, u"num"),
                                    declareProperty(u"min", kReadWrite, u"num"),
                                },
                                {}, {}, symbol_t(), {});
    return spec;
}

const ClassSpec& ChartStringAxisObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::Charts::ChartStringAxis"),
                                className(u"JEX::Common::Charts::ChartAxis"), {}, kConcreteFeatures, {}, {}, {},
                                {declareProperty(u"strings", kReadWriteNoCast, u"String[]")}, {}, {}, symbol_t(), {});
    return spec;
}

const ClassSpec& ChartFieldAxisObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartFieldAxis"), className(u"JEX::Common::Charts::ChartValueAxis"),
        {}, kConcreteFeatures, {}, {}, {},
        {declareProperty(u"start", kReadWrite, u"num"), declareProperty(u"fields", kRead, u"Map")},
        {
            declareMethod(ApiInfo(1), u"add", MethodModifier::None, signature(u"void (str label, num value)")),
            declareMethod(ApiInfo(1), u"remove", MethodModifier::None, signature(u"void (str label)")),
            declareMethod(ApiInfo(1), u"replace", MethodModifier::None, signature(u"void (str oldLabel, str newLabel)")),
        },
        {}, symbol_t(), {});
    return spec;
}

} // namespace jex::objects::charts
