#include <jexrt/runtime/performance_profiler.h>

#include <jexrt/interfaces/interface.h>
#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/object_manager.h>

#include <jex/types/assert.h>

#include <algorithm>

namespace jex {

namespace profiler::call_time {

void Data::add(std::int64_t micros) noexcept {
    ++count;
    total += micros;
    max = std::max(max, micros);
    min = std::min(min, micros);
}

Data& Data::operator+=(const Data& other) noexcept {
    count += other.count;
    total += other.total;
    max = std::max(max, other.max);
    min = std::min(min, other.min);
    return *this;
}

PerInstanceKey::PerInstanceKey(const IJEXObject& object, const symbol_t& funcName)
    : mCls(&object.cls()), mObjectId(object.handleId()), mFuncName(funcName), mPath(object.makePathName(false)) {}

PerInstanceKey::PerInstanceKey(const Class& cls, const symbol_t& funcName)
    : mCls(&cls),
      mObjectId(cls.context()
                    .objectManager()
                    .findPermanentReference(PermanentReferenceType::ClassInstance, cls.name())
                    .handleId()),
      mFuncName(funcName), mPath(cls.name().str()) {
    JEX_ASSERT(!mObjectId.empty());
}

const Class& PerInstanceKey::cls() const {
    JEX_ASSERT(mCls);
    return *mCls;
}

const Class& PerClassKey::cls() const {
    JEX_ASSERT(mCls);
    return *mCls;
}

} // namespace profiler::call_time

using namespace profiler::call_time;

PerformanceProfiler::~PerformanceProfiler() {
    setEnabled(false);
}

void PerformanceProfiler::dispose() {
    setEnabled(false);
    mCallTimes.clear();
}

// The engine's call road tests one byte for all its slow reasons, this one among them. Only
// these two tell it: the engine lives while scripts run, and is gone when the profiler ends.
void PerformanceProfiler::startCallTimeProfiling(bool clear) {
    if (clear)
        mCallTimes.clear();
    setEnabled(true);
    context().engine().noteCallTimeProfiling(true);
}

void PerformanceProfiler::stopCallTimeProfiling() {
    setEnabled(false);
    context().engine().noteCallTimeProfiling(false);
}

// Method calls ask the context, not the profiler, whether to time themselves: one pointer
// test when profiling is off.
void PerformanceProfiler::setEnabled(bool enabled) noexcept {
    mEnabled = enabled;
    context().mCallTimeProfiler = enabled ? this : nullptr;
}

void PerformanceProfiler::addCallTime(const IJEXObject& object, const symbol_t& funcName, std::int64_t nanos) {
    if (!mEnabled)
        return;
    mCallTimes[PerInstanceKey(object, funcName)].add(nanos / 1000);
}

void PerformanceProfiler::addCallTime(const Class& cls, const symbol_t& funcName, std::int64_t nanos) {
    if (!mEnabled)
        return;
    mCallTimes[PerInstanceKey(cls, funcName)].add(nanos / 1000);
}

PerClassMap PerformanceProfiler::saveCallTimePerClass() const {
    PerClassMap perClass;
    for (const auto& [key, data] : mCallTimes)
        perClass[PerClassKey(key.cls(), key.funcName())] += data;
    return perClass;
}

PerformanceProfiler& ActorContext::profiler() const {
    return service<PerformanceProfiler>();
}

namespace {
const ActorServiceRegistry::Registrar kPerformanceProfilerRegistrar(ActorServiceKind::PerformanceProfiler, [](ActorContext& context) {
    return std::make_unique<PerformanceProfiler>(context);
});
} // namespace

} // namespace jex
