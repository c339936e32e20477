// The display object's behaviour: its widget's life with the object, the sync pass that
// applies what the setters stored, the style sheet and the script events of the widget's input.

#include <jex_ui/objects/display_object.h>

#include <jex_ui/objects/container_object.h>
#include <jex_ui/objects/layout_container_object.h>
#include <jex_ui/objects/root_object.h>
#include <jex_ui/objects/widget_teardown.h>
#include <jex_ui/objects/window_object.h>
#include <jex_ui/widgets/application_palette.h>
#include <jex_ui/widgets/dummy_gesture_recognizer.h>
#include <jex_ui/widgets/scalable_layout.h>
#include <jex_ui/widgets/touch_arrival.h>

#include "base/ui_declaration.h"
#include "objects/display_object_filter_client.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/interfaces/array_interface.h>
#include <jexrt/widgets/event_filter.h>

#include <jex/logging/log.h>

#include <QAbstractScrollArea>
#include <QCryptographicHash>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPalette>
#include <QPointF>
#include <QRegion>
#include <QScrollBar>
#include <QScroller>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace jex::objects::ui {

namespace {

QString argb(const QColor& color) {
    return color.name(QColor::HexArgb);
}

bool isStandard(const QColor& color) {
    return color.rgba() == 0;
}

} // namespace

DisplayObject::DisplayObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : core::Object(context, cls, subType) {}

DisplayObject::~DisplayObject() {
    setStandardColors(0);
    releaseWidget();
    // A subclass's own release may leave this one out.
    if (mTeardown)
        mTeardown->release(*this);
}

// The widget may be inside one of its own handlers (a button whose touch handler deleted the
// button): it goes once control has left them.
void DisplayObject::releaseWidget() {
    mLeftInPlace = false;
    QWidget* widget = mWidget.made();
    if (widget && mFilter)
        widget->removeEventFilter(mFilter);
    if (widget && mDnDFilter && mDnDFilter->parent())
        mDnDFilter->parent()->removeEventFilter(mDnDFilter);
    if (mTeardown) {
        mTeardown->release(*this);
    } else if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    if (widget)
        mWidget = nullptr;
}

void DisplayObject::leaveWidgetInPlace() {
    if (QWidget* widget = mWidget.made()) {
        widget->hide();
        mLeftInPlace = true;
    }
}

void DisplayObject::setWidget(QWidget* widget) {
    mWidget = widget;
}

void DisplayObject::deferWidget(WidgetSlot::Maker&& make) {
    mWidget.defer([this, make = std::move(make)] {
        mWidget = make();
        if (mWidget.made())
            hookWidget();
        return mWidget.made();
    });
}

// The parent is only ever set here, so the kind noted stays true of the object getParent
// answers with (while it answers at all).
void DisplayObject::_setParent(const LocalReference& parent) {
    core::Object::_setParent(parent);
    if (parent.empty())
        return;
    IJEXObject* object = parent.get();
    if (dynamic_cast<LayoutContainerObject*>(object))
        mParentKind = ParentKind::LayoutContainer;
    else if (dynamic_cast<ContainerObject*>(object))
        mParentKind = ParentKind::Container;
    else if (dynamic_cast<DisplayObject*>(object))
        mParentKind = ParentKind::Display;
    else
        mParentKind = ParentKind::Other;
}

DisplayObject* DisplayObject::parentDisplayObject() const {
    if (mParentKind == ParentKind::Other)
        return nullptr;
    const LocalReference parent = getParent();
    return parent ? static_cast<DisplayObject*>(parent.get()) : nullptr;
}

ContainerObject* DisplayObject::parentContainer() const {
    if (mParentKind != ParentKind::Container && mParentKind != ParentKind::LayoutContainer)
        return nullptr;
    return static_cast<ContainerObject*>(parentDisplayObject());
}

LayoutContainerObject* DisplayObject::parentLayoutContainer() const {
    return mParentKind == ParentKind::LayoutContainer ? static_cast<LayoutContainerObject*>(parentDisplayObject())
                                                      : nullptr;
}

ScaleFactor DisplayObject::totalGeometryScale() const {
    ScaleFactor total = unitGeometryScale();
    if (const DisplayObject* parent = parentDisplayObject())
        total *= parent->totalGeometryScale();
    return total;
}

double DisplayObject::totalFontScale() const {
    const DisplayObject* parent = parentDisplayObject();
    return unitFontScale() * (parent ? parent->totalFontScale() : 1.0);
}

long long DisplayObject::tabOrderIsLessThan(const IJEXDisplayObject& other) const {
    const auto* display = dynamic_cast<const DisplayObject*>(&other);
    if (!display || display == this)
        return 0;
    return tabOrderFactor() < display->tabOrderFactor() ? 1 : 0;
}

TabOrderLayer DisplayObject::tabOrderLayer() const {
    const ClassFeature features = cls().spec().features();
    if (flagged(features & ClassFeature::ForegroundLayer))
        return TabOrderLayer::Foreground;
    if (flagged(features & ClassFeature::BackgroundLayer))
        return TabOrderLayer::Background;
    return TabOrderLayer::Normal;
}

// Elements of a control array stay together at their first element's place, in index
// order, unless the actor asks for every element to be placed by its own position (asked of
// array elements alone: the settings' look-up would cost every other child's key far more than
// the key itself).
TabOrderFactor DisplayObject::tabOrderFactor() const {
    static const qname_t kPrioritizePosition =
        qname_t::fromString(string_t(u"app.compatibility.focus.prioritize_position"));
    if (isArrayElement() && !context().property().get(kPrioritizePosition, Primitive::False()).toBoolean()) {
        const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
        if (!holder)
            Log::f(LogType::ClsLib, u"DisplayObject::tabOrderFactor - array element without holder");
        QPoint position = mFrame.topLeft();
        // The first element made: slots whose element is made on first access are passed by.
        for (std::uint64_t i = 0, n = holder->getArraySize(); i < n; ++i) {
            const LocalReference item = holder->existingArrayItemAt(i);
            if (const auto* display = item ? dynamic_cast<const DisplayObject*>(item.get()) : nullptr) {
                position = display->frame().topLeft();
                break;
            }
        }
        return TabOrderFactor(mWidget.data(), tabOrderLayer(), mTabIndex, position, handleId(), getArrayElementIndex());
    }
    return TabOrderFactor(mWidget.data(), tabOrderLayer(), mTabIndex, mFrame.topLeft(), handleId(), -1);
}

ContainerObject* DisplayObject::getTopLevelWidget() const {
    for (const DisplayObject* at = this; at; at = at->parentDisplayObject()) {
        if (flagged(at->cls().features() & ClassFeature::TopLevelWidget))
            return dynamic_cast<ContainerObject*>(const_cast<DisplayObject*>(at));
    }
    return nullptr;
}

// --- setters: store, mark, queue ---

// The same frame again notifies nothing but is laid out again all the same: the parent may
// have moved it meanwhile.
void DisplayObject::setFrame(const QRect& frame) {
    const QRect old = mFrame;
    mFrame = frame;
    if (frame.x() != old.x())
        notifyChange(sym(u"x"));
    if (frame.y() != old.y())
        notifyChange(sym(u"y"));
    if (frame.width() != old.width())
        notifyChange(sym(u"width"));
    if (frame.height() != old.height())
        notifyChange(sym(u"height"));
    invalidateGeometry();
}

void DisplayObject::setFrameDirect(const QRect& frame) {
    setFrame(frame);
    mFrameDirty = false;
    if (mWidget)
        writeFrameProperty();
}

// The layout reads the frame from the widget's property. A write looks the name up through all
// of the widget's properties first, so the frame is written only when it changed.
void DisplayObject::writeFrameProperty() {
    if (mFrameCarrier == mWidget.data() && mWrittenFrame == mFrame)
        return;
    mWidget->setProperty("jex_frame", mFrame);
    mFrameCarrier = mWidget.data();
    mWrittenFrame = mFrame;
}

const PlacementInfo& DisplayObject::placement() const {
    static const PlacementInfo kUnspecified;
    return mPlacement ? *mPlacement : kUnspecified;
}

void DisplayObject::setPlacement(const PlacementInfo& placement) {
    if (placement == this->placement())
        return;
    if (placement.isSpecifiedAny())
        mPlacement = std::make_unique<PlacementInfo>(placement);
    else
        mPlacement.reset();
    invalidateGeometry();
}

void DisplayObject::setWidth(std::int64_t width) {
    setFrame(QRect(mFrame.topLeft(), QSize(int(width), mFrame.height())));
}

void DisplayObject::setHeight(std::int64_t height) {
    setFrame(QRect(mFrame.topLeft(), QSize(mFrame.width(), int(height))));
}

void DisplayObject::invalidateGeometry() {
    mFrameDirty = true;
    regSync();
}

// Visibility and activity decide which objects the window's tab chain holds.
void DisplayObject::setVisible(bool visible) {
    mVisible = visible;
    mStateDirty = true;
    regSync();
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

void DisplayObject::setActive(bool active) {
    mActive = active;
    mStateDirty = true;
    regSync();
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

void DisplayObject::setTabIndex(std::int64_t index) {
    mTabIndex = index;
    mTabIndexDirty = true;
    regSync();
}

void DisplayObject::setClipLeft(std::int64_t value) {
    mClipLeft = value;
    invalidateGeometry();
}

void DisplayObject::setClipTop(std::int64_t value) {
    mClipTop = value;
    invalidateGeometry();
}

void DisplayObject::setTitle(const QString& title) {
    mTitle = title;
    mTextDirty = true;
    regSync();
}

void DisplayObject::setToolTip(const QString& text) {
    mToolTip = text;
    mTextDirty = true;
    regSync();
}

void DisplayObject::setToolTipDelayTime(std::int64_t seconds) {
    if (mWidget)
        mWidget->setToolTipDuration(int(seconds * 1000));
}

namespace {

QString colorStyle(const QColor& color) {
    return QStringLiteral("color: ") + argb(color) + QStringLiteral("; ");
}

} // namespace

QColor DisplayObject::standardFgColor() const {
    return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
}

QBrush DisplayObject::standardBgColor() const {
    return QBrush(QGuiApplication::palette().color(QPalette::Active, QPalette::Window));
}

QColor DisplayObject::standardInactiveFgColor() const {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

void DisplayObject::setFgColor(const QColor& color) {
    markStandardColor(kStandardFg, isStandard(color));
    mFgColor = isStandard(color) ? standardFgColor() : color;
    mFgColorStyle = colorStyle(mFgColor);
    const bool onPalette = mWritingFrame && fgColorFitsPalette();
    if (onPalette && mFgColorOnPalette) {
        // Only the colour changed: no sheet to parse, polish and lay out again.
        mFgPaletteDirty = true;
        regSync();
        return;
    }
    setFgColorOnPalette(onPalette);
    updateStyleSheet();
}

void DisplayObject::setFgColorOnPalette(bool onPalette) {
    mFgPaletteDirty = onPalette;
    if (mFgColorOnPalette == onPalette)
        return;
    mFgColorOnPalette = onPalette;
    updateStyleSheet();
    onFgColorCarrierChanged();
}

void DisplayObject::endFrameChanges() {
    setFgColorOnPalette(false);
}

bool DisplayObject::sheetDrawsNothingInFgColor() const {
    // A border names its own colour; a disabled colour or another class's rules would need
    // their own palette groups, and rules of an optional style could reach the text. The
    // application's sheets (the runtime's looks) style no text colour.
    if (!mInactiveFgColorStyle.isEmpty() || !optionalStyle().isEmpty() || !additionalStyle().isEmpty())
        return false;
    for (const DisplayObject* above = parentDisplayObject(); above; above = above->parentDisplayObject()) {
        if (!above->optionalStyle().isEmpty())
            return false;
    }
    return true;
}

// What a sheet's "color" gives the widget's palette in each group (the placeholder at half
// the colour's alpha).
void DisplayObject::setFgColorRoles(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    QColor placeholder = color;
    placeholder.setAlpha((color.alpha() + 1) / 2);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const QPalette::ColorRole role :
             {QPalette::ButtonText, widget.foregroundRole(), QPalette::WindowText, QPalette::Text})
            palette.setColor(group, role, color);
        palette.setColor(group, QPalette::PlaceholderText, placeholder);
    }
    widget.setPalette(palette);
}

void DisplayObject::setBgColor(const QBrush& brush) {
    markStandardColor(kStandardBg, isStandard(brush.color()));
    mBgBrush = isStandard(brush.color()) ? standardBgColor() : brush;
    std::tie(mBgColorStyle, mBgTextureFile) = brushToStyleSheet(mBgBrush);
    updateStyleSheet();
}

void DisplayObject::setInactiveFgColor(const QColor& color) {
    markStandardColor(kStandardInactiveFg, isStandard(color));
    mInactiveFgColor = isStandard(color) ? standardInactiveFgColor() : color;
    mInactiveFgColorStyle = colorStyle(mInactiveFgColor);
    updateStyleSheet();
}

QBrush DisplayObject::standardInactiveBgColor() const {
    return QBrush(QGuiApplication::palette().color(QPalette::Disabled, QPalette::Window));
}

void DisplayObject::setInactiveBgColor(const QBrush& brush) {
    markStandardColor(kStandardInactiveBg, isStandard(brush.color()));
    mInactiveBgBrush = isStandard(brush.color()) ? standardInactiveBgColor() : brush;
    std::tie(mInactiveBgColorStyle, mInactiveBgTextureFile) = brushToStyleSheet(mInactiveBgBrush);
    updateStyleSheet();
}

void DisplayObject::setOpacity(double opacity) {
    mOpacity = opacity;
    mOpacityDirty = true;
    regSync();
}

void DisplayObject::applyOpacity() {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(mWidget->graphicsEffect());
    if (!effect && mOpacity == 1.0)
        return;
    if (!effect) {
        effect = new QGraphicsOpacityEffect(mWidget);
        mWidget->setGraphicsEffect(effect);
    }
    effect->setOpacity(mOpacity);
    effect->setEnabled(mOpacity != 1.0);
}

void DisplayObject::setMargin(const QMargins& margin) {
    mMargin = margin;
    mMarginStyle = QStringLiteral("padding-left: %1px; padding-right: %2px; padding-top: %3px; padding-bottom: %4px;")
                       .arg(margin.left())
                       .arg(margin.right())
                       .arg(margin.top())
                       .arg(margin.bottom());
    updateStyleSheet();
}

void DisplayObject::setFont(const QFont& font) {
    mFont = font;
    mFontSet = true;
    mFontDirty = true;
    regSync();
}

QFont DisplayObject::scaledFont() const {
    QFont font = this->font();
    const double scale = totalFontScale();
    if (scale != 1.0 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

void DisplayObject::setOptionalStyle(const QString& style) {
    // Resolved first: a picture that cannot be loaded leaves the style as it was.
    ResolvedStyle resolved = resolveStyleResources(style);
    mOptionalStyle = style;
    mResolvedOptionalStyle = std::move(resolved);
    updateStyleSheet();
}

void DisplayObject::updateStyleSheet() {
    mStyleDirty = true;
    regSync();
}

// --- style sheet ---

namespace {

// A name as the selector may hold it.
QString selectorPart(const IJEXObject& object) {
    QString part = object.name().str().q_str();
    part.replace(QLatin1Char('<'), QLatin1Char('-')).replace(QLatin1Char('>'), QLatin1Char('-'));
    if (object.nodeType() == NodeType::ArrayElement)
        part += QString::number(object.getArrayElementIndex());
    return part;
}

// The MD5 of the text, each byte in base 62 without leading zeros: 16 to 32 characters.
QString digest(const QString& text) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    for (const char byte : QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5)) {
        const int value = static_cast<unsigned char>(byte);
        if (value >= 62)
            out += QLatin1Char(kDigits[value / 62]);
        out += QLatin1Char(kDigits[value % 62]);
    }
    return out;
}

// Whether another widget above or below this one has the name: its rules would reach this
// widget, or this widget's rules it.
bool nameTakenAround(const QWidget& widget, const QString& name) {
    for (const QWidget* above = widget.parentWidget(); above; above = above->parentWidget()) {
        if (above->objectName() == name)
            return true;
    }
    return widget.findChild<QWidget*>(name) != nullptr;
}

} // namespace

const QString& DisplayObject::styleSheetIdentifier() {
    if (!mStyleSheetId.isEmpty() || !mWidget || !getParent())
        return mStyleSheetId;
    // The names below the nearest root or window: a window's rules are its own.
    QString text = selectorPart(*this);
    for (LocalReference ancestor = getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (dynamic_cast<const RootObject*>(ancestor.get()) || dynamic_cast<const WindowObject*>(ancestor.get()))
            break;
        text.prepend(selectorPart(*ancestor));
    }
    // A digest has 16 characters at least: a shorter path is its own identifier.
    constexpr int kShortestDigest = 16;
    if (text.size() > kShortestDigest) {
        QString hashed = digest(text);
        if (hashed.size() < text.size())
            text = std::move(hashed);
    }
    mStyleSheetId = text;
    keepIdentifierDistinct();
    mWidget->setObjectName(mStyleSheetId);
    return mStyleSheetId;
}

// A widget above or below with the same name would take this widget's rules, or give it its
// own: an ancestor's name ("d" in a form "d" that a label with the identifier "d" was moved
// into later) or an inner widget of a class. The identifier then also carries the object's
// serial.
void DisplayObject::keepIdentifierDistinct() {
    if (mStyleSheetId.isEmpty() || !mWidget || !nameTakenAround(*mWidget, mStyleSheetId))
        return;
    mStyleSheetId += QLatin1Char('_') + QString::number(handleId().id());
    mWidget->setObjectName(mStyleSheetId);
    mAppliedStyleSheet.clear();
    updateStyleSheet();
}

// An object linked under another parent keeps its identifier, so it and everything below it
// are checked against their new ancestors.
void DisplayObject::keepIdentifiersDistinctBelow() {
    keepIdentifierDistinct();
    if (auto* container = dynamic_cast<ContainerObject*>(this))
        container->forEachDisplayChild([](DisplayObject& child) { child.keepIdentifiersDistinctBelow(); });
}

QString DisplayObject::makeStyleSheet() {
    return composeStyleSheet(mFgColorStyle);
}

QString DisplayObject::composeStyleSheet(const QString& fgColorStyle) {
    const QString selector = QLatin1Char('#') + styleSheetIdentifier();
    QString sheet =
        selector + QStringLiteral(" {") + fgColorStyle + mBgColorStyle + mBorderStyle + mMarginStyle + additionalStyle() + QStringLiteral("} ");
    if (!mInactiveFgColorStyle.isEmpty() || !mInactiveBgColorStyle.isEmpty())
        sheet += selector + QStringLiteral(":disabled {") + mInactiveFgColorStyle + mInactiveBgColorStyle +
                 QStringLiteral("} ");
    return sheet + optionalStyle();
}

namespace {

// Whether the sheet is the identifier's empty rule alone ("#id {} "): it styles nothing.
bool sheetStylesNothing(const QString& sheet, const QString& id) {
    const QLatin1String emptyRule(" {} ");
    return sheet.size() == 1 + id.size() + emptyRule.size() && sheet.startsWith(QLatin1Char('#')) &&
           QStringView(sheet).mid(1, id.size()) == id && sheet.endsWith(emptyRule);
}

} // namespace

void DisplayObject::applyStyleSheet() {
    if (!mWidget || styleSheetIdentifier().isEmpty())
        return;
    // A change since the frame put the colour on the palette may let other rules draw in it.
    if (mFgColorOnPalette && !fgColorFitsPalette())
        setFgColorOnPalette(false);
    QString sheet = composeStyleSheet(widgetFgColorStyle());
    if (sheet == mAppliedStyleSheet)
        return;
    Log::v(LogType::ClsLib, [&](QTextStream& s) { s << "updateStyleSheet: setStyleSheet(" << sheet << ")"; });
    // A sheet of one empty rule styles nothing: the widget carries none, as Qt would otherwise
    // parse it and polish the widget and its children again (most of a grid of Labels' cost).
    const QString widgetSheet = sheetStylesNothing(sheet, mStyleSheetId) ? QString() : sheet;
    if (mWidget->styleSheet() != widgetSheet) {
        // The sheet must not change the font, which the font setter manages.
        const QFont font = mWidget->font();
        mWidget->setStyleSheet(widgetSheet);
        mWidget->setFont(font);
    }
    // Without a sheet the widget would take its colours from its parent's palette (a Form's
    // content is transparent, with light text): it keeps the application's, as under a sheet.
    if (widgetSheet.isEmpty()) {
        holdApplicationPalette(*mWidget);
    } else {
        QPalette palette = mWidget->palette();
        QColor placeholder = palette.text().color();
        placeholder.setAlpha(128);
        palette.setColor(QPalette::PlaceholderText, placeholder);
        mWidget->setPalette(palette);
    }
    mAppliedStyleSheet = std::move(sheet);
    // A new sheet gives the widgets below the palette of their own sheets again.
    mFgPaletteDirty = mFgColorOnPalette;
}

// --- life with the widget ---

void DisplayObject::onInstancing() {
    core::Object::onInstancing();
    // A deferred widget is hooked when it is made, which may have been already (an object
    // linked before it is instanced makes it at its link).
    if (mWidget.isDeferred() || mFilter)
        return;
    if (!mWidget) {
        Log::w(LogType::ClsLib, [&](QTextStream& s) {
            s << "DisplayObject : EventFilter is not installed - " << cls().name().str().q_str();
        });
        return;
    }
    hookWidget();
}

void DisplayObject::hookWidget() {
    mWidget->setProperty("jex_handle_id", QVariant::fromValue<qulonglong>(handleId().id()));
    mFilter = new QEventFilter(mWidget);
    mFilter->setPreventMouseEventPropagation(mPreventMouseEventPropagation);
    mFilter->setPreventKeyEventPropagation(mPreventKeyEventPropagation);
    mWidget->installEventFilter(mFilter);
    // The filter lives with the widget; its client calls into this object only while the
    // actor's context can be entered.
    const Handle::Id id = handleId();
    auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data());
    mFilter->setClient(std::make_unique<FilterClient>(id, area != nullptr));
    if (!area)
        return;
    QJEXTouchArrival::waitForTouch(area);
    // A scroll area reports its scroll bars' moves, vertical and horizontal.
    QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, mFilter, [id](int) {
        FilterClient::inContext(id, [](DisplayObject& o) {
            o.performOnScrolled(false);
            return false;
        });
    });
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, mFilter, [id](int) {
        FilterClient::inContext(id, [](DisplayObject& o) {
            o.performOnScrolled(true);
            return false;
        });
    });
    // A scroll area's drags arrive at its viewport, which its own filter watches.
    if (!area->viewport())
        return;
    mDnDFilter = new QDnDEventFilter(area->viewport());
    area->viewport()->installEventFilter(mDnDFilter);
    mDnDFilter->setClient(std::make_unique<FilterClient>(id, true));
}

// A touch drag on a scroll area scrolls it kinetically, as the object allows; its touch begins
// do not reach it as mouse input.
void DisplayObject::grabGestures() {
    QScroller::grabGesture(mWidget, QScroller::TouchGesture);
    mWidget->grabGesture(QJEXDummyGestureRecognizer::gestureType(), Qt::GestureFlags());
}

// The grab may come from a touch in any actor's window; it is Qt's work alone and runs no
// script, so it enters no actor's context (whose held exception would stop it half way).
void DisplayObject::grabGesturesWhenTouched() {
    auto* area = qobject_cast<QAbstractScrollArea*>(mWidget.data());
    if (!area)
        return;
    QJEXTouchArrival::grabWhenTouched(area, [id = handleId()] {
        const Reference::Local<DisplayObject> object(id);
        if (object && object->widget())
            object->grabGestures();
    });
}

// A class may set the switches in its constructor, before the filter exists.
void DisplayObject::setPreventMouseEventPropagation(bool prevent) {
    mPreventMouseEventPropagation = prevent;
    if (mFilter)
        mFilter->setPreventMouseEventPropagation(prevent);
}

void DisplayObject::setPreventKeyEventPropagation(bool prevent) {
    mPreventKeyEventPropagation = prevent;
    if (mFilter)
        mFilter->setPreventKeyEventPropagation(prevent);
}

QWidget* DisplayObject::parentWidgetForLink() const {
    const ContainerObject* container = parentContainer();
    return container ? container->containerWidget() : nullptr;
}

// A top-level window keeps its own widget out of its parent's.
void DisplayObject::onLinked() {
    core::Object::onLinked();
    // An object never given a font takes the root's at its first link, and keeps it.
    if (!mFontSet) {
        const Reference::Local<IJEXObject> root = context().rootObject();
        if (const auto* display = root ? dynamic_cast<const DisplayObject*>(root.get()) : nullptr; display && display != this)
            setFont(display->font());
    }
    if (!mWidget || flagged(cls().features() & ClassFeature::TopLevelWidget))
        return;
    ContainerObject* parent = parentContainer();
    if (parent && parentWidgetForLink()) {
        // The widget leaves the tree it waited in for the new parent's.
        if (mTeardown)
            mTeardown->release(*this);
        mLeftInPlace = false;
        parent->addWidget(*this);
        if (LayoutContainerObject* container = parentLayoutContainer())
            container->childAdded();
        keepIdentifiersDistinctBelow();
        mFrameDirty = mStateDirty = mTextDirty = mStyleDirty = true;
        mFontDirty = mTabIndexDirty = true;
        regSync();
    }
}

void DisplayObject::onUnlinking() {
    stopTimer();
    if (ContainerObject* parent = parentContainer();
        parent && mWidget && !flagged(cls().features() & ClassFeature::TopLevelWidget))
        parent->removeWidget(*this);
    if (LayoutContainerObject* container = parentLayoutContainer())
        container->childRemoved();
    if (ContainerObject* container = parentContainer())
        container->removeFromTabOrder(handleId());
    // A container that goes leaves its children's widgets where they are.
    if (!mTeardown && !mLeftInPlace && mWidget && mWidget->parentWidget() && mWidget->isWindow() == false) {
        mWidget->hide();
        mWidget->setParent(nullptr);
    }
    core::Object::onUnlinking();
}

void DisplayObject::onDestroying() {
    core::Object::onDestroying();
    releaseWidget();
}

// --- the sync pass ---

// The parent container's layout places the widget at its frame times the parent's total
// scale; a widget no such layout holds is placed the same way here.
void DisplayObject::applyGeometry() {
    const DisplayObject* parent = parentDisplayObject();
    const ScaleFactor scale = parent ? parent->totalGeometryScale() : ScaleFactor();
    // The parent looked up once: this runs for every object a sync pass moves.
    const bool inContainer = mParentKind == ParentKind::Container || mParentKind == ParentKind::LayoutContainer;
    const auto* container = inContainer ? static_cast<const ContainerObject*>(parent) : nullptr;
    QJEXScalableLayout* layout = container ? container->containerLayout() : nullptr;
    if (layout && layout->holds(mWidget)) {
        layout->setScale(scale);
        layout->doLayout(mWidget);
    } else {
        mWidget->setGeometry(QJEXScalableLayout::scaledFrame(*mWidget, scale));
    }
    applyClip(scale);
}

// A clipped object hides its part to the left of and above the scaled clip point.
void DisplayObject::applyClip(const ScaleFactor& scale) {
    if (mClipLeft == 0 && mClipTop == 0) {
        mWidget->clearMask();
        return;
    }
    QRect shown = mWidget->rect();
    shown.setTopLeft(QPointF(double(mClipLeft) * scale.horizontal, double(mClipTop) * scale.vertical).toPoint());
    mWidget->setMask(QRegion(shown));
}

// A window (a dialog, say) shows its title in its title bar; a child widget keeps it unseen.
void DisplayObject::applyTitle() {
    if (mWidget->windowTitle() != mTitle)
        mWidget->setWindowTitle(mTitle);
}

void DisplayObject::updateFont() {
    mWidget->setFont(scaledFont());
}

void DisplayObject::onRequestHide() {
    mWidget->hide();
}

void DisplayObject::onSyncing(bool& heavy) {
    core::Object::onSyncing(heavy);
    onSyncingAll();
    heavy = heavy || mStyleDirty || mGestureGrab == GestureGrab::Pending;
}

void DisplayObject::onHeavySyncing() {
    core::Object::onHeavySyncing();
    applyPendingStyleSheet();
    if (mGestureGrab == GestureGrab::Pending) {
        mGestureGrab = GestureGrab::Done;
        grabGesturesWhenTouched();
    }
}

// The sheet waits until the object has its identifier (a parent and a widget).
void DisplayObject::applyPendingStyleSheet() {
    if (mStyleDirty && !styleSheetIdentifier().isEmpty()) {
        mStyleDirty = false;
        applyStyleSheet();
    }
}

void DisplayObject::onSyncingAll() {
    if (!mWidget)
        return;
    writeFrameProperty();
    if (mFrameDirty) {
        mFrameDirty = false;
        // The prototype of a control array lines its elements up from its corner.
        if (isArrayPrototype() && (mLayoutType < 2 || mLayoutType == constants::LAYOUT_OPTIMAL))
            doLayoutArray(arrayLayoutTypeFor(mLayoutType), mFrame.topLeft());
        applyGeometry();
        if (LayoutContainerObject* container = parentLayoutContainer())
            container->doLayout(*this);
    }
    // A widget still hidden is shown after its text and font: set on a shown widget each would
    // lay it out again and post its container a layout request.
    const bool showLast = mStateDirty && mVisible && !mWidget->isVisible();
    if (mStateDirty) {
        mWidget->setEnabled(mActive);
        if (!showLast)
            applyShown();
    }
    if (mOpacityDirty) {
        mOpacityDirty = false;
        applyOpacity();
    }
    if (mTextDirty) {
        mTextDirty = false;
        // Qt sends the widget an event through its filters for every tip set, an unchanged
        // one (a new control's empty tip) too.
        if (mWidget->toolTip() != mToolTip)
            mWidget->setToolTip(mToolTip);
        applyTitle();
    }
    if (mFontDirty) {
        mFontDirty = false;
        updateFont();
    }
    if (mTabIndexDirty) {
        if (ContainerObject* container = parentContainer()) {
            mTabIndexDirty = false;
            container->requestRecalcTabOrder(handleId());
        }
    }
    if (showLast && !showWaits())
        applyShown();
    applyPendingStyleSheet();
    if (mFgPaletteDirty) {
        mFgPaletteDirty = false;
        if (mFgColorOnPalette)
            applyFgColorToPalette();
    }
}

void DisplayObject::applyShown() {
    mStateDirty = false;
    // A top-level window shows with or without a parent widget.
    if (mVisible && (mWidget->parentWidget() || flagged(cls().features() & ClassFeature::TopLevelWidget))) {
        onRequestShow();
        // Only a scroll area grabs gestures: no other object needs the heavy pass for it.
        if (mGestureGrab == GestureGrab::NotYet)
            mGestureGrab = qobject_cast<QAbstractScrollArea*>(mWidget.data()) ? GestureGrab::Pending : GestureGrab::Done;
    } else {
        onRequestHide();
    }
}

// --- events ---

namespace {

// The thread's one record of an event name: no text is copied, and the handler look-ups meet
// the same record again. A widget raises the same few names on every input, given as
// literals: the record is found again by the text's address, checked against the text.
symbol_t internedEventName(const char16_t* name) {
    struct Known {
        const char16_t* text = nullptr;
        symbol_t symbol;
    };
    thread_local std::array<Known, 64> known;
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(name) / sizeof(char16_t)) % known.size()];
    const std::size_t length = std::char_traits<char16_t>::length(name);
    if (slot.text != name || slot.symbol.size() != length ||
        !std::equal(name, name + length, slot.symbol.str().c_str())) {
        slot.text = name;
        slot.symbol = symbol_t::intern(name, length, symbol_t::calcHash(name, length));
    }
    return slot.symbol;
}

// The events of a widget's mouse and key input, each named once: they come with every input,
// and their arguments are made only for a raise that may be heard.
struct InputEvents {
    const symbol_t clicked{string_t(u"Clicked")};
    const symbol_t lButtonUp{string_t(u"LButtonUp")};
    const symbol_t doubleClicked{string_t(u"DoubleClicked")};
    const symbol_t rClicked{string_t(u"RClicked")};
    const symbol_t rButtonUp{string_t(u"RButtonUp")};
    const symbol_t contextMenu{string_t(u"ContextMenu")};
    const symbol_t mouseMove{string_t(u"MouseMove")};
    const symbol_t keyDown{string_t(u"KeyDown")};
    const symbol_t keyUp{string_t(u"KeyUp")};
    const symbol_t mouseEnter{string_t(u"MouseEnter")};
    const symbol_t mouseLeave{string_t(u"MouseLeave")};
};

const InputEvents& inputEvents() {
    static const InputEvents names;
    return names;
}

} // namespace

bool DisplayObject::raiseEvent(const char16_t* name, IJEXObject::EventArguments&& arguments) {
    return raiseEvent(internedEventName(name), std::move(arguments));
}

bool DisplayObject::raiseEvent(const symbol_t& name, IJEXObject::EventArguments&& arguments) {
    if (raiseIsKnownUnheard(name)) {
        arguments.clear();
        return false;
    }
    return sendRaised(name, std::move(arguments));
}

// Most of a widget's inputs are heard by nothing: one found so before, with nothing changed
// since, ends as its send would end, without a reference to the widget.
bool DisplayObject::raiseIsKnownUnheard(const symbol_t& name) const {
    return context().engine().sendIsKnownUnheard(handleId().id(), name);
}

bool DisplayObject::raiseEventFrom(LocalReference&& self, const symbol_t& name) {
    return !raiseIsKnownUnheard(name) && raiseAskedEventFrom(std::move(self), name);
}

bool DisplayObject::raiseAskedEventFrom(LocalReference&& self, const symbol_t& name) {
    return sendRaised(std::move(self), name, {});
}

bool DisplayObject::sendRaised(const symbol_t& name, IJEXObject::EventArguments&& arguments) {
    return sendRaised(LocalReference(self()), name, std::move(arguments));
}

bool DisplayObject::sendRaised(LocalReference&& sender, const symbol_t& name, IJEXObject::EventArguments&& arguments) {
    const IJEXObject::EventResult result = IJEXObject::sendEvent(std::move(sender), name, std::move(arguments), nullptr);
    return result.first && !result.second.isVoid() && result.second.isPrimitive() &&
           result.second.getPrimitive().isBoolean() && result.second.toBoolean();
}

// A hit names the object's own actor: no other engine has seen a send of the serial. An object
// that is gone has no signal to act on either.
bool DisplayObject::isKnownUnheardInput(Handle::Id id, const symbol_t& name) {
    const ActorContext* context = AppContext::innermostActorContext();
    return context && !context->isExceptionHolded() && context->engine().sendIsKnownUnheard(id.id(), name);
}

QPoint DisplayObject::unscaledPosition(const QPoint& pos) const {
    const ScaleFactor scale = totalGeometryScale();
    return QPoint(int(std::lround(pos.x() / scale.horizontal)), int(std::lround(pos.y() / scale.vertical)));
}

IJEXObject::EventArguments DisplayObject::modifierArguments(Qt::KeyboardModifiers mods) {
    return {
        {sym(u"shiftKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::ShiftModifier)))},
        {sym(u"ctrlKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::ControlModifier)))},
        {sym(u"altKey"), Variant(Primitive::Boolean(mods.testFlag(Qt::AltModifier)))},
    };
}

namespace {

IJEXObject::EventArguments keyArguments(std::int64_t key, Qt::KeyboardModifiers mods, bool compat) {
    IJEXObject::EventArguments arguments = DisplayObject::modifierArguments(mods);
    arguments.emplace(sym(u"key"), Variant(Primitive::String(DisplayObject::keyNameFromKeyCode(key, compat))));
    return arguments;
}

} // namespace

IJEXObject::EventArguments DisplayObject::mouseArguments(const QPoint& pos, Qt::KeyboardModifiers mods) const {
    const QPoint at = unscaledPosition(pos);
    IJEXObject::EventArguments arguments = modifierArguments(mods);
    arguments.emplace(sym(u"xPos"), Variant(Primitive::Integer(at.x())));
    arguments.emplace(sym(u"yPos"), Variant(Primitive::Integer(at.y())));
    return arguments;
}

bool DisplayObject::performOnLButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().clicked, [&] { return mouseArguments(pos, mods); });
}

bool DisplayObject::performOnLButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().lButtonUp, [&] { return mouseArguments(pos, mods); });
}

bool DisplayObject::performOnLButtonDblClick(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().doubleClicked, [&] { return mouseArguments(pos, mods); });
}

bool DisplayObject::performOnRButtonPress(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().rClicked, [&] { return mouseArguments(pos, mods); });
}

bool DisplayObject::performOnRButtonRelease(const QPoint& pos, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().rButtonUp, [&] { return mouseArguments(pos, mods); });
}

bool DisplayObject::performOnContextMenu(const QPoint& pos, Qt::KeyboardModifiers mods, int reason) {
    return raiseEventMaking(inputEvents().contextMenu, [&] {
        IJEXObject::EventArguments arguments = mouseArguments(pos, mods);
        arguments.emplace(sym(u"reason"), Variant(Primitive::Integer(reason)));
        return arguments;
    });
}

void DisplayObject::setUseMouseMove(std::int64_t flags) {
    mUseMouseMove = flags;
    if (mWidget)
        mWidget->setMouseTracking((flags & (4 | 8 | 16)) != 0);
}

bool DisplayObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    const bool left = buttons.testFlag(Qt::LeftButton);
    const bool right = buttons.testFlag(Qt::RightButton);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool nothing = buttons == Qt::NoButton && (mods & Qt::KeyboardModifierMask) == Qt::NoModifier;
    const std::int64_t f = mUseMouseMove;
    if ((left && (f & 1)) || (right && (f & 2)) || (shift && (f & 4)) || (ctrl && (f & 8)) || (nothing && (f & 16))) {
        raiseEventMaking(inputEvents().mouseMove, [&] {
            IJEXObject::EventArguments arguments = mouseArguments(pos, mods);
            arguments.emplace(sym(u"leftButton"), Variant(Primitive::Boolean(left)));
            arguments.emplace(sym(u"rightButton"), Variant(Primitive::Boolean(right)));
            return arguments;
        });
    }
    return true;
}

void DisplayObject::performOnScrolled(bool horizontal) {
    raiseEvent(u"Scrolled", {{sym(u"horizontal"), Variant(Primitive::Boolean(horizontal))}});
}

// Built-in keys win; a key a script registered matches only with exactly its modifiers.
std::int64_t DisplayObject::functionKeyFromKeyCode(ActorContext& context, std::int64_t key,
                                                   Qt::KeyboardModifiers mods) {
    if (const auto builtin = std::int64_t(builtinFKeyFromKeyCode(key, mods.testFlag(Qt::ShiftModifier))))
        return builtin;
    const Reference::Local<IJEXObject> root = context.rootObject();
    const auto* ui = root ? dynamic_cast<const RootObject*>(root.get()) : nullptr;
    return ui ? ui->userFKeyFromKeyCode(key, mods) : 0;
}

// A key press no handler took may be a button's access key in the same top-level container.
bool DisplayObject::performOnKeyPress(std::int64_t key, Qt::KeyboardModifiers mods) {
    const Reference::Local<DisplayObject> keep = self();
    return sendKeyDownEvent(key, mods) || performAltKey(key, mods);
}

bool DisplayObject::sendKeyDownEvent(std::int64_t key, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().keyDown, [&] { return keyArguments(key, mods, context().isCompatMode()); });
}

bool DisplayObject::performAltKey(std::int64_t key, Qt::KeyboardModifiers mods) {
    const std::int64_t functionKey = functionKeyFromKeyCode(context(), key, mods);
    if (functionKey == 0)
        return false;
    for (DisplayObject* at = this; at; at = at->parentDisplayObject()) {
        if (flagged(at->cls().features() & ClassFeature::TopLevelWidget)) {
            auto* container = dynamic_cast<ContainerObject*>(at);
            return container && container->performAltKey(functionKey);
        }
    }
    return false;
}

bool DisplayObject::performCancelKey(std::int64_t key, Qt::KeyboardModifiers mods) {
    if (QKeySequence(int(key) | int(mods & ~Qt::KeypadModifier)) != QKeySequence(QKeySequence::Cancel))
        return false;
    for (DisplayObject* at = this; at; at = at->parentDisplayObject()) {
        if (flagged(at->cls().features() & ClassFeature::TopLevelWidget)) {
            auto* window = dynamic_cast<WindowObject*>(at);
            return window && window->performOnCancelKey();
        }
    }
    return false;
}

bool DisplayObject::performOnKeyRelease(std::int64_t key, Qt::KeyboardModifiers mods) {
    return raiseEventMaking(inputEvents().keyUp, [&] { return keyArguments(key, mods, context().isCompatMode()); });
}

void DisplayObject::performOnEnter() {
    raiseEvent(inputEvents().mouseEnter, {});
}

void DisplayObject::performOnLeave() {
    raiseEvent(inputEvents().mouseLeave, {});
}

} // namespace jex::objects::ui
