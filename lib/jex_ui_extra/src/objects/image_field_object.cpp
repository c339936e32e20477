// The image field: the label that shows the sized image, and the drawing
// of that label's look into a page.

#include <jex_ui_extra/objects/image_field_object.h>

#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/decoded_picture_cache.h"
#include "objects/printing_declaration.h"

#include <jex_ui/objects/image_object.h>

#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>
#include <jex/types/exception.h>

#include <QPainter>

namespace jex::objects::printing {

ImageFieldObject::ImageFieldObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : DisplayObject(context, cls, name), mLabel(new QLabel) {
    mLabel->setAutoFillBackground(true);
    setWidget(mLabel);
    setBgColor(QBrush(QColor::fromRgba(0x00FFFFFF)));
    setHorizontalAlign(0);
    setVerticalAlign(0);
}

ImageFieldObject::~ImageFieldObject() = default;

std::unique_ptr<Class> ImageFieldObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ImageFieldObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> ImageFieldObject& { return *static_cast<ImageFieldObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), kPrintApi, std::move(get), std::move(set), type, kNode);
    };
    const TypeInfo integer = TypeInfo::Integer(false);
    reg(
        u"horizontalAlign", [of](IJEXObject* o) { return integerValue(of(o).mHorizontalAlign); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHorizontalAlign(v.toInteger()); }, integer);
    reg(
        u"verticalAlign", [of](IJEXObject* o) { return integerValue(of(o).mVerticalAlign); },
        [of](IJEXObject* o, Variant&& v) { of(o).setVerticalAlign(v.toInteger()); }, integer);
    const auto setting = [of](std::int64_t ui::SizedPicture::*member) {
        return std::make_pair(
            Property::Getter([of, member](IJEXObject* o) { return integerValue(of(o).mPicture.*member); }),
            Property::Setter([of, member](IJEXObject* o, Variant&& v) {
                of(o).mPicture.*member = v.toInteger();
                of(o).updateImage();
            }));
    };
    auto resize = setting(&ui::SizedPicture::resize);
    reg(u"resize", std::move(resize.first), std::move(resize.second), integer);
    auto width = setting(&ui::SizedPicture::width);
    reg(u"imageWidth", std::move(width.first), std::move(width.second), integer);
    auto height = setting(&ui::SizedPicture::height);
    reg(u"imageHeight", std::move(height.first), std::move(height.second), integer);
    // Reads give the image as shown, not as given.
    reg(
        u"image",
        [of](IJEXObject* o) {
            return of(o).mPicture.picture.isNull() ? Variant()
                                                   : Variant(ui::ImageObject::fromQPixmap(o->context(), of(o).mPicture.shown));
        },
        [of](IJEXObject* o, Variant&& v) { of(o).setImage(std::move(v)); }, TypeInfo());
    cls->registerMemberMethod(
        sym(u"clear"), kPrintApi,
        [of](IJEXObject* o, std::vector<Variant>&& args) { return of(o).fncClear(std::move(args)); }, kNode);
    return cls;
}

// A value that gives no image (void, a number, unreadable data) clears the image.
void ImageFieldObject::setImage(Variant&& value) {
    QPixmap pixmap;
    try {
        pixmap = decodedPicture(context(), std::move(value));
    } catch (const jex_exception&) {
    }
    mPicture.picture = pixmap;
    updateImage();
}

Variant ImageFieldObject::fncClear(std::vector<Variant>&&) {
    mPicture.picture = QPixmap();
    updateImage();
    return Variant();
}

void ImageFieldObject::updateImage() {
    mPicture.update(totalGeometryScale());
    if (mLabel)
        mLabel->setPixmap(mPicture.shown);
}

void ImageFieldObject::applyGeometry() {
    DisplayObject::applyGeometry();
    if (mPicture.isStaleAt(totalGeometryScale()))
        updateImage();
}

void ImageFieldObject::setHorizontalAlign(std::int64_t align) {
    mHorizontalAlign = align;
    if (mLabel)
        mLabel->setAlignment((mLabel->alignment() & Qt::AlignVertical_Mask) | fieldHorizontalFlag(align, subType()));
}

void ImageFieldObject::setVerticalAlign(std::int64_t align) {
    mVerticalAlign = align;
    if (mLabel)
        mLabel->setAlignment((mLabel->alignment() & Qt::AlignHorizontal_Mask) | fieldVerticalFlag(align));
}

void ImageFieldObject::onInstancing() {
    DisplayObject::onInstancing();
    if (mHorizontalAlign == 0)
        setHorizontalAlign(0);
}

void ImageFieldObject::setWidth(std::int64_t width) {
    DisplayObject::setWidth(width);
    if (auto* record = dynamic_cast<PrintRecordObject*>(parentDisplayObject()))
        if (auto* region = dynamic_cast<PrintRegionObject*>(record->parentDisplayObject())) {
            region->clearColumnWidth();
            region->recalcSize(false);
        }
}

void ImageFieldObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    auto* target = dynamic_cast<ImageFieldObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mPicture.copySettings(mPicture);
    target->setHorizontalAlign(mHorizontalAlign);
    target->setVerticalAlign(mVerticalAlign);
    target->updateImage();
}

void ImageFieldObject::SvgRender(QPainter* painter, std::int64_t, std::int64_t x, std::int64_t y, std::int64_t width,
                                 std::int64_t height, bool) {
    if (!mLabel)
        return;
    const QRect box{int(x), int(y), int(width), int(height)};
    paintLabelBox(painter, *mLabel, box);
    paintLabelPixmap(painter, *mLabel, box, mPicture.shown);
}

} // namespace jex::objects::printing
