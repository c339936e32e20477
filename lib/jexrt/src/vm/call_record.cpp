#include "call_record.h"

namespace jex::vm {

CallRecord& CallRecords::grow(std::size_t depth) {
    while (mRecords.size() <= depth)
        mRecords.push_back(std::make_unique<CallRecord>(mRecords.size() < kKeptFrameDepth));
    return *mRecords[depth];
}

} // namespace jex::vm
