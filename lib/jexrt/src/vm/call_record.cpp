#include "call_record.h"

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>
#include <new>

namespace jex::vm {

void CallRecords::noMemory(std::size_t depth) {
    mReserve.reset();
    Log::e(LogType::Runtime,
           [depth](QTextStream& s) { s << "Engine exec[" << depth << "] : Stack Overflow (no memory for the call)"; });
    throw exceptions::SYS::Script_StackOverFlow();
}

CallRecord& CallRecords::grow(std::size_t depth) {
    try {
        while (mRecords.size() <= depth)
            mRecords.push_back(std::make_unique<CallRecord>(mRecords.size() < kKeptFrameDepth));
    } catch (const std::bad_alloc&) {
        noMemory(depth);
    }
    if (!mReserve && mRecords.size() > kReserveDepth)
        mReserve.reset(new (std::nothrow) unsigned char[kReserveBytes]);
    return *mRecords[depth];
}

void CallRecords::release(std::size_t depth) {
    mRecords.resize(std::max(depth + 1, kKeptFrameDepth));
    mRecords.shrink_to_fit();
}

} // namespace jex::vm
