// The holder through which cells, lines and sheets own their style objects.

#include <jex_ui_spread/objects/spread_style_object.h>

#include <jexrt/runtime/reference.h>

namespace jex::objects::spread {

SpreadStyleObject::CStrongRef::CStrongRef(const IJEXObject& holder, const Reference::Local<SpreadStyleObject>& style) {
    reset(holder.handleId(), style.handleId());
}

SpreadStyleObject::CStrongRef& SpreadStyleObject::CStrongRef::operator=(const CStrongRef& other) {
    if (this != &other)
        reset(other.mHolder, other.mStyle.handleId());
    return *this;
}

void SpreadStyleObject::CStrongRef::reset(Handle::Id holder, Handle::Id target) {
    mHolder = target.empty() ? Handle::Id() : holder;
    mStyle.assign(holder, target);
}

Reference::Local<SpreadStyleObject> SpreadStyleObject::CStrongRef::get() const {
    if (mStyle.empty())
        return {};
    Reference::Local<SpreadStyleObject> style = mStyle.toLocal();
    return style ? style : Reference::Local<SpreadStyleObject>();
}

void SpreadStyleObject::CStrongRef::changeStrongHolder(const IJEXObject& holder) {
    const Reference::Local<SpreadStyleObject> current = get();
    reset();
    mHolder = Handle::Id();
    if (!current)
        return;
    const Reference::Local<SpreadStyleObject> clone = current->clone().cast<SpreadStyleObject>();
    reset(holder.handleId(), clone.handleId());
}

} // namespace jex::objects::spread
