// The Button: its declaration, its widgets (a push button with a label laid over it) and the
// script events of the push button's signals.

#include <jex_ui/objects/button_object.h>
#include <jex_ui/widgets/plain_text_flags.h>

#include <jex_ui/objects/alignment_hints.h>
#include <jex_ui/objects/image_object.h>

#include "base/ui_declaration.h"
#include "objects/fusion_face.h"
#include "objects/text_widget_style.h"
#include <jex_ui/widgets/qjex_button.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/style_manager.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPalette>

#include <utility>

namespace jex::objects::ui {

namespace {

// The events raised on every click, each named once.
const symbol_t& pressedEvent() {
    static const symbol_t name(string_t(u"Pressed"));
    return name;
}

const symbol_t& releasedEvent() {
    static const symbol_t name(string_t(u"Released"));
    return name;
}

const symbol_t& touchEvent() {
    static const symbol_t name(string_t(u"Touch"));
    return name;
}

} // namespace

ButtonObject::ButtonObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : FocusObject(context, cls, subType) {
    mLabel = new QLabel;
    mButton = new QJEXButton(*mLabel);
    // Enter never clicks a button outside dialogs; Space does.
    mButton->setAutoDefault(false);
    mButton->setIconSize(QSize(65535, 65535));
    mLabel->setAttribute(Qt::WA_TranslucentBackground);
    mLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    mLabel->setObjectName(mLabelName);
    mLabel->setTextFormat(Qt::PlainText);
    mLabel->setMargin(0);
    mLabel->setWordWrap(true);
    // The buddy makes "&" mark the mnemonic and "&&" show one ampersand.
    mLabel->setBuddy(mButton);
    setWidget(mButton);
    // Transparent black stands for the button's standard colours, with its state rules.
    setFgColor(QColor::fromRgba(0));
    setInactiveFgColor(QColor::fromRgba(0));
    setBgColor(QColor::fromRgba(0));
    setHorizontalAlign(0);
    setVerticalAlign(0);
}

ButtonObject::~ButtonObject() = default;

const ClassSpec& ButtonObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::Button"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable,
        {EnumSpec(ApiInfo(1), sym(u"ButtonMode"), EnumType::Enum,
                  {ConstantSpec(ApiInfo(1), sym(u"BUTTON_STD"), Primitive::Integer(0)),
                   ConstantSpec(ApiInfo(1), sym(u"BUTTON_TOGGLE"), Primitive::Integer(1))}),
         EnumSpec(ApiInfo(1), sym(u"ButtonStyle"), EnumType::Enum,
                  {ConstantSpec(ApiInfo(1), sym(u"BUTTON_STD"), Primitive::Integer(0)),
                   ConstantSpec(ApiInfo(1), sym(u"BUTTON_ICON"), Primitive::Integer(1))}),
         EnumSpec(ApiInfo(1), sym(u"ResizeType"), EnumType::Enum,
                  {ConstantSpec(ApiInfo(1), sym(u"RESIZE_STD"), Primitive::Integer(RESIZE_STD)),
                   ConstantSpec(ApiInfo(1), sym(u"RESIZE_KEEPRATIO"), Primitive::Integer(RESIZE_KEEPRATIO)),
                   ConstantSpec(ApiInfo(1), sym(u"RESIZE_FREE"), Primitive::Integer(RESIZE_FREE))})},
        {}, {},
        {
            declareProperty(ApiInfo(1), u"mode", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(1)),
                            u"enum:ButtonMode"),
            declareProperty(ApiInfo(1), u"style", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(1)),
                            u"enum:ButtonStyle"),
            declareProperty(ApiInfo(1), u"toggle", RW, u"bool"),
            declareProperty(ApiInfo(1), u"altKey", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), u"enum:FunctionKeyType"),
            declareProperty(ApiInfo(1), u"horizontalAlign", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(3)), u"enum:HorizontalAlign"),
            declareProperty(ApiInfo(1), u"verticalAlign", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(3)), u"enum:VerticalAlign"),
            declareProperty(ApiInfo(1), u"resize", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(2)),
                            u"enum:ResizeType"),
            declareProperty(ApiInfo(1), u"imageWidth", RW, u"int", Validator::Length()),
            declareProperty(ApiInfo(1), u"imageHeight", RW, u"int", Validator::Length()),
            declareProperty(ApiInfo(1), u"image", RW | PropertyModifier::DisableSetterTypeCast, u"Image ?"),
            declareProperty(ApiInfo(8), u"noPrefix", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"darkenOnInactive", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"autoIconPosition", RW, u"bool"),
            declareProperty(ApiInfo::hidden(8), u"imageX", RW, u"int"),
            declareProperty(ApiInfo::hidden(8), u"imageY", RW, u"int"),
        },
        {},
        {
            EventSpec(ApiInfo(1), sym(u"Touch"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Pressed"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Released"), EventModel::Send),
            EventSpec(ApiInfo(1), sym(u"Toggled"), EventModel::Send),
        },
        sym(u"title"), titledControlHints(u"title"));
    return spec;
}

std::unique_ptr<Class> ButtonObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<ButtonObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> ButtonObject& { return *static_cast<ButtonObject*>(object); };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    const auto boolean = [](bool value) { return Variant(Primitive::Boolean(value)); };
    const auto button = [of](IJEXObject* o) -> QJEXButton* { return of(o).mButton.data(); };
    cls->registerMemberProperty(
        sym(u"mode"), 1, [of, integer](IJEXObject* o) { return integer(of(o).isToggleMode() ? 1 : 0); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToggleMode(v.toPrimitive().toInteger() == 1); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"style"), 1, [of, integer](IJEXObject* o) { return integer(of(o).buttonStyle()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setButtonStyle(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"toggle"), 1, [of, boolean](IJEXObject* o) { return boolean(of(o).isToggled()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setToggled(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"horizontalAlign"), 1, [of, integer](IJEXObject* o) { return integer(of(o).horizontalAlign()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setHorizontalAlign(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"verticalAlign"), 1, [of, integer](IJEXObject* o) { return integer(of(o).verticalAlign()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setVerticalAlign(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"altKey"), 1, [of, integer](IJEXObject* o) { return integer(of(o).altKey()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setAltKey(v.toPrimitive().toInteger()); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"resize"), 1, [of, integer](IJEXObject* o) { return integer(of(o).resize()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setResize(v.toPrimitive().toInteger()); }, TypeInfo::Integer(false),
        N);
    cls->registerMemberProperty(
        sym(u"imageWidth"), 1, [of, integer](IJEXObject* o) { return integer(of(o).imageWidth()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setImageWidth(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"imageHeight"), 1, [of, integer](IJEXObject* o) { return integer(of(o).imageHeight()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setImageHeight(v.toPrimitive().toInteger()); },
        TypeInfo::Integer(false), N);
    // Reads give the image as shown, not as given.
    cls->registerMemberProperty(
        sym(u"image"), 1,
        [of](IJEXObject* o) {
            return of(o).image().isNull() ? Variant() : Variant(ImageObject::fromQPixmap(o->context(), of(o).scaledImage()));
        },
        [of](IJEXObject* o, Variant&& v) {
            const Reference::Local<ImageObject> image = variantToImage(o->context(), std::move(v));
            of(o).setImage(image ? image->getQPixmap() : QPixmap());
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"noPrefix"), 8, [of, boolean](IJEXObject* o) { return boolean(of(o).noPrefix()); },
        [of](IJEXObject* o, Variant&& v) { of(o).setNoPrefix(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    // The painting switches act at the push button's next paint.
    cls->registerMemberProperty(
        sym(u"darkenOnInactive"), 8, [button, boolean](IJEXObject* o) { return boolean(button(o)->darkenOnInactive()); },
        [button](IJEXObject* o, Variant&& v) { button(o)->setDarkenOnInactive(v.toBoolean()); },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"autoIconPosition"), 8, [button, boolean](IJEXObject* o) { return boolean(button(o)->autoIconPosition()); },
        [button](IJEXObject* o, Variant&& v) { button(o)->setAutoIconPosition(v.toBoolean()); },
        TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"imageX"), 8, [button, integer](IJEXObject* o) { return integer(button(o)->imagePos().x()); },
        [button](IJEXObject* o, Variant&& v) {
            button(o)->setImagePos(QPoint(int(v.toInteger()), button(o)->imagePos().y()));
        },
        TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"imageY"), 8, [button, integer](IJEXObject* o) { return integer(button(o)->imagePos().y()); },
        [button](IJEXObject* o, Variant&& v) {
            button(o)->setImagePos(QPoint(button(o)->imagePos().x(), int(v.toInteger())));
        },
        TypeInfo::Integer(false), N);
    return cls;
}

bool ButtonObject::isToggleMode() const {
    return mButton && mButton->isCheckable();
}

void ButtonObject::setToggleMode(bool toggle) {
    if (mButton)
        mButton->setCheckable(toggle);
}

bool ButtonObject::isToggled() const {
    return mButton && mButton->isChecked();
}

void ButtonObject::setToggled(bool toggled) {
    if (mButton)
        mButton->setChecked(toggled);
}

void ButtonObject::setButtonStyle(std::int64_t style) {
    mButtonStyle = style;
    applyTitle();
    setHorizontalAlign(mHorizontalAlign);
    setVerticalAlign(mVerticalAlign);
    updateStyleSheet();
}

// With the label style the alignments are the label's; with the icon style the style sheet
// carries the horizontal one.
void ButtonObject::setHorizontalAlign(std::int64_t align) {
    mHorizontalAlign = align;
    if (mButtonStyle != 0 || !mLabel) {
        updateStyleSheet();
        return;
    }
    mLabel->setAlignment((mLabel->alignment() & Qt::AlignVertical_Mask) | horizontalTextAlignment(align, Qt::AlignHCenter));
}

void ButtonObject::setVerticalAlign(std::int64_t align) {
    mVerticalAlign = align;
    if (mButtonStyle != 0 || !mLabel) {
        updateStyleSheet();
        return;
    }
    static const Qt::Alignment kFlags[] = {Qt::AlignVCenter, Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    mLabel->setAlignment((mLabel->alignment() & Qt::AlignHorizontal_Mask) | kFlags[align & 3]);
}

void ButtonObject::setNoPrefix(bool noPrefix) {
    if (noPrefix == mNoPrefix)
        return;
    mNoPrefix = noPrefix;
    applyTitle();
}

void ButtonObject::setResize(std::int64_t resize) {
    mPicture.resize = resize;
    updateImage();
}

void ButtonObject::setImageWidth(std::int64_t width) {
    mPicture.width = width;
    updateImage();
}

void ButtonObject::setImageHeight(std::int64_t height) {
    mPicture.height = height;
    updateImage();
}

void ButtonObject::setImage(const QPixmap& image) {
    mPicture.picture = image;
    updateImage();
}

// The top-level container looks the key up when a key press is left unhandled.
void ButtonObject::setAltKey(std::int64_t key) {
    mAltKey = key;
}

void ButtonObject::click() {
    if (mButton)
        mButton->click();
}

void ButtonObject::updateImage() {
    mPicture.update(totalGeometryScale());
    if (mButton)
        mButton->setIcon(mPicture.shown.isNull() ? QIcon() : QIcon(mPicture.shown));
    if (mButtonStyle != 0)
        updateStyleSheet();
}

// A new geometry scale shows the image at the new scale.
void ButtonObject::applyGeometry() {
    FocusObject::applyGeometry();
    if (mPicture.isStaleAt(totalGeometryScale()))
        updateImage();
}

// The access keys, the mnemonic switch and the painting switches are not copied.
void ButtonObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& target = dynamic_cast<ButtonObject&>(clone);
    target.mPicture.copySettings(mPicture);
    target.setToggleMode(isToggleMode());
    target.setToggled(isToggled());
    target.setButtonStyle(mButtonStyle);
    target.setHorizontalAlign(mHorizontalAlign);
    target.setVerticalAlign(mVerticalAlign);
    target.updateImage();
}

void ButtonObject::onInstancing() {
    FocusObject::onInstancing();
    // Each signal enters the actor's context; an object that is gone, or a context that
    // cannot be entered, does nothing. A signal that only raises its event (`raises`) ends
    // first when that event is known to be heard by nothing.
    // The handler is given the reference the signal holds.
    const Handle::Id id = handleId();
    using Perform = void (*)(const Reference::Local<ButtonObject>&);
    const auto call = [id](const symbol_t* raises, Perform perform) {
        return [id, raises, perform] {
            if (raises && isKnownUnheardInput(id, *raises))
                return;
            const Reference::Local<ButtonObject> object(id);
            if (object)
                runInContext(object->context(), [&] { perform(object); });
        };
    };
    const bool onlyRaise = pressOnlyRaises();
    QObject::connect(mButton, &QPushButton::pressed, mButton,
                     call(onlyRaise ? &pressedEvent() : nullptr,
                          [](const Reference::Local<ButtonObject>& object) { object->performOnPressed(); }));
    QObject::connect(mButton, &QPushButton::released, mButton,
                     call(onlyRaise ? &releasedEvent() : nullptr,
                          [](const Reference::Local<ButtonObject>& object) { object->performOnReleased(); }));
    QObject::connect(mButton, &QPushButton::clicked, mButton,
                     call(&touchEvent(), [](const Reference::Local<ButtonObject>& object) { object->performOnTouch(object); }));
    QObject::connect(mButton, &QPushButton::toggled, mButton, inContext<ButtonObject>(id, [](ButtonObject& o, bool checked) {
                         o.notifyChange(sym(u"toggle"));
                         o.performOnToggled(checked);
                     }));
}

// "&" before a character marks the mnemonic and "&&" shows one ampersand, on the label (whose
// buddy is the push button) as on the push button's own text; with noPrefix every "&" shows.
void ButtonObject::applyTitle() {
    if (!mButton || !mLabel)
        return;
    QString shown = title();
    if (mNoPrefix)
        shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
    const bool onLabel = mButtonStyle == 0;
    mLabel->setText(onLabel ? shown : QString());
    mButton->setText(onLabel ? QString() : shown);
    updateStyleSheet();
}

// The caption label is given the font itself: inheriting it, the label would take the
// application's font whenever a new sheet polishes the shown button again.
void ButtonObject::updateFont() {
    FocusObject::updateFont();
    if (mLabel)
        mLabel->setFont(mButton->font());
}

bool ButtonObject::isFusion() const {
    return isFusionLook(context());
}

QColor ButtonObject::standardFgColor() const {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::ButtonText);
}

QColor ButtonObject::standardInactiveFgColor() const {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
}

QBrush ButtonObject::standardBgColor() const {
    if (!isFusion())
        return QBrush(QColor::fromRgb(QRgb(bgStdColor)));
    return fusionFaceBrush();
}

QString ButtonObject::additionalStyle() const {
    if (mButtonStyle == 0)
        return QStringLiteral("text-align: center; ");
    static const char* const kAlign[] = {"center", "left", "center", "right"};
    return QStringLiteral("text-align: %1; ").arg(QLatin1String(kAlign[mHorizontalAlign & 3]));
}

// The label draws no border of its own and takes the button's text colours; a button with its
// standard face also shows the hover, pressed and checked looks of the style.
QString ButtonObject::optionalStyle() const {
    QString rules = FocusObject::optionalStyle();
    rules += textWidgetRules(mLabelName, fgColorStyle(), inactiveFgColorStyle());
    if (bgBrush() != standardBgColor())
        return rules;
    const QString id = QLatin1Char('#') + computedStyleSheetIdentifier();
    const bool fusion = isFusion();
    const QString hover = fusion ? QStringLiteral("background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                                  "stop: 0 #FFFFFE, stop: 1 #F8F5F3); ")
                                 : QStringLiteral("background-color: #e5f1fb; border: 1px solid #0078d7; ");
    const QString down = fusion ? QStringLiteral("background-color: #E0DDDC; ")
                                : QStringLiteral("background-color: #cce4f7; border: 1px solid #005499; ");
    rules += id + QStringLiteral(":hover { ") + hover + QStringLiteral("} ");
    rules += id + QStringLiteral(":pressed { ") + down + QStringLiteral("} ");
    rules += id + QStringLiteral(":checked { ") + down + QStringLiteral("} ");
    return rules;
}

void ButtonObject::performOnPressed() {
    raiseEvent(pressedEvent(), {});
}

void ButtonObject::performOnReleased() {
    raiseEvent(releasedEvent(), {});
}

void ButtonObject::performOnToggled(bool) {
    raiseEvent(u"Toggled", {});
}

// The handler may drop the last reference to this button (unlink or destroy it): the counted
// reference keeps the object alive until the event is done, and a click from inside the
// handler does not raise "Touch" again.
void ButtonObject::performOnTouch() {
    if (raiseIsKnownUnheard(touchEvent()))
        return;
    if (const Reference::Local<ButtonObject> keep = self())
        performOnTouch(keep);
}

void ButtonObject::performOnTouch(const Reference::Local<ButtonObject>& self) {
    if (mTouching)
        return;
    mTouching = true;
    raiseAskedEventFrom(LocalReference(self), touchEvent());
    mTouching = false;
}

} // namespace jex::objects::ui
