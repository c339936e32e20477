#include <jexrt/vm/value_region.h>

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

Variable* reserve() {
    void* range = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<Variable*>(range);
}

} // namespace

ValueRegion::ValueRegion() : mBase(reserve()), mLimit(mBase + kCells) {}

ValueRegion::~ValueRegion() {
    JEX_ASSERT(mInnermost == nullptr);
    ::munmap(mBase, kBytes);
}

const Variable* ValueRegion::top() const noexcept { return mInnermost ? mInnermost->end() : mBase; }

void ValueRegion::releaseUnused() noexcept {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(top()) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(mLimit);
    // The cells above the top hold nothing: their pages come back zeroed when touched again.
    if (from < end)
        ::madvise(reinterpret_cast<void*>(from), end - from, MADV_DONTNEED);
}

void EvaluationStack::overflow() const {
    if (!isOpen())
        assertion_failed(__FILE__, __LINE__, "evaluation stack open");
    regionFull();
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
