// The FlexView: its declaration and bindings, its widget and the signals it paints and
// resizes by, the deferred work of the sync pass, and the row methods of the script.

#include <jex_ui/objects/flex_view_object.h>

#include <jex_ui/exceptions/ui_errors.h>
#include <jex_ui/objects/color_object.h>
#include <jex_ui/objects/flex_data_items.h>
#include <jex_ui/objects/flex_row_object.h>
#include <jex_ui/objects/font_object.h>

#include "flex_declaration.h"
#include <jexrt/runtime/in_context.h>

#include <jex_core/exceptions/core_errors.h>

#include <jexrt/runtime/actor_context.h>

#include <jexrt/widgets/event_filter.h>

#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QStylePainter>

#include <any>

namespace jex::objects::ui {

FlexViewObject::FlexViewObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : FocusObject(context, cls, name) {
    mView = new QFlexViewWidget();
    setWidget(mView);
    mDefaultCursor = mView->cursor();
    // The standard backgrounds: the painter shows dark gray where no row is.
    DisplayObject::setBgColor(QBrush(QColor::fromRgba(0)));
    DisplayObject::setInactiveBgColor(QBrush(QColor::fromRgba(0)));
    setBorder(std::int64_t(4));
}

FlexViewObject::~FlexViewObject() {
    InputHook::remove(mKeyboardHook);
    while (FlexRow* r = mGrid.rowTop)
        mGrid.unlinkRow(r);
}

const ClassSpec& FlexViewObject::spec() {
    using namespace ConnectionRule;
    constexpr PropertyModifier R = PropertyModifier::Readable;
    static const ClassSpec spec(
        ApiInfo(1), className(u"JEX::Common::UI::FlexView"), className(u"JEX::Common::UI::FocusObject"), {},
        ClassFeature::Cloneable, {},
        {ChildrenRuleSet(Condition(), 1, Rule(className(u"JEX::Common::UI::FlexRecord")))},
        {flexEnum(u"CursorMove", EnumType::Flag,
                  {{u"CURSOR_STD", 0},
                   {u"CURSOR_INPUTITEM", 1},
                   {u"CURSOR_ENTER", 2},
                   {u"CURSOR_LINEFEED", 4},
                   {u"CURSOR_LINEUP", 8},
                   {u"CURSOR_SKIPHIDDENCOL", 16}}),
         flexEnum(u"ScrollBarTypeFlexView", EnumType::Enum, {{u"SCROLL_AUTO", 0}, {u"SCROLL_NONE", 1}, {u"SCROLL_STATIC", 6}})},
        {}, {},
        {
            flexProperty(ApiInfo(1), u"rowPosition", RW, u"int"),
            flexProperty(ApiInfo(1), u"columnPosition", RW, u"int"),
            flexProperty(ApiInfo(1), u"rowCount", R, u"int"),
            flexProperty(ApiInfo(1), u"cursorColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"cursorLineColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"cursorMove", RW, u"int", flexRange(0, 32), u"CursorMove"),
            flexProperty(ApiInfo(1), u"cursorTextColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"hScroll", RW, u"int", flexRange(0, 6), u"ScrollBarTypeFlexView"),
            flexProperty(ApiInfo(1), u"vScroll", RW, u"int", flexRange(0, 6), u"ScrollBarTypeFlexView"),
            flexProperty(ApiInfo(1), u"showTitle", RW, u"bool"),
            flexProperty(ApiInfo(1), u"titleBgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"titleFgColor", kFlexRWRaw, u"Color", {}, u"ColorName"),
            flexProperty(ApiInfo(1), u"titleHeight", RW, u"int", Validator::Length()),
            flexProperty(ApiInfo(1), u"titleFont", kFlexRWRaw, u"Font"),
            flexProperty(ApiInfo::hidden(8), u"<noPrefix>", RW, u"bool"),
        },
        {
            declareMethod(ApiInfo(1), u"clearRows", MethodModifier::None, signature(u"void ()")),
            declareMethod(ApiInfo(1), u"deleteRow", MethodModifier::None, signature(u"FlexRow ? (int position)")),
            declareMethod(ApiInfo(1), u"getRow", MethodModifier::None, signature(u"FlexRow ? ([int position])")),
            declareMethod(ApiInfo(1), u"getScrollPos", MethodModifier::None, signature(u"int ([int direction])")),
            declareMethod(ApiInfo(1), u"indentSort", MethodModifier::None,
                          signature(u"void ([int col[, str arr[, str prop]]])")),
            declareMethod(ApiInfo(1), u"insertRow", MethodModifier::None,
                          signature(u"FlexRow ? ([int count[, int position]])")),
            declareMethod(ApiInfo(1), u"setScrollPos", MethodModifier::None,
                          signature(u"void (int scrollPos[, int direction])")),
            declareMethod(ApiInfo(1), u"sort", MethodModifier::None, signature(u"void (int col[, str arr[, str prop]])")),
            declareMethod(ApiInfo(1), u"<<", MethodModifier::Operator | MethodModifier::DisablePropagation,
                          signature(u"_any (_any rhs)")),
            declareMethod(ApiInfo(1), u">>",
                          MethodModifier::Operator | MethodModifier::DisablePropagation | MethodModifier::Constant,
                          signature(u"_any (_any rhs)")),
        },
        {flexEvent(u"CursorMoved"), flexEvent(u"Scrolled")}, sym(u"rowPosition"),
        {
            {className(u"ide.placeable"), std::any(true)},
            {className(u"ide.child.allow"), std::any(std::vector<qname_t>{className(u"JEX::Common::UI::FlexRecord"),
                                                                          className(u"JEX::Common::UI::WindowObject")})},
            {className(u"ide.child.max.class"), std::any(className(u"JEX::Common::UI::FlexRecord"))},
            {className(u"ide.child.max.count"), std::any(std::int64_t(1))},
            {className(u"ide.child.classname"), std::any(string_t(u"JEX::Common::UI::FlexRecord"))},
            {className(u"ide.child.objectname"), std::any(string_t(u"rec"))},
            {className(u"ide.child.isarray"), std::any(false)},
            {className(u"ide.child.count"), std::any(std::int64_t(1))},
        });
    return spec;
}

std::unique_ptr<Class> FlexViewObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<FlexViewObject>::make(c, k, name));
        },
        {});
    using T = FlexViewObject;
    const auto colour = [](QColor T::*field) {
        return [field](T& o) { return Variant(ColorObject::fromQColor(o.context(), o.*field)); };
    };
    const auto repaintColour = [](QColor T::*field) {
        return [field](T& o, Variant&& v) {
            o.*field = ColorObject::convertToQColor(v);
            o.invalidate();
        };
    };
    flexBind<T>(
        *cls, u"rowPosition", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mRowPosition); },
        [](T& o, Variant&& v) { o.setRowPosition(v.toInteger()); });
    flexBind<T>(
        *cls, u"columnPosition", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mColumnPosition); },
        [](T& o, Variant&& v) { o.setColumnPosition(v.toInteger()); });
    flexBindReadOnly<T>(*cls, u"rowCount", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mGrid.rowCount); });
    flexBind<T>(
        *cls, u"cursorColor", TypeInfo::Unspecified(), colour(&T::mCursorColorValue),
        [](T& o, Variant&& v) { o.setCursorColour(v, false); });
    flexBind<T>(
        *cls, u"cursorLineColor", TypeInfo::Unspecified(), colour(&T::mCursorLineColorValue),
        [](T& o, Variant&& v) { o.setCursorColour(v, true); });
    flexBind<T>(*cls, u"cursorTextColor", TypeInfo::Unspecified(), colour(&T::mCursorTextColor),
                repaintColour(&T::mCursorTextColor));
    flexBind<T>(
        *cls, u"cursorMove", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mCursorMode); },
        [](T& o, Variant&& v) { o.mCursorMode = v.toInteger(); });
    const auto scrollBars = [](std::int64_t T::*field) {
        return [field](T& o, Variant&& v) {
            o.*field = v.toInteger();
            o.regScrollInfo();
            o.regRelayout();
        };
    };
    flexBind<T>(*cls, u"hScroll", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mHScroll); },
                scrollBars(&T::mHScroll));
    flexBind<T>(*cls, u"vScroll", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mVScroll); },
                scrollBars(&T::mVScroll));
    flexBind<T>(
        *cls, u"showTitle", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mGrid.showTitle); },
        [](T& o, Variant&& v) {
            o.mGrid.showTitle = v.toBoolean();
            o.regRelayout();
        });
    flexBind<T>(*cls, u"titleBgColor", TypeInfo::Unspecified(), colour(&T::mTitleBgColor),
                repaintColour(&T::mTitleBgColor));
    flexBind<T>(*cls, u"titleFgColor", TypeInfo::Unspecified(), colour(&T::mTitleFgColor),
                repaintColour(&T::mTitleFgColor));
    flexBind<T>(
        *cls, u"titleHeight", TypeInfo::Integer(false), [](T& o) { return flexInt(o.mGrid.titleHeight); },
        [](T& o, Variant&& v) {
            const long long height = v.toInteger();
            if (height < 0)
                throw exceptions::Core::General_InvalidValue();
            o.mGrid.titleHeight = std::int32_t(height);
            o.regRelayout();
        });
    flexBind<T>(
        *cls, u"titleFont", TypeInfo::Unspecified(), [](T& o) { return Variant(FontObject::fromQFont(o.context(), o.mTitleFont)); },
        [](T& o, Variant&& v) {
            o.mTitleFont = FontObject::convertToQFont(v);
            o.invalidate();
        });
    flexBind<T>(
        *cls, u"<noPrefix>", TypeInfo::Boolean(false), [](T& o) { return flexBool(o.mNoPrefix); },
        [](T& o, Variant&& v) {
            o.mNoPrefix = v.toBoolean();
            o.invalidate();
        },
        8);
    flexBindMethod<T>(*cls, u"clearRows", &T::fncClearRows);
    flexBindMethod<T>(*cls, u"deleteRow", &T::fncDeleteRow);
    flexBindMethod<T>(*cls, u"getRow", &T::fncGetRow);
    cls->registerMemberMethod(
        sym(u"getScrollPos"), 1,
        [](IJEXObject* o, Args&& args) { return static_cast<const T*>(o)->fncGetScrollPos(std::move(args)); },
        NodeType::Normal);
    flexBindMethod<T>(*cls, u"insertRow", &T::fncInsertRow);
    cls->registerMemberMethod(
        sym(u"setScrollPos"), 1, [](IJEXObject* o, Args&& args) { return static_cast<T*>(o)->fncSetScrollPos(std::move(args)); },
        NodeType::Normal);
    flexBindMethod<T>(*cls, u"indentSort", &T::fncIndentSort);
    flexBindMethod<T>(*cls, u"sort", &T::fncSort);
    bindStreamOperators(*cls);
    return cls;
}

void FlexViewObject::onInstancing() {
    FocusObject::onInstancing();
    QFlexViewWidget* widget = mView;
    // The runtime's key hook sees a key while the view has the focus, before any widget does.
    mKeyboardHook = InputHook::addKeyboardHook([id = handleId()](const InputHook::KeyboardHookStruct& hook) {
        inContext<FlexViewObject>(id, [&hook](FlexViewObject& o) {
            if (o.mView && QApplication::focusWidget() == o.mView)
                o.performOnWin32KeyHook(hook);
        })();
        return false;
    });
    // Mouse input arrives at the viewport; the display base's filter takes it there too.
    if (QEventFilter* filter = eventFilter(); filter && widget)
        filter->addFilteringChild(widget->viewport());
    QObject::connect(widget, &QFlexViewWidget::inputMethod, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, QInputMethodEvent* e) {
                         o.performOnInputMethod(e);
                     }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QFlexViewWidget::draw, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, QStylePainter* p) { o.performDraw(p); }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QFlexViewWidget::scrolledBy, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, int dx, int dy) { o.scrolledBy(dx, dy); }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QFlexViewWidget::wheeled, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, QWheelEvent* e) { o.mouseWheeled(e); }),
                     Qt::DirectConnection);
    QObject::connect(widget->verticalScrollBar(), &QAbstractSlider::actionTriggered, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, int action) { o.performOnVScrollAction(action); }),
                     Qt::DirectConnection);
    QObject::connect(widget->horizontalScrollBar(), &QAbstractSlider::actionTriggered, widget,
                     inContext<FlexViewObject>(handleId(), [](FlexViewObject& o, int action) { o.performOnHScrollAction(action); }),
                     Qt::DirectConnection);
    QObject::connect(widget, &QFlexViewWidget::resized, widget, inContext<FlexViewObject>(handleId(), [](FlexViewObject& o) {
                         o.mScrollInfoPending = true;
                         o.regRelayout();
                     }),
                     Qt::DirectConnection);
}

Reference::Local<FlexRecordObject> FlexViewObject::findRecord() const {
    Reference::Local<FlexRecordObject> found;
    enumChildren(
        [&](const LocalReference& child) {
            if (!found)
                found = child.cast<FlexRecordObject>();
        },
        IJEXObject::EnumChildrenMode(3));
    return found;
}

int FlexViewObject::getColCount() const {
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        return 0;
    int count = 0;
    for (const FlexTemplateItem* c : record->node().children())
        if (!c->isHeaderKind() && !c->deleted)
            count += c->getChildColCount();
    return count;
}

void FlexViewObject::regRelayout() {
    mRelayoutPending = true;
    regSync();
}

void FlexViewObject::regSyncRecord() {
    mSyncRecordPending = true;
    regSync();
}

void FlexViewObject::invalidate() const {
    if (mView)
        mView->viewport()->update();
}

void FlexViewObject::onSyncing(bool& heavy) {
    FocusObject::onSyncing(heavy);
    if (mSyncRecordPending) {
        syncRecord();
        mSyncRecordPending = false;
    }
    if (mRelayoutPending) {
        relayout();
        mRelayoutPending = false;
    }
    mSynced = true;
    if (!context().isCompatMode() && (mPresetTopRow >= 0 || mPresetScrollX >= 0))
        presetScroll();
    mScrollInfoPending = false;
    invalidate();
}

void FlexViewObject::onAfterFirstSync() {
    FocusObject::onAfterFirstSync();
    // A horizontal preset, and in compatibility mode a vertical one, waits for the event loop.
    if (mView && (mPresetScrollX >= 0 || (mPresetTopRow >= 0 && context().isCompatMode())))
        QTimer::singleShot(0, mView.data(),
                           inContext<FlexViewObject>(handleId(), [](FlexViewObject& o) { o.presetScroll(); }));
}

void FlexViewObject::onCloning(IJEXObject& clone) const {
    FocusObject::onCloning(clone);
    auto& c = static_cast<FlexViewObject&>(clone);
    c.mRowPosition = mRowPosition;
    c.mColumnPosition = mColumnPosition;
    c.mCursorColor = mCursorColor;
    c.mCursorTransparency = mCursorTransparency;
    c.mCursorColorValue = mCursorColorValue;
    c.mCursorLineColor = mCursorLineColor;
    c.mCursorLineTransparency = mCursorLineTransparency;
    c.mCursorLineColorValue = mCursorLineColorValue;
    c.mCursorTextColor = mCursorTextColor;
    c.mCursorMode = mCursorMode;
    c.mHScroll = mHScroll;
    c.mVScroll = mVScroll;
    c.mGrid.showTitle = mGrid.showTitle;
    c.mTitleBgColor = mTitleBgColor;
    c.mTitleFgColor = mTitleFgColor;
    c.mGrid.titleHeight = mGrid.titleHeight;
    c.mTitleFont = mTitleFont;
    c.mDefaultCursor = mDefaultCursor;
    c.regSyncRecord();
}

void FlexViewObject::setFont(const QFont& font) {
    FocusObject::setFont(font);
    double points = font.pointSizeF();
    if (points <= 0) {
        // A font given in pixels counts by the widget screen's logical resolution.
        const double dpi = mView ? mView->logicalDpiY() : 96.0;
        points = font.pixelSize() / dpi * 72.0;
    }
    mGrid.groupLineHeight = std::int32_t(points * 1.8);
}

void FlexViewObject::setRowPosition(std::int64_t value) {
    const bool hasCells = getColCount() != 0 && mGrid.rowCount != 0;
    if (hasCells ? (value < 0 || value >= mGrid.rowCount) : value != -1)
        throw exceptions::UI::FlexView::General_RowNotFound();
    mRowPosition = value;
    if (value != mGrid.focusRow)
        mPositionChanged = true;
    regSyncRecord();
}

void FlexViewObject::setColumnPosition(std::int64_t value) {
    const int columns = getColCount();
    const bool hasCells = columns != 0 && mGrid.rowCount != 0;
    if (hasCells ? (value < 0 || value >= columns) : value != -1)
        throw exceptions::UI::FlexView::General_ColumnNotFound();
    mColumnPosition = value;
    if (value != mGrid.focusCol)
        mPositionChanged = true;
    regRelayout();
}

void FlexViewObject::setCursorColour(const Variant& value, bool line) {
    const QColor colour = ColorObject::convertToQColor(value);
    (line ? mCursorLineColorValue : mCursorColorValue) = colour;
    (line ? mCursorLineTransparency : mCursorTransparency) = std::int64_t((1.0 - colour.alphaF()) * 100.0);
    QColor opaque = colour;
    if (opaque.isValid())
        opaque.setAlphaF(1.0);
    (line ? mCursorLineColor : mCursorColor) = opaque;
    invalidate();
}

// --- the row methods ---

Variant FlexViewObject::fncInsertRow(Args&& args) {
    const long long count = args.size() > 0 ? args[0].toInteger() : 1;
    if (count < 0)
        throw exceptions::Core::General_InvalidValue();
    const long long position = args.size() > 1 ? args[1].toInteger() : -1;
    if (count == 0)
        return Variant(Primitive::Null());
    const Reference::Local<FlexRecordObject> record = findRecord();
    if (!record)
        throw exceptions::UI::FlexView::General_RecordNotFound();
    FlexRow* first = insertRow(record, int(std::clamp<long long>(position, -1, INT32_MAX)),
                               int(std::min<long long>(count, INT32_MAX)));
    if (!first)
        return Variant(Primitive::Boolean(false));
    if (mRowPosition < 0) {
        mRowPosition = mGrid.rowCount > 0 ? 0 : -1;
        // The columns in the cells' own (nested) order, the order the cursor moves in.
        std::vector<FlexTemplateItem*> items;
        mGrid.cellTemplate(items);
        std::int64_t column = -1, firstInput = -1, index = 0;
        for (const FlexTemplateItem* item : items) {
            if (!item->isPlainData())
                continue;
            if (column < 0)
                column = index;
            if (firstInput < 0 && flexObjectOf<FlexItemObject>(item).isFocusedItem())
                firstInput = index;
            ++index;
        }
        if ((mCursorMode & CursorInputItem) && firstInput >= 0)
            column = firstInput;
        if (column >= 0)
            mColumnPosition = column;
        mPositionChanged = true;
    } else if (position >= 0 && mRowPosition >= position) {
        mRowPosition += count;
    }
    regSyncRecord();
    return Variant(LocalReference(createMappedRowObject(first)));
}

Variant FlexViewObject::fncDeleteRow(Args&& args) {
    const long long position = args.at(0).toInteger();
    if (!findRecord())
        throw exceptions::UI::FlexView::General_RecordNotFound();
    FlexRowAc ac(mGrid);
    if (position < 0 || position > INT32_MAX || !ac.seekActive(int(position)))
        throw exceptions::UI::FlexView::General_RowNotFound();
    const std::int32_t mappedBefore = ac.mappedIndex;
    mGrid.invalidateTopRowCache();
    ac.removeCurrent();
    regRelayout();
    --mGrid.rowCount;
    notifyChange(sym(u"rowCount"));
    if (!ac.current) {
        mRowPosition = -1;
        mColumnPosition = -1;
        mPositionChanged = true;
    } else if (position == mRowPosition) {
        mRowPosition = ac.activeIndex;
        mPositionChanged = true;
    } else if (position < mRowPosition) {
        --mRowPosition;
    }
    if (ac.current && ac.mappedIndex > mappedBefore)
        return Variant(LocalReference(createMappedRowObject(ac.current)));
    return Variant(LocalReference(createRowObject(nullptr)));
}

Variant FlexViewObject::fncClearRows(Args&&) {
    if (markRowsRemoved()) {
        mGrid.rowCount = 0;
        notifyChange(sym(u"rowCount"));
        mRowPosition = -1;
        mColumnPosition = -1;
        mPositionChanged = true;
        regRelayout();
    }
    return Variant();
}

Variant FlexViewObject::fncGetRow(Args&& args) {
    const long long position = args.empty() ? 0 : args[0].toInteger();
    if (!findRecord())
        throw exceptions::UI::FlexView::General_RecordNotFound();
    FlexRow* row = nullptr;
    if (position < 0) {
        for (row = mGrid.rowBottom; row && row->has(RowRemoved); row = row->prev) {
        }
    } else if (position <= INT32_MAX) {
        row = mGrid.findActiveRow(int(position));
    }
    if (!row)
        throw exceptions::UI::FlexView::General_RowNotFound();
    return Variant(LocalReference(createMappedRowObject(row)));
}

} // namespace jex::objects::ui
