#include "call_record.h"

#include <algorithm>

namespace jex::vm {

CallRecord& CallRecords::grow(std::size_t depth) {
    while (mRecords.size() <= depth)
        mRecords.push_back(std::make_unique<CallRecord>(mRecords.size() < kKeptFrameDepth));
    return *mRecords[depth];
}

void CallRecords::release(std::size_t depth) {
    mRecords.resize(std::max(depth + 1, kKeptFrameDepth));
    mRecords.shrink_to_fit();
}

} // namespace jex::vm
