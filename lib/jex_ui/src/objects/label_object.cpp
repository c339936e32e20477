// The Label: its declaration, its widget (the picture with the text over it), the value and its
// text, alignments, wrapping, the picture and the mnemonic switch.

#include <jex_ui/objects/label_object.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui/objects/alignment_hints.h>
#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <algorithm>
#include <cmath>

namespace jex::objects::ui {

namespace {

// A label also has subtypes and paints itself in the designer.
SpecMetadataImpl::Metadata labelHints() {
    SpecMetadataImpl::Metadata hints = titledControlHints(u"value");
    hints.emplace(qname_t::fromString(string_t(u"ide.hassubtype")), true);
    hints.emplace(qname_t::fromString(string_t(u"ide.design.paint")), true);
    return hints;
}

constexpr const char16_t* kLabelName = u"JEX::Common::UI::Label";

} // namespace

LabelObject::LabelObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ClickStopping(context, cls, subType) {
    // A declared Label is first used at its link: its widget is then made on its parent's
    // container widget, and Qt resolves its font, palette and style once, not again at a move.
    deferWidget([this] { return makeWidget(); });
    mValue = emptyValue();
}

// A control array's prototype has its array's parent but is never linked itself: its widget
// stays off the parent's, as the elements' widgets are the ones shown there.
QWidget* LabelObject::makeWidget() {
    mLabel = new QJEXCommonUiLabelWidget(isArrayPrototype() ? nullptr : parentWidgetForLink());
    mLabel->setAutoFillBackground(true);
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setWordWrapMode(WRAPMODE_WORD);
    applyAlignment();
    return mLabel;
}

QJEXCommonUiLabelWidget* LabelObject::labelWidget() const {
    widget();
    return mLabel.data();
}

LabelObject::~LabelObject() = default;

const ClassSpec& LabelObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](ApiVersion api, const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(api), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto range = [](std::int64_t high) { return Validator::Range(std::int64_t(0), high); };
    static const ClassSpec spec(
        ApiInfo(1), className(kLabelName), className(u"JEX::Common::UI::DisplayObject"), {},
        ClassFeature::Cloneable | ClassFeature::BackgroundLayer,
        {
            EnumSpec(ApiInfo(1), sym(u"ResizeType"), EnumType::Enum,
                     {constant(1, u"RESIZE_STD", RESIZE_STD), constant(1, u"RESIZE_KEEPRATIO", RESIZE_KEEPRATIO),
                      constant(1, u"RESIZE_FREE", RESIZE_FREE)}),
            EnumSpec(ApiInfo(4), sym(u"WordWrapMode"), EnumType::Enum,
                     {constant(4, u"WRAPMODE_NONE", WRAPMODE_NONE), constant(4, u"WRAPMODE_WORD", WRAPMODE_WORD),
                      constant(4, u"WRAPMODE_ANYWHERE", WRAPMODE_ANYWHERE)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"_prim"),
            declareProperty(ApiInfo(1, 4), u"wordWrap", RW, u"bool"),
            declareProperty(ApiInfo(4), u"wordWrap", RW, u"int", range(2), u"enum:WordWrapMode"),
            declareProperty(ApiInfo(1), u"format", RW, u"str"),
            declareProperty(ApiInfo(1), u"horizontalAlign", RW, u"int", range(3), u"enum:HorizontalAlign"),
            declareProperty(ApiInfo(1), u"verticalAlign", RW, u"int", range(3), u"enum:VerticalAlign"),
            declareProperty(ApiInfo(1), u"resize", RW, u"int", range(2), u"enum:ResizeType"),
            declareProperty(ApiInfo(1), u"imageWidth", RW, u"int", Validator::Length()),
            declareProperty(ApiInfo(1), u"imageHeight", RW, u"int", Validator::Length()),
            declareProperty(ApiInfo(1), u"richText", RW, u"bool"),
            declareProperty(ApiInfo(1), u"image", RW | PropertyModifier::DisableSetterTypeCast, u"Image ?"),
            declareProperty(ApiInfo::hidden(5), u"<isChildrenRectTarget>", RW, u"bool"),
            declareProperty(ApiInfo::hidden(5), u"<fitToImageSize>", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"<noPrefix>", RW, u"bool"),
        },
        {declareMethod(ApiInfo(1), u"clear", MethodModifier::None, signature(u"void ()"))}, {}, sym(u"value"), labelHints());
    return spec;
}

std::unique_ptr<Class> LabelObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<LabelObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> LabelObject& { return *static_cast<LabelObject*>(object); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    cls->registerMemberProperty(
        sym(u"value"), 1, [of](IJEXObject* o) { return Variant(of(o).value()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v); }, TypeInfo::Unspecified(), N);
    // Scripts before API 4 see wrapping as a switch, later ones as the wrap mode.
    if (context.apiVersion() < ApiVersion(4)) {
        cls->registerMemberProperty(
            sym(u"wordWrap"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).labelWidget()->wordWrap()); },
            [of](IJEXObject* o, Variant&& v) {
                of(o).labelWidget()->setWordWrapMode(v.toBoolean() ? WRAPMODE_WORD : WRAPMODE_NONE);
            },
            TypeInfo::Boolean(false), N);
    } else {
        cls->registerMemberProperty(
            sym(u"wordWrap"), 4, [of, integer](IJEXObject* o) { return integer(of(o).labelWidget()->wordWrapMode()); },
            [of](IJEXObject* o, Variant&& v) { of(o).labelWidget()->setWordWrapMode(v.toPrimitive().toInteger()); },
            TypeInfo::Integer(false), N);
    }
    cls->registerMemberProperty(
        sym(u"format"), 1, [of](IJEXObject* o) { return Variant(Primitive::String(string_t(of(o).format()))); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFormat(v.toString().q_str()); }, TypeInfo::String(false), N);
    using Getter = std::int64_t (LabelObject::*)() const;
    using Setter = void (LabelObject::*)(std::int64_t);
    const auto bind = [&](const char16_t* name, Getter get, Setter set) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [of, integer, get](IJEXObject* o) { return integer((of(o).*get)()); },
            [of, set](IJEXObject* o, Variant&& v) { (of(o).*set)(v.toPrimitive().toInteger()); },
            TypeInfo::Integer(false), N);
    };
    bind(u"horizontalAlign", &LabelObject::horizontalAlign, &LabelObject::setHorizontalAlign);
    bind(u"verticalAlign", &LabelObject::verticalAlign, &LabelObject::setVerticalAlign);
    bind(u"resize", &LabelObject::resize, &LabelObject::setResize);
    bind(u"imageWidth", &LabelObject::imageWidth, &LabelObject::setImageWidth);
    bind(u"imageHeight", &LabelObject::imageHeight, &LabelObject::setImageHeight);
    cls->registerMemberProperty(
        sym(u"richText"), 1,
        [of, boolean](IJEXObject* o) { return boolean(of(o).labelWidget()->textFormat() == Qt::RichText); },
        [of](IJEXObject* o, Variant&& v) { of(o).labelWidget()->setTextFormat(v.toBoolean() ? Qt::RichText : Qt::PlainText); },
        TypeInfo::Boolean(false), N);
    // Reads give the picture as shown, not as given.
    cls->registerMemberProperty(
        sym(u"image"), 1,
        [of](IJEXObject* o) {
            return of(o).getImage().isNull() ? Variant() : Variant(ImageObject::fromQPixmap(o->context(), of(o).shownImage()));
        },
        [of](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = variantToImage(o->context(), std::move(v));
            of(o).setImage(image.get());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"<isChildrenRectTarget>"), 5,
        [of, boolean](IJEXObject* o) { return boolean(of(o).labelWidget()->isChildrenRectTarget()); },
        [of](IJEXObject* o, Variant&& v) { of(o).labelWidget()->setChildrenRectTarget(v.toBoolean()); },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"<fitToImageSize>"), 5, [of, boolean](IJEXObject* o) { return boolean(of(o).fitToImageSize()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setFitToImageSize(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"<noPrefix>"), 8, [of, boolean](IJEXObject* o) { return boolean(of(o).noPrefix()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setNoPrefix(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberMethod(
        sym(u"clear"), 1,
        [of](IJEXObject* o, std::vector<Variant>&&) {
            of(o).clear();
            return Variant();
        },
        N);
    return cls;
}

Primitive LabelObject::emptyValue() const {
    const Primitive empty = Primitive::String(string_t(u""));
    return rawSubType().empty() ? empty : variantToSubtype(Variant(empty));
}

void LabelObject::setValue(const Variant& value) {
    mValue = rawSubType().empty() ? value.toPrimitive() : variantToSubtype(value);
    showValue();
}

void LabelObject::setTitle(const QString& title) {
    mValue = Primitive::String(string_t(title));
    DisplayObject::setTitle(title);
}

void LabelObject::setFormat(const QString& format) {
    mFormat = format;
    showValue();
}

// The value's display text through the format text; the label's declared type chooses the
// formatter.
void LabelObject::showValue() {
    DisplayObject::setTitle(formatValue(mValue, string_t(mFormat), constants::FORMAT_VALUE_NONE).q_str());
}

void LabelObject::applyTitle() {
    if (mLabel)
        mLabel->setText(title());
}

void LabelObject::setHorizontalAlign(std::int64_t align) {
    mHorizontalAlign = align;
    applyAlignment();
}

void LabelObject::setVerticalAlign(std::int64_t align) {
    mVerticalAlign = align;
    applyAlignment();
}

// Text and picture share one alignment; numbers stand right unless told otherwise. Widgets
// still to be made take it when they are.
void LabelObject::applyAlignment() {
    if (!mLabel)
        return;
    const Primitive::Type type = subType();
    const bool numeric = type == Primitive::Type::Number || type == Primitive::Type::Fixed;
    static const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    const Qt::Alignment horizontal = horizontalTextAlignment(mHorizontalAlign, numeric ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment alignment = horizontal | kVertical[mVerticalAlign & 3];
    mLabel->setAlignment(alignment);
}

void LabelObject::setResize(std::int64_t resize) {
    mPicture.resize = resize;
    updateImage();
}

void LabelObject::setImageWidth(std::int64_t width) {
    mPicture.width = width;
    updateImage();
}

void LabelObject::setImageHeight(std::int64_t height) {
    mPicture.height = height;
    updateImage();
}

void LabelObject::setImage(const QPixmap& image) {
    mPicture.picture = image;
    updateImage();
}

void LabelObject::setImage(const ImageObject* image) {
    mPicture.picture = image != nullptr ? image->getQPixmap() : QPixmap();
    if (image != nullptr)
        mAnimation = image->getQMovie();
    else
        mAnimation.setData(QByteArray());
    updateImage();
}

// A frame that follows the shown picture is already scaled: the layout leaves it unscaled.
void LabelObject::setFitToImageSize(bool fit) {
    mFitToImageSize = fit;
    labelWidget()->setProperty("jex_ignore_horizontal_scaling", fit ? QVariant(true) : QVariant());
    labelWidget()->setProperty("jex_ignore_vertical_scaling", fit ? QVariant(true) : QVariant());
    updateImage();
}

// With the widget its own buddy "&" marks the mnemonic; without one every "&" shows.
void LabelObject::setNoPrefix(bool noPrefix) {
    mNoPrefix = noPrefix;
    labelWidget()->setBuddy(noPrefix ? nullptr : mLabel.data());
    applyTitle();
}

void LabelObject::updateImage() {
    mPicture.update(totalGeometryScale());
    if (mPicture.picture.isNull() && mAnimation.isValid()) {
        playAnimation();
        return;
    }
    mShownAnimation.reset();
    labelWidget()->setPicture(mPicture.shown);
    if (mFitToImageSize && !mPicture.shown.isNull()) {
        const QRect fitted(frame().topLeft(), mPicture.shown.size());
        if (fitted != frame())
            setFrame(fitted);
    }
}

// A fresh copy of the animation plays from its first frame, each frame the widget's picture,
// at the size the resize mode and the geometry scale give it.
void LabelObject::playAnimation() {
    mShownAnimation = std::make_unique<QJEXMovie>(mAnimation);
    QJEXMovie& shown = *mShownAnimation;
    const ScaleFactor& scale = mPicture.scale;
    if (mAnimation.jumpToFrame(0)) {
        const QSize frameSize = mAnimation.currentImage().size();
        QSize size = frameSize;
        if (mPicture.resize != RESIZE_STD || scale.horizontal != 1.0 || scale.vertical != 1.0) {
            double w = double(mPicture.resize != RESIZE_STD ? mPicture.width : frameSize.width());
            double h = double(mPicture.resize != RESIZE_STD ? mPicture.height : frameSize.height());
            if (mPicture.resize == RESIZE_KEEPRATIO && frameSize.width() > 0 && frameSize.height() > 0) {
                const double k = std::min(h / frameSize.height(), w / frameSize.width());
                w = std::trunc(frameSize.width() * k);
                h = std::trunc(frameSize.height() * k);
            }
            size = QSize(int(w * scale.horizontal), int(h * scale.vertical));
            // A size past the picture limit would allocate without bound: nothing is shown.
            if (size.isEmpty() || !ImageObject::fitsSizeLimit(size)) {
                mShownAnimation.reset();
                labelWidget()->setPicture(QPixmap());
                return;
            }
            shown.setScaledSize(size);
        }
        if (mFitToImageSize && !size.isEmpty()) {
            const QRect fitted(frame().topLeft(), size);
            if (fitted != frame())
                setFrame(fitted);
        }
    }
    QJEXCommonUiLabelWidget* widget = labelWidget();
    QObject::connect(&shown, &QMovie::frameChanged, widget,
                     [widget, movie = &shown](int) { widget->setPicture(movie->currentPixmap()); });
    shown.start();
}

void LabelObject::applyGeometry() {
    DisplayObject::applyGeometry();
    const ScaleFactor scale = totalGeometryScale();
    if (mPicture.isStaleAt(scale) || (mShownAnimation && mPicture.scale != scale))
        updateImage();
}

void LabelObject::clear() {
    mValue = emptyValue();
    mPicture.picture = QPixmap();
    notifyChange(sym(u"value"));
    DisplayObject::setTitle(mValue.toQString());
    updateImage();
}

// The subtype is known now: a numeric Label with the standard alignment stands right.
void LabelObject::onInstancing() {
    DisplayObject::onInstancing();
    if (mHorizontalAlign == 0)
        setHorizontalAlign(0);
}

void LabelObject::onCloning(IJEXObject& clone) const {
    DisplayObject::onCloning(clone);
    auto& target = dynamic_cast<LabelObject&>(clone);
    target.mValue = mValue;
    target.mFormat = mFormat;
    target.labelWidget()->setTextFormat(labelWidget()->textFormat());
    target.mPicture.copySettings(mPicture);
    target.mAnimation = mAnimation;
    target.labelWidget()->setWordWrapMode(labelWidget()->wordWrapMode());
    target.mFitToImageSize = mFitToImageSize;
    target.setHorizontalAlign(mHorizontalAlign);
    target.setVerticalAlign(mVerticalAlign);
    target.DisplayObject::setTitle(mValue.toQString());
    target.updateImage();
}

// Only the widget's text is drawn in the colour.
bool LabelObject::fgColorFitsPalette() const {
    return mLabel && sheetDrawsNothingInFgColor();
}

void LabelObject::applyFgColorToPalette() {
    if (mLabel)
        setFgColorRoles(*mLabel, fgColor());
}

// Keys raise their script events and go no further than the Label, as clicks do.
bool LabelObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    DisplayObject::performOnKeyPress(key, mods);
    return true;
}

bool LabelObject::performOnKeyRelease(std::int64_t key, Qt::KeyboardModifiers mods) {
    DisplayObject::performOnKeyRelease(key, mods);
    return true;
}

} // namespace jex::objects::ui
