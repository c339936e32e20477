// The GroupBox: its declaration, its widgets (a frame carrying the border, a transparent
// content area for the children and a floating title label) and the style computation that
// places the title and makes room for it.

#include <jex_ui/objects/group_box_object.h>

#include <jex_ui/widgets/qjex_label_object.h>
#include <jex_ui/widgets/scalable_layout.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QPalette>
#include <QVBoxLayout>

#include <any>

namespace jex::objects::ui {

using namespace constants;

namespace {

const QString kTitleName = QStringLiteral("jex-groupbox-title");

// The title placement each border kind implies, by kind plus one (BORDER_NONE is -1).
constexpr std::int64_t kPlacementByBorder[] = {1, 1, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 1, 1};

QString fmt(double value) {
    return QString::number(value, 'g', 6);
}

bool isTransparent(const QBrush& brush) {
    return brush.style() == Qt::NoBrush || (brush.color().alpha() == 0 && brush.texture().isNull());
}

} // namespace

GroupBoxObject::GroupBoxObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : LayoutContainerObject(context, cls, subType) {
    mFrame = new QFrame(nullptr, Qt::WindowFlags());
    auto* frameLayout = new QVBoxLayout(mFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    mFrame->setFocusPolicy(Qt::StrongFocus);
    mContent = new QWidget(nullptr, Qt::WindowFlags());
    mContent->setObjectName(QStringLiteral("jex-groupbox-content"));
    mContent->setPalette(QPalette(Qt::transparent));
    mContent->setAttribute(Qt::WA_TranslucentBackground);
    mContent->setAttribute(Qt::WA_NoSystemBackground);
    frameLayout->addWidget(mContent);
    mFrame->setFocusProxy(mContent);
    new QJEXScalableLayout(mContent);
    mTitleLabel = new QJEXLabelObject(mFrame);
    mTitleLabel->setAlignment(Qt::AlignCenter);
    mTitleLabel->setObjectName(kTitleName);
    mTitleLabel->setWordWrap(false);
    setWidget(mFrame);
    setBgColor(QBrush(QColor(255, 255, 255, 0)));
    DisplayObject::setBorder(std::int64_t(2));
    LayoutContainerObject::setScroll(SCROLL_NONE);
    updateStyleSheet();
}

GroupBoxObject::~GroupBoxObject() = default;

const ClassSpec& GroupBoxObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto enumProperty = [](const char16_t* name, std::int64_t last, const char16_t* enumName) {
        return PropertySpec(ApiInfo(1), symbol_t(string_t(name)), PropertyModifier::Readable | PropertyModifier::Writable,
                            TypeInfo::fromStringLiteral(u"int", 3), Validator::Range(std::int64_t(0), last),
                            {CandidateInfo::Enum(symbol_t(string_t(enumName)))});
    };
    const auto text = [](const char16_t* value) { return std::any(string_t(value)); };
    const auto integer = [](std::int64_t value) { return std::any(value); };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::GroupBox"), className(u"JEX::Common::UI::ContainerObject"), {},
        ClassFeature::Cloneable,
        {
            EnumSpec(ApiInfo(1), sym(u"BoxStyle"), EnumType::Enum,
                     {constant(u"GROUPBOX_BOX", 0), constant(u"GROUPBOX_ROUND", 1), constant(u"GROUPBOX_HORZLINE", 2),
                      constant(u"GROUPBOX_VERTLINE", 3)}),
            EnumSpec(ApiInfo(1), sym(u"TitleAlign"), EnumType::Enum,
                     {constant(u"GROUPBOX_STD", 0), constant(u"GROUPBOX_LEFT", 1), constant(u"GROUPBOX_CENTER", 2),
                      constant(u"GROUPBOX_RIGHT", 3)}),
            EnumSpec(ApiInfo(1), sym(u"TitlePosition"), EnumType::Enum,
                     {constant(u"GROUPBOX_STD", 0), constant(u"GROUPBOX_TOP", 1), constant(u"GROUPBOX_LEFTSIDE", 2),
                      constant(u"GROUPBOX_BOTTOM", 3), constant(u"GROUPBOX_RIGHTSIDE", 4)}),
            EnumSpec(ApiInfo(1), sym(u"TitlePlacement"), EnumType::Enum,
                     {constant(u"GROUPBOX_STD", 0), constant(u"GROUPBOX_OUTSIDE", 1),
                      constant(u"GROUPBOX_ONBORDER", 2)}),
        },
        {}, {},
        {
            enumProperty(u"boxStyle", 3, u"BoxStyle"),
            enumProperty(u"titleAlign", 3, u"TitleAlign"),
            enumProperty(u"titlePosition", 4, u"TitlePosition"),
            enumProperty(u"titlePlacement", 2, u"TitlePlacement"),
            // Kept for scripts that set it: a group box never scrolls.
            declareProperty(ApiInfo(1), u"scroll",
                            RW | PropertyModifier::OverrideNoImpl | PropertyModifier::NoLongerEffective, u"int"),
        },
        {}, {}, symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.horizontalAlign.allow"), std::any(true)},
            {className(u"ide.horizontalAlign.property"), text(u"titleAlign")},
            {className(u"ide.horizontalAlign.std.value"), integer(0)},
            {className(u"ide.horizontalAlign.std.text"), text(u"GROUPBOX_STD")},
            {className(u"ide.horizontalAlign.left.value"), integer(1)},
            {className(u"ide.horizontalAlign.left.text"), text(u"GROUPBOX_LEFT")},
            {className(u"ide.horizontalAlign.center.value"), integer(2)},
            {className(u"ide.horizontalAlign.center.text"), text(u"GROUPBOX_CENTER")},
            {className(u"ide.horizontalAlign.right.value"), integer(3)},
            {className(u"ide.horizontalAlign.right.text"), text(u"GROUPBOX_RIGHT")},
            {className(u"ide.font.allow"), std::any(true)},
            {className(u"ide.font.property"), text(u"font")},
            {className(u"ide.directedit.allow"), std::any(true)},
            {className(u"ide.directedit.property"), text(u"title")},
            {className(u"ide.directedit.multiline"), std::any(false)},
            {className(u"ide.rubberband.allow"), std::any(true)},
        });
    return spec;
}

std::unique_ptr<Class> GroupBoxObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<GroupBoxObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> GroupBoxObject& { return *static_cast<GroupBoxObject*>(object); };
    const auto bind = [&](const char16_t* name, std::int64_t GroupBoxObject::*member) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1, [of, member](IJEXObject* o) { return Variant(Primitive::Integer(of(o).*member)); },
            [of, member](IJEXObject* o, Variant&& v) {
                GroupBoxObject& box = of(o);
                box.storeStyleSetting(box.*member, v.toPrimitive().toInteger());
            },
            TypeInfo::Integer(false), N);
    };
    bind(u"boxStyle", &GroupBoxObject::mBoxStyle);
    bind(u"titleAlign", &GroupBoxObject::mTitleAlign);
    bind(u"titlePosition", &GroupBoxObject::mTitlePosition);
    bind(u"titlePlacement", &GroupBoxObject::mTitlePlacement);
    return cls;
}

// SCROLL_NONE, set at construction, whatever a script writes.
void GroupBoxObject::setScroll(ScrollBarType) {}

void GroupBoxObject::setTitle(const QString& title) {
    LayoutContainerObject::setTitle(title);
    updateStyleSheet();
}

void GroupBoxObject::storeStyleSetting(std::int64_t& setting, std::int64_t value) {
    setting = value;
    updateStyleSheet();
}

void GroupBoxObject::setTitlePlacementByBorder(std::int64_t borderType) {
    const std::int64_t row = borderType + 1;
    mBorderTitlePlacement = row >= 0 && row < std::int64_t(std::size(kPlacementByBorder)) ? kPlacementByBorder[row]
                                                                                           : GROUPBOX_OUTSIDE;
}

std::int64_t GroupBoxObject::effectivePlacement() const {
    return mTitlePlacement == GROUPBOX_PLACEMENT_STD ? mBorderTitlePlacement : mTitlePlacement;
}

void GroupBoxObject::setBorder(const BorderInfo& border) {
    setTitlePlacementByBorder(borderInfoToBorderType(context(), border));
    LayoutContainerObject::setBorder(border);
}

void GroupBoxObject::setUseMouseMove(std::int64_t flags) {
    LayoutContainerObject::setUseMouseMove(flags);
    if (mFrame && mContent)
        mContent->setMouseTracking(mFrame->hasMouseTracking());
}

// The title's place depends on the frame's size, the scale and the scaled font, which change
// without telling the style sheet.
void GroupBoxObject::onSyncing(bool& heavy) {
    const ScaleFactor scale = totalGeometryScale();
    if (frame().size() != mStyledSize || scaledFont() != mStyledFont || scale.horizontal != mStyledScale.horizontal ||
        scale.vertical != mStyledScale.vertical) {
        mStyledSize = frame().size();
        mStyledFont = scaledFont();
        mStyledScale = scale;
        updateStyleSheet();
    }
    LayoutContainerObject::onSyncing(heavy);
}

void GroupBoxObject::onCloning(IJEXObject& clone) const {
    LayoutContainerObject::onCloning(clone);
    auto& box = static_cast<GroupBoxObject&>(clone);
    box.setTitle(title());
    box.mBoxStyle = mBoxStyle;
    box.mTitleAlign = mTitleAlign;
    box.mTitlePosition = mTitlePosition;
    box.mTitlePlacement = mTitlePlacement;
    box.mBorderTitlePlacement = mBorderTitlePlacement;
    box.updateStyleSheet();
}

QString GroupBoxObject::titleBackground(bool disabled) const {
    const QPalette::ColorGroup group = disabled ? QPalette::Disabled : QPalette::Active;
    const auto brushOf = [disabled](const DisplayObject& object) {
        return disabled ? object.inactiveBgBrush() : object.bgBrush();
    };
    const auto styleOf = [disabled](const DisplayObject& object) {
        return disabled ? object.inactiveBgColorStyle() : object.bgColorStyle();
    };
    if (!isTransparent(brushOf(*this)) && !styleOf(*this).isEmpty())
        return styleOf(*this);
    QWidget* last = mFrame.data();
    for (const DisplayObject* parent = parentDisplayObject(); parent; parent = parent->parentDisplayObject()) {
        if (parent->widget())
            last = parent->widget();
        if (!isTransparent(brushOf(*parent)) && !styleOf(*parent).isEmpty())
            return styleOf(*parent);
    }
    return QStringLiteral("background-color: ") +
           QApplication::palette(last).color(group, QPalette::Window).name(QColor::HexArgb) + QStringLiteral("; ");
}

QString GroupBoxObject::titleStyleSheet(std::int64_t placement) const {
    const bool onBorder = placement == GROUPBOX_ONBORDER;
    const QString selector = QLatin1Char('#') + kTitleName;
    QString sheet = selector + QStringLiteral(" { ") + fgColorStyle();
    if (onBorder)
        sheet += titleBackground(false);
    sheet += QStringLiteral("} ");
    QString disabled = inactiveFgColorStyle();
    if (onBorder && !inactiveBgColorStyle().isEmpty())
        disabled += titleBackground(true);
    if (!disabled.isEmpty())
        sheet += selector + QStringLiteral(":disabled { ") + disabled + QStringLiteral("} ");
    return sheet;
}

QString GroupBoxObject::additionalStyle() const {
    QString style = LayoutContainerObject::additionalStyle();
    QJEXLabelObject* label = mTitleLabel.data();
    if (!label)
        return style;
    const ScaleFactor scale = totalGeometryScale();
    const double sx = scale.horizontal;
    const double sy = scale.vertical;
    QString title = this->title();
    title.remove(QLatin1Char('\n'));
    const QFont font = scaledFont();
    const QFontMetrics metrics(font);
    const int advance = metrics.horizontalAdvance(title);
    const int h = metrics.height() + metrics.height() % 2;
    const double length = advance + 2 * (2 * sx);
    const double inset = mBoxStyle == GROUPBOX_ROUND ? 14 * sx : 6 * sx + border().radius;
    const int W = frame().width();
    const int H = frame().height();
    const int cx = W / 2;
    const int cy = H / 2;
    const std::int64_t bw = border().width;
    const std::int64_t placement = effectivePlacement();
    const bool onBorder = placement == GROUPBOX_ONBORDER;
    std::int64_t position = mTitlePosition;
    bool reserve = !title.isEmpty();

    // A line style keeps one side of the border and moves it by the margin to the middle.
    switch (mBoxStyle) {
    case GROUPBOX_ROUND:
        style += QStringLiteral("border-radius:") + fmt(8 * sx) + QStringLiteral("px;");
        break;
    case GROUPBOX_HORZLINE: {
        if (position != GROUPBOX_TOP && position != GROUPBOX_BOTTOM)
            position = GROUPBOX_TOP;
        const QString n = QString::number(cy - bw / 2);
        style += position == GROUPBOX_BOTTOM
                     ? QStringLiteral("margin-bottom: ") + n +
                           QStringLiteral("px; border-left: none; border-right: none; border-top: none; border-radius: 0;")
                     : QStringLiteral("margin-top: ") + n +
                           QStringLiteral("px; border-left: none; border-right: none; border-bottom: none; border-radius: 0;");
        reserve = false;
        break;
    }
    case GROUPBOX_VERTLINE: {
        if (position != GROUPBOX_LEFTSIDE && position != GROUPBOX_RIGHTSIDE)
            position = GROUPBOX_LEFTSIDE;
        const QString n = QString::number(cx - bw / 2);
        style += position == GROUPBOX_RIGHTSIDE
                     ? QStringLiteral("margin-right: ") + n +
                           QStringLiteral("px; border-top: none; border-left: none; border-bottom: none; border-radius: 0;")
                     : QStringLiteral("margin-left: ") + n +
                           QStringLiteral("px; border-top: none; border-right: none; border-bottom: none; border-radius: 0;");
        reserve = false;
        break;
    }
    default:
        break;
    }

    label->setText(title);
    label->setFillBackground(onBorder);
    label->setStyleSheet(titleStyleSheet(placement));
    label->setFont(font);

    const double off = onBorder ? 0 : h / 2 + bw + 1 * sy + 1;
    const double half = (1 * sy + h - bw) / 2;
    const double m = onBorder ? half : 1 * sy + h;
    const QMargins& margins = margin();
    const int along = int(inset);
    const auto side = [&](const char* name, double padding) {
        style += QStringLiteral("margin-%1:").arg(QLatin1String(name)) + fmt(m) + QStringLiteral("px;");
        if (onBorder)
            style += QStringLiteral("padding-%1:").arg(QLatin1String(name)) + fmt(padding + half) + QStringLiteral("px;");
    };
    QRect rect;
    switch (position) {
    case GROUPBOX_POSITION_STD:
    case GROUPBOX_TOP:
    case GROUPBOX_BOTTOM: {
        const bool bottom = position == GROUPBOX_BOTTOM;
        rect = QRect(0, 0, int(length), h);
        rect.moveCenter(QPoint(cx, int(bottom ? cy + off : cy - off)));
        if (reserve) {
            if (bottom) {
                side("bottom", margins.bottom());
                rect.moveBottom(H - 1);
            } else {
                side("top", margins.top());
                rect.moveTop(0);
            }
        }
        if (mTitleAlign == GROUPBOX_ALIGN_STD || mTitleAlign == GROUPBOX_LEFT)
            rect.moveLeft(along);
        else if (mTitleAlign == GROUPBOX_RIGHT)
            rect.moveRight(W - 1 - along);
        break;
    }
    case GROUPBOX_LEFTSIDE:
    case GROUPBOX_RIGHTSIDE: {
        const bool right = position == GROUPBOX_RIGHTSIDE;
        rect = QRect(0, 0, h, int(length));
        rect.moveCenter(QPoint(int(right ? cx + off : cx - off), cy));
        if (reserve) {
            if (right) {
                side("right", margins.right());
                rect.moveRight(W - 1);
            } else {
                side("left", margins.left());
                rect.moveLeft(0);
            }
        }
        // The title align names the end at which the turned text begins.
        const bool startAlign = mTitleAlign == GROUPBOX_ALIGN_STD || mTitleAlign == GROUPBOX_LEFT;
        if ((startAlign && right) || (mTitleAlign == GROUPBOX_RIGHT && !right))
            rect.moveTop(along);
        else if ((startAlign && !right) || (mTitleAlign == GROUPBOX_RIGHT && right))
            rect.moveBottom(H - 1 - along);
        break;
    }
    default:
        break;
    }
    if (title.isEmpty())
        rect = QRect(0, 0, 0, 0);
    label->setGeometry(rect);
    label->setRotation(position == GROUPBOX_LEFTSIDE ? -90 : position == GROUPBOX_RIGHTSIDE ? 90 : 0);
    label->update();
    return style;
}

} // namespace jex::objects::ui
