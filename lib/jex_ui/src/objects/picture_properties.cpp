// The shared picture members of labels and buttons.

#include <jex_ui/objects/picture_properties.h>

#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <QSize>

#include <utility>

namespace jex::objects::ui {

void PictureSettings::update(const ScaleFactor& scale) {
    shown = DisplayObject::scaledPicture(image, resize, QSize(int(width), int(height)), scale);
}

EnumSpec resizeTypeEnum() {
    return EnumSpec(ApiInfo(1), sym(u"ResizeType"), EnumType::Enum,
                    {ConstantSpec(ApiInfo(1), sym(u"RESIZE_STD"), Primitive::Integer(0)),
                     ConstantSpec(ApiInfo(1), sym(u"RESIZE_KEEPRATIO"), Primitive::Integer(1)),
                     ConstantSpec(ApiInfo(1), sym(u"RESIZE_FREE"), Primitive::Integer(2))});
}

std::vector<PropertySpec> pictureProperties() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    return {
        declareProperty(ApiInfo(1), u"resize", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2))),
        declareProperty(ApiInfo(1), u"imageWidth", RW, u"int", Validator::Length()),
        declareProperty(ApiInfo(1), u"imageHeight", RW, u"int", Validator::Length()),
        declareProperty(ApiInfo(1), u"image", RW | PropertyModifier::DisableSetterTypeCast, u"Image ?"),
    };
}

void registerPictureProperties(Class& cls, std::function<PictureSettings&(IJEXObject*)> settings,
                               std::function<void(IJEXObject*)> changed) {
    constexpr NodeType N = NodeType::Normal;
    const auto number = [&](const char16_t* name, std::int64_t PictureSettings::*field) {
        cls.registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [settings, field](IJEXObject* o) { return Variant(Primitive::Integer(settings(o).*field)); },
            [settings, changed, field](IJEXObject* o, Variant&& v) {
                settings(o).*field = v.toInteger();
                changed(o);
            },
            TypeInfo::Integer(false), N);
    };
    number(u"resize", &PictureSettings::resize);
    number(u"imageWidth", &PictureSettings::width);
    number(u"imageHeight", &PictureSettings::height);
    // Reads give the picture as shown, not as assigned.
    cls.registerMemberProperty(
        sym(u"image"), 1,
        [settings](IJEXObject* o) {
            const PictureSettings& picture = settings(o);
            return picture.image.isNull() ? Variant() : Variant(ImageObject::fromQPixmap(o->context(), picture.shown));
        },
        [settings, changed](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = DisplayObject::variantToImage(o->context(), std::move(v));
            settings(o).image = image ? image->getQPixmap() : QPixmap();
            changed(o);
        },
        TypeInfo::Unspecified(), N);
}

} // namespace jex::objects::ui
