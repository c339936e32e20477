#include <jexrt/widgets/line_edit_length.h>

#include <algorithm>
#include <limits>

namespace jex {

int lineEditLengthLimit(std::int64_t maxLength, int margin) {
    constexpr std::int64_t kAny = std::numeric_limits<int>::max();
    return maxLength > 0 ? int(std::min(maxLength + margin, kAny)) : int(kAny);
}

} // namespace jex
