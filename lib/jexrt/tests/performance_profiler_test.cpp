#include "class_support.h"

#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/performance_profiler.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace jex::test {
namespace {

using profiler::call_time::Data;
using profiler::call_time::PerClassKey;
using profiler::call_time::PerInstanceKey;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(CallTimeData, StartsEmptyAndAddsCallsInWholeMicroseconds) {
    Data data;
    EXPECT_EQ(data.count, 0);
    EXPECT_EQ(data.total, 0);
    EXPECT_EQ(data.max, kMin);
    EXPECT_EQ(data.min, kMax);
    data.add(5);
    EXPECT_EQ(data.max, data.min) << "one call: max equals min";
    data.add(2);
    data.add(9);
    EXPECT_EQ(data.count, 3);
    EXPECT_EQ(data.total, 16);
    EXPECT_EQ(data.max, 9);
    EXPECT_EQ(data.min, 2);

    Data other;
    other.add(20);
    Data empty;
    data += other;
    data += empty;
    EXPECT_EQ(data.count, 4);
    EXPECT_EQ(data.total, 36);
    EXPECT_EQ(data.max, 20);
    EXPECT_EQ(data.min, 2);
}

// Two classes with a method each and a static method; objects made from them.
class Profiler : public ClassModelTest {
protected:
    Profiler()
        : mFirst(define(SpecDraft(u"T::First").method(u"run").staticMethod(u"make"))),
          mSecond(define(SpecDraft(u"T::Second").method(u"run"))) {}

    PerformanceProfiler& profiler() { return context().profiler(); }
    static Variant call(const Reference::Local<IJEXObject>& object, const char16_t* method) {
        return object->method(sym(method), -1).invoke({}, false);
    }
    Variant callStatic(const Class& cls, const char16_t* method) {
        return cls.findStaticMethod(sym(method), -1).invoke({}, false);
    }
    Data record(const Reference::Local<IJEXObject>& object, const char16_t* method) {
        const auto records = profiler().saveCallTimePerInstance();
        const auto found = records.find(PerInstanceKey(*object, sym(method)));
        return found == records.end() ? Data() : found->second;
    }

    const Class& mFirst;
    const Class& mSecond;
};

TEST_F(Profiler, OffByDefaultAndCallsLeaveNoRecord) {
    EXPECT_FALSE(profiler().callTimeProfilingEnabled());
    EXPECT_EQ(context().callTimeProfiler(), nullptr);
    const auto object = this->object(mFirst);
    call(object, u"run");
    callStatic(mFirst, u"make");
    profiler().addCallTime(*object, sym(u"run"), 5000);
    EXPECT_TRUE(profiler().saveCallTimePerInstance().empty());
}

TEST_F(Profiler, MethodCallsAreTimedPerObjectAndStaticCallsUnderTheClassInstance) {
    const auto a = object(mFirst);
    const auto b = object(mFirst);
    profiler().startCallTimeProfiling(true);
    EXPECT_EQ(context().callTimeProfiler(), &profiler());
    EXPECT_EQ(call(a, u"run").getPrimitive(), Primitive::String(u"First")) << "the call still returns its result";
    call(a, u"RUN");
    call(b, u"run");
    callStatic(mFirst, u"make");

    EXPECT_EQ(record(a, u"run").count, 2);
    EXPECT_EQ(record(b, u"run").count, 1);
    const auto classInstance =
        context().objectManager().findPermanentReference(PermanentReferenceType::ClassInstance, mFirst.name());
    ASSERT_FALSE(classInstance.empty());
    const auto records = profiler().saveCallTimePerInstance();
    EXPECT_EQ(records.size(), 3u);
    const auto statics = records.find(PerInstanceKey(mFirst, sym(u"make")));
    ASSERT_NE(statics, records.end());
    EXPECT_EQ(statics->first.objectId().id(), classInstance.handleId().id());
    EXPECT_EQ(statics->first.path(), mFirst.name().str());
    EXPECT_EQ(statics->second.count, 1);
    for (const auto& [key, data] : records)
        EXPECT_LE(data.min, data.max);
}

TEST_F(Profiler, DurationsCountInTruncatedMicroseconds) {
    const auto object = this->object(mFirst);
    profiler().startCallTimeProfiling(true);
    struct Case {
        std::int64_t nanos;
        std::int64_t count, total, max, min;
    };
    const Case cases[] = {
        {999, 1, 0, 0, 0},     // under a microsecond: counted, adds nothing
        {2500, 2, 2, 2, 0},    // truncated to 2
        {1000, 3, 3, 2, 0},
        {7999, 4, 10, 7, 0},
    };
    for (const Case& c : cases) {
        profiler().addCallTime(*object, sym(u"run"), c.nanos);
        const Data data = record(object, u"run");
        SCOPED_TRACE(c.nanos);
        EXPECT_EQ(data.count, c.count);
        EXPECT_EQ(data.total, c.total);
        EXPECT_EQ(data.max, c.max);
        EXPECT_EQ(data.min, c.min);
    }
}

TEST_F(Profiler, StopKeepsRecordsAndStartClearsOnlyWhenAsked) {
    const auto object = this->object(mFirst);
    profiler().startCallTimeProfiling(true);
    profiler().addCallTime(*object, sym(u"run"), 3000);
    profiler().stopCallTimeProfiling();
    EXPECT_EQ(context().callTimeProfiler(), nullptr);
    profiler().addCallTime(*object, sym(u"run"), 3000);
    EXPECT_EQ(record(object, u"run").count, 1) << "off: nothing added";

    profiler().startCallTimeProfiling(false);
    profiler().addCallTime(*object, sym(u"run"), 3000);
    EXPECT_EQ(record(object, u"run").count, 2) << "counting on into the same record";

    profiler().startCallTimeProfiling(true);
    EXPECT_TRUE(profiler().saveCallTimePerInstance().empty());

    profiler().addCallTime(*object, sym(u"run"), 3000);
    profiler().dispose();
    EXPECT_FALSE(profiler().callTimeProfilingEnabled());
    EXPECT_EQ(context().callTimeProfiler(), nullptr);
    EXPECT_TRUE(profiler().saveCallTimePerInstance().empty());
}

TEST_F(Profiler, PerClassSummarySumsObjectsOfOneClassOnly) {
    const auto a = object(mFirst);
    const auto b = object(mFirst);
    const auto c = object(mSecond);
    profiler().startCallTimeProfiling(true);
    profiler().addCallTime(*a, sym(u"run"), 4000);
    profiler().addCallTime(*b, sym(u"run"), 1000);
    profiler().addCallTime(*b, sym(u"run"), 6000);
    profiler().addCallTime(*c, sym(u"run"), 9000);
    profiler().addCallTime(*a, sym(u"other"), 2000);

    const auto perClass = profiler().saveCallTimePerClass();
    ASSERT_EQ(perClass.size(), 3u);
    const Data first = perClass.at(PerClassKey(mFirst, sym(u"run")));
    EXPECT_EQ(first.count, 3);
    EXPECT_EQ(first.total, 11);
    EXPECT_EQ(first.max, 6);
    EXPECT_EQ(first.min, 1);
    const Data second = perClass.at(PerClassKey(mSecond, sym(u"run")));
    EXPECT_EQ(second.count, 1);
    EXPECT_EQ(second.total, 9);
    EXPECT_EQ(perClass.at(PerClassKey(mFirst, sym(u"other"))).count, 1);
}

TEST_F(Profiler, KeysCompareByObjectAndNameAlone) {
    const auto a = object(mFirst);
    const auto b = object(mFirst);
    EXPECT_EQ(PerInstanceKey(*a, sym(u"run")), PerInstanceKey(*a, sym(u"RUN")));
    EXPECT_NE(PerInstanceKey(*a, sym(u"run")), PerInstanceKey(*b, sym(u"run")));
    EXPECT_NE(PerInstanceKey(*a, sym(u"run")), PerInstanceKey(*a, sym(u"other")));
    EXPECT_EQ(PerInstanceKey(*a, sym(u"run")).hash(), PerInstanceKey(*a, sym(u"RUN")).hash());
    EXPECT_EQ(PerClassKey(mFirst, sym(u"run")), PerClassKey(mFirst, sym(u"Run")));
    EXPECT_NE(PerClassKey(mFirst, sym(u"run")), PerClassKey(mSecond, sym(u"run")));
    EXPECT_EQ(&PerInstanceKey(*a, sym(u"run")).cls(), &mFirst);
}

} // namespace
} // namespace jex::test
