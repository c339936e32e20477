// The holder through which cells, lines and sheets own their style objects.

#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/reference.h>
#include <jexrt/runtime/reference_manager.h>

namespace jex::objects::spread {

// A style taken by a cell, line or sheet shares its value at once, so a sheet of many equal
// styles never holds a copy for each.
SpreadStyleObject::CStrongRef::CStrongRef(const IJEXObject& holder, const Reference::Local<SpreadStyleObject>& style) {
    if (style)
        style->sharedStyleId();
    reset(holder.handleId(), style.handleId());
}

SpreadStyleObject::CStrongRef::CStrongRef(const CStrongRef& other) {
    if (other.mRecord)
        reset(other.mRecord->holder, other.mRecord->style.handleId());
}

SpreadStyleObject::CStrongRef::~CStrongRef() = default;

SpreadStyleObject::CStrongRef& SpreadStyleObject::CStrongRef::operator=(const CStrongRef& other) {
    if (this == &other)
        return *this;
    if (other.mRecord)
        reset(other.mRecord->holder, other.mRecord->style.handleId());
    else
        reset();
    return *this;
}

void SpreadStyleObject::CStrongRef::reset(Handle::Id holder, Handle::Id target) {
    mRecord.reset();
    if (target.empty())
        return;
    auto record = std::make_unique<Record>();
    record->holder = holder;
    record->style.assign(holder, target);
    mRecord = std::move(record);
}

Reference::Local<SpreadStyleObject> SpreadStyleObject::CStrongRef::get() const {
    if (!mRecord)
        return {};
    Reference::Local<SpreadStyleObject> style = mRecord->style.toLocal();
    return style ? style : Reference::Local<SpreadStyleObject>();
}

const SpreadStyleObject* SpreadStyleObject::CStrongRef::peek() const {
    if (!mRecord)
        return nullptr;
    const Handle::Id target = mRecord->style.handleId();
    if (target.empty())
        return nullptr;
    const _ref_info* entry = target.tag().tag()->entryOf(target);
    return entry ? Reference::detail::objectAs<SpreadStyleObject>(entry->_handleable) : nullptr;
}

void SpreadStyleObject::CStrongRef::changeStrongHolder(const IJEXObject& holder) {
    const Reference::Local<SpreadStyleObject> current = get();
    reset();
    if (current)
        reset(holder.handleId(), current->clone().cast<SpreadStyleObject>().handleId());
}

} // namespace jex::objects::spread
