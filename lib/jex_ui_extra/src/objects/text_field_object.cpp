// The text field: the two labels that show the formatted value, the
// alignments by sub-type, and the drawing into a page with the marker rectangles.

#include <jex_ui_extra/objects/text_field_object.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/print_page_device.h"
#include "objects/printing_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <jex_core/objects/number_object.h>

#include <jex/types/assert.h>

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace jex::objects::printing {

namespace {

const QString kTextFieldTextName = QStringLiteral("jex-textfield-text");

} // namespace

bool numericSubType(Primitive::Type subType) {
    return subType == Primitive::Type::Number || subType == Primitive::Type::Fixed;
}

Qt::Alignment fieldHorizontalFlag(std::int64_t align, Primitive::Type subType) {
    return ui::horizontalTextAlignment(align, numericSubType(subType) ? Qt::AlignRight : Qt::AlignLeft);
}

bool TextFieldObject::readsNumber(const ui::DisplayObject* field) {
    const auto* text = dynamic_cast<const TextFieldObject*>(field);
    return text != nullptr && numericSubType(text->subType());
}

Qt::Alignment fieldVerticalFlag(std::int64_t align) {
    static const Qt::Alignment kFlags[] = {Qt::AlignTop, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kFlags[align & 3];
}

TextFieldObject::TextFieldObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : DisplayObject(context, cls, name), mTextObjectName(kTextFieldTextName), mFrameLabel(new QLabel),
      mTextLabel(new QLabel) {
    const Primitive empty = Primitive::String(string_t(u""));
    mValue = rawSubType().empty() ? empty : variantToSubtype(Variant(empty));
    mFrameLabel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(mFrameLabel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTextLabel);
    mTextLabel->setObjectName(mTextObjectName);
    mTextLabel->setAttribute(Qt::WA_TranslucentBackground);
    mTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    mTextLabel->setTextFormat(Qt::PlainText);
    mTextLabel->setWordWrap(true);
    setWidget(mFrameLabel);
    setBgColor(QBrush(QColor::fromRgba(0x00FFFFFF)));
    setHorizontalAlign(0);
    setVerticalAlign(0);
}

TextFieldObject::~TextFieldObject() = default;

std::unique_ptr<Class> TextFieldObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<TextFieldObject>::make(c, k, name));
        },
        {});
    const auto of = [](IJEXObject* o) -> TextFieldObject& { return *static_cast<TextFieldObject*>(o); };
    const auto reg = [&](const char16_t* name, Property::Getter get, Property::Setter set, const TypeInfo& type) {
        cls->registerMemberProperty(symbol_t(string_t(name)), kPrintApi, std::move(get), std::move(set), type, kNode);
    };
    reg(
        u"value", [of](IJEXObject* o) { return Variant(of(o).mValue); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValueVariant(v); }, TypeInfo());
    reg(
        u"wordWrap", [of](IJEXObject* o) { return booleanValue(of(o).mTextLabel && of(o).mTextLabel->wordWrap()); },
        [of](IJEXObject* o, Variant&& v) {
            if (of(o).mTextLabel)
                of(o).mTextLabel->setWordWrap(v.toBoolean());
        },
        TypeInfo::Boolean(false));
    reg(
        u"format", [of](IJEXObject* o) { return textValue(of(o).mFormat); },
        [of](IJEXObject* o, Variant&& v) {
            of(o).mFormat = v.toString();
            // A number field reads the number format language, which echoes what it does not know.
            const Primitive::Type type = of(o).subType();
            if (type == Primitive::Type::Number || type == Primitive::Type::Fixed)
                core::NumberObject::warnOfUnknownFormatCharacter(o->context(), "TextField.format", of(o).mFormat);
            of(o).updateValue();
        },
        TypeInfo::String(false));
    reg(
        u"horizontalAlign", [of](IJEXObject* o) { return integerValue(of(o).mHorizontalAlign); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHorizontalAlign(v.toInteger()); }, TypeInfo::Integer(false));
    reg(
        u"verticalAlign", [of](IJEXObject* o) { return integerValue(of(o).mVerticalAlign); },
        [of](IJEXObject* o, Variant&& v) { of(o).setVerticalAlign(v.toInteger()); }, TypeInfo::Integer(false));
    reg(
        u"richText",
        [of](IJEXObject* o) { return booleanValue(of(o).mTextLabel && of(o).mTextLabel->textFormat() == Qt::RichText); },
        [of](IJEXObject* o, Variant&& v) {
            if (of(o).mTextLabel)
                of(o).mTextLabel->setTextFormat(v.toBoolean() ? Qt::RichText : Qt::PlainText);
        },
        TypeInfo::Boolean(false));
    return cls;
}

void TextFieldObject::setValueVariant(const Variant& value) {
    mValue = value.toPrimitive();
    updateValue();
}

void TextFieldObject::setValue(const string_t& text) {
    mValue = Primitive::String(text);
    updateValue();
}

void TextFieldObject::setTitle(const QString& title) {
    DisplayObject::setTitle(title);
    setValue(string_t(title));
}

QString TextFieldObject::displayText(const string_t& text) const {
    return formatValue(Primitive::String(text), mFormat, ui::constants::FORMAT_VALUE_NONE).q_str();
}

void TextFieldObject::updateValue() {
    if (mTextLabel)
        mTextLabel->setText(formatValue(mValue, mFormat, ui::constants::FORMAT_VALUE_NONE).q_str());
}

void TextFieldObject::setAlignment(Qt::Alignment keep, Qt::Alignment flag) {
    if (!mTextLabel)
        return;
    const Qt::Alignment alignment = (mTextLabel->alignment() & keep) | flag;
    mTextLabel->setAlignment(alignment);
    if (mFrameLabel)
        mFrameLabel->setAlignment(alignment);
}

void TextFieldObject::setHorizontalAlign(std::int64_t align) {
    mHorizontalAlign = align;
    setAlignment(Qt::AlignVertical_Mask, fieldHorizontalFlag(align, subType()));
}

void TextFieldObject::setVerticalAlign(std::int64_t align) {
    mVerticalAlign = align;
    setAlignment(Qt::AlignHorizontal_Mask, fieldVerticalFlag(align));
}

// The default alignment follows the sub-type, known from here on.
void TextFieldObject::onInstancing() {
    DisplayObject::onInstancing();
    if (mHorizontalAlign == 0)
        setHorizontalAlign(0);
}

void TextFieldObject::updateFont() {
    DisplayObject::updateFont();
    if (mTextLabel && mFrameLabel)
        mTextLabel->setFont(mFrameLabel->font());
}

QString TextFieldObject::textRules(const QString& objectName) const {
    QString rules = QLatin1Char('#') + objectName + QStringLiteral("{ border-style: none } ");
    if (!fgColorStyle().isEmpty())
        rules += QLatin1Char('#') + objectName + QStringLiteral(" { ") + fgColorStyle() + QStringLiteral("} ");
    if (!inactiveFgColorStyle().isEmpty())
        rules += QLatin1Char('#') + objectName + QStringLiteral(":disabled { ") + inactiveFgColorStyle() + QStringLiteral("} ");
    return rules;
}

QString TextFieldObject::optionalStyle() const { return DisplayObject::optionalStyle() + textRules(mTextObjectName); }

void TextFieldObject::setWidth(std::int64_t width) {
    DisplayObject::setWidth(width);
    if (auto* record = dynamic_cast<PrintRecordObject*>(parentDisplayObject()))
        if (auto* region = dynamic_cast<PrintRegionObject*>(record->parentDisplayObject())) {
            region->clearColumnWidth();
            region->recalcSize(false);
        }
}

void TextFieldObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    auto* target = dynamic_cast<TextFieldObject*>(&clone);
    JEX_ASSERT(target != nullptr);
    target->mValue = mValue;
    target->mFormat = mFormat;
    if (target->mTextLabel && mTextLabel)
        target->mTextLabel->setTextFormat(mTextLabel->textFormat());
    target->setHorizontalAlign(mHorizontalAlign);
    target->setVerticalAlign(mVerticalAlign);
    target->updateValue();
}

// The text goes in eight times enlarged, so that the page keeps its shapes at the paper's
// resolution; the markers around it let the form's conversion clip and scale it back.
void TextFieldObject::SvgRender(QPainter* painter, std::int64_t passThrough, std::int64_t x, std::int64_t y,
                                std::int64_t width, std::int64_t height, bool suppressText) {
    if (mTextLabel)
        SvgRenderText(painter, passThrough, x, y, width, height, suppressText, mTextLabel->text());
}

void TextFieldObject::SvgRenderText(QPainter* painter, std::int64_t, std::int64_t x, std::int64_t y, std::int64_t width,
                                    std::int64_t height, bool suppressText, const QString& text) {
    if (!mFrameLabel || !mTextLabel)
        return;
    paintLabelBox(painter, *mFrameLabel, QRect(int(x), int(y), int(width), int(height)));
    if (suppressText || text.isEmpty())
        return;
    std::int64_t e = 0;
    if (border().style != ui::BorderStyle::NONE) {
        e = border().width;
        x += e;
        y += e;
        width -= 2 * e;
        height -= 2 * e;
    }
    const int w8 = int(double(width) * 8);
    const int h8 = int(double(height) * 8);
    using M = PrintFormObject;
    painter->drawRect(M::magicMarkerBeginTextClipRectX, M::magicMarkerBeginTextClipRectY, w8, h8);
    painter->drawRect(M::magicMarkerBeginTextScaleX, M::magicMarkerBeginTextScaleY, 8, 8);
    mTextLabel->ensurePolished();
    const QFont font = mTextLabel->font();
    QFont enlarged = font;
    int pixels = font.pixelSize();
    if (pixels < 0) {
        const double dpi = pageResolution(painter->device());
        pixels = int(std::floor(font.pointSizeF() * dpi / 72));
    }
    enlarged.setPixelSize(int(pixels * 8));
    const QTransform kept = painter->transform();
    painter->translate(double(x), double(y));
    paintLabelText(painter, *mTextLabel, enlarged, QRect(0, 0, w8, h8), text);
    painter->setTransform(kept);
    painter->drawRect(M::magicMarkerEndTextClipRectX, M::magicMarkerEndTextClipRectY, w8, h8);
    painter->drawRect(M::magicMarkerEndTextScaleX, M::magicMarkerEndTextScaleY, 8, 8);
}

} // namespace jex::objects::printing
