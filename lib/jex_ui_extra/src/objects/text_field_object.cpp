// The text field: its declaration, the two labels that show the formatted value, the
// alignments by sub-type, and the drawing into a page with the marker rectangles.

#include <jex_ui_extra/objects/text_field_object.h>

#include <jex_ui_extra/objects/print_form_object.h>
#include <jex_ui_extra/objects/print_record_object.h>
#include <jex_ui_extra/objects/print_region_object.h>

#include "objects/printing_declaration.h"

#include <jexrt/runtime/actor_context.h>

#include <jex/types/assert.h>

#include <QPainter>
#include <QCoreApplication>
#include <QSvgGenerator>
#include <QVBoxLayout>

#include <cmath>

namespace jex::objects::printing {

namespace {

const QString kTextFieldTextName = QStringLiteral("jex-textfield-text");

// The alignment hints a field class declares for the designer.
std::vector<std::pair<qname_t, std::any>> alignmentHints() {
    std::vector<std::pair<qname_t, std::any>> hints;
    const auto add = [&](const char16_t* key, std::any value) { hints.push_back(hint(key, std::move(value))); };
    add(u"ide.horizontalAlign.allow", true);
    add(u"ide.horizontalAlign.property", string_t(u"horizontalAlign"));
    add(u"ide.horizontalAlign.std.value", std::int64_t(0));
    add(u"ide.horizontalAlign.std.text", string_t(u"ALIGN_STD"));
    add(u"ide.horizontalAlign.left.value", std::int64_t(1));
    add(u"ide.horizontalAlign.left.text", string_t(u"ALIGN_LEFT"));
    add(u"ide.horizontalAlign.center.value", std::int64_t(2));
    add(u"ide.horizontalAlign.center.text", string_t(u"ALIGN_CENTER"));
    add(u"ide.horizontalAlign.right.value", std::int64_t(3));
    add(u"ide.horizontalAlign.right.text", string_t(u"ALIGN_RIGHT"));
    add(u"ide.verticalAlign.allow", true);
    add(u"ide.verticalAlign.property", string_t(u"verticalAlign"));
    add(u"ide.verticalAlign.std.value", std::int64_t(0));
    add(u"ide.verticalAlign.std.text", string_t(u"ALIGN_STD"));
    add(u"ide.verticalAlign.top.value", std::int64_t(1));
    add(u"ide.verticalAlign.top.text", string_t(u"ALIGN_TOP"));
    add(u"ide.verticalAlign.middle.value", std::int64_t(2));
    add(u"ide.verticalAlign.middle.text", string_t(u"ALIGN_MIDDLE"));
    add(u"ide.verticalAlign.bottom.value", std::int64_t(3));
    add(u"ide.verticalAlign.bottom.text", string_t(u"ALIGN_BOTTOM"));
    return hints;
}

} // namespace

Qt::Alignment fieldHorizontalFlag(std::int64_t align, Primitive::Type subType) {
    const bool numeric = subType == Primitive::Type::Number || subType == Primitive::Type::Fixed;
    static const Qt::Alignment kFlags[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    return align == 0 ? (numeric ? Qt::AlignRight : Qt::AlignLeft) : kFlags[align & 3];
}

Qt::Alignment fieldVerticalFlag(std::int64_t align) {
    static const Qt::Alignment kFlags[] = {Qt::AlignTop, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return kFlags[align & 3];
}

SpecMetadataImpl::Metadata fieldHints(std::initializer_list<const char16_t*> parents, bool alignment, bool directEdit) {
    SpecMetadataImpl::Metadata hints;
    hints.insert(hint(u"ide.placeable", true));
    hints.insert(hint(u"ide.parent.allow", classNames(parents)));
    if (alignment)
        for (auto& entry : alignmentHints())
            hints.insert(std::move(entry));
    if (directEdit) {
        hints.insert(hint(u"ide.directedit.allow", true));
        hints.insert(hint(u"ide.directedit.property", string_t(u"value")));
        hints.insert(hint(u"ide.directedit.multiline", true));
    }
    return hints;
}

// The labels' texts, fonts and sizes change for every drawn cell and post layout requests;
// Qt looks through all events waiting for a widget before it posts one more, so a run over
// thousands of cells would slow down with every cell unless each cell's events go at once.
void flushLabelEvents(QWidget* first, QWidget* second) {
    for (QWidget* w : {first, second})
        if (w != nullptr)
            QCoreApplication::sendPostedEvents(w, 0);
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

const ClassSpec& TextFieldObject::spec() {
    const Validator align = Validator::Range(std::int64_t(0), std::int64_t(3));
    static const ClassSpec spec(
        ApiInfo(kPrintApi), className(u"JEX::Common::Printing::TextField"), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable | ClassFeature::BackgroundLayer, {}, {}, {},
        {printProperty(u"value", kReadWrite, u"_prim"), printProperty(u"wordWrap", kReadWrite, u"bool"),
         printProperty(u"format", kReadWrite, u"str"),
         printProperty(u"horizontalAlign", kReadWrite, u"int", align),
         printProperty(u"verticalAlign", kReadWrite, u"int", align),
         printProperty(u"richText", kReadWrite, u"bool")},
        {}, {}, sym(u"value"), [] {
            SpecMetadataImpl::Metadata hints =
                fieldHints({u"JEX::Common::Printing::PrintForm", u"JEX::Common::Printing::PrintRecord"}, true, true);
            hints.insert(hint(u"ide.hassubtype", true));
            hints.insert(hint(u"ide.design.paint", true));
            return hints;
        }());
    return spec;
}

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
void TextFieldObject::SvgRender(QPainter* painter, std::int64_t, std::int64_t x, std::int64_t y, std::int64_t width,
                                std::int64_t height, bool suppressText) {
    if (!mFrameLabel || !mTextLabel)
        return;
    paintLabelBox(painter, *mFrameLabel, QRect(int(x), int(y), int(width), int(height)));
    const QString text = mTextLabel->text();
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
        auto* generator = dynamic_cast<QSvgGenerator*>(painter->device());
        const double dpi = generator != nullptr ? generator->resolution() : 96;
        pixels = int(std::floor(font.pointSizeF() * dpi / 72));
    }
    enlarged.setPixelSize(int(pixels * 8));
    painter->save();
    painter->translate(double(x), double(y));
    paintLabelText(painter, *mTextLabel, enlarged, QRect(0, 0, w8, h8), text);
    painter->restore();
    painter->drawRect(M::magicMarkerEndTextClipRectX, M::magicMarkerEndTextClipRectY, w8, h8);
    painter->drawRect(M::magicMarkerEndTextScaleX, M::magicMarkerEndTextScaleY, 8, 8);
}

} // namespace jex::objects::printing
