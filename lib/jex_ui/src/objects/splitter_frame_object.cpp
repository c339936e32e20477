// The SplitterFrame: its declaration, the panes in the QSplitter, the split position turned
// into pane sizes at each sync and a drag of the handle turned back into a position.

#include <jex_ui/objects/splitter_frame_object.h>

#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/splitter_form_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <QSplitter>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

namespace jex::objects::ui {

using namespace constants;

namespace {

constexpr const char16_t* kSplitterFrameName = u"JEX::Common::UI::SplitterFrame";
constexpr const char16_t* kSplitterFormName = u"JEX::Common::UI::SplitterForm";

std::int64_t roundHalfAway(double value) {
    return std::int64_t(std::llround(value));
}

} // namespace

SplitterFrameObject::SplitterFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ContainerObject(context, cls, subType) {
    mSplitter = new QSplitter(nullptr);
    setWidget(mSplitter);
    const Handle::Id id = handleId();
    QObject::connect(
        mSplitter, &QSplitter::splitterMoved, mSplitter,
        inContext<SplitterFrameObject>(id, [](SplitterFrameObject& o, int pos, int) { o.setScaledSplitPosition(pos); }),
        Qt::DirectConnection);
    clear();
}

SplitterFrameObject::~SplitterFrameObject() = default;

const ClassSpec& SplitterFrameObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    constexpr PropertyModifier RWU = RW | PropertyModifier::DisableSetterTypeCast;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto property = [](const char16_t* name, PropertyModifier modifiers, const char16_t* type,
                             Validator validator, const char16_t* candidates) {
        std::vector<CandidateInfo> list;
        if (candidates)
            list.push_back(CandidateInfo::Enum(symbol_t(string_t(candidates))));
        return PropertySpec(ApiInfo(1), symbol_t(string_t(name)), modifiers,
                            TypeInfo::fromStringLiteral(type, std::char_traits<char16_t>::length(type)), std::move(validator), std::move(list));
    };
    const qname_t frame = className(kSplitterFrameName);
    const qname_t form = className(kSplitterFormName);
    const std::vector<qname_t> panes{frame, form};
    static const ClassSpec spec(
        ApiInfo(1), frame, className(u"JEX::Common::UI::ContainerObject"), {}, ClassFeature::Cloneable, {},
        {
            ChildrenRuleSet(Condition(), {Rule(frame), Rule(form), Rule(className(u"JEX::Common::UI::WindowObject")),
                                          Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)}),
            ChildrenRuleSet(Condition(), 2, {Rule(frame), Rule(form)}),
        },
        {
            EnumSpec(ApiInfo(1), sym(u"SplitDirection"), EnumType::Enum,
                     {constant(u"SPLIT_VERTICAL", SPLIT_VERTICAL), constant(u"SPLIT_HORIZONTAL", SPLIT_HORIZONTAL)}),
            EnumSpec(ApiInfo(1), sym(u"SplitPolicy"), EnumType::Enum,
                     {constant(u"SPLIT_ABSOLUTE", SPLIT_ABSOLUTE), constant(u"SPLIT_RELATIVE", SPLIT_RELATIVE)}),
            EnumSpec(ApiInfo(1), sym(u"ThumbStyle"), EnumType::Enum,
                     {constant(u"SPLIT_STD", SPLIT_STD), constant(u"SPLIT_GRIP", SPLIT_GRIP),
                      constant(u"SPLIT_ETCHED", SPLIT_ETCHED), constant(u"SPLIT_STYLE", SPLIT_STYLE)}),
        },
        {}, {},
        {
            property(u"resize", RW, u"bool", Validator(), nullptr),
            property(u"thumbColor", RWU, u"Color", Validator(), u"ColorName"),
            property(u"thumbSize", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
            property(u"thumbStyle", RW, u"_any",
                     Validator::Or({Validator::TypeOf(Primitive::Type::String), Validator::Range(std::int64_t(0), 3)}),
                     u"ThumbStyle"),
            property(u"splitDirection", RW, u"int", Validator::Range(std::int64_t(0), 1), u"SplitDirection"),
            property(u"splitPolicy", RW, u"int", Validator::Select(std::vector<std::int64_t>{0, 1, 2}), u"SplitPolicy"),
            property(u"splitPosition", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
            property(u"minPosition", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
            property(u"maxPosition", RW, u"int", Validator::GreaterEqual(std::int64_t(0)), nullptr),
        },
        {}, {EventSpec(ApiInfo(1), sym(u"SplitterMoved"), EventModel::Send)}, symbol_t(),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"),
             std::any(std::vector<qname_t>{frame, form, className(u"JEX::Common::UI::WindowObject")})},
            {className(u"ide.child.classname"), std::any(string_t(kSplitterFormName))},
            {className(u"ide.child.objectname"), std::any(string_t(u"form"))},
            {className(u"ide.child.isarray"), std::any(false)},
            {className(u"ide.child.count"), std::any(std::int32_t(2))},
            {className(u"ide.child.max.class"), std::any(panes)},
            {className(u"ide.child.max.count"), std::any(std::int32_t(2))},
            {className(u"ide.child.move.allow"), std::any(false)},
            {className(u"ide.child.resize.allow"), std::any(false)},
        });
    return spec;
}

std::unique_ptr<Class> SplitterFrameObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<SplitterFrameObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> SplitterFrameObject& {
        return *static_cast<SplitterFrameObject*>(object);
    };
    const auto integer = [&](const char16_t* name, std::int64_t SplitterFrameObject::*member,
                             void (SplitterFrameObject::*setter)(std::int64_t)) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o) { return Variant(Primitive::Integer(of(o).*member)); },
            [of, setter](IJEXObject* o, Variant&& v) { (of(o).*setter)(v.toInteger()); }, TypeInfo::Integer(false), N);
    };
    cls->registerMemberProperty(
        sym(u"resize"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mResize)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setResize(v.toBoolean()); }, TypeInfo::Boolean(false), N);
    cls->registerMemberProperty(
        sym(u"thumbColor"), 1,
        [of](IJEXObject* o) { return Variant(ColorObject::fromQColor(o->context(), of(o).mThumbColor)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setThumbColor(ColorObject::convertToQColor(v), true); },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"thumbStyle"), 1,
        [of](IJEXObject* o) {
            const SplitterFrameObject& frame = of(o);
            if (frame.mThumbStyle == SPLIT_STYLE)
                return Variant(Primitive::String(string_t(frame.mThumbStyleText)));
            return Variant(Primitive::Integer(frame.mThumbStyle));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (v.isString())
                of(o).setThumbStyle(v.toQString(), true);
            else
                of(o).setThumbStyle(std::int64_t(v.toPrimitive().toInteger()), true);
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"thumbSize"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mThumbSize)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setThumbSize(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    cls->registerMemberProperty(
        sym(u"splitDirection"), 1, [of](IJEXObject* o) { return Variant(Primitive::Integer(of(o).mSplitDirection)); },
        [of](IJEXObject* o, Variant&& v) { of(o).setSplitDirection(v.toInteger(), true); }, TypeInfo::Integer(false),
        N);
    integer(u"splitPolicy", &SplitterFrameObject::mSplitPolicy, &SplitterFrameObject::setSplitPolicy);
    const auto position = [&](const char16_t* name, std::int64_t SplitterFrameObject::*member) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o) { return Variant(Primitive::Integer(of(o).*member)); },
            [of, member](IJEXObject* o, Variant&& v) { of(o).storePosition(of(o).*member, v.toInteger()); },
            TypeInfo::Integer(false), N);
    };
    position(u"splitPosition", &SplitterFrameObject::mSplitPosition);
    position(u"minPosition", &SplitterFrameObject::mMinPosition);
    position(u"maxPosition", &SplitterFrameObject::mMaxPosition);
    return cls;
}

// --- panes ---

void SplitterFrameObject::addWidget(DisplayObject& child) {
    JEX_ASSERT(mSplitter);
    QWidget* childWidget = child.widget();
    JEX_ASSERT(childWidget);
    auto* form = dynamic_cast<SplitterFormObject*>(&child);
    if (form && form->insertIndex() != -1) {
        mSplitter->insertWidget(int(form->insertIndex()), childWidget);
        form->setInsertIndex(-1);
    } else {
        mSplitter->addWidget(childWidget);
    }
}

void SplitterFrameObject::removeWidget(DisplayObject& child) {
    QWidget* childWidget = child.widget();
    JEX_ASSERT(childWidget);
    childWidget->setParent(nullptr);
    ContainerObject::removeWidget(child);
}

std::int64_t SplitterFrameObject::getIndex(const DisplayObject& pane) const {
    JEX_ASSERT(mSplitter);
    QWidget* childWidget = pane.widget();
    JEX_ASSERT(childWidget);
    return mSplitter->indexOf(childWidget);
}

void SplitterFrameObject::recalcChildren(bool now) {
    std::vector<Reference::Local<SplitterFrameObject>> frames;
    std::vector<Reference::Local<SplitterFormObject>> forms;
    forEachDisplayChild([&](DisplayObject& child) {
        if (auto* nested = dynamic_cast<SplitterFrameObject*>(&child))
            frames.emplace_back(nested->handleId());
        else if (auto* form = dynamic_cast<SplitterFormObject*>(&child))
            forms.emplace_back(form->handleId());
    });
    for (const auto& nested : frames)
        if (nested)
            nested->recalcChildren(now);
    for (const auto& form : forms)
        if (form)
            form->recalcPageSize(now);
}

// --- settings ---

void SplitterFrameObject::clear() {
    setResize(true);
    setThumbColor(QColor(0, 0, 0, 0), false);
    setThumbSize(1, false);
    mThumbStyleText.clear();
    setThumbStyle(std::int64_t(SPLIT_STD), false);
    setSplitDirection(SPLIT_VERTICAL, false);
    setSplitPolicy(SPLIT_RELATIVE);
    storePosition(mSplitPosition, 50);
    storePosition(mMinPosition, 0);
    storePosition(mMaxPosition, 0);
    updatePosition();
    updateStyleSheet();
}

void SplitterFrameObject::rebuild() {
    setResize(mResize);
    setThumbColor(mThumbColor, false);
    setThumbSize(mThumbSize, false);
    if (mThumbStyle == SPLIT_STYLE)
        setThumbStyle(mThumbStyleText, false);
    else
        setThumbStyle(mThumbStyle, false);
    setSplitDirection(mSplitDirection, false);
    setSplitPolicy(mSplitPolicy);
    storePosition(mSplitPosition, mSplitPosition);
    storePosition(mMinPosition, mMinPosition);
    storePosition(mMaxPosition, mMaxPosition);
    updatePosition();
    updateStyleSheet();
}

void SplitterFrameObject::setResize(bool enabled) {
    JEX_ASSERT(mSplitter);
    mResize = enabled;
    if (mSplitter->count() >= 2) {
        QSplitterHandle* splitterHandle = mSplitter->handle(1);
        JEX_ASSERT(splitterHandle);
        splitterHandle->setEnabled(enabled);
    }
}

void SplitterFrameObject::setThumbColor(const QColor& color, bool updateStyle) {
    mThumbColor = color.rgba() == 0 ? standardBgColor().color() : color;
    if (mThumbStyle == SPLIT_GRIP)
        updateTexture();
    if (updateStyle)
        updateStyleSheet();
}

void SplitterFrameObject::setThumbSize(std::int64_t size, bool updateStyle) {
    JEX_ASSERT(mSplitter);
    mThumbSize = size;
    const int width = int(scaledPosition(size));
    // A handle of 1 pixel keeps its width when widened directly.
    if (mSplitter->handleWidth() == 1 && width > 1)
        mSplitter->setHandleWidth(0);
    mSplitter->setHandleWidth(width);
    if (updateStyle)
        updateStyleSheet();
}

void SplitterFrameObject::setThumbStyle(std::int64_t style, bool updateStyle) {
    mThumbStyle = style;
    if (style == SPLIT_GRIP)
        updateTexture();
    mThumbStyleText.clear();
    if (updateStyle)
        updateStyleSheet();
}

void SplitterFrameObject::setThumbStyle(const QString& text, bool updateStyle) {
    bool number = false;
    const std::int64_t style = text.toLongLong(&number, 10);
    if (number) {
        setThumbStyle(style, updateStyle);
        return;
    }
    mThumbStyle = SPLIT_STYLE;
    mThumbStyleText = text;
    if (updateStyle)
        updateStyleSheet();
}

void SplitterFrameObject::setSplitDirection(std::int64_t direction, bool updateStyle) {
    JEX_ASSERT(mSplitter);
    JEX_ASSERT_X(direction == SPLIT_VERTICAL || direction == SPLIT_HORIZONTAL, "unknown SplitDirection");
    mSplitDirection = direction;
    mSplitter->setOrientation(direction == SPLIT_VERTICAL ? Qt::Vertical : Qt::Horizontal);
    if (updateStyle)
        updateStyleSheet();
    regSync();
}

void SplitterFrameObject::setSplitPolicy(std::int64_t policy) {
    JEX_ASSERT(mSplitter);
    JEX_ASSERT_X(policy >= SPLIT_ABSOLUTE && policy <= SPLIT_FROM_SECOND, "unknown SplitPolicy");
    mSplitPolicy = policy;
    if (mSplitter->count() >= 2) {
        mSplitter->setStretchFactor(0, policy == SPLIT_ABSOLUTE ? 0 : 1);
        mSplitter->setStretchFactor(1, policy == SPLIT_FROM_SECOND ? 0 : 1);
    }
    regSync();
}

void SplitterFrameObject::storePosition(std::int64_t& position, std::int64_t value) {
    position = value;
    regSync();
}

// --- positions ---

double SplitterFrameObject::scale() const {
    if (context().isIdeDesignMode())
        return 1.0;
    const ScaleFactor total = totalGeometryScale();
    return mSplitDirection == SPLIT_HORIZONTAL ? total.horizontal : total.vertical;
}

std::int64_t SplitterFrameObject::scaledPosition(std::int64_t value) const {
    return roundHalfAway(scale() * double(value));
}

std::int64_t SplitterFrameObject::range() const {
    JEX_ASSERT(mSplitter);
    if (mSplitter->count() < 2)
        return 0;
    const QList<int> sizes = mSplitter->sizes();
    return std::int64_t(sizes[0]) + sizes[1];
}

void SplitterFrameObject::updatePosition() {
    JEX_ASSERT(mSplitter);
    if (mSplitter->count() < 2)
        return;
    const std::int64_t c = range();
    std::int64_t p, lo, hi;
    if (mSplitPolicy == SPLIT_RELATIVE) {
        p = roundHalfAway(double(c) * double(mSplitPosition) / 100.0);
        lo = roundHalfAway(double(c) * double(mMinPosition) / 100.0);
        hi = roundHalfAway(double(c) * double(mMaxPosition) / 100.0);
    } else {
        p = scaledPosition(mSplitPosition);
        lo = scaledPosition(mMinPosition);
        hi = scaledPosition(mMaxPosition);
    }
    if (hi < 1 || hi > c)
        hi = c;
    lo = std::clamp<std::int64_t>(lo, 0, c);
    if (p < lo)
        p = lo;
    else if (hi > 0 && p > hi)
        p = hi;
    std::int64_t sizes[2] = {p, c - p};
    std::int64_t minimums[2] = {lo, c - hi};
    if (mSplitPolicy == SPLIT_FROM_SECOND) {
        std::swap(sizes[0], sizes[1]);
        minimums[0] = c - hi;
        minimums[1] = lo;
    }
    const bool horizontal = mSplitDirection == SPLIT_HORIZONTAL;
    for (int i = 0; i < 2; ++i) {
        mSplitter->setCollapsible(i, minimums[i] < 1);
        QWidget* pane = mSplitter->widget(i);
        const int minimum = int(std::max<std::int64_t>(minimums[i], 1));
        pane->setMinimumSize(horizontal ? minimum : 0, horizontal ? 0 : minimum);
    }
    mSplitter->setSizes({int(sizes[0]), int(sizes[1])});
    recalcChildren(false);
}

void SplitterFrameObject::setScaledSplitPosition(std::int64_t pos) {
    JEX_ASSERT(mSplitter);
    if (mSplitter->count() < 2)
        return;
    const std::int64_t c = range();
    const double s = scale();
    std::int64_t position;
    if (mSplitPolicy == SPLIT_RELATIVE) {
        position = std::clamp<std::int64_t>(roundHalfAway(double(pos) * 100.0 / double(std::max<std::int64_t>(c, 1))),
                                            0, 100);
    } else {
        // A frame scaled to nothing has no position to take.
        if (!(s > 0))
            return;
        position = roundHalfAway(double(mSplitPolicy == SPLIT_ABSOLUTE ? pos : c - pos) / s);
    }
    mSplitPosition = position;
    notifyChange(sym(u"splitPosition"));
    raiseEvent(u"SplitterMoved", {});
    recalcChildren(true);
}

void SplitterFrameObject::orderPanesByTabIndex() {
    if (!mSplitter || mSplitter->count() != 2)
        return;
    const DisplayObject* panes[2] = {nullptr, nullptr};
    forEachDisplayChild([&](DisplayObject& child) {
        for (int i = 0; i < 2; ++i)
            if (child.widget() == mSplitter->widget(i))
                panes[i] = &child;
    });
    if (panes[0] && panes[1] && panes[1]->tabIndex() < panes[0]->tabIndex())
        mSplitter->addWidget(mSplitter->widget(0));
}

// --- life ---

void SplitterFrameObject::onSyncing(bool& heavy) {
    if (isBeforeFirstSync())
        orderPanesByTabIndex();
    ContainerObject::onSyncing(heavy);
    updatePosition();
}

void SplitterFrameObject::onCloning(IJEXObject& clone) const {
    ContainerObject::onCloning(clone);
    auto& target = dynamic_cast<SplitterFrameObject&>(clone);
    target.setResize(mResize);
    target.setThumbColor(mThumbColor, false);
    target.setThumbSize(mThumbSize, false);
    if (mThumbStyle == SPLIT_STYLE)
        target.setThumbStyle(mThumbStyleText, false);
    else
        target.setThumbStyle(mThumbStyle, false);
    target.setSplitDirection(mSplitDirection, false);
    target.setSplitPolicy(mSplitPolicy);
    target.storePosition(target.mSplitPosition, mSplitPosition);
    target.storePosition(target.mMinPosition, mMinPosition);
    target.storePosition(target.mMaxPosition, mMaxPosition);
    target.updatePosition();
    target.updateStyleSheet();
}

} // namespace jex::objects::ui
