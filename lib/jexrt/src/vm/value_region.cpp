#include <jexrt/vm/value_region.h>

#include "region_spans.h"

#include <jexrt/vm/evaluation_stack.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace jex::vm {

namespace {

constexpr std::size_t kBytes = ValueRegion::kCells * sizeof(Variable);
constexpr std::size_t kFirstBytes = ValueRegion::kFirstCells * sizeof(Variable);
// A growth adds as much as is backed already, up to this: few growths for a deep stack, and
// little backed beyond what it reached.
constexpr std::size_t kLargestStep = std::size_t(64) << 20;

std::size_t pageSize() noexcept { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::size_t pagesOf(std::size_t bytes) noexcept {
    const std::size_t page = pageSize();
    return (bytes + page - 1) / page * page;
}

static_assert(kBytes % 4096 == 0 && kFirstBytes % 4096 == 0);

} // namespace

ValueRegion::ValueRegion()
    : mSpan(region_spans::take(kBytes, kFirstBytes)), mBase(static_cast<Variable*>(mSpan.base)),
      mLimit(mBase + mSpan.backed / sizeof(Variable)) {}

ValueRegion::~ValueRegion() {
    JEX_ASSERT(mInnermost == nullptr);
    region_spans::give(mSpan);
}

const Variable* ValueRegion::top() const noexcept { return mInnermost ? mInnermost->end() : mBase; }

bool ValueRegion::reach(const Variable* from, std::size_t count) noexcept {
    const auto offset = static_cast<std::size_t>(from - mBase);
    if (offset > kCells || count > kCells - offset)
        return false;
    const std::size_t needed = pagesOf((offset + count) * sizeof(Variable));
    if (needed <= mSpan.backed)
        return true;
    const std::size_t step = mSpan.backed < kLargestStep ? mSpan.backed : kLargestStep;
    std::size_t wanted = mSpan.backed + step;
    if (wanted < needed)
        wanted = needed;
    if (wanted > kBytes)
        wanted = kBytes;
    // Under an address-space limit the whole step may not fit where the cells asked for do.
    if (!region_spans::extend(mSpan, wanted) && !region_spans::extend(mSpan, needed))
        return false;
    mLimit = mBase + mSpan.backed / sizeof(Variable);
    return true;
}

void ValueRegion::releaseUnused() noexcept {
    const std::size_t page = pageSize();
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(top()) + page - 1) & ~(page - 1);
    // No window open: no stack holds the backed end, and the region may come back down to its
    // first cells (the calls in place read it anew when they open from a frame).
    if (!mInnermost) {
        region_spans::shrink(mSpan, kFirstBytes);
        mLimit = mBase + mSpan.backed / sizeof(Variable);
    }
    const auto end = reinterpret_cast<std::uintptr_t>(mLimit);
    // The cells above the top hold nothing: their pages come back zeroed when touched again.
    if (from < end)
        ::madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
}

void EvaluationStack::overflow() {
    if (!isOpen())
        assertion_failed(__FILE__, __LINE__, "evaluation stack open");
    // The region grew since the window opened (an inner one grew it), or grows now.
    if (mLimit == mRegion.mLimit && !mRegion.reach(mEnd, 1))
        regionFull();
    mLimit = mRegion.mLimit;
}

void EvaluationStack::openApart(EvaluationStack* outer, Variable* floor, std::size_t arguments,
                                std::size_t parameters, std::size_t variables) {
    Variable* const block = static_cast<Variable*>(::operator new(variables * sizeof(Variable), std::nothrow));
    if (!block)
        regionFull();
    const std::size_t moved = arguments < parameters ? arguments : parameters;
    for (std::size_t i = 0; i < moved; ++i)
        ::new (static_cast<void*>(block + i)) Variable(std::move(floor[i]));
    for (std::size_t i = moved; i < variables; ++i)
        ::new (static_cast<void*>(block + i)) Variable();
    // The count cell under the arguments holds nothing to destroy.
    for (std::size_t i = 0; i < arguments; ++i)
        floor[i].~Variable();
    if (outer)
        outer->mEnd = floor;
    mOuter = outer;
    mApart = mFloor = block;
    mApartCount = variables;
    mBegin = mEnd = floor;
    mLimit = mRegion.mLimit;
    mRegion.mInnermost = this;
}

void EvaluationStack::freeApart() noexcept {
    for (std::size_t i = 0; i < mApartCount; ++i)
        mApart[i].~Variable();
    ::operator delete(mApart);
    mApart = nullptr;
    mApartCount = 0;
    mFloor = mBegin;
}

void EvaluationStack::regionFull() {
    Log::e(LogType::Runtime, u"Engine exec : Evaluation Stack Overflow");
    throw exceptions::SYS::Script_StackOverFlow();
}

} // namespace jex::vm
