// The TabFrame: its declaration, the pages as tabs of its tab widget, the current page between
// script, widget and pages, and the first sync that chooses the first page and visits them all.

#include <jex_ui/objects/tab_frame_object.h>

#include <jex_ui/objects/tab_form_object.h>
#include <jex_ui/widgets/qjex_tab_bar_object.h>
#include <jex_ui/widgets/qjex_tab_widget_object.h>

#include "base/ui_declaration.h"

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/connection_rule.h>

#include <QApplication>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>

#include <any>
#include <cmath>

namespace jex::objects::ui {

using namespace constants;

TabFrameObject::TabFrameObject(ActorContext& context, const Class& cls, const symbol_t& subType)
    : PagedFrameObject(context, cls, subType) {
    mTabBar = new QJEXTabBarObject(nullptr);
    mTabBar->setObjectName(QStringLiteral("jex-tabbar"));
    mTabWidget = new QJEXTabWidgetObject(mTabBar);
    setWidget(mTabWidget);
    mTabWidget->setDocumentMode(true);
    mTabBar->setDrawBase(false);
    mStackedWidget = mTabWidget->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const Handle::Id id = handleId();
    using O = TabFrameObject;
    QObject::connect(mTabWidget, &QJEXTabWidgetObject::delayedCurrentChanged, mTabWidget,
                     inContext<O>(id, [](O& o, int) { o.currentChanged(); }), Qt::DirectConnection);
    QObject::connect(mTabBar, &QJEXTabBarObject::currentChanging, mTabWidget,
                     inContext<O>(id, [](O& o, int) { o.currentChanging(); }), Qt::DirectConnection);
    QObject::connect(mTabBar, &QTabBar::tabMoved, mTabWidget, inContext<O>(id, [](O& o, int, int) { o.tabMoved(); }));
    clear();
}

TabFrameObject::~TabFrameObject() {
    delete mActivationTimer.data();
}

const ClassSpec& TabFrameObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto constant = [](const char16_t* name, std::int64_t value) {
        return ConstantSpec(ApiInfo(1), symbol_t(string_t(name)), Primitive::Integer(value));
    };
    const auto ranged = [](const char16_t* name, const char16_t* enumName) {
        return PropertySpec(ApiInfo(1), symbol_t(string_t(name)), PropertyModifier::Readable | PropertyModifier::Writable,
                            TypeInfo::fromStringLiteral(u"int", 3), Validator::Range(std::int64_t(0), 3),
                            {CandidateInfo::Enum(symbol_t(string_t(enumName)))});
    };
    const qname_t page = className(u"JEX::Common::UI::TabForm");
    const qname_t window = className(u"JEX::Common::UI::WindowObject");
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::TabFrame"), className(u"JEX::Common::UI::ContainerObject"), {},
        ClassFeature::Cloneable, {},
        {ChildrenRuleSet(Condition(), {Rule(page), Rule(window),
                                       Rule(className(u"JEX::Common::UI::DisplayObject"), Type::NotInstanceOf)})},
        {
            EnumSpec(ApiInfo(1), sym(u"Arrangement"), EnumType::Enum,
                     {constant(u"TAB_STD", 0), constant(u"TAB_FIXEDWIDTH", 1), constant(u"TAB_RAGGEDRIGHT", 3)}),
            EnumSpec(ApiInfo(1), sym(u"TabPosition"), EnumType::Enum,
                     {constant(u"TAB_STD", 0), constant(u"TAB_RIGHT", 1), constant(u"TAB_BOTTOM", 2),
                      constant(u"TAB_LEFT", 3)}),
            EnumSpec(ApiInfo(1), sym(u"TabStyle"), EnumType::Enum,
                     {constant(u"TAB_FLAT", 0), constant(u"TAB_NONE", 1), constant(u"TAB_PUSH", 2)}),
        },
        {}, {},
        {
            declareProperty(ApiInfo(1), u"value", RW, u"int"),
            ranged(u"arrangement", u"Arrangement"),
            declareProperty(ApiInfo(1), u"tabHeight", RW, u"int"),
            ranged(u"tabPosition", u"TabPosition"),
            // A text is the script's own style; a number one of the styles.
            PropertySpec(ApiInfo(1), sym(u"tabStyle"), RW | PropertyModifier::DisableSetterTypeCast,
                         TypeInfo::fromStringLiteral(u"_any", 4),
                         Validator::Or({Validator::TypeOf(Primitive::Type::String),
                                        Validator::Range(std::int64_t(0), 3)}),
                         {CandidateInfo::Enum(sym(u"TabStyle"))}),
            declareProperty(ApiInfo(1), u"tabWidth", RW, u"int"),
            declareProperty(ApiInfo(1), u"tabMovable", RW, u"bool"),
            declareProperty(ApiInfo(1), u"count", PropertyModifier::Readable, u"int"),
        },
        {declareMethod(ApiInfo(1), u"getForm", MethodModifier::Constant, signature(u"_ref?(int index)"))}, {},
        sym(u"value"),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"), std::any(std::vector<qname_t>{page, window})},
            {className(u"ide.child.classname"), std::any(string_t(u"JEX::Common::UI::TabForm"))},
            {className(u"ide.child.objectname"), std::any(string_t(u"form"))},
            {className(u"ide.child.isarray"), std::any(false)},
            {className(u"ide.child.count"), std::any(std::int32_t(1))},
            {className(u"ide.child.move.allow"), std::any(false)},
            {className(u"ide.child.resize.allow"), std::any(false)},
        });
    return spec;
}

std::unique_ptr<Class> TabFrameObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<TabFrameObject>::make(c, k, subType));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const auto of = [](IJEXObject* object) -> TabFrameObject& { return *static_cast<TabFrameObject*>(object); };
    cls->registerMemberProperty(
        sym(u"value"), 1,
        [of](IJEXObject* o) {
            const TabFrameObject& frame = of(o);
            // Before the first sync a frame with pages shows its first page.
            if (frame.isBeforeFirstSync() && frame.mValue == -1 && frame.hasPages())
                return Variant(Primitive::Integer(0));
            return Variant(Primitive::Integer(frame.mValue));
        },
        [of](IJEXObject* o, Variant&& v) { of(o).setValue(v.toInteger(), true); }, TypeInfo::Integer(false), N);
    const auto setting = [&](const char16_t* name, std::int64_t TabFrameObject::*member) {
        cls->registerMemberProperty(
            symbol_t(string_t(name)), 1,
            [of, member](IJEXObject* o) { return Variant(Primitive::Integer(of(o).*member)); },
            [of, member](IJEXObject* o, Variant&& v) {
                of(o).*member = v.toPrimitive().toInteger();
                of(o).regSyncUpdate();
            },
            TypeInfo::Integer(false), N);
    };
    setting(u"arrangement", &TabFrameObject::mArrangement);
    setting(u"tabHeight", &TabFrameObject::mTabHeight);
    setting(u"tabPosition", &TabFrameObject::mTabPosition);
    setting(u"tabWidth", &TabFrameObject::mTabWidth);
    cls->registerMemberProperty(
        sym(u"tabStyle"), 1,
        [of](IJEXObject* o) {
            const TabFrameObject& frame = of(o);
            if (frame.mTabStyle == TAB_STYLE_TEXT)
                return Variant(Primitive::String(string_t(frame.mTabStyleText)));
            return Variant(Primitive::Integer(frame.mTabStyle));
        },
        [of](IJEXObject* o, Variant&& v) {
            if (v.isString()) {
                of(o).setTabStyle(v.toQString());
            } else {
                of(o).mTabStyle = v.toPrimitive().toInteger();
                of(o).mTabStyleText.clear();
            }
            of(o).regSyncUpdate();
        },
        TypeInfo::Unspecified(), N);
    cls->registerMemberProperty(
        sym(u"tabMovable"), 1, [of](IJEXObject* o) { return Variant(Primitive::Boolean(of(o).mTabMovable)); },
        [of](IJEXObject* o, Variant&& v) {
            TabFrameObject& frame = of(o);
            frame.mTabMovable = v.toBoolean();
            if (frame.mTabWidget)
                frame.mTabWidget->setMovable(frame.mTabMovable);
            frame.regSyncUpdate();
        },
        TypeInfo::Boolean(false), N);
    registerPageMembers(*cls, 1);
    return cls;
}

// --- pages ---

bool TabFrameObject::hasPages() const {
    bool found = false;
    forEachDisplayChild([&found](DisplayObject& child) { found = found || dynamic_cast<TabFormObject*>(&child); });
    return found;
}

void TabFrameObject::addWidget(DisplayObject& child) {
    PagedFrameObject::addWidget(child);
    auto* page = dynamic_cast<TabFormObject*>(&child);
    JEX_ASSERT_X(page, "childForm");
    QWidget* childWidget = page->widget();
    JEX_ASSERT_X(childWidget, "childWidget");
    if (page->insertIndex() == -1) {
        mTabWidget->addTab(childWidget, page->getTitle());
    } else {
        mTabWidget->insertTab(int(page->insertIndex()), childWidget, page->getTitle());
        page->setInsertIndex(-1);
    }
    if (context().isCompatMode() && mStackedWidget)
        for (int i = 0; i < mStackedWidget->count(); ++i)
            mStackedWidget->widget(i)->setGeometry(mStackedWidget->contentsRect());
}

int TabFrameObject::indexOfPageWidget(QWidget* widget) const {
    return mTabWidget ? mTabWidget->indexOf(widget) : -1;
}

void TabFrameObject::removePageAt(int index) {
    mTabWidget->removeTab(index);
}

bool TabFrameObject::isOwnPage(const DisplayObject& child) const {
    return dynamic_cast<const TabFormObject*>(&child);
}

int TabFrameObject::pageCount() const {
    return mTabWidget ? mTabWidget->count() : 0;
}

QWidget* TabFrameObject::pageWidget(int index) const {
    return mTabWidget ? mTabWidget->widget(index) : nullptr;
}

// --- the current page ---

void TabFrameObject::setValueAndChildSelected(std::int64_t index) {
    if (index != mValue)
        setValue(index, true);
}

void TabFrameObject::onValueSet(SelectablePageFormObject* page) {
    if (!mFocusWasInside)
        return;
    mFocusWasInside = false;
    if (page)
        if (QWidget* first = page->firstTabOrder())
            first->setFocus();
}

void TabFrameObject::updateValue() {
    const QSignalBlocker blocker(mTabWidget);
    mValuePending = false;
    if (mTabWidget->currentIndex() != mValue) {
        if (mValue >= 0 && mValue < mTabWidget->count()) {
            setChildSelected(mTabWidget->currentIndex(), false);
            mTabWidget->setCurrentIndex(int(mValue));
            setChildSelected(mValue, true);
        } else {
            mValue = mTabWidget->currentIndex();
        }
        afterValueChange();
    }
}

void TabFrameObject::currentChanged() {
    if (!mActivated || !mTabWidget)
        return;
    if (mTabWidget->currentIndex() != mValue)
        setValue(mTabWidget->currentIndex(), false);
}

void TabFrameObject::tabMoved() {
    if (!mTabWidget || mTabWidget->currentIndex() == mValue)
        return;
    mValue = mTabWidget->currentIndex();
    notifyChange(sym(u"value"));
}

void TabFrameObject::currentChanging() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && mTabWidget && mTabWidget->isAncestorOf(focused)) {
        mFocusWasInside = true;
        focused->clearFocus();
    }
}

void TabFrameObject::regSyncUpdateTab(const TabFormObject& page) {
    for (const Handle::Id& pending : mPendingTabs)
        if (pending == page.handleId() && Reference::Local<IJEXObject>(pending))
            return;
    mPendingTabs.push_back(page.handleId());
    regSync();
}

void TabFrameObject::updateTabMain(TabFormObject& page) {
    const std::int64_t index = getIndex(page);
    const bool visible = page.isVisible();
    const QSignalBlocker blocker(mTabWidget);
    std::int64_t newValue = mValue;
    const int tabs = mTabBar->count();
    if (page.getSelected()) {
        if (mTabBar->currentIndex() != index)
            mTabBar->setCurrentIndex(int(index));
        newValue = index;
        for (int i = 0; i < tabs; ++i)
            if (i != index)
                setChildSelected(i, false);
    }
    if (!isBeforeFirstSync()) {
        int visibleCount = 0;
        std::int64_t firstVisible = -1, firstVisibleFrom = -1;
        for (int i = 0; i < tabs; ++i) {
            const Reference::Local<SelectablePageFormObject> other = pageAt(i);
            if (!other || !other->isVisible())
                continue;
            ++visibleCount;
            if (firstVisible < 0)
                firstVisible = i;
            if (firstVisibleFrom < 0 && i >= index)
                firstVisibleFrom = i;
        }
        if (mStackedWidget) {
            if (mStackedWidget->isHidden() && visibleCount > 0)
                newValue = firstVisible;
            mStackedWidget->setVisible(visibleCount > 0);
        }
        if (!visible && mTabBar->currentIndex() == index)
            newValue = firstVisibleFrom >= 0 ? firstVisibleFrom : firstVisible;
        if (newValue != mValue && newValue >= 0) {
            setChildSelected(newValue, true);
            mTabBar->setCurrentIndex(int(newValue));
        }
        page.setSelected(visible && mTabBar->currentIndex() == index);
    }
    if (newValue != mValue) {
        mValue = newValue;
        notifyChange(sym(u"value"));
    }
    if (index >= 0) {
        mTabWidget->setTabText(int(index), visible ? page.getTitle() : QString());
        mTabBar->setTabTextColor(int(index), page.getTabFgColor());
        mTabWidget->setTabIcon(int(index), visible ? page.getIcon() : QIcon());
    }
    if (QJEXTabBarObject::TabExtra* extra = mTabBar->tabExtra(int(index))) {
        extra->background = page.getTabBgColor();
        mTabBar->update(mTabBar->tabRect(int(index)));
        extra->visible = visible;
        // Setting a text again makes the bar compute its tab sizes anew: a hidden tab shrinks.
        mTabBar->setTabText(0, mTabBar->tabText(0));
    }
    if (ContainerObject* top = getTopLevelWidget())
        top->requestRebuildTabOrder();
}

// --- the tab bar's look ---

void TabFrameObject::regSyncUpdate() {
    mNeedUpdate = true;
    regSync();
}

void TabFrameObject::setTabStyle(const QString& text) {
    bool number = false;
    const std::int64_t style = text.toLongLong(&number, 10);
    if (number) {
        mTabStyle = style;
        mTabStyleText.clear();
    } else {
        mTabStyle = TAB_STYLE_TEXT;
        mTabStyleText = text;
    }
}

QString TabFrameObject::tabBarStyleSheet() const {
    const ScaleFactor scale = totalGeometryScale();
    std::int64_t w = std::llround(double(mTabWidth) * scale.horizontal);
    std::int64_t h = std::llround(double(mTabHeight) * scale.vertical);
    struct Sides {
        const char *t, *l, *b, *r, *c1, *c2;
        bool vertical;
    };
    static const Sides kSides[] = {
        {"top", "left", "bottom", "right", "top-left", "top-right", false},
        {"right", "top", "left", "bottom", "top-right", "bottom-right", true},
        {"bottom", "left", "top", "right", "bottom-left", "bottom-right", false},
        {"left", "bottom", "right", "top", "top-left", "bottom-left", true},
    };
    JEX_ASSERT_X(mTabPosition >= 0 && mTabPosition <= 3, "unknown TabPosition");
    const Sides& s = kSides[mTabPosition];
    JEX_ASSERT_X(mArrangement >= 0 && mArrangement <= 3, "unknown TabArrangement");
    if (mArrangement >= 2)
        (s.vertical ? h : w) = 0;
    QString tab, selected, unselected, firstSelected, lastSelected;
    const auto side = [](const char* text) { return QLatin1String(text); };
    switch (mTabStyle) {
    case TAB_FLAT:
        tab = QStringLiteral("padding: 5px; padding-") + side(s.b) + QStringLiteral(": 2px; border: 1px solid #fff; "
              "border-right-color: #444; border-bottom-color: #444; border-") + side(s.b) +
              QStringLiteral(": none; border-") + side(s.c1) + QStringLiteral("-radius: 4px; border-") + side(s.c2) +
              QStringLiteral("-radius: 4px;");
        selected = QStringLiteral("margin-") + side(s.l) + QStringLiteral(": -2px; padding-") + side(s.l) +
                   QStringLiteral(": 7px; margin-") + side(s.r) + QStringLiteral(": -2px; padding-") + side(s.r) +
                   QStringLiteral(": 7px; background-color: #fff;");
        unselected = QStringLiteral("padding-") + side(s.t) + QStringLiteral(": 2px; margin-") + side(s.t) +
                     QStringLiteral(": 3px;");
        firstSelected = QStringLiteral("margin-") + side(s.l) + QStringLiteral(": 0px; padding-") + side(s.l) +
                        QStringLiteral(": 5px;");
        lastSelected = QStringLiteral("margin-") + side(s.r) + QStringLiteral(": 0px; padding-") + side(s.r) +
                       QStringLiteral(": 5px;");
        if (w > 0)
            w = std::max<std::int64_t>(w - (s.vertical ? 9 : 12), 1);
        if (h > 0)
            h = std::max<std::int64_t>(h - (s.vertical ? 12 : 9), 1);
        break;
    case TAB_NONE:
        break;
    case TAB_PUSH:
        tab = QStringLiteral("border: 1px solid #fff; padding: 1px;");
        selected = QStringLiteral("border-left-color: #888; border-top-color: #888;");
        unselected = QStringLiteral("border-right-color: #888; border-bottom-color: #888;");
        if (w > 0)
            w = std::max<std::int64_t>(w - 8, 1);
        if (h > 0)
            h = std::max<std::int64_t>(h - 8, 1);
        break;
    case TAB_STYLE_TEXT:
        tab = mTabStyleText + QLatin1Char(';');
        break;
    default:
        JEX_ASSERT_X(false, "unknown tabStyle");
    }
    if (w > 0)
        tab += QStringLiteral("width: ") + QString::number(w) + QStringLiteral("px; ");
    if (h > 0)
        tab += QStringLiteral("height: ") + QString::number(h) + QStringLiteral("px; ");
    QString sheet;
    const std::pair<const char*, const QString*> blocks[] = {
        {" QTabBar::tab {", &tab},
        {" QTabBar::tab:selected {", &selected},
        {" QTabBar::tab:!selected {", &unselected},
        {" QTabBar::tab:first:selected {", &firstSelected},
        {" QTabBar::tab:last:selected {", &lastSelected},
    };
    for (const auto& [head, rules] : blocks)
        if (!rules->isEmpty())
            sheet += QLatin1String(head) + *rules + QLatin1Char('}');
    return sheet.isEmpty() ? sheet : sheet + QLatin1Char(' ');
}

void TabFrameObject::updateTabBarStyle() {
    static const QTabWidget::TabPosition kPositions[] = {QTabWidget::North, QTabWidget::East, QTabWidget::South,
                                                         QTabWidget::West};
    const QString sheet = tabBarStyleSheet();
    mTabWidget->setTabPosition(kPositions[mTabPosition]);
    mTabWidget->setUsesScrollButtons(mArrangement != TAB_NOSCROLL);
    mTabBar->setVisible(mTabStyle != TAB_NONE);
    mTabBar->setStyleSheet(sheet);
}

// --- life ---

void TabFrameObject::clear() {
    setValue(-1, true);
    mArrangement = mTabHeight = mTabPosition = mTabStyle = mTabWidth = 0;
    mTabStyleText.clear();
    mTabMovable = false;
    mTabWidget->setMovable(false);
    regSyncUpdate();
    updateStyleSheet();
}

void TabFrameObject::onInstancing() {
    PagedFrameObject::onInstancing();
    if (QEventFilter* filter = eventFilter())
        filter->addFilteringChild(mTabBar);
}

void TabFrameObject::onDestroying() {
    if (QEventFilter* filter = eventFilter())
        filter->removeFilteringChild(mTabBar);
    PagedFrameObject::onDestroying();
}

void TabFrameObject::onSyncing(bool& heavy) {
    PagedFrameObject::onSyncing(heavy);
    if (!mTabWidget)
        return;
    if (mValuePending)
        updateValue();
    if (!isBeforeFirstSync() && !mPendingTabs.empty()) {
        const std::vector<Handle::Id> pending = std::move(mPendingTabs);
        mPendingTabs.clear();
        for (const Handle::Id& id : pending)
            if (const Reference::Local<TabFormObject> page(id); page)
                updateTabMain(*page);
    }
    if (mNeedUpdate) {
        mNeedUpdate = false;
        updateTabBarStyle();
    }
    if (!isBeforeFirstSync())
        return;
    // The first page: the first visible one at or after the value, or, without a value, the
    // first visible selected one; else the first visible one.
    int visibleCount = 0;
    std::int64_t first = -1, chosen = -1;
    for (int i = 0; i < mTabWidget->count(); ++i) {
        const Reference::Local<SelectablePageFormObject> page = pageAt(i);
        if (!page || !page->isVisible())
            continue;
        ++visibleCount;
        if (first < 0)
            first = i;
        if (chosen < 0 && (mValue >= 0 ? i >= mValue : page->getSelected()))
            chosen = i;
    }
    if (mStackedWidget)
        mStackedWidget->setVisible(visibleCount > 0);
    const std::int64_t value = chosen >= 0 ? chosen : first;
    for (int i = 0; i < mTabWidget->count(); ++i)
        setChildSelected(i, i == value);
    if (value != mValue) {
        mValue = value;
        notifyChange(sym(u"value"));
    }
    if (!mActivationTimer) {
        mActivationTimer = new QTimer();
        mActivationTimer->setSingleShot(true);
    }
    mActivationTimer->stop();
    mActivationTimer->disconnect();
    const Handle::Id id = handleId();
    const Actor::FinishFlag finishing = context().finishFlag();
    QObject::connect(
        mActivationTimer, &QTimer::timeout, mActivationTimer,
        [id, finishing] {
            if (finishing && finishing->load())
                return;
            const Reference::Local<TabFrameObject> frame(id);
            if (frame)
                runInContext(frame->context(), [&] { frame->activate(); });
        },
        Qt::DirectConnection);
    mActivationTimer->start(1);
}

// Every page is made current once, so that all of them have been shown and laid out.
void TabFrameObject::activate() {
    mActivated = true;
    if (!mTabWidget)
        return;
    const QSignalBlocker blocker(mTabWidget);
    const std::int64_t remembered = mValue;
    QWidget* window = mTabWidget->window();
    window->setProperty("jex_ignore_focus", true);
    for (int i = 0; i < mTabBar->count(); ++i)
        mTabWidget->setCurrentIndex(i);
    if (remembered >= 0)
        mTabWidget->setCurrentIndex(int(remembered));
    window->setProperty("jex_ignore_focus", QVariant());
}

bool TabFrameObject::performOnMouseMove(const QPoint& pos, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    DisplayObject::performOnMouseMove(pos, mods, buttons);
    return false;
}

void TabFrameObject::onCloning(IJEXObject& clone) const {
    PagedFrameObject::onCloning(clone);
    auto& target = dynamic_cast<TabFrameObject&>(clone);
    target.setValue(mValue, true);
    target.mArrangement = mArrangement;
    target.mTabHeight = mTabHeight;
    target.mTabPosition = mTabPosition;
    target.mTabStyle = mTabStyle;
    target.mTabStyleText.clear();
    if (mTabStyle == TAB_STYLE_TEXT)
        target.setTabStyle(mTabStyleText);
    target.mTabWidth = mTabWidth;
    target.mTabMovable = mTabMovable;
    if (target.mTabWidget)
        target.mTabWidget->setMovable(mTabMovable);
    target.regSyncUpdate();
}

} // namespace jex::objects::ui
