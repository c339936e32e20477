// Layout containers: the declaration of "JEX::Common::UI::LayoutContainerObject" (abstract),
// its settings, and the requests and passes that lay its children out.

#include <jex_ui/objects/layout_container_object.h>

#include <jex_ui/objects/margin_object.h>

#include "base/ui_declaration.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>

#include <jex/logging/log.h>

#include <QTextStream>

namespace jex::objects::ui {

namespace {

// Layout handlers running now, of any container: a request made meanwhile is a chained one.
int sLayoutHandlerDepth = 0;

struct LayoutHandlerScope {
    LayoutHandlerScope() { ++sLayoutHandlerDepth; }
    ~LayoutHandlerScope() { --sLayoutHandlerDepth; }
    LayoutHandlerScope(const LayoutHandlerScope&) = delete;
    LayoutHandlerScope& operator=(const LayoutHandlerScope&) = delete;
};

} // namespace

LayoutContainerObject::LayoutContainerObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : ContainerObject(context, cls, subType) {}

LayoutContainerObject::~LayoutContainerObject() = default;

const ClassSpec& LayoutContainerObject::spec() {
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(4), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::LayoutContainerObject"), className(u"JEX::Common::UI::ContainerObject"),
        {}, ClassFeature::Cloneable | ClassFeature::Abstract,
        {EnumSpec(ApiInfo(4), sym(u"ChildLayoutType"), EnumType::Enum,
                  {constant(u"CHILD_STD", 0), constant(u"CHILD_HORIZONTAL", 1), constant(u"CHILD_VERTICAL", 2),
                   constant(u"CHILD_GRID", 3), constant(u"CHILD_GRIDROW", 4), constant(u"CHILD_STACK", 6),
                   constant(u"CHILD_FLOW", 7)})},
        {}, {},
        {
            declareProperty(ApiInfo(4), u"childLayout", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(7)),
                            u"enum:ChildLayoutType"),
            declareProperty(ApiInfo(4), u"horizontalAlign", RW, u"int",
                            Validator::Range(std::int64_t(0), std::int64_t(3)), u"enum:HorizontalAlign"),
            declareProperty(ApiInfo(4), u"horizontalSpacing", RW, u"int"),
            declareProperty(ApiInfo(4), u"verticalAlign", RW, u"int", Validator::Range(std::int64_t(0), std::int64_t(3)),
                            u"enum:VerticalAlign"),
            declareProperty(ApiInfo(4), u"verticalSpacing", RW, u"int"),
            declareProperty(ApiInfo(4), u"padding", RW | PropertyModifier::DisableSetterTypeCast, u"Margin"),
        },
        {},
        {
            EventSpec(ApiInfo(4), sym(u"BeforeLayout"), EventModel::Send),
            EventSpec(ApiInfo(4), sym(u"AfterLayout"), EventModel::Send),
        },
        symbol_t(), {});
    return spec;
}

std::unique_ptr<Class> LayoutContainerObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(context, spec(), {}, {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> LayoutContainerObject& {
        return *dynamic_cast<LayoutContainerObject*>(object);
    };
    const auto integer = [](std::int64_t value) { return Variant(Primitive::Integer(value)); };
    using Getter = std::int64_t (LayoutContainerObject::*)() const;
    using Setter = void (LayoutContainerObject::*)(std::int64_t);
    const auto bind = [&](const char16_t* name, Getter get, Setter set) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 4, [of, integer, get](IJEXObject* o) { return integer((of(o).*get)()); },
            [of, set](IJEXObject* o, Variant&& v) { (of(o).*set)(v.toPrimitive().toInteger()); },
            TypeInfo::Integer(false), N);
    };
    bind(u"childLayout", &LayoutContainerObject::childLayout, &LayoutContainerObject::setChildLayout);
    bind(u"horizontalAlign", &LayoutContainerObject::horizontalAlign, &LayoutContainerObject::setHorizontalAlign);
    bind(u"horizontalSpacing", &LayoutContainerObject::horizontalSpacing,
         &LayoutContainerObject::setHorizontalSpacing);
    bind(u"verticalAlign", &LayoutContainerObject::verticalAlign, &LayoutContainerObject::setVerticalAlign);
    bind(u"verticalSpacing", &LayoutContainerObject::verticalSpacing, &LayoutContainerObject::setVerticalSpacing);
    cls->registerMemberProperty(
        sym(u"padding"), 4, [of](IJEXObject* o) { return Variant(MarginObject::fromQMargins(o->context(), of(o).padding())); },
        [of](IJEXObject* o, Variant&& v) { of(o).setPadding(toQMargins(v)); },
        TypeInfo::Unspecified(), N);
    return cls;
}

// --- settings: each stores and asks for a relayout of the container and its parent ---

void LayoutContainerObject::storeSetting(std::int64_t& setting, std::int64_t value) {
    setting = value;
    regSyncUpdateLayout(true, true);
}

void LayoutContainerObject::setChildLayout(std::int64_t layout) {
    storeSetting(mChildLayout, layout);
}

void LayoutContainerObject::setHorizontalAlign(std::int64_t align) {
    storeSetting(mHorizontalAlign, align);
}

void LayoutContainerObject::setHorizontalSpacing(std::int64_t spacing) {
    storeSetting(mHorizontalSpacing, spacing);
}

void LayoutContainerObject::setVerticalAlign(std::int64_t align) {
    storeSetting(mVerticalAlign, align);
}

void LayoutContainerObject::setVerticalSpacing(std::int64_t spacing) {
    storeSetting(mVerticalSpacing, spacing);
}

void LayoutContainerObject::setPadding(const QMargins& padding) {
    mPadding = padding;
    regSyncUpdateLayout(true, true);
}

// A move alone changes nothing inside.
void LayoutContainerObject::setFrame(const QRect& frame) {
    const bool resized = frame.size() != this->frame().size();
    ContainerObject::setFrame(frame);
    if (resized)
        regSyncUpdateLayout(true, false);
}

void LayoutContainerObject::setScroll(constants::ScrollBarType type) {
    ContainerObject::setScroll(type);
    recalcSize(false);
}

void LayoutContainerObject::childAdded() {
    regSyncUpdateLayout(true, true);
}

void LayoutContainerObject::childRemoved() {
    regSyncUpdateLayout(true, true);
}

// The child has put its widget at its frame already; a child that the arrangement places
// (any child of an arrangement other than the standard one, or one with a placement) is
// laid out in the next pass. A container whose size follows its content passes the request up.
void LayoutContainerObject::doLayout(DisplayObject& child) {
    if (!child.widget())
        return;
    recalcSize(false);
    mMeasureCache.clear();
    if (mChildLayout != CHILD_STD || child.placement().isSpecifiedAny()) {
        mChangedChildren.emplace(child.widget(), child.handleId());
        regSyncUpdateLayout(false, false);
    }
    if (placement().width.isAuto() || placement().height.isAuto()) {
        if (LayoutContainerObject* parent = parentLayoutContainer())
            parent->doLayout(*this);
    }
}

// A handler of "BeforeLayout" or "AfterLayout" that changes a layout asks for another pass,
// whose handlers may ask again: such a chain is cut after a bounded number of passes, so a
// sync pass always ends. A request from anywhere else starts a new count.
void LayoutContainerObject::regSyncUpdateLayout(bool updateSelf, bool updateParent) {
    mMeasureCache.clear();
    if (sLayoutHandlerDepth == 0) {
        mChainedRequests = 0;
        mChainDropped = false;
    } else if (++mChainedRequests > kMaxChainedLayouts) {
        if (!mChainDropped) {
            mChainDropped = true;
            Log::w(LogType::ClsLib, [&](QTextStream& s) {
                s << "layout : " << name().str().q_str() << " : layout handlers asked for more than "
                  << kMaxChainedLayouts << " passes in a row; the request is dropped";
            });
        }
        return;
    }
    mRequests |= LayoutPending;
    if (updateSelf)
        mRequests |= FullRelayout;
    if (updateParent && parentLayoutContainer())
        mRequests |= ParentUpdate;
    regSync();
}

void LayoutContainerObject::onSyncing(bool& heavy) {
    ContainerObject::onSyncing(heavy);
    if (mRequests & AfterLayoutPending) {
        mRequests &= std::uint8_t(~AfterLayoutPending);
        const Reference::Local<LayoutContainerObject> keep = self();
        const LayoutHandlerScope handlers;
        raiseEvent(u"AfterLayout", {});
        std::map<const QWidget*, Handle::Id> changed;
        changed.swap(mChangedChildren);
        for (const auto& [widget, id] : changed) {
            if (const Reference::Local<DisplayObject> child(id); child)
                child->raiseEvent(u"AfterLayout", {});
        }
    }
    // A container shown only at its next sync gets its real size then (a hidden Form's viewport
    // keeps Qt's provisional size): laid out now, its children would be placed twice, the first
    // time in the wrong area. The request stays for that sync, which showWaits() asked for.
    if ((mRequests & LayoutPending) && !isShowPutOff()) {
        // Cleared first: what the handlers of this pass request is laid out in another.
        mPassFullRelayout = (mRequests & FullRelayout) != 0;
        mRequests &= std::uint8_t(~(LayoutPending | FullRelayout | ParentUpdate));
        updateLayout();
        mPassFullRelayout = false;
        mRequests |= SizePending;
    }
    if (mRequests & SizePending) {
        mRequests &= std::uint8_t(~SizePending);
        recalcSize(true);
    }
}

void LayoutContainerObject::updateLayout() {
    {
        const LayoutHandlerScope handlers;
        raiseEvent(u"BeforeLayout", {});
    }
    ScaleFactor scale;
    std::int64_t width = 0;
    std::int64_t height = 0;
    getLayoutSize(&scale, &width, &height);
    updateLayoutMain(scale, width, height, false, false, nullptr, nullptr);
    mRequests |= AfterLayoutPending;
    regSync();
}

void LayoutContainerObject::recalcSize(bool) {}

void LayoutContainerObject::requestSizeRecalc() {
    mRequests |= SizePending;
    regSync();
}

void LayoutContainerObject::onCloning(IJEXObject& clone) const {
    ContainerObject::onCloning(clone);
    auto& target = dynamic_cast<LayoutContainerObject&>(clone);
    target.mChildLayout = mChildLayout;
    target.mHorizontalSpacing = mHorizontalSpacing;
    target.mHorizontalAlign = mHorizontalAlign;
    target.mVerticalSpacing = mVerticalSpacing;
    target.mVerticalAlign = mVerticalAlign;
    target.mPadding = mPadding;
}

} // namespace jex::objects::ui
