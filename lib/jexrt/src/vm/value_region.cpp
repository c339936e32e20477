#include <jexrt/vm/value_region.h>

#include <jexrt/vm/evaluation_stack.h>

#include <jexrt/exceptions/sys_errors.h>

#include <jex/logging/log.h>
#include <jex/types/assert.h>

#include <sys/mman.h>

#include <new>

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

void EvaluationStack::overflow() const {
    if (!isOpen())
        assertion_failed(__FILE__, __LINE__, "evaluation stack open");
    regionFull();
}

void EvaluationStack::regionFull() {
    Log::e(LogType::Runtime, u"Engine exec : Evaluation Stack Overflow");
    throw exceptions::SYS::Script_StackOverFlow();
}

} // namespace jex::vm
