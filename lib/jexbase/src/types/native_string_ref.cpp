#include <jex/types/native_string_ref.h>

#include <algorithm>

namespace jex {

const std::string& NativeStringRef::emptyText() noexcept {
    static const std::string empty;
    return empty;
}

std::string& NativeStringRef::mutableText(std::size_t reserve) {
    if (!mBox) {
        mBox = new Box(std::string());
        mBox->text.reserve(reserve);
    } else if (isShared()) {
        std::string copy;
        copy.reserve(std::max(reserve, mBox->text.size()));
        copy.append(mBox->text);
        Box* own = new Box(std::move(copy));
        drop(std::exchange(mBox, own));
    }
    return mBox->text;
}

} // namespace jex
