// The compatible print document's drawing of its controls: each kind drawn from its script
// properties with painter primitives, so that a page stays vector drawing and text, with the
// shared background, frame and clipped-text primitives.

#include <jex_compat/objects/doc_object.h>

#include <jex_compat/globals.h>

#include "objects/doc_properties.h"

#include <jex_core/declaration_text.h>

#include <jex_ui/widgets/plain_text_flags.h>

#include <jexrt/runtime/class.h>

#include <QLineEdit>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace jex::objects::compatible {

using core::sym;
using printing::PrintFormObject;

namespace {

// The kinds of control a page draws, in the order their classes are tested: the first class
// the control inherits decides. A text kind names the property holding its text (none: the
// widget's line edit) and how the text is placed; the others are drawn by a renderer of their
// own.
enum class Drawn { Text, Form, CheckBox, OptionButton, ListBox, Spread, TabFrame, GroupBox, ImageButton, ImageLabel };

struct Kind {
    const char16_t* cls;
    Drawn drawn;
    const char16_t* textProperty;
    std::int64_t hDefault;
    std::int64_t vDefault;
    DocObject::BorderType border;
    bool wrap;
};

constexpr DocObject::BorderType kFrame = DocObject::BORDER_FRAME;

const Kind kKinds[] = {
    {u"JEX::Compatible::V51::Standard::Button", Drawn::Text, u"Title", 2, 2, DocObject::BORDER_NONE, true},
    {u"JEX::Compatible::V51::Standard::CheckBox", Drawn::CheckBox, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Standard::EditBox", Drawn::Text, u"Value", 0, 1, kFrame, true},
    {u"JEX::Compatible::V51::Standard::Form", Drawn::Form, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Standard::Label", Drawn::Text, u"Value", 0, 1, DocObject::BORDER_STYLED, true},
    {u"JEX::Compatible::V51::Standard::ListBox", Drawn::ListBox, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Standard::OptionButton", Drawn::OptionButton, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Standard::Spread", Drawn::Spread, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Standard::TextBox", Drawn::Text, u"Value", 0, 1, kFrame, false},
    {u"JEX::Compatible::V51::Extension3::DateEdit", Drawn::Text, nullptr, 1, 1, kFrame, false},
    {u"JEX::Compatible::V51::Extension3::NumberEdit", Drawn::Text, u"Value", 3, 1, kFrame, false},
    {u"JEX::Compatible::V51::Extension3::TabFrame", Drawn::TabFrame, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Extension4::GroupBox", Drawn::GroupBox, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Extension4::ImageButton", Drawn::ImageButton, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Extension4::ImageLabel", Drawn::ImageLabel, nullptr, 0, 0, kFrame, false},
    {u"JEX::Compatible::V51::Extension4::MaskEdit", Drawn::Text, nullptr, 1, 1, kFrame, false},
    {u"JEX::Compatible::V51::Extension4::StyleEdit", Drawn::Text, u"Value", 1, 1, kFrame, true},
    {u"JEX::Compatible::V51::Extension4::TextFrame", Drawn::Text, u"Value", 0, 1, kFrame, true},
};

bool inherits(const IJEXObject& object, const char16_t* name) {
    return object.cls().inheritsFrom(qname_t::fromString(string_t(name)));
}

} // namespace

void DocObject::svgRenderChild(Reference::Local<ui::DisplayObject> child, QPainter* painter, std::int64_t pageNo,
                               std::int64_t, std::int64_t) {
    renderObject(child, painter, pageNo, 0, 0);
}

void DocObject::renderObject(const Reference::Local<ui::DisplayObject>& control, QPainter* painter, std::int64_t page,
                             std::int64_t originX, std::int64_t originY) {
    if (!control || !control->isVisible())
        return;
    painter->setFont(control->font());
    // ARGB 0 is the class's standard colour, not a clear one.
    const QColor& text = control->fgColor();
    painter->setPen(text.rgba() == 0 ? control->standardFgColor() : text);
    const QRect& rect = control->frame();
    const std::int64_t x = originX + rect.x(), y = originY + rect.y(), w = rect.width(), h = rect.height();
    IJEXObject& object = *control;
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const Kind& k) { return inherits(object, k.cls); });
    if (kind == std::end(kKinds))
        return;
    switch (kind->drawn) {
    case Drawn::Text: {
        QString text;
        if (kind->textProperty != nullptr)
            text = controlProperty(object, kind->textProperty).toQString();
        else if (auto* edit = qobject_cast<QLineEdit*>(control->widget()))
            text = edit->text();
        const bool wordWrap = kind->border == BORDER_STYLED && controlProperty(object, u"WordWrap").toBoolean();
        renderText(object, painter, x, y, w, h, text, kind->hDefault, kind->vDefault, kind->border, kind->wrap,
                   wordWrap);
        break;
    }
    case Drawn::Form:
        renderBorderBg(object, painter, x, y, w, h, BORDER_FRAME, 0);
        enumChildrenByZOrder(LocalReference(control), [&](Reference::Local<ui::DisplayObject>&& child) {
            renderObject(child, painter, page, x, y);
        });
        break;
    case Drawn::CheckBox:
        renderCheckOption(control, painter, int(x), int(y), int(w), int(h), u"JEX::Compatible::V51::Standard::CheckItem",
                          false);
        break;
    case Drawn::OptionButton:
        renderCheckOption(control, painter, int(x), int(y), int(w), int(h), u"JEX::Compatible::V51::Standard::OptionItem",
                          true);
        break;
    case Drawn::ListBox:
        renderListBox(control, painter, int(x), int(y), int(w), int(h));
        break;
    case Drawn::Spread:
        renderSpread(control, painter, int(x), int(y), int(w), int(h));
        break;
    case Drawn::TabFrame:
        renderTabFrame(control, painter, page, int(x), int(y), int(w), int(h));
        break;
    case Drawn::GroupBox:
        renderGroupBox(control, painter, page, int(x), int(y), int(w), int(h));
        break;
    case Drawn::ImageButton:
        renderImageButton(control, painter, int(x), int(y), int(w), int(h));
        break;
    case Drawn::ImageLabel:
        renderImageLabel(control, painter, int(x), int(y), int(w), int(h));
        break;
    }
}

bool DocObject::renderBorderBg(IJEXObject& object, QPainter* painter, std::int64_t x, std::int64_t y, std::int64_t w,
                               std::int64_t h, BorderType type, double radius) {
    if (type == BORDER_NONE)
        return false;
    QColor colour;
    const bool transparent = controlProperty(object, u"TransParent").toInteger() != 0;
    const std::int64_t number = controlProperty(object, u"BgColor").toInteger();
    if (!transparent && number != 0) {
        colour = QColor::fromRgb(QRgb(colorTableValue(context(), number)));
        if (radius <= 0)
            painter->fillRect(QRect(int(x), int(y), int(w), int(h)), colour);
    }
    if (type == BORDER_BACKGROUND)
        return false;
    if (!controlProperty(object, u"Border").toBoolean())
        return false;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    Qt::PenStyle style = Qt::SolidLine;
    if (type == BORDER_STYLED) {
        const std::int64_t kind = controlProperty(object, u"BorderStyle").toInteger();
        style = kind == 9 ? Qt::DashLine : kind == 10 ? Qt::DotLine : Qt::SolidLine;
    }
    painter->setPen(QPen(QBrush(Qt::black), 1.0, style, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    if (radius > 0) {
        if (colour.isValid())
            painter->setBrush(colour);
        painter->drawRoundedRect(QRectF(x, y, w, h), radius, radius, Qt::AbsoluteSize);
    } else {
        painter->drawRect(QRectF(x, y, w, h));
    }
    painter->setPen(pen);
    painter->setBrush(brush);
    return true;
}

void DocObject::renderText(IJEXObject& object, QPainter* painter, std::int64_t x, std::int64_t y, std::int64_t w,
                           std::int64_t h, const QString& text, std::int64_t hDefault, std::int64_t vDefault,
                           BorderType type, bool wrap, bool wordWrap) {
    const bool bordered = renderBorderBg(object, painter, x, y, w, h, type, 0);
    // A negative default forces its alignment over the property's.
    const auto alignment = [&](const char16_t* name, std::int64_t fallback) {
        if (fallback < 0)
            return -fallback;
        const std::int64_t set = controlProperty(object, name).toInteger();
        return set != 0 ? set : fallback;
    };
    const std::int64_t hAlign = alignment(u"HorizontalAlign", hDefault);
    const std::int64_t vAlign = alignment(u"VerticalAlign", vDefault);
    const Primitive::Type kind = object.subType();
    const bool numeric =
        kind == Primitive::Type::Integer || kind == Primitive::Type::Number || kind == Primitive::Type::Fixed;
    const Qt::Alignment align = ui::horizontalTextAlignment(hAlign, numeric ? Qt::AlignRight : Qt::AlignLeft) |
                                (vAlign == 1 ? Qt::AlignTop : vAlign == 2 ? Qt::AlignVCenter : Qt::AlignBottom);
    // The text reads in its own direction, and stands at the edge it is set to, as the control
    // shows it on the screen: an Arabic or Hebrew text set "left" stands at the left edge.
    const int flags = ui::plainTextFlags(text, align) |
                      (wrap ? (wordWrap ? Qt::TextWordWrap : Qt::TextWrapAnywhere) : Qt::TextSingleLine);
    QRect box{int(x), int(y), int(w), int(h)};
    if (bordered)
        box.adjust(1, 1, -1, -1);
    if (flags & Qt::AlignLeft)
        box.adjust(1, 0, 0, 0);
    else if (flags & Qt::AlignRight)
        box.setWidth(box.width() - 1);
    if (vAlign == 1)
        box.adjust(0, 1, 0, 0);
    else if (vAlign == 3)
        box.setHeight(box.height() - 1);
    renderClippedText(painter, box, flags, text, 0);
}

void DocObject::renderClippedText(QPainter* painter, const QRect& rect, int flags, const QString& text, int angle) {
    if (text.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    painter->save();
    const QFont kept = painter->font();
    const int w = int(rect.width() * 8.0);
    const int h = int(rect.height() * 8.0);
    painter->drawRect(PrintFormObject::magicMarkerBeginTextClipRectX, PrintFormObject::magicMarkerBeginTextClipRectY, w, h);
    painter->drawRect(PrintFormObject::magicMarkerBeginTextScaleX, PrintFormObject::magicMarkerBeginTextScaleY, 8, 8);
    painter->translate(rect.x(), rect.y());
    painter->rotate(angle);
    QFont font = kept;
    int pixels = kept.pixelSize();
    if (pixels < 0) {
        const auto* svg = dynamic_cast<QSvgGenerator*>(painter->device());
        const int resolution = svg != nullptr ? svg->resolution() : 96;
        pixels = int(std::floor(kept.pointSizeF() * resolution / 72));
    }
    font.setPixelSize(int(pixels * 8.0));
    painter->setFont(font);
    painter->drawText(QRect(0, 0, w, h), flags, text);
    painter->drawRect(PrintFormObject::magicMarkerEndTextClipRectX, PrintFormObject::magicMarkerEndTextClipRectY, w, h);
    painter->drawRect(PrintFormObject::magicMarkerEndTextScaleX, PrintFormObject::magicMarkerEndTextScaleY, 8, 8);
    painter->setFont(kept);
    painter->restore();
}

} // namespace jex::objects::compatible
