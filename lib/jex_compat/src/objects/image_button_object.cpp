// The image button's declaration, picture slots with their auto-update registrations, state
// colours and state handlers; where picture and caption stand and the style sheet of the
// state backgrounds are in image_button_layout.cpp.

#include <jex_compat/objects/image_button_object.h>
#include <jex_compat/objects/exception_object.h>
#include <jex_compat/globals.h>
#include <jex_compat/widgets/small_helpers.h>

#include "objects/edit_support.h"

#include <jex_core/declaration_text.h>

#include <jex_ui/objects/image_object.h>
#include <jex_ui/widgets/qjex_button.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/in_context.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>

#include <any>

namespace jex::objects::compatible {

using core::sym;
using Slot = ImageButtonObject::Slot;

namespace {

ImageButtonObject& buttonOf(IJEXObject* o) {
    return *static_cast<ImageButtonObject*>(o);
}

struct SlotInfo {
    Slot slot;
    const char16_t* set;
    const char16_t* reset;
    const char16_t* callback;
    const char16_t* error;
};

const SlotInfo kSlots[] = {
    {Slot::Normal, u"setImage", u"resetImage", u"SetImage", u"ImageButton: SetImage"},
    {Slot::Pushed, u"setPushedImage", u"resetPushedImage", u"SetPushedImage", u"ImageButton: PushedImage"},
    {Slot::Hovered, u"setHoveredImage", u"resetHoveredImage", u"SetHoveredImage", u"ImageButton: SetHoveredImage"},
    {Slot::Disabled, u"setDisabledImage", u"resetDisabledImage", u"SetDisabledImage",
     u"ImageButton: SetDisabledImage"},
    {Slot::Pushing, u"setPushingImage", u"resetPushingImage", u"SetPushingImage", u"ImageButton: SetPushingImage"},
};

const SlotInfo& infoOf(Slot slot) {
    return kSlots[static_cast<int>(slot)];
}

QColor argb(std::int64_t value) {
    return QColor::fromRgba(QRgb(std::uint32_t(value)));
}

} // namespace

ImageButtonObject::ImageButtonObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : ui::ButtonObject(context, cls, name) {
    auto* button = qobject_cast<ui::QJEXButton*>(widget());
    QLabel* caption = label();
    if (button && caption) {
        auto* container = new QWidget(button);
        container->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->fillWith(*container);
        caption->setParent(container);
        caption->show();
        auto* image = new QLabel(container);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->stackUnder(caption);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        mContainer = container;
        mImageLabel = image;
    }
    auto pattern = brushToStyleSheet(QBrush(Qt::white, Qt::Dense4Pattern));
    mCheckedPatternStyle = pattern.first;
    mCheckedPatternFile = std::move(pattern.second);
    setMargin(QMargins(int(mSpacing), int(mSpacing), int(mSpacing), int(mSpacing)));
    setCurrentImage(mImage);
    setFgColor(argb(mFgColor > 116 ? mFgColor : colorTableValue(context, mFgColor)));
    setCurrentBgColor(mBgColor);
    updateImage();
    updateLayout();
}

ImageButtonObject::~ImageButtonObject() = default;

const ClassSpec& ImageButtonObject::spec() {
    const ApiInfo api(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec = [&] {
        std::vector<PropertySpec> properties;
        for (const char16_t* name :
             {u"spacing", u"buttonMode", u"buttonStyle", u"horzPlacement", u"vertPlacement", u"focusRect",
              u"textHOffset", u"textVOffset", u"textAlign", u"pushedFgColor", u"pushedBgColor", u"hoveredFgColor",
              u"hoveredBgColor", u"disabledFgColor", u"disabledBgColor", u"pushingFgColor", u"pushingBgColor",
              u"noAutoPadding", u"fgColor", u"bgColor", u"border"}) {
            const string_t text(name);
            const bool boolean = text == string_t(u"focusRect") || text == string_t(u"noAutoPadding") ||
                                 text == string_t(u"border");
            properties.emplace_back(api, symbol_t(text), RW, boolean ? TypeInfo::Boolean(false) : TypeInfo::Integer(false),
                                    Validator(), std::vector<CandidateInfo>());
        }
        std::vector<MethodSpec> methods;
        for (const SlotInfo& slot : kSlots) {
            methods.emplace_back(api, symbol_t(string_t(slot.set)), MethodModifier::None,
                                 core::signature(u"void (str url)"), MethodSpec::ParamCandidates());
            methods.emplace_back(api, symbol_t(string_t(slot.reset)), MethodModifier::None,
                                 core::signature(u"void ()"), MethodSpec::ParamCandidates());
        }
        return ClassSpec(ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::ImageButton")),
                         ui::ButtonObject::spec().name(),
                         {qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::FocusObject")),
                          qname_t::fromString(string_t(u"JEX::Compatible::V51::Global::GenericValue"))},
                         ClassFeature::Cloneable, {}, {}, {}, std::move(properties), std::move(methods), {}, symbol_t(),
                         {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    }();
    return spec;
}

std::unique_ptr<Class> ImageButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<ImageButtonObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto integer = [](std::int64_t n) { return Variant(Primitive::Integer(n)); };
    const auto boolean = [](bool b) { return Variant(Primitive::Boolean(b)); };
    using Field = std::int64_t ImageButtonObject::*;
    // A stored number whose change lays the button out again, and with "styled" its sheet too.
    const auto laidOut = [&](const char16_t* name, Field field, bool styled) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 5, [field, integer](IJEXObject* o) { return integer(buttonOf(o).*field); },
            [field, styled](IJEXObject* o, Variant&& v) {
                ImageButtonObject& b = buttonOf(o);
                b.*field = v.toInteger();
                b.updateLayout();
                if (styled)
                    b.updateStyleSheet();
            },
            TypeInfo::Integer(false), N);
    };
    cls->registerMemberProperty(
        sym(u"spacing"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).mSpacing); },
        [](IJEXObject* o, Variant&& v) { buttonOf(o).setSpacing(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"buttonMode"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).isCheckable() ? 1 : 2); },
        [](IJEXObject* o, Variant&& v) {
            if (auto* button = qobject_cast<QAbstractButton*>(buttonOf(o).widget()))
                button->setCheckable(v.toInteger() == 1);
        },
        TypeInfo::Integer(false), N);
    laidOut(u"buttonStyle", &ImageButtonObject::mButtonStyle, false);
    laidOut(u"horzPlacement", &ImageButtonObject::mHorzPlacement, false);
    laidOut(u"vertPlacement", &ImageButtonObject::mVertPlacement, false);
    cls->registerMemberProperty(
        sym(u"focusRect"), 5, [boolean](IJEXObject* o) { return boolean(buttonOf(o).mFocusRect); },
        [](IJEXObject* o, Variant&& v) {
            buttonOf(o).mFocusRect = v.toBoolean();
            buttonOf(o).updateLayout();
        },
        TypeInfo::Boolean(false), N);
    laidOut(u"textHOffset", &ImageButtonObject::mTextHOffset, false);
    laidOut(u"textVOffset", &ImageButtonObject::mTextVOffset, false);
    laidOut(u"textAlign", &ImageButtonObject::mTextAlign, false);
    laidOut(u"pushedFgColor", &ImageButtonObject::mPushedFgColor, true);
    laidOut(u"pushedBgColor", &ImageButtonObject::mPushedBgColor, true);
    laidOut(u"hoveredFgColor", &ImageButtonObject::mHoveredFgColor, true);
    laidOut(u"hoveredBgColor", &ImageButtonObject::mHoveredBgColor, true);
    cls->registerMemberProperty(
        sym(u"disabledFgColor"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).mDisabledFgColor); },
        [](IJEXObject* o, Variant&& v) { buttonOf(o).setDisabledFgColor(v.toInteger()); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"disabledBgColor"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).mDisabledBgColor); },
        [](IJEXObject* o, Variant&& v) {
            ImageButtonObject& b = buttonOf(o);
            const std::int64_t value = v.toInteger();
            b.mDisabledBgColor = value != 0 ? value : b.mBgColor;
            b.updateLayout();
            b.updateStyleSheet();
        },
        TypeInfo::Integer(false), N);
    laidOut(u"pushingFgColor", &ImageButtonObject::mPushingFgColor, true);
    laidOut(u"pushingBgColor", &ImageButtonObject::mPushingBgColor, true);
    cls->registerMemberProperty(
        sym(u"noAutoPadding"), 5, [boolean](IJEXObject* o) { return boolean(buttonOf(o).mNoAutoPadding); },
        [](IJEXObject* o, Variant&& v) {
            buttonOf(o).mNoAutoPadding = v.toBoolean();
            buttonOf(o).updateLayout();
        },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"fgColor"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).mFgColor); },
        [](IJEXObject* o, Variant&& v) {
            buttonOf(o).mFgColor = v.toInteger();
            buttonOf(o).setCurrentFgColor(buttonOf(o).mFgColor);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"bgColor"), 5, [integer](IJEXObject* o) { return integer(buttonOf(o).mBgColor); },
        [](IJEXObject* o, Variant&& v) {
            buttonOf(o).mBgColor = v.toInteger();
            buttonOf(o).setCurrentBgColor(buttonOf(o).mBgColor);
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"border"), 5, [boolean](IJEXObject* o) { return boolean(buttonOf(o).mBorder); },
        [](IJEXObject* o, Variant&& v) {
            ImageButtonObject& b = buttonOf(o);
            if (b.mBorder != v.toBoolean()) {
                b.mBorder = v.toBoolean();
                b.updateLayout();
            }
        },
        TypeInfo::Boolean(false), N);
    for (const SlotInfo& info : kSlots) {
        const Slot slot = info.slot;
        cls->registerMemberMethod(
            symbol_t(string_t(info.set)), 5,
            [slot](IJEXObject* o, std::vector<Variant>&& args) { return buttonOf(o).setSlot(slot, std::move(args)); }, N);
        cls->registerMemberMethod(
            symbol_t(string_t(info.reset)), 5,
            [slot](IJEXObject* o, std::vector<Variant>&&) { return buttonOf(o).resetSlot(slot); }, N);
    }
    return cls;
}

void ImageButtonObject::onInstancing() {
    ui::ButtonObject::onInstancing();
    QWidget* own = widget();
    if (!own)
        return;
    auto* filter = new QResizeEventFilter(own);
    own->installEventFilter(filter);
    mResizeFilter = filter;
    QObject::connect(filter, &QResizeEventFilter::resized, filter,
                     inContext<ImageButtonObject>(handleId(), [](ImageButtonObject& button) {
                         button.setCurrentImage(button.mImage);
                         button.updateImage();
                         button.updateLayout();
                     }),
                     Qt::DirectConnection);
}

void ImageButtonObject::onDestroying() {
    if (mResizeFilter) {
        if (QWidget* own = widget())
            own->removeEventFilter(mResizeFilter);
        delete mResizeFilter.data();
    }
    mResizeFilter = nullptr;
    ui::ButtonObject::onDestroying();
}

void ImageButtonObject::onCloning(IJEXObject& clone) const {
    ui::ButtonObject::onCloning(clone);
    auto& copy = static_cast<ImageButtonObject&>(clone);
    copy.mSpacing = mSpacing;
    copy.setMargin(margin());
    copy.mButtonStyle = mButtonStyle;
    copy.mHorzPlacement = mHorzPlacement;
    copy.mVertPlacement = mVertPlacement;
    copy.mFocusRect = mFocusRect;
    copy.mTextHOffset = mTextHOffset;
    copy.mTextVOffset = mTextVOffset;
    copy.mTextAlign = mTextAlign;
    copy.mFgColor = mFgColor;
    copy.mBgColor = mBgColor;
    copy.mPushedFgColor = mPushedFgColor;
    copy.mPushedBgColor = mPushedBgColor;
    copy.mHoveredFgColor = mHoveredFgColor;
    copy.mHoveredBgColor = mHoveredBgColor;
    copy.mDisabledFgColor = mDisabledFgColor;
    copy.mDisabledBgColor = mDisabledBgColor;
    copy.mPushingFgColor = mPushingFgColor;
    copy.mPushingBgColor = mPushingBgColor;
    copy.mNoAutoPadding = mNoAutoPadding;
    copy.setNoPrefix(noPrefix());
    copy.mBorder = mBorder;
    copy.mDownMarginsApplied = mDownMarginsApplied;
    for (const SlotInfo& info : kSlots) {
        auto& self = const_cast<ImageButtonObject&>(*this);
        copy.picture(info.slot) = self.picture(info.slot).copy();
        copy.source(info.slot).assign(self.source(info.slot).handleId());
    }
    copy.updateLayout();
}

// --- picture slots ---

QPixmap& ImageButtonObject::picture(Slot slot) {
    switch (slot) {
    case Slot::Pushed: return mPushedImage;
    case Slot::Hovered: return mHoveredImage;
    case Slot::Disabled: return mDisabledImage;
    case Slot::Pushing: return mPushingImage;
    default: return mImage;
    }
}

Reference::Weak<IJEXObject>& ImageButtonObject::source(Slot slot) {
    switch (slot) {
    case Slot::Pushed: return mPushedImageSource;
    case Slot::Hovered: return mHoveredImageSource;
    case Slot::Disabled: return mDisabledImageSource;
    case Slot::Pushing: return mPushingImageSource;
    default: return mImageSource;
    }
}

void ImageButtonObject::registerAutoUpdate(const Variant& value, const char16_t* method, bool remove) {
    if (!value.isReference())
        return;
    const Reference::Local<IJEXObject> target = value.toReference(context(), TypeInfo::Any());
    if (!target)
        return;
    if (const Method::Accessor call = target->method(remove ? sym(u"<removeAutoUpdate>") : sym(u"<registerAutoUpdate>"), -1)) {
        std::vector<Variant> args;
        args.emplace_back(Reference::Local<IJEXObject>(handleId()));
        args.emplace_back(Primitive::String(string_t(method)));
        call.invoke(std::move(args), false);
    }
}

Variant ImageButtonObject::checkImageListAndGetFirstImage(const Variant& value) {
    static const qname_t imageList = qname_t::fromString(string_t(u"JEX::Compatible::V51::Extension4::ImageList"));
    if (!value.isReference())
        return value;
    const Reference::Local<IJEXObject> list = value.toReference(context(), TypeInfo::Any());
    if (!list || list->cls().name() != imageList)
        return value;
    const Method::Accessor first = list->method(sym(u"GetImage"), -1);
    if (!first)
        return Variant();
    std::vector<Variant> args;
    args.emplace_back(Primitive::Integer(0));
    return first.invoke(std::move(args), false);
}

Variant ImageButtonObject::setSlot(Slot slot, std::vector<Variant>&& args) {
    if (args.empty())
        return Variant();
    const SlotInfo& info = infoOf(slot);
    Variant value = std::move(args[0]);
    const auto refuse = [&] {
        ExceptionObject::throwException(context(), string_t(u"EXT"), 7, string_t(info.error), string_t(), string_t(),
                                        string_t());
    };
    if (value.isNull() || value.isNullReference())
        refuse();
    if (const Reference::Local<IJEXObject> old = source(slot).toLocal())
        registerAutoUpdate(Variant(old), info.callback, true);
    source(slot).reset();
    if (value.isReference())
        source(slot).assign(value.toReference(context(), TypeInfo::Any()));
    registerAutoUpdate(value, info.callback, false);
    Variant shown = checkImageListAndGetFirstImage(value);
    const Reference::Local<ui::ImageObject> image = variantToImage(context(), std::move(shown));
    // A value that makes no picture leaves the pictures as they were.
    if (!image)
        refuse();
    picture(slot) = image->getQPixmap();
    const bool showNow = (slot == Slot::Normal && isActive()) || (slot == Slot::Pushed && isQtChecked()) ||
                         (slot == Slot::Disabled && !isActive());
    if (showNow)
        setCurrentImage(picture(slot));
    updateImage();
    updateLayout();
    return Variant();
}

Variant ImageButtonObject::resetSlot(Slot slot) {
    if (const Reference::Local<IJEXObject> old = source(slot).toLocal())
        registerAutoUpdate(Variant(old), infoOf(slot).callback, true);
    source(slot).reset();
    picture(slot) = QPixmap();
    if (slot == Slot::Pushed)
        return Variant();
    if ((slot == Slot::Normal && isActive()) || (slot == Slot::Disabled && !isActive()))
        setCurrentImage(mImage);
    updateImage();
    updateLayout();
    return Variant();
}

// --- colours ---

void ImageButtonObject::setFgColor(const QColor& color) {
    const QColor shown = color.rgba() == 0 ? standardFgColor() : color;
    DisplayObject::setFgColor(shown);
}

void ImageButtonObject::setCurrentFgColor(std::int64_t value) {
    if (value == 0)
        value = mFgColor;
    if (value <= 116)
        value = colorTableValue(context(), value);
    setFgColor(argb(value));
}

void ImageButtonObject::setCurrentBgColor(std::int64_t value) {
    if (value == 0)
        value = mBgColor;
    const std::int64_t rgb = value >= 1 && value <= 116 ? colorTableValue(context(), value)
                                                       : std::int64_t(standardBgColor().color().rgb());
    setBgColor(QBrush(argb(rgb)));
    if (mDisabledBgColor != 0)
        setInactiveBgColor(QBrush(argb(colorTableValue(context(), mDisabledBgColor))));
    else
        setInactiveBgColor(QBrush(Qt::white, Qt::Dense4Pattern));
}

QBrush ImageButtonObject::standardBgColor() const {
    return QBrush(QApplication::palette().color(QPalette::Active, QPalette::Window));
}

void ImageButtonObject::setDisabledFgColor(std::int64_t value) {
    if (value == 0)
        value = mFgColor;
    mDisabledFgColor = value;
    property(sym(u"inactiveFgColor"), -1).set(Variant(Primitive::Integer(colorTableValue(context(), value))), false);
    updateLayout();
    updateStyleSheet();
}

void ImageButtonObject::showStateColor(std::int64_t index) {
    mStateFgStyle = QStringLiteral("color: ") + argb(colorTableValue(context(), index)).name(QColor::HexArgb) +
                    QStringLiteral("; ");
    updateStyleSheet();
}

void ImageButtonObject::restoreColor() {
    mStateFgStyle.clear();
    updateStyleSheet();
}

void ImageButtonObject::setSpacing(std::int64_t spacing) {
    if (spacing < 0)
        ExceptionObject::throwException(context(), string_t(u"JEX"), 146, name().str(), string_t(u"Spacing"),
                                        string_t(), string_t());
    mSpacing = spacing;
    setMargin(QMargins(int(spacing), int(spacing), int(spacing), int(spacing)));
    updateImage();
    updateLayout();
}

// --- states ---

bool ImageButtonObject::isQtChecked() const {
    const auto* button = qobject_cast<const QAbstractButton*>(widget());
    return button && button->isChecked();
}

bool ImageButtonObject::isCheckable() const {
    const auto* button = qobject_cast<const QAbstractButton*>(widget());
    return button && button->isCheckable();
}

bool ImageButtonObject::cursorOver() const {
    const QWidget* under = QApplication::widgetAt(QCursor::pos());
    const QWidget* button = widget();
    return button && under && (under == button || button->isAncestorOf(under));
}

void ImageButtonObject::performOnEnter() {
    if (!isQtChecked()) {
        setCurrentImage(mHoveredImage.isNull() ? mImage : mHoveredImage);
        if (mHoveredFgColor != 0)
            showStateColor(mHoveredFgColor);
    }
    ui::ButtonObject::performOnEnter();
}

void ImageButtonObject::performOnLeave() {
    if (!isQtChecked()) {
        setCurrentImage(mImage);
        if (mHoveredFgColor != 0)
            restoreColor();
    }
    ui::ButtonObject::performOnLeave();
}

void ImageButtonObject::performOnPressed() {
    mPressing = true;
    if (!mPushingImage.isNull())
        setCurrentImage(mPushingImage);
    else if (!mPushedImage.isNull())
        setCurrentImage(mPushedImage);
    else if (!mHoveredImage.isNull() && cursorOver())
        setCurrentImage(mHoveredImage);
    else
        setCurrentImage(mImage);
    updateLayout();
    if (isCheckable() && mPushingFgColor != 0)
        showStateColor(mPushingFgColor);
    else if (!isCheckable() && mPushedFgColor != 0)
        showStateColor(mPushedFgColor);
    ui::ButtonObject::performOnPressed();
}

void ImageButtonObject::performOnReleased() {
    mPressing = false;
    const Reference::Local<ImageButtonObject> keep = self();
    ui::ButtonObject::performOnReleased();
    if (isQtChecked() && !mPushedImage.isNull())
        setCurrentImage(mPushedImage);
    else if (cursorOver() && !mHoveredImage.isNull())
        setCurrentImage(mHoveredImage);
    else
        setCurrentImage(mImage);
    if (mButtonStyle == 2 && !isQtChecked() && mImageLabel)
        mImageLabel->setStyleSheet(QStringLiteral("border: 2px outset gray; "));
    updateLayout();
    if ((isCheckable() && mPushingFgColor != 0) || (!isCheckable() && mPushedFgColor != 0))
        restoreColor();
}

// No "Toggled" event: the previous generation's button raised none.
void ImageButtonObject::performOnToggled(bool checked) {
    if (checked) {
        if (!mPushedImage.isNull())
            setCurrentImage(mPushedImage);
        updateLayout();
        if (mPushedFgColor != 0)
            showStateColor(mPushedFgColor);
    } else {
        if (!mImage.isNull())
            setCurrentImage(mImage);
        updateLayout();
        if (mPushedFgColor != 0)
            restoreColor();
    }
}

void ImageButtonObject::setActive(bool active) {
    ui::ButtonObject::setActive(active);
    setCurrentFgColor(active ? mFgColor : mDisabledFgColor);
    setCurrentBgColor(active ? mBgColor : mDisabledBgColor);
}

void ImageButtonObject::setTitle(const QString& title) {
    ui::ButtonObject::setTitle(title);
    updateLayout();
}

void ImageButtonObject::updateFont() {
    ui::ButtonObject::updateFont();
    updateLayout();
}

void ImageButtonObject::setHorizontalAlign(std::int64_t align) {
    storeHorizontalAlign(align);
    updateLayout();
}

void ImageButtonObject::setVerticalAlign(std::int64_t align) {
    storeVerticalAlign(align);
    updateLayout();
}

void ImageButtonObject::setResize(std::int64_t resize) {
    ui::ButtonObject::setResize(resize);
    setCurrentImage(mImage);
    updateImage();
}

void ImageButtonObject::setImageWidth(std::int64_t width) {
    ui::ButtonObject::setImageWidth(width);
    setCurrentImage(mImage);
    updateImage();
}

void ImageButtonObject::setImageHeight(std::int64_t height) {
    ui::ButtonObject::setImageHeight(height);
    setCurrentImage(mImage);
    updateImage();
}

QString ImageButtonObject::additionalStyle() const {
    return DisplayObject::additionalStyle();
}

} // namespace jex::objects::compatible
