// The compatible print document's image controls: the image button and the image label, a
// picture and a text placed beside, above, below or over each other inside the control.

#include <jex_compat/objects/doc_object.h>

#include <jex_compat/objects/image_button_object.h>

#include <jex_ui/objects/label_object.h>

#include "objects/doc_properties.h"

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/class.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace jex::objects::compatible {

using core::sym;

namespace {

// A property as an integer; 0 when the control lacks it.
int setOrZero(IJEXObject& object, const char16_t* name) {
    return int(controlProperty(object, name).toInteger());
}

Variant callOf(IJEXObject& object, const char16_t* name) {
    const Method::Accessor accessor = object.method(symbol_t(string_t(name)), -1);
    return accessor ? accessor.invoke({}, true) : Variant();
}

} // namespace

void DocObject::renderImageButton(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                                  int w, int h) {
    auto* button = dynamic_cast<ImageButtonObject*>(control.get());
    if (button == nullptr)
        return;
    renderBorderBg(*control, painter, x, y, w, h, BORDER_BACKGROUND, 0);
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(x, y, w, h));
    painter->setPen(pen);
    painter->setBrush(brush);
    renderImageLabelButton(control, painter, x, y, w, h, true, controlProperty(*control, u"title").toQString(),
                           button->getImage(), BORDER_NONE);
}

void DocObject::renderImageLabel(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x, int y,
                                 int w, int h) {
    const Variant label = callOf(*control, u"_getImageLabel");
    const auto* picture = label.isReference() ? dynamic_cast<ui::LabelObject*>(label.object()) : nullptr;
    if (picture == nullptr)
        return;
    const QString text = callOf(*control, u"_getFormattedValue").toQString();
    renderImageLabelButton(control, painter, x, y, w, h, false, text, picture->getImage(), BORDER_STYLED);
}

void DocObject::renderImageLabelButton(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, int x,
                                       int y, int w, int h, bool isButton, const QString& text, const QPixmap& picture,
                                       BorderType type) {
    IJEXObject& object = *control;
    const double radius = !isButton && setOrZero(object, u"BoxStyle") == 1 ? 8 : 0;
    if (renderBorderBg(object, painter, x, y, w, h, type, radius))
        x += 1, y += 1, w -= 2, h -= 2;
    const int sp = setOrZero(object, u"Spacing");
    int iw = setOrZero(object, u"ImageWidth");
    int ih = setOrZero(object, u"ImageHeight");
    const int hp = setOrZero(object, u"HorzPlacement");
    int vp = setOrZero(object, u"VertPlacement");
    const int rs = setOrZero(object, u"Resize");
    if (isButton && setOrZero(object, u"ButtonStyle") == 2 && hp == 2 && vp == 2)
        vp = 1;
    const int hDefault = isButton ? 2 : 0;
    const int vDefault = isButton ? 2 : 1;
    const int aw = w - 2 * sp, ah = h - 2 * sp;
    iw = std::min(iw, aw);
    ih = std::min(ih, ah);
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        iw = ih = 0;
    } else if (rs == 0) {
        iw = std::min(picture.width(), aw);
        ih = std::min(picture.height(), ah);
    } else if (rs == 1) {
        const int pw = picture.width(), ph = picture.height();
        if (pw * ih > ph * iw)
            ih = ph * iw / pw;
        else
            iw = pw * ih / ph;
    }
    int tw = std::max(0, aw - (hp == 2 ? 0 : iw));
    int th = std::max(0, ah - (vp == 0 || vp == 2 ? 0 : ih));
    const QRect bounds =
        QFontMetrics(control->font(), painter->device()).boundingRect(QRect(0, 0, tw, 9999), Qt::TextWrapAnywhere, text);
    tw = std::min(tw, bounds.width() + 4);
    th = std::min(th, bounds.height() + 4);
    int ix = 0, tx = 0, hs = 0;
    if (hp == 0 || hp == 1) {
        ix = sp, tx = sp + iw, hs = w - tw - 2 * sp - iw;
    } else if (hp == 2) {
        const int m = std::max(iw, tw);
        ix = m / 2 - iw / 2 + sp, tx = m / 2 - tw / 2 + sp, hs = w - 2 * sp - m;
    } else if (hp == 3) {
        ix = tw + sp, tx = sp, hs = w - tw - 2 * sp - iw;
    }
    int iy = 0, ty = 0, vs = 0, tva = 0;
    if (vp == 0 || vp == 2) {
        const int m = std::max(ih, th);
        iy = m / 2 - ih / 2 + sp, ty = m / 2 - th / 2 + sp, vs = ah - m, tva = 2;
    } else if (vp == 1) {
        iy = sp, ty = ih + sp, vs = ah - th - ih, tva = 1;
    } else if (vp == 3) {
        iy = th + sp, ty = sp, vs = ah - th - ih, tva = 3;
    }
    int hA = setOrZero(object, u"HorizontalAlign");
    if (hA == 0)
        hA = hDefault;
    if (hA == 0) {
        const Primitive::Type kind = object.subType();
        hA = kind == Primitive::Type::Integer || kind == Primitive::Type::Number || kind == Primitive::Type::Fixed ? 3 : 1;
    }
    const int textAlign = setOrZero(object, u"TextAlign");
    const int ta = textAlign != 0 ? textAlign : hA;
    int vA = setOrZero(object, u"VerticalAlign");
    if (vA == 0)
        vA = vDefault;
    if (hA == 2)
        ix += hs / 2, tx += hs / 2;
    else if (hA == 3)
        ix += hs, tx += hs;
    if (vA == 2)
        iy += vs / 2, ty += vs / 2;
    else if (vA == 3)
        iy += vs, ty += vs;
    if (iw > 0 && ih > 0)
        painter->drawPixmap(QRect(x + ix, y + iy, iw, ih), picture);
    if (tw > 0 && th > 0)
        renderText(object, painter, x + tx, y + ty, tw, th, text, -ta, -tva, BORDER_NONE, true, false);
}

} // namespace jex::objects::compatible
