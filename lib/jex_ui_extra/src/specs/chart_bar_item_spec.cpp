// The declaration of ChartBarItem, offered at every start; the code is in the chart part.

#include <jex_ui_extra/objects/chart_bar_item_object.h>

#include "objects/chart_bindings.h"

#include <any>

namespace jex::objects::charts {

const ClassSpec& ChartBarItemObject::spec() {
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::Charts::ChartBarItem"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Volatile, {}, {}, {},
        {
            declareProperty(u"barColor", kReadWriteNoCast, u"Brush"),
            declareProperty(u"title", kReadWrite, u"str"),
            declareProperty(u"color", kReadWriteNoCast, u"Color"),
            declareProperty(u"font", kReadWriteNoCast, u"Font"),
            declareProperty(u"length", kRead, u"int"),
            declareProperty(u"border", kReadWrite, u"Border"),
        },
        {
            declareMethod(ApiInfo(1), u"<init>", MethodModifier::None, signature(u"void ([str label])")),
            declareMethod(ApiInfo(1), u"add", MethodModifier::None,
                          {signature(u"void (num value)"), signature(u"void (Number[] values)")}),
            declareMethod(ApiInfo(1), u"at", MethodModifier::Constant, signature(u"num  (int index)")),
            declareMethod(ApiInfo(1), u"insert", MethodModifier::None, signature(u"void (int index, num value)")),
            declareMethod(ApiInfo(1), u"truncate", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"remove", MethodModifier::None, signature(u"void (int index)")),
            declareMethod(ApiInfo(1), u"replace", MethodModifier::None, signature(u"void (int index, num value)")),
        },
        {}, sym(u"length"), {{className(u"ide.parent.allow"), std::any(className(u"JEX::Common::Charts::Chart"))}});
    return spec;
}

} // namespace jex::objects::charts
