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
                                className(u"JEX::Common::UI::DisplayObject"), {}, ClassFeature::Cloneable,
                                {resizeTypeEnum()}, {}, {}, pictureProperties(), {}, {}, sym(u"title"), {});
    return spec;
}

std::unique_ptr<Class> LabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<LabelObject>::make(c, k, subType));
        },
        {});
    const auto of = [](IJEXObject* object) -> LabelObject& { return *static_cast<LabelObject*>(object); };
    registerPictureProperties(
        *cls, [of](IJEXObject* o) -> PictureSettings& { return of(o).mPicture; },
        [of](IJEXObject* o) {
            of(o).mPictureDirty = true;
            of(o).regSync();
        });
    return cls;
}

// The picture follows the geometry scale, which is known once the label is placed.
void LabelObject::onSyncing(bool& heavy) {
    DisplayObject::onSyncing(heavy);
    if (mPictureDirty)
        updateImage();
}

void LabelObject::applyTitle() {
    if (mLabel && mPicture.shown.isNull())
        mLabel->setText(title());
}

void LabelObject::updateImage() {
    mPictureDirty = false;
    mPicture.update(totalGeometryScale());
    if (!mLabel)
        return;
    if (mPicture.shown.isNull())
        mLabel->setText(title());
    else
        mLabel->setPixmap(mPicture.shown);
}

} // namespace jex::objects::ui
