#include "call_record.h"

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>

#include <QTextStream>

#include <algorithm>
#include <new>

namespace jex::vm {

void CallRecords::keepReserve() noexcept {
    mReserveKept = true;
    for (std::unique_ptr<unsigned char[]>& block : mReserve) {
        if (!block)
            block.reset(new (std::nothrow) unsigned char[kReserveBlockBytes]);
        mReserveKept = mReserveKept && block;
    }
}

void CallRecords::dropReserve() noexcept {
    for (std::unique_ptr<unsigned char[]>& block : mReserve)
        block.reset();
    mReserveKept = false;
}

void CallRecords::noMemory(std::size_t depth) {
    dropReserve();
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
    // Tried again every thousand calls while memory is short.
    if (!mReserveKept && mRecords.size() > kReserveDepth && mRecords.size() % 1024 == 0)
        keepReserve();
    return *mRecords[depth];
}

void CallRecords::release(std::size_t depth) {
    mRecords.resize(std::max(depth + 1, kKeptFrameDepth));
    mRecords.shrink_to_fit();
    // A stack still deep keeps its reserve; a shallow one needs none.
    if (mRecords.size() > kReserveDepth) {
        keepReserve();
    } else {
        dropReserve();
    }
}

} // namespace jex::vm
