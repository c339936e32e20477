#include <jex_compat/objects/spread_column_object.h>

#include <jex_compat/objects/spread_object.h>
#include <jex_compat/objects/spread_row_object.h>

#include <jex_core/declaration_text.h>
#include <jex_core/objects/date_object.h>
#include <jex_core/objects/number_object.h>
#include <jex_core/objects/string_object.h>

#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/validator.h>

#include <string>
#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

SpreadColumnObject& columnOf(IJEXObject* o) {
    return *static_cast<SpreadColumnObject*>(o);
}

Variant columnInteger(std::int64_t value) {
    return Variant(Primitive::Integer(value));
}

Variant columnBoolean(bool value) {
    return Variant(Primitive::Boolean(value));
}

Variant columnText(const string_t& text) {
    return Variant(Primitive::NativeString(Primitive::String(text).toNativeString()));
}

} // namespace

SpreadColumnObject::SpreadColumnObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {
    setCompatValue(Variant(), true);
}

SpreadColumnObject::~SpreadColumnObject() = default;

const ClassSpec& SpreadColumnObject::spec() {
    const ApiInfo api(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    const auto property = [&](const char16_t* name, const char16_t* type, Validator validator) {
        return PropertySpec(api, symbol_t(string_t(name)), RW, TypeInfo::fromStringLiteral(type, std::char_traits<char16_t>::length(type)),
                            std::move(validator), {});
    };
    const auto event = [&](const char16_t* name) {
        return EventSpec(api, symbol_t(string_t(name)), EventModel::Send);
    };
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::SpreadColumn")),
        core::Object::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable, {}, {}, {},
        {property(u"BgColor", u"int", {}), property(u"BreakKey", u"int", {}), property(u"Editable", u"bool", {}),
         property(u"FgColor", u"int", {}), property(u"Format", u"native_str", {}),
         property(u"HorizontalAlign", u"int", Validator::Range(Primitive::Integer(0), Primitive::Integer(3))),
         property(u"Suppress", u"bool", {}), property(u"Title", u"native_str", {}), property(u"Value", u"_prim", {}),
         property(u"VerticalAlign", u"int", Validator::Range(Primitive::Integer(0), Primitive::Integer(3))),
         property(u"Visible", u"bool", {}), property(u"Width", u"int", Validator::GreaterEqual(std::int64_t(0)))},
        {}, {event(u"Clicked"), event(u"DoubleClicked"), event(u"RClicked"), event(u"Touch")}, sym(u"Value"),
        {{qname_t::fromString(string_t(u"ide.parent.allow")),
          std::any(qname_t::fromString(string_t(u"JEX::Compatible::V51::Develop::SpreadRow")))}});
    return spec;
}

std::unique_ptr<Class> SpreadColumnObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadColumnObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    const TypeInfo integerType = TypeInfo::Integer(false);
    const TypeInfo booleanType = TypeInfo::Boolean(false);
    const TypeInfo textType = TypeInfo::NativeString(false);
    cls->registerMemberProperty(
        sym(u"BgColor"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mBgColor); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setBgColor(v.toInteger(), false, true); }, integerType, N, -1);
    cls->registerMemberProperty(
        sym(u"BreakKey"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mBreakKey); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setBreakKey(v.toInteger(), false); }, integerType, N, -1);
    cls->registerMemberProperty(
        sym(u"Editable"), 5, [](IJEXObject* o) { return columnBoolean(columnOf(o).mEditable); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setEditable(v.toBoolean(), false); }, booleanType, N, -1);
    cls->registerMemberProperty(
        sym(u"FgColor"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mFgColor); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setFgColor(v.toInteger(), false, true); }, integerType, N, -1);
    cls->registerMemberProperty(
        sym(u"Format"), 5, [](IJEXObject* o) { return columnText(columnOf(o).mFormat); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setFormat(v.toString(), false); }, textType, N, -1);
    cls->registerMemberProperty(
        sym(u"HorizontalAlign"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mHorizontalAlign); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setHorizontalAlign(v.toInteger(), false); }, integerType, N,
        -1);
    cls->registerMemberProperty(
        sym(u"Suppress"), 5, [](IJEXObject* o) { return columnBoolean(columnOf(o).mSuppress); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setSuppress(v.toBoolean(), false); }, booleanType, N, -1);
    cls->registerMemberProperty(
        sym(u"Title"), 5, [](IJEXObject* o) { return columnText(columnOf(o).mTitle); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setTitle(v.toString(), false); }, textType, N, -1);
    cls->registerMemberProperty(
        sym(u"Value"), 5, [](IJEXObject* o) { return Variant(columnOf(o).mValue); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setCompatValue(std::move(v), false); },
        TypeInfo::Unspecified(), N, -1);
    cls->registerMemberProperty(
        sym(u"VerticalAlign"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mVerticalAlign); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setVerticalAlign(v.toInteger(), false); }, integerType, N, -1);
    cls->registerMemberProperty(
        sym(u"Visible"), 5, [](IJEXObject* o) { return columnBoolean(columnOf(o).mVisible); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setVisible(v.toBoolean(), false); }, booleanType, N, -1);
    cls->registerMemberProperty(
        sym(u"Width"), 5, [](IJEXObject* o) { return columnInteger(columnOf(o).mWidth); },
        [](IJEXObject* o, Variant&& v) { columnOf(o).setWidth(v.toInteger(), false); }, integerType, N, -1);
    return cls;
}

Reference::Local<SpreadObject> SpreadColumnObject::getSpread() const {
    const LocalReference row = getParent();
    return SpreadObject::asSheet(row ? row->getParent() : LocalReference());
}

bool SpreadColumnObject::regSyncUpdateAll(bool force) {
    const Reference::Local<SpreadObject> sheet = getSpread();
    return !sheet || sheet->leaveToUpdateAll(force);
}

void SpreadColumnObject::pushCell(std::int64_t mode) {
    if (regSyncUpdateAll(false))
        return;
    if (const Reference::Local<SpreadObject> sheet = getSpread())
        sheet->setCell(self(), mode, true);
}

void SpreadColumnObject::pushColumn(std::int64_t mode) {
    if (regSyncUpdateAll(false))
        return;
    if (const Reference::Local<SpreadObject> sheet = getSpread())
        sheet->setColumn(self(), mode, true);
}

void SpreadColumnObject::notifyStored(const char16_t* property, bool notify) {
    if (notify && !isBeforeFirstSync())
        notifyChange(symbol_t(string_t(property)));
}

void SpreadColumnObject::setColor(std::int64_t& field, bool& explicitFlag, std::int64_t color, bool notify,
                                  bool explicitly, const char16_t* property, std::int64_t mode) {
    if (explicitly)
        explicitFlag = true;
    else if (explicitFlag)
        return;
    const bool changed = field != color;
    field = color;
    if (changed && notify)
        notifyChange(symbol_t(string_t(property)));
    pushCell(mode);
}

void SpreadColumnObject::setBgColor(std::int64_t color, bool notify, bool explicitly) {
    setColor(mBgColor, mExplicitBgColor, color, notify, explicitly, u"BgColor", SpreadObject::CellBgColor);
}

void SpreadColumnObject::setFgColor(std::int64_t color, bool notify, bool explicitly) {
    setColor(mFgColor, mExplicitFgColor, color, notify, explicitly, u"FgColor", SpreadObject::CellFgColor);
}

void SpreadColumnObject::setFormat(const string_t& format, bool notify) {
    if (format == mFormat)
        return;
    mFormat = format;
    notifyStored(u"Format", notify);
    pushCell(SpreadObject::CellFormat);
}

void SpreadColumnObject::setHorizontalAlign(std::int64_t align, bool notify) {
    if (align == mHorizontalAlign)
        return;
    mHorizontalAlign = align;
    notifyStored(u"HorizontalAlign", notify);
    pushCell(SpreadObject::CellHorizontalAlign);
}

void SpreadColumnObject::setVerticalAlign(std::int64_t align, bool notify) {
    if (align == mVerticalAlign)
        return;
    mVerticalAlign = align;
    notifyStored(u"VerticalAlign", notify);
    pushCell(SpreadObject::CellVerticalAlign);
}

void SpreadColumnObject::setValue(Primitive value, bool notify) {
    if (value == mValue)
        return;
    mValue = std::move(value);
    notifyStored(u"Value", notify);
    pushCell(SpreadObject::CellValue);
}

void SpreadColumnObject::setTitle(const string_t& title, bool notify) {
    if (title == mTitle)
        return;
    mTitle = title;
    notifyStored(u"Title", notify);
    pushColumn(SpreadObject::ColumnTitle);
}

void SpreadColumnObject::setVisible(bool visible, bool notify) {
    if (visible == mVisible)
        return;
    mVisible = visible;
    notifyStored(u"Visible", notify);
    pushColumn(SpreadObject::ColumnVisible);
}

void SpreadColumnObject::setWidth(std::int64_t width, bool notify) {
    if (width == mWidth)
        return;
    mWidth = width;
    notifyStored(u"Width", notify);
    pushColumn(SpreadObject::ColumnWidth);
}

void SpreadColumnObject::setBreakKey(std::int64_t key, bool notify) {
    if (key == mBreakKey)
        return;
    mBreakKey = key;
    notifyStored(u"BreakKey", notify);
}

void SpreadColumnObject::setEditable(bool editable, bool notify) {
    if (editable == mEditable)
        return;
    mEditable = editable;
    notifyStored(u"Editable", notify);
}

void SpreadColumnObject::setSuppress(bool suppress, bool notify) {
    if (suppress == mSuppress)
        return;
    mSuppress = suppress;
    notifyStored(u"Suppress", notify);
}

void SpreadColumnObject::setCompatValue(Variant&& value, bool notify) {
    const bool empty = value.isNull() || value.isVoid();
    switch (subType()) {
    case Primitive::Type::NativeString:
        setValue(empty ? Primitive::NativeString(std::string()) : Primitive::NativeString(value.toNativeString()),
                 notify);
        break;
    case Primitive::Type::String:
        setValue(Primitive::String(empty ? string_t() : value.toString()), notify);
        break;
    default:
        setValue(variantToSubtype(value), notify);
        break;
    }
}

string_t SpreadColumnObject::formattedValue() const {
    string_t text;
    if (mFormat.empty()) {
        text = mValue.toString();
    } else {
        switch (subType()) {
        case Primitive::Type::Number:
        case Primitive::Type::Fixed:
            text = core::NumberObject::format(context(), mFormat, mValue.toNumber(), -1, true, false, false, u'\0',
                                              true);
            break;
        case Primitive::Type::Date:
            text = core::DateObject::format(context(), mFormat, mValue.toDate());
            break;
        default:
            text = core::StringObject::format(context(), mFormat, mValue.toString());
            break;
        }
    }
    if (text.q_str().contains(QLatin1String("\r\n")))
        return string_t(text.q_str().replace(QLatin1String("\r\n"), QLatin1String("\n")));
    return text;
}

void SpreadColumnObject::inheritRowColors() {
    const LocalReference parent = getParent();
    const auto* row = dynamic_cast<const SpreadRowObject*>(parent.get());
    if (!row)
        return;
    if (!mExplicitBgColor) {
        mBgColor = row->BgColor();
        notifyChange(sym(u"BgColor"));
    }
    if (!mExplicitFgColor) {
        mFgColor = row->FgColor();
        notifyChange(sym(u"FgColor"));
    }
}

void SpreadColumnObject::onLinked() {
    core::Object::onLinked();
    const LocalReference parent = getParent();
    if (auto* row = dynamic_cast<SpreadRowObject*>(parent.get())) {
        row->clearCache();
        inheritRowColors();
    }
    regSyncUpdateAll(true);
}

void SpreadColumnObject::onUnlinking() {
    const LocalReference parent = getParent();
    if (auto* row = dynamic_cast<SpreadRowObject*>(parent.get()))
        row->clearCache();
    regSyncUpdateAll(true);
    core::Object::onUnlinking();
}

void SpreadColumnObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = static_cast<SpreadColumnObject&>(clone);
    target.mBgColor = mBgColor;
    target.mBreakKey = mBreakKey;
    target.mEditable = mEditable;
    target.mFgColor = mFgColor;
    target.mFormat = mFormat;
    target.mHorizontalAlign = mHorizontalAlign;
    target.mSuppress = mSuppress;
    target.mTitle = mTitle;
    target.mValue = mValue;
    target.mVerticalAlign = mVerticalAlign;
    target.mVisible = mVisible;
    target.mWidth = mWidth;
    target.mRowIndex = mRowIndex;
    target.mColumnIndex = mColumnIndex;
    target.mExplicitBgColor = mExplicitBgColor;
    target.mExplicitFgColor = mExplicitFgColor;
}

} // namespace jex::objects::compatible
