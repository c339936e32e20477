#include <jex_compat/objects/spread_row_object.h>

#include <jex_compat/objects/spread_object.h>

#include <jex_core/declaration_text.h>

#include <jexrt/interfaces/array_interface.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/validator.h>

#include <limits>
#include <utility>

namespace jex::objects::compatible {

using core::sym;

namespace {

SpreadRowObject& rowOf(IJEXObject* o) {
    return *static_cast<SpreadRowObject*>(o);
}

// The holder of an array of `T` objects, or null for any other child.
template <class T>
IJEXArrayHolder* holderOf(const IJEXObject::LocalReference& child) {
    if (!child->isArrayHolder())
        return nullptr;
    auto* holder = static_cast<IJEXArrayHolder*>(child.get());
    const IJEXObject::LocalReference prototype = holder->getArrayPrototype();
    return dynamic_cast<T*>(prototype.get()) ? holder : nullptr;
}

// Every column-object position of the row's children, a single object (`single`) or an array
// of them (`array`), until a visitor answers false; the children after that are not looked at.
template <class Single, class Array>
void eachColumnChild(const IJEXObject& row, Single&& single, Array&& array) {
    bool going = true;
    row.enumChildren(
        [&](IJEXObject::LocalReference&& child) {
            if (!going)
                return;
            if (IJEXArrayHolder* holder = holderOf<SpreadColumnObject>(child))
                going = array(*holder);
            else if (auto* column = dynamic_cast<SpreadColumnObject*>(child.get()))
                going = single(*column);
        },
        IJEXObject::EnumChildrenMode::None);
}

Reference::Local<SpreadColumnObject> columnAt(IJEXArrayHolder& holder, std::uint64_t index) {
    const IJEXObject::LocalReference element = holder.getArrayItemAt(index);
    return dynamic_cast<SpreadColumnObject*>(element.get()) ? Reference::Local<SpreadColumnObject>(element.handleId())
                                                            : Reference::Local<SpreadColumnObject>();
}

} // namespace

SpreadRowObject::SpreadRowObject(ActorContext& context, const Class& cls, const symbol_t& name)
    : core::Object(context, cls, name) {}

SpreadRowObject::~SpreadRowObject() = default;

const ClassSpec& SpreadRowObject::spec() {
    const ApiInfo api(5);
    constexpr PropertyModifier RW = PropertyModifier::Readable | PropertyModifier::Writable;
    static const ClassSpec spec(
        ApiInfo::hidden(5), qname_t::fromString(string_t(u"JEX::Compatible::V51::Standard::SpreadRow")),
        core::Object::spec().name(), {qname_t::fromString(string_t(u"JEX::Compatible::V51::System::NetObject"))},
        ClassFeature::Cloneable, {}, {}, {},
        {PropertySpec(api, sym(u"BgColor"), RW, TypeInfo::Integer(false), Validator(), {}),
         PropertySpec(api, sym(u"FgColor"), RW, TypeInfo::Integer(false), Validator(), {}),
         PropertySpec(api, sym(u"Height"), RW, TypeInfo::Integer(false), Validator::Greater(std::int64_t(0)), {}),
         PropertySpec(api, sym(u"Title"), RW, TypeInfo::NativeString(false), Validator(), {})},
        {core::declareMethod(api, u"<<", MethodModifier(0x40400), core::signature(u"? (? ref)"))}, {}, symbol_t(),
        {{qname_t::fromString(string_t(u"ide.parent.allow")),
          std::any(qname_t::fromString(string_t(u"JEX::Compatible::V51::Develop::Spread")))}});
    return spec;
}

std::unique_ptr<Class> SpreadRowObject::makeClass(ActorContext& context) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec(),
        [](ActorContext& c, const Class& k, const symbol_t& name) {
            return Reference::Local<IJEXObject>(Reference::Local<SpreadRowObject>::make(c, k, name));
        },
        {});
    constexpr NodeType N = NodeType::Normal;
    cls->registerMemberProperty(
        sym(u"BgColor"), 5, [](IJEXObject* o) { return Variant(Primitive::Integer(rowOf(o).mBgColor)); },
        [](IJEXObject* o, Variant&& v) { rowOf(o).setBgColor(v.toInteger(), false, true); }, TypeInfo::Integer(false),
        N, -1);
    cls->registerMemberProperty(
        sym(u"FgColor"), 5, [](IJEXObject* o) { return Variant(Primitive::Integer(rowOf(o).mFgColor)); },
        [](IJEXObject* o, Variant&& v) { rowOf(o).setFgColor(v.toInteger(), false, true); }, TypeInfo::Integer(false),
        N, -1);
    cls->registerMemberProperty(
        sym(u"Height"), 5, [](IJEXObject* o) { return Variant(Primitive::Integer(rowOf(o).mHeight)); },
        [](IJEXObject* o, Variant&& v) { rowOf(o).setHeight(v.toInteger(), false); }, TypeInfo::Integer(false), N,
        -1);
    cls->registerMemberProperty(
        sym(u"Title"), 5,
        [](IJEXObject* o) { return Variant(Primitive::NativeString(Primitive::String(rowOf(o).mTitle).toNativeString())); },
        [](IJEXObject* o, Variant&& v) { rowOf(o).setTitle(v.toString(), false); }, TypeInfo::NativeString(false), N,
        -1);
    cls->registerMemberMethod(
        sym(u"<<"), 5, [](IJEXObject* o, std::vector<Variant>&& args) { return rowOf(o).fncInputOperator(std::move(args)); },
        N, -1);
    return cls;
}

Reference::Local<SpreadObject> SpreadRowObject::getSpread() const {
    return SpreadObject::asSheet(getParent());
}

bool SpreadRowObject::regSyncUpdateAll(bool force) {
    const Reference::Local<SpreadObject> sheet = getSpread();
    return !sheet || sheet->leaveToUpdateAll(force);
}

std::int64_t SpreadRowObject::getColumnObjectCount() const {
    std::int64_t count = 0;
    eachColumnChild(
        *this,
        [&](SpreadColumnObject&) {
            ++count;
            return true;
        },
        [&](IJEXArrayHolder& holder) {
            count += std::int64_t(holder.getArraySize());
            return true;
        });
    return count;
}

Reference::Local<SpreadColumnObject> SpreadRowObject::getColumnObjectFromIndexMain(std::int64_t column) const {
    Reference::Local<SpreadColumnObject> found;
    if (column < 0)
        return found;
    std::int64_t remaining = column;
    eachColumnChild(
        *this,
        [&](SpreadColumnObject& single) {
            if (remaining-- != 0)
                return true;
            found = Reference::Local<SpreadColumnObject>(single.handleId());
            return false;
        },
        [&](IJEXArrayHolder& holder) {
            const auto size = std::int64_t(holder.getArraySize());
            if (remaining >= size) {
                remaining -= size;
                return true;
            }
            found = columnAt(holder, std::uint64_t(remaining));
            return false;
        });
    return found;
}

std::vector<Reference::Local<SpreadColumnObject>> SpreadRowObject::columnObjects() const {
    std::vector<Reference::Local<SpreadColumnObject>> columns;
    enumChildren(
        [&](LocalReference&& child) {
            if (dynamic_cast<SpreadColumnObject*>(child.get()))
                columns.emplace_back(child.handleId());
        },
        EnumChildrenMode::SkipArrayHolders | EnumChildrenMode::WithArrayElements);
    return columns;
}

void SpreadRowObject::initializeColumns(std::int64_t count) {
    std::int64_t remaining = count;
    eachColumnChild(
        *this, [&](SpreadColumnObject&) { return --remaining > 0; },
        [&](IJEXArrayHolder& holder) {
            if (const auto size = std::int64_t(holder.getArraySize()); size > 0)
                return (remaining -= size) > 0;
            for (; remaining > 0; --remaining)
                appendAtEnd(holder);
            return false;
        });
}

void SpreadRowObject::appendAtEnd(IJEXArrayHolder& holder) {
    holder.appendArrayItem(LocalReference(), std::numeric_limits<std::uint64_t>::max());
}

std::vector<Reference::Local<SpreadRowObject>> SpreadRowObject::elements() const {
    std::vector<Reference::Local<SpreadRowObject>> rows;
    if (!isArrayPrototype() && !isArrayElement())
        return rows;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    JEX_ASSERT_X(holder, "array holder");
    for (const Handle::Id& id : holder->getArrayElementIdList()) {
        const LocalReference element(id);
        if (dynamic_cast<SpreadRowObject*>(element.get()))
            rows.emplace_back(id);
    }
    return rows;
}

std::int64_t SpreadRowObject::getRowObjectCount() const {
    if (!isArrayPrototype())
        return 1;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    JEX_ASSERT_X(holder, "array holder");
    return std::int64_t(holder->getArraySize());
}

Reference::Local<SpreadRowObject> SpreadRowObject::getRowObjectFromIndex(std::int64_t row) const {
    if (!isArrayPrototype() && !isArrayElement())
        return self();
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    JEX_ASSERT_X(holder, "array holder");
    if (row < 0 || std::uint64_t(row) >= holder->getArraySize())
        return {};
    const LocalReference element = holder->getArrayItemAt(std::uint64_t(row));
    return dynamic_cast<SpreadRowObject*>(element.get()) ? Reference::Local<SpreadRowObject>(element.handleId())
                                                         : Reference::Local<SpreadRowObject>();
}

Reference::Local<SpreadColumnObject> SpreadRowObject::getColumnObjectFromIndex(std::int64_t row, std::int64_t column) {
    if (row == mCachedRowIndex && column == mCachedColumnIndex)
        if (Reference::Local<SpreadColumnObject> cached = mCachedColumn.toLocal())
            return cached;
    Reference::Local<SpreadRowObject> rowObject;
    if (row == mCachedRowIndex)
        rowObject = mCachedRow.toLocal();
    if (!rowObject)
        rowObject = getRowObjectFromIndex(row);
    if (!rowObject)
        return {};
    Reference::Local<SpreadColumnObject> found = rowObject->getColumnObjectFromIndexMain(column);
    if (found) {
        mCachedRowIndex = row;
        mCachedColumnIndex = column;
        mCachedRow.assign(rowObject);
        mCachedColumn.assign(found);
    }
    return found;
}

void SpreadRowObject::clearCacheMain() {
    mCachedRowIndex = -1;
    mCachedColumnIndex = -1;
    mCachedRow.reset();
    mCachedColumn.reset();
}

void SpreadRowObject::clearCache() {
    clearCacheMain();
    // While the actor's objects are collected an element may outlive its holder.
    const Reference::Local<IJEXArrayHolder> holder = isArrayElement() ? getArrayHolder() : Reference::Local<IJEXArrayHolder>();
    if (!holder)
        return;
    const LocalReference prototype = holder->getArrayPrototype();
    if (auto* row = dynamic_cast<SpreadRowObject*>(prototype.get()))
        row->clearCacheMain();
}

void SpreadRowObject::setColor(std::int64_t& field, bool& explicitFlag, std::int64_t color, bool notify,
                               bool explicitly, bool background) {
    if (explicitly)
        explicitFlag = true;
    else if (explicitFlag)
        return;
    const bool changed = field != color;
    field = color;
    if (changed && notify)
        notifyChange(background ? sym(u"BgColor") : sym(u"FgColor"));
    const auto handDown = [&](const SpreadRowObject& row) {
        for (const Reference::Local<SpreadColumnObject>& column : row.columnObjects()) {
            if (background)
                column->setBgColor(color, true, true);
            else
                column->setFgColor(color, true, true);
        }
    };
    handDown(*this);
    if (isArrayPrototype())
        for (const Reference::Local<SpreadRowObject>& element : elements())
            handDown(*element);
    // A repeated text colour still refreshes the row; a repeated background does not.
    if (background && !changed)
        return;
    if (!regSyncUpdateAll(false))
        if (const Reference::Local<SpreadObject> sheet = getSpread())
            sheet->setRow(self(), background ? SpreadObject::RowBgColor : SpreadObject::RowFgColor, true);
}

void SpreadRowObject::setBgColor(std::int64_t color, bool notify, bool explicitly) {
    setColor(mBgColor, mExplicitBgColor, color, notify, explicitly, true);
}

void SpreadRowObject::setFgColor(std::int64_t color, bool notify, bool explicitly) {
    setColor(mFgColor, mExplicitFgColor, color, notify, explicitly, false);
}

void SpreadRowObject::setHeight(std::int64_t height, bool notify) {
    if (height == mHeight)
        return;
    mHeight = height;
    if (notify && !isBeforeFirstSync())
        notifyChange(sym(u"Height"));
    if (!regSyncUpdateAll(false))
        if (const Reference::Local<SpreadObject> sheet = getSpread())
            sheet->setRow(self(), SpreadObject::RowHeight, true);
}

void SpreadRowObject::setTitle(const string_t& title, bool notify) {
    if (title == mTitle)
        return;
    mTitle = title;
    if (notify && !isBeforeFirstSync())
        notifyChange(sym(u"Title"));
    if (!regSyncUpdateAll(false))
        if (const Reference::Local<SpreadObject> sheet = getSpread())
            sheet->setRow(self(), SpreadObject::RowTitle, true);
}

void SpreadRowObject::inheritSheetColors(SpreadObject& sheet) {
    const std::int64_t bg = sheet.colorNumberProperty(sym(u"BgColor"));
    const std::int64_t fg = sheet.colorNumberProperty(sym(u"FgColor"));
    // Stores the sheet's colour in a row that has none of its own and hands it down implicitly.
    const auto take = [&](SpreadRowObject& row) {
        const bool background = !row.mExplicitBgColor;
        const bool text = !row.mExplicitFgColor;
        if (background) {
            row.mBgColor = bg;
            row.notifyChange(sym(u"BgColor"));
        }
        if (text) {
            row.mFgColor = fg;
            row.notifyChange(sym(u"FgColor"));
        }
        if (!background && !text)
            return;
        for (const Reference::Local<SpreadColumnObject>& column : row.columnObjects()) {
            if (background)
                column->setBgColor(bg, true, false);
            if (text)
                column->setFgColor(fg, true, false);
        }
    };
    take(*this);
    if (!isArrayElement())
        return;
    const Reference::Local<IJEXArrayHolder> holder = getArrayHolder();
    JEX_ASSERT_X(holder, "array holder");
    const LocalReference prototypeObject = holder->getArrayPrototype();
    auto* prototype = dynamic_cast<SpreadRowObject*>(prototypeObject.get());
    if (!prototype || prototype->mColorSheet.toLocal().handleId() == sheet.handleId())
        return;
    prototype->mColorSheet.assign(sheet.handleId());
    take(*prototype);
}

void SpreadRowObject::onLinked() {
    clearCache();
    const Reference::Local<SpreadObject> sheet = getSpread();
    if (sheet)
        sheet->registerSelectedObject();
    core::Object::onLinked();
    if (sheet)
        inheritSheetColors(*sheet);
    regSyncUpdateAll(true);
}

void SpreadRowObject::onUnlinking() {
    clearCache();
    if (const Reference::Local<SpreadObject> sheet = getSpread())
        sheet->registerSelectedObject();
    regSyncUpdateAll(true);
    core::Object::onUnlinking();
}

void SpreadRowObject::onSyncing(bool& heavy) {
    clearCache();
    core::Object::onSyncing(heavy);
}

void SpreadRowObject::onCloning(IJEXObject& clone) const {
    core::Object::onCloning(clone);
    auto& target = static_cast<SpreadRowObject&>(clone);
    target.mBgColor = mBgColor;
    target.mFgColor = mFgColor;
    target.mHeight = mHeight;
    target.mTitle = mTitle;
    target.mRowIndex = mRowIndex;
    target.mExplicitBgColor = mExplicitBgColor;
    target.mExplicitFgColor = mExplicitFgColor;
    target.clearCacheMain();
}

bool SpreadRowObject::addRequestParameterCompatV(loader::Request& request, const symbol_t&) {
    return addChildParamCompatV(request);
}

} // namespace jex::objects::compatible
