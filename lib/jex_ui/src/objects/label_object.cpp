// The Label: its declaration and its widget, a QLabel that shows the title.

#include <jex_ui/objects/label_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QLabel>

namespace jex::objects::ui {

LabelObject::LabelObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : DisplayObject(context, cls, subType), mLabel(new QLabel) {
    setWidget(mLabel);
}

LabelObject::~LabelObject() = default;

const ClassSpec& LabelObject::spec() {
    static const ClassSpec spec(ApiInfo(1), className(u"JEX::Common::UI::Label"),
                                className(u"JEX::Common::UI::DisplayObject"), {}, ClassFeature::Cloneable, {}, {},
                                {}, {}, {}, {}, sym(u"title"), {});
    return spec;
}

std::unique_ptr<Class> LabelObject::makeClass(ActorContext& context) {
    return Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<LabelObject>::make(c, k, subType));
        },
        {});
}

void LabelObject::applyTitle() {
    if (mLabel)
        mLabel->setText(title());
}

} // namespace jex::objects::ui
