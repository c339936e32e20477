// The compatibility sheet's frame: construction with the previous generation's defaults, the
// script declaration and binding, cloning and the synchronisation pass that runs the deferred
// work in a fixed order.

#include <jex_compat/objects/spread_object.h>

#include <jex_ui_spread/extras/spread_view.h>
#include <jex_ui_spread/objects/spread_style_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/in_context.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/validator.h>

#include <jex/logging/log.h>

#include <QGuiApplication>

#include <string>
#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

SpreadObject& sheetOf(IJEXObject* o) {
    return *static_cast<SpreadObject*>(o);
}

Variant sheetInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

Validator sheetRange(std::int64_t low, std::int64_t high) {
    return Validator::Range(Primitive::Integer(low), Primitive::Integer(high));
}

struct BoundProperty {
    const char16_t* name;
    Property::Getter get;
    Property::Setter set;
    bool boolean;
};

// The seventeen properties, in declaration and registration order.
const std::vector<BoundProperty>& boundProperties() {
    using S = SpreadObject;
    const auto intGet = [](std::int64_t (S::*member)() const) {
        return [member](IJEXObject* o) { return sheetInteger((sheetOf(o).*member)()); };
    };
    const auto intSet = [](void (S::*member)(std::int64_t, bool)) {
        return [member](IJEXObject* o, Variant&& v) { (sheetOf(o).*member)(v.toInteger(), false); };
    };
    const auto boolGet = [](bool (S::*member)() const) {
        return [member](IJEXObject* o) { return Variant(Primitive::Boolean((sheetOf(o).*member)())); };
    };
    const auto boolSet = [](void (S::*member)(bool, bool)) {
        return [member](IJEXObject* o, Variant&& v) { (sheetOf(o).*member)(v.toBoolean(), false); };
    };
    static const std::vector<BoundProperty> table = {
        {u"ColumnPosition", [](IJEXObject* o) { return sheetInteger(sheetOf(o).compatColumnPosition()); },
         intSet(&S::setCompatColumnPosition), false},
        {u"CursorColor", intGet(&S::compatCursorColor), intSet(&S::setCompatCursorColor), false},
        {u"HorizontalAlign", intGet(&S::compatHorizontalAlign), intSet(&S::setCompatHorizontalAlign), false},
        {u"HScroll", intGet(&S::compatHScroll), intSet(&S::setCompatHScroll), false},
        {u"NumberBgColor", intGet(&S::compatNumberBgColor), intSet(&S::setCompatNumberBgColor), false},
        {u"NumberColor", intGet(&S::compatNumberColor), intSet(&S::setCompatNumberColor), false},
        {u"LabelBgColor", intGet(&S::compatLabelBgColor), intSet(&S::setCompatLabelBgColor), false},
        {u"LabelColor", intGet(&S::compatLabelColor), intSet(&S::setCompatLabelColor), false},
        {u"LockColumns", intGet(&S::compatLockColumns), intSet(&S::setCompatLockColumns), false},
        {u"RowLabelMode", intGet(&S::compatRowLabelMode), intSet(&S::setCompatRowLabelMode), false},
        {u"RowLabelWidth", intGet(&S::compatRowLabelWidth), intSet(&S::setCompatRowLabelWidth), false},
        {u"SelectionMode", intGet(&S::compatSelectionMode), intSet(&S::setCompatSelectionMode), false},
        {u"ShowLabel", boolGet(&S::compatShowLabel), boolSet(&S::setCompatShowLabel), true},
        {u"ShowNumber", boolGet(&S::compatShowNumber), boolSet(&S::setCompatShowNumber), true},
        // Before the first synchronisation a written row only waits for it.
        {u"Value", intGet(&S::scriptValue), intSet(&S::setScriptValue), false},
        {u"VScroll", intGet(&S::compatVScroll), intSet(&S::setCompatVScroll), false},
        {u"_UseKeyBreak", boolGet(&S::compatUseKeyBreak), boolSet(&S::setCompatUseKeyBreak), true},
    };
    return table;
}

using Member = Variant (SpreadObject::*)(std::vector<Variant>&&);

struct BoundMethod {
    const char16_t* name;
    const char16_t* signature;
    Member member;
};

const std::vector<BoundMethod>& boundMethods() {
    using S = SpreadObject;
    static const std::vector<BoundMethod> table = {
        {u"Clear", u"void ()", &S::fncCompatClear},
        {u"GetCell", u"_prim (int row, int col)", &S::fncCompatGetCell},
        {u"GetColumnWidth", u"int (int col)", &S::fncCompatGetColumnWidth},
        {u"GetLabel", u"str (int col)", &S::fncCompatGetLabel},
        {u"GetScrollPos", u"Number ()", &S::fncCompatGetScrollPos},
        {u"SetCell", u"void (int row, int col, str value)", &S::fncCompatSetCell},
        {u"SetColumnWidth", u"void (int col, int width)", &S::fncCompatSetColumnWidth},
        {u"SetLabel", u"void (int col, str colLabel)", &S::fncCompatSetLabel},
        {u"SetRowHeight", u"void (int row, int height)", &S::fncCompatSetRowHeight},
        {u"SetScrollPos", u"void (int row[, int col])", &S::fncCompatSetScrollPos},
        {u"_getRowObjectFromIndex", u"_ref? (int row)", &S::fncCompatGetRowObjectFromIndex},
        {u"_getColumnObjectFromIndex", u"_ref? (int row, int col)", &S::fncCompatGetColumnObjectFromIndex},
    };
    return table;
}

} // namespace

SpreadObject::SpreadObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : spread::SpreadObject(context, cls, name) {
    spread::SpreadHeader& rows = sheet().rowHeader();
    rows.setBgColor(Qt::white);
    rows.setFgColor(Qt::black);
    rows.setVerticalAlignment(2);
    sheet().columnHeader().setBgColor(Qt::white);
    sheet().columnHeader().setFgColor(Qt::black);
    setBackColorStyle(1);

    const Reference::Local<spread::SpreadStyleObject> style =
        spread::SpreadStyleObject::createObject(context, spread::constants::Label, symbol_t());
    style->setFontColor(Qt::black);
    style->setBgColor(Qt::white);
    style->setVerticalAlignment(2);
    style->setDisplayStyle(5);
    spread::SpreadObject::setDefaultStyle(style);

    setRowHeaderMinimumWidth(32);
    setColumnHeaderMinimumHeight(19);
    view()->wheelScrollWithNoScrollBar = false;
    setProcessTab(0);
    setShowSelection(5);
    setBgColor(QBrush(QColor(0, 0, 0, 0)));
    setSelectedBgColor(Qt::darkGray);
    setCursorColor(mCursorColor);
    setSelectedFgColor(Qt::white);
    regSyncUpdate();

    setCompatHorizontalAlign(0, true);
    setCompatHScroll(0, true);
    setCompatLabelColor(0, true);
    setCompatLabelBgColor(0, true);
    setCompatNumberColor(0, true);
    setCompatNumberBgColor(0, true);
    setCompatRowLabelMode(0, true);
    setCompatSelectionMode(0, true);
    setCompatValue(0, true);
    setCompatColumnPosition(0, true);
    setCompatVScroll(0, true);

    if (auto* application = qobject_cast<QGuiApplication*>(QGuiApplication::instance()))
        mApplicationState = QObject::connect(application, &QGuiApplication::applicationStateChanged,
                                             [this, &context](Qt::ApplicationState) {
                                                 runInContext(context, [this] { compatUpdateSelectedBgColor(); });
                                             });
    regSyncUpdateAll();
}

SpreadObject::~SpreadObject() {
    QObject::disconnect(mApplicationState);
}

const ClassSpec& SpreadObject::spec() {
    const ApiInfo api(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec = [&] {
        std::vector<PropertySpec> properties;
        for (const BoundProperty& p : boundProperties()) {
            const string_t name(p.name);
            Validator validator;
            if (name == string_t(u"HScroll") || name == string_t(u"VScroll") || name == string_t(u"SelectionMode"))
                validator = sheetRange(0, 2);
            else if (name == string_t(u"RowLabelMode"))
                validator = sheetRange(0, 1);
            properties.emplace_back(name == string_t(u"_UseKeyBreak") ? ApiInfo::hidden(5) : api, symbol_t(name), RW,
                                    p.boolean ? TypeInfo::Boolean(false) : TypeInfo::Integer(false),
                                    std::move(validator), std::vector<CandidateInfo>());
        }
        std::vector<MethodSpec> methods;
        for (const BoundMethod& m : boundMethods()) {
            const string_t name(m.name);
            const bool constant = methods.size() < 5;
            methods.emplace_back(name.q_str().startsWith(QLatin1Char('_')) ? ApiInfo::hidden(5) : api, symbol_t(name),
                                 constant ? MethodModifier::Constant : MethodModifier::None,
                                 std::vector<SignatureText>{SignatureText{m.signature, std::char_traits<char16_t>::length(m.signature)}},
                                 MethodSpec::ParamCandidates());
        }
        std::vector<EventSpec> events;
        for (const char16_t* event : {u"ColSizeChange", u"LabelClicked", u"NumberClicked", u"StartEdit", u"StopEdit"})
            events.emplace_back(api, symbol_t(string_t(event)), EventModel::Send);
        return ClassSpec(ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::SpreadBase")),
                         spread::SpreadObject::spec().name(), {}, ClassFeature::Cloneable, {}, {}, {}, properties,
                         methods, events, sym(u"Value"),
                         {{qname_t::fromString(string_t(u"ide.placeable")), std::any(true)}});
    }();
    return spec;
}

std::unique_ptr<Class> SpreadObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    for (const BoundProperty& p : boundProperties())
        cls->registerMemberProperty(symbol_t(string_t(p.name)), 5, p.get, p.set,
                                    p.boolean ? TypeInfo::Boolean(false) : TypeInfo::Integer(false), N, -1);
    for (const BoundMethod& m : boundMethods())
        cls->registerMemberMethod(
            symbol_t(string_t(m.name)), 5,
            [member = m.member](IJEXObject* o, std::vector<Variant>&& args) {
                return (sheetOf(o).*member)(std::move(args));
            },
            N, -1);
    return cls;
}

std::int64_t SpreadObject::scriptValue() const {
    return isBeforeFirstSync() && mPendingValueSet ? mPendingValue : mValue;
}

// Before the first synchronisation a written row only waits for it.
void SpreadObject::setScriptValue(std::int64_t row, bool notify) {
    if (isBeforeFirstSync()) {
        mPendingValue = row;
        mPendingValueSet = true;
    } else {
        setCompatValue(row, notify);
    }
}

void SpreadObject::onSyncing(bool& heavy) {
    compatUpdateAllIfNeeded();
    if (isBeforeFirstSync() && mValue >= 0 && mValue < maxRows() && mColumnPosition >= 0 &&
        mColumnPosition < maxColumns())
        regSyncPostAfterLeaveCell(mValue + 1, mColumnPosition + 1);
    spread::SpreadObject::onSyncing(heavy);
    if (mPendingValueSet) {
        mPendingValueSet = false;
        // No script waits for this pass: a row the sheet refuses is reported, not thrown
        // through the actor's synchronisation.
        try {
            setCompatValue(mPendingValue, true);
        } catch (const jex_exception& e) {
            Log::w(LogType::Runtime, AppContext::formatExceptionString(e.info()));
        }
    }
    if (mAdjustColumn) {
        mAdjustColumn = false;
        adjustColumnPosition();
    }
    if (mPostLeave) {
        mPostLeave = false;
        postAfterLeaveCell(mPostLeaveRow, mPostLeaveColumn);
    }
}

void SpreadObject::onCloning(IJEXObject& clone) const {
    spread::SpreadObject::onCloning(clone);
    auto& target = static_cast<SpreadObject&>(clone);
    target.setCompatCursorColor(mCursorColor, true);
    target.setCompatHorizontalAlign(mHorizontalAlign, true);
    target.setCompatHScroll(mHScroll, true);
    target.setCompatLabelColor(mLabelColor, true);
    target.setCompatLabelBgColor(mLabelBgColor, true);
    target.setCompatNumberColor(mNumberColor, true);
    target.setCompatNumberBgColor(mNumberBgColor, true);
    target.setCompatRowLabelMode(mRowLabelMode, true);
    target.setCompatSelectionMode(mSelectionMode, true);
    target.setCompatValue(mValue, true);
    target.setCompatColumnPosition(mColumnPosition, true);
    target.setCompatVScroll(mVScroll, true);
    target.setCompatUseKeyBreak(mUseKeyBreak, true);
    target.setCompatRowLabelWidth(mRowLabelWidth, true);
    target.mUpdateAll = mUpdateAll;
}

} // namespace jex::objects::compatible
