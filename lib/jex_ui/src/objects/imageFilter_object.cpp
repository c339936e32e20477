// The image filter: each operation checks its arguments, leaves its input alone and returns a
// new Image; a result beyond the picture size limit is refused with Format_ImageTooLarge before
// it is made.

#include <jex_ui/objects/imageFilter_object.h>

#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QPainter>
#include <QTransform>

#include <cmath>
#include <limits>

namespace jex::objects::ui {

namespace {

using Args = std::vector<Variant>;

const QPixmap& pictureOf(const Args& args) {
    const auto* image = args.empty() ? nullptr : dynamic_cast<const ImageObject*>(args[0].object());
    if (!image)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
    return image->getQPixmap();
}

void require(bool condition) {
    if (!condition)
        throw exceptions::SYS::MethodAccess_InvalidArgs();
}

} // namespace

ImageFilterObject::ImageFilterObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

ImageFilterObject::~ImageFilterObject() = default;

const ClassSpec& ImageFilterObject::spec() {
    constexpr MethodModifier N = MethodModifier::None;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::ImageFilter"), className(u"JEX::Common::Core::Object"), {},
        ClassFeature::Indirect,
        {EnumSpec(ApiInfo(1), sym(u"AspectRatioMode"), EnumType::Enum,
                  {constant(u"IGNORE", 0), constant(u"KEEP", 1), constant(u"EXPAND", 2)})},
        {},
        {
            declareMethod(ApiInfo(1), u"alphaBlend", N, {signature(u"Image (Image img, num opacity)")}),
            declareMethod(ApiInfo(1), u"rotate", N, {signature(u"Image (Image img, num angle)")}),
            declareMethod(ApiInfo(1), u"resize", N,
                          {signature(u"Image (Image img, num new_width, int new_height[, int aspectRatioMode])")}),
            declareMethod(ApiInfo(1), u"trimming", N,
                          {signature(u"Image (Image img, int x, int y, int width, int height)")}),
            declareMethod(ApiInfo(1), u"divide", N, {signature(u"Image (Image img, int cx, int cy, int index)")}),
        },
        {}, {}, {}, symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> ImageFilterObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    cls->registerStaticMethod(sym(u"alphaBlend"), 1, &ImageFilterObject::fncAlphaBlend);
    cls->registerStaticMethod(sym(u"rotate"), 1, &ImageFilterObject::fncRotate);
    cls->registerStaticMethod(sym(u"resize"), 1, &ImageFilterObject::fncResize);
    cls->registerStaticMethod(sym(u"trimming"), 1, &ImageFilterObject::fncTrimming);
    cls->registerStaticMethod(sym(u"divide"), 1, &ImageFilterObject::fncDivide);
    return cls;
}

Variant ImageFilterObject::fncAlphaBlend(ActorContext& context, Args&& args) {
    const QPixmap& picture = pictureOf(args);
    const double opacity = args[1].toNumber();
    require(opacity >= 0 && opacity <= 1);
    ImageObject::refuseTooLarge(picture.size());
    QImage blended(picture.size(), QImage::Format_ARGB32_Premultiplied);
    blended.fill(Qt::transparent);
    QPainter painter(&blended);
    painter.setOpacity(opacity);
    painter.drawPixmap(0, 0, picture);
    painter.end();
    return Variant(ImageObject::fromQPixmap(context, QPixmap::fromImage(blended)));
}

Variant ImageFilterObject::fncRotate(ActorContext& context, Args&& args) {
    const QPixmap& picture = pictureOf(args);
    require(std::isfinite(args[1].toNumber()));
    QTransform turn;
    turn.rotate(args[1].toNumber(), Qt::ZAxis);
    // The size Qt gives the turned picture: the bounds of the turned corners, whole pixels.
    const QRect bounds = QPixmap::trueMatrix(turn, picture.width(), picture.height())
                             .mapRect(QRectF(picture.rect()))
                             .toAlignedRect();
    ImageObject::refuseTooLarge(bounds.size());
    return Variant(ImageObject::fromQPixmap(context, picture.transformed(turn, Qt::FastTransformation)));
}

Variant ImageFilterObject::fncResize(ActorContext& context, Args&& args) {
    const QPixmap& picture = pictureOf(args);
    const std::int64_t width = args[1].toInteger();
    const std::int64_t height = args[2].toInteger();
    require(width >= 0 && height >= 0);
    const std::int64_t mode = args.size() > 3 ? args[3].toPrimitive().toInteger() : 0;
    require(mode >= 0 && mode <= 2);
    require(width <= std::numeric_limits<int>::max() && height <= std::numeric_limits<int>::max());
    const auto aspect = Qt::AspectRatioMode(mode);
    const QSize size = picture.size().scaled(QSize(int(width), int(height)), aspect);
    if (!picture.isNull())
        ImageObject::refuseTooLarge(size);
    return Variant(ImageObject::fromQPixmap(context, picture.scaled(int(width), int(height), aspect,
                                                                    Qt::FastTransformation)));
}

Variant ImageFilterObject::fncTrimming(ActorContext& context, Args&& args) {
    const QPixmap& picture = pictureOf(args);
    const std::int64_t w = picture.width(), h = picture.height();
    const std::int64_t x = args[1].toInteger(), y = args[2].toInteger();
    const std::int64_t width = args[3].toInteger(), height = args[4].toInteger();
    require(x >= 0 && x < w && y >= 0 && y < h);
    require(width >= 0 && x + width <= w && height >= 0 && y + height <= h);
    return Variant(ImageObject::fromQPixmap(context, picture.copy(int(x), int(y), int(width), int(height))));
}

Variant ImageFilterObject::fncDivide(ActorContext& context, Args&& args) {
    const QPixmap& picture = pictureOf(args);
    const std::int64_t w = picture.width(), h = picture.height();
    const std::int64_t cx = args[1].toInteger(), cy = args[2].toInteger();
    require(cx >= 1 && cx <= w && cy >= 1 && cy <= h);
    const std::int64_t index = args[3].toInteger();
    require(index >= 0);
    const std::int64_t perRow = w / cx;
    const std::int64_t row = index / perRow, column = index % perRow;
    // A tile wholly below the picture is an empty rectangle; its top stays within int range.
    const std::int64_t top = std::min<std::int64_t>(row * cy, h);
    return Variant(ImageObject::fromQPixmap(context, picture.copy(int(column * cx), int(top), int(cx), int(cy))));
}

} // namespace jex::objects::ui
