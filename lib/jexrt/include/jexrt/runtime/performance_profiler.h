#pragma once

// Call-time profiling of one actor: while it is on, every script method call reports how long
// it took, and the profiler keeps the statistics per object and method. The debugger switches
// it on and off and collects the records.

#include <jexrt/runtime/actor_service.h>
#include <jexrt/runtime/handle.h>

#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace jex {

class Class;
class IJEXObject;

namespace profiler::call_time {

// The statistics of one record; times in microseconds.
struct Data {
    std::int64_t count = 0;
    std::int64_t total = 0;
    std::int64_t max = std::numeric_limits<std::int64_t>::min();
    std::int64_t min = std::numeric_limits<std::int64_t>::max();

    // One call of that many microseconds.
    void add(std::int64_t micros) noexcept;
    Data& operator+=(const Data& other) noexcept;
};

// One method of one object: equal by the object's handle serial and the method name; class
// and path are those of the call that made the record.
class PerInstanceKey {
public:
    PerInstanceKey(const IJEXObject& object, const symbol_t& funcName);
    // A static call, recorded under the class's class instance object, which must exist.
    PerInstanceKey(const Class& cls, const symbol_t& funcName);

    const Class& cls() const;
    const Handle::Id& objectId() const noexcept { return mObjectId; }
    const symbol_t& funcName() const noexcept { return mFuncName; }
    const string_t& path() const noexcept { return mPath; }

    std::size_t hash() const noexcept { return mFuncName.hash() ^ static_cast<std::size_t>(mObjectId.id()); }
    bool operator==(const PerInstanceKey& other) const noexcept {
        return mObjectId.id() == other.mObjectId.id() && mFuncName == other.mFuncName;
    }
    bool operator!=(const PerInstanceKey& other) const noexcept { return !(*this == other); }

    struct Hasher {
        std::size_t operator()(const PerInstanceKey& key) const noexcept { return key.hash(); }
    };

private:
    const Class* mCls;
    Handle::Id mObjectId;
    symbol_t mFuncName;
    string_t mPath;
};

// One method of one class.
class PerClassKey {
public:
    PerClassKey(const Class& cls, const symbol_t& funcName) noexcept : mCls(&cls), mFuncName(funcName) {}

    const Class& cls() const;
    const symbol_t& funcName() const noexcept { return mFuncName; }

    std::size_t hash() const noexcept { return mFuncName.hash() ^ reinterpret_cast<std::size_t>(mCls); }
    bool operator==(const PerClassKey& other) const noexcept {
        return mCls == other.mCls && mFuncName == other.mFuncName;
    }
    bool operator!=(const PerClassKey& other) const noexcept { return !(*this == other); }

    struct Hasher {
        std::size_t operator()(const PerClassKey& key) const noexcept { return key.hash(); }
    };

private:
    const Class* mCls;
    symbol_t mFuncName;
};

using PerInstanceMap = std::unordered_map<PerInstanceKey, Data, PerInstanceKey::Hasher>;
using PerClassMap = std::unordered_map<PerClassKey, Data, PerClassKey::Hasher>;

} // namespace profiler::call_time

class PerformanceProfiler final : public ActorService {
public:
    static constexpr ActorServiceKind kServiceKind = ActorServiceKind::PerformanceProfiler;

    explicit PerformanceProfiler(ActorContext& context) : ActorService(context) {}
    ~PerformanceProfiler() override;

    void setup() override {}
    // Switches profiling off and forgets the records.
    void dispose() override;

    // Switches profiling on, after forgetting the records when asked.
    void startCallTimeProfiling(bool clear);
    // Switches profiling off; the records stay.
    void stopCallTimeProfiling();
    bool callTimeProfilingEnabled() const noexcept { return mEnabled; }

    // One call of the method on the object, or (static) on the class; durations in
    // nanoseconds. Nothing while profiling is off.
    void addCallTime(const IJEXObject& object, const symbol_t& funcName, std::int64_t nanos);
    void addCallTime(const Class& cls, const symbol_t& funcName, std::int64_t nanos);

    profiler::call_time::PerInstanceMap saveCallTimePerInstance() const { return mCallTimes; }
    // The records summed per class and method.
    profiler::call_time::PerClassMap saveCallTimePerClass() const;

private:
    void setEnabled(bool enabled) noexcept;

    bool mEnabled = false;
    profiler::call_time::PerInstanceMap mCallTimes;
};

} // namespace jex
