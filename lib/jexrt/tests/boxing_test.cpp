#include "core_classes_support.h"

#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/interfaces/event_interface.h>
#include <jexrt/interfaces/exception_interface.h>
#include <jexrt/runtime/typeinfo.h>

#include <gtest/gtest.h>

#include <string>

using namespace jex;
using namespace jex::test;

namespace {

using Core = CoreClasses;
std::string className(const Reference::Local<IJEXObject>& object) { return Core::className(object); }
std::string held(const Reference::Local<IJEXObject>& object) { return Core::held(object); }

class Boxing : public ClassModelTest {
protected:
    explicit Boxing(ContextOptions options = ContextOptions::None) : ClassModelTest(options) {
        Core::registerAll(context());
    }
};

class CompatBoxing : public Boxing {
protected:
    CompatBoxing() : Boxing(ContextOptions::CompatMode) {}
};

TEST_F(Boxing, ValueFactoriesMakeTheCoreClassWithTheValue) {
    const auto number = context().makeNumberObject(2.5);
    EXPECT_EQ(className(number), "JEX::Common::Core::Number");
    EXPECT_EQ(held(number), "(number)'2.5'");
    // The unboxed value comes through the class's default property.
    EXPECT_EQ(Variant(number).toNumber(), 2.5);

    EXPECT_EQ(className(context().makeFixedObject(fixed_t::fromNumber(1.5))), "JEX::Common::Core::Fixed");
    EXPECT_EQ(className(context().makeDateObject(date_t())), "JEX::Common::Core::Date");
    EXPECT_EQ(held(context().makeStringObject(string_t(u"abc"))), "(string)'abc'");
    EXPECT_EQ(className(context().makeNativeStringObject(std::string("abc"))), "JEX::Common::Core::NativeString");
    EXPECT_EQ(held(context().makeNativeStringObject(std::string("abc"))), "(native_string)'abc'");
    EXPECT_EQ(className(context().makeBinaryObject(binary_t())), "JEX::Common::Core::ByteArray");
    EXPECT_EQ(className(context().makeArrayObject()), "JEX::Common::Core::Array");
    EXPECT_EQ(className(context().makeMapObject()), "JEX::Common::Core::Map");
    EXPECT_EQ(className(context().makeRecordObject()), "JEX::Common::Core::Record");
    EXPECT_TRUE(ArrayObject::of(context().makeArrayObject().get()).elements.empty());
}

TEST_F(CompatBoxing, CompatibilityModeMakesThePreviousGenerationsClasses) {
    EXPECT_EQ(className(context().makeNumberObject(2.5)), "JEX::Compatible::V51::System::Number");
    EXPECT_EQ(className(context().makeStringObject(string_t(u"a"))), "JEX::Compatible::V51::System::UString");
    EXPECT_EQ(className(context().makeNativeStringObject(std::string("a"))), "JEX::Compatible::V51::System::String");
    EXPECT_EQ(className(context().makeArrayObject()), "JEX::Common::Core::Array");
}

TEST_F(Boxing, NativeStringsAreStringsBeforeApiVersionFour) {
    BootedActor old(ContextOptions::None, ApiVersion(3));
    Core::registerAll(old.context());
    const auto text = old.context().makeNativeStringObject(std::string("a"));
    EXPECT_EQ(className(text), "JEX::Common::Core::String");
    EXPECT_EQ(held(text), "(native_string)'a'");
}

using BoxingWithoutCoreLibrary = ClassModelTest;

TEST_F(BoxingWithoutCoreLibrary, ValueFactoryThrowsClassNotFound) {
    try {
        context().makeNumberObject(1);
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e)) << e.what();
    }
}

struct BoxCase {
    const char* name;
    Variant value;
    TypeInfo declared;
    const char* cls;   // null: an empty reference
    const char* value_; // what the new object holds
};

TEST_F(Boxing, PrimitivesBoxByTheDeclaredValueClassOrTheirOwnKind) {
    const TypeInfo number = TypeInfo::NonNullable(qn(u"JEX::Common::Core::Number"));
    const TypeInfo date = TypeInfo::NonNullable(qn(u"JEX::Common::Core::Date"));
    const std::vector<BoxCase> cases = {
        {"integer, any object", Variant(Primitive::Integer(3)), TypeInfo::NonNullable(qname_t()),
         "JEX::Common::Core::Number", "(number)'3'"},
        {"integer, unrelated class", Variant(Primitive::Integer(3)), TypeInfo::Font(), "JEX::Common::Core::Number",
         "(number)'3'"},
        {"boolean", Variant(Primitive::True()), TypeInfo::Unspecified(), "JEX::Common::Core::Number", "(number)'1'"},
        {"text for Number", Variant(Primitive::String(string_t(u"12"))), number, "JEX::Common::Core::Number",
         "(number)'12'"},
        {"text for Date", Variant(Primitive::String(string_t(u"2024/01/02"))), date, "JEX::Common::Core::Date",
         nullptr},
        {"text for an array of Numbers", Variant(Primitive::String(string_t(u"12"))),
         TypeInfo::NonNullableArray(qn(u"JEX::Common::Core::Number")), "JEX::Common::Core::String",
         "(string)'12'"},
        {"null for Number", Variant(Primitive::Null()), number, nullptr, nullptr},
        {"void for any object", Variant(), TypeInfo::NonNullable(qname_t()), nullptr, nullptr},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ref = c.value.toReference(context(), c.declared);
        if (!c.cls) {
            EXPECT_FALSE(ref);
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(className(ref), c.cls);
        if (c.value_) {
            EXPECT_EQ(held(ref), c.value_);
        }
    }
}

TEST_F(Boxing, ObjectsOfAnotherValueClassAreBoxedAgain) {
    const TypeInfo number = TypeInfo::NonNullable(qn(u"JEX::Common::Core::Number"));
    const Variant string(context().makeStringObject(string_t(u"12")));
    const auto reboxed = string.toReference(context(), number);
    EXPECT_EQ(className(reboxed), "JEX::Common::Core::Number");
    EXPECT_EQ(held(reboxed), "(number)'12'");

    const Variant numberObject(context().makeNumberObject(4));
    EXPECT_EQ(numberObject.toReference(context(), number).get(), numberObject.object());
    // Classes that are no value classes leave the caller to judge the object.
    EXPECT_EQ(string.toReference(context(), TypeInfo::NonNullable(qn(u"JEX::Common::UI::Label"))).get(),
              string.object());
}

TEST_F(Boxing, MovedValueGivesUpItsReferenceAKeptOneStays) {
    Variant kept(context().makeStringObject(string_t(u"a")));
    IJEXObject* object = kept.object();
    EXPECT_EQ(kept.toReference(context(), TypeInfo::Unspecified()).get(), object);
    EXPECT_EQ(kept.object(), object);
    const auto taken = std::move(kept).toReference(context(), TypeInfo::Unspecified());
    EXPECT_EQ(taken.get(), object);
    EXPECT_TRUE(kept.isReference());
    EXPECT_EQ(kept.object(), nullptr);
}

class EventProbe : public ProbeObject, public IJEXEventObject {
public:
    using ProbeObject::ProbeObject;
    const symbol_t& eventName() const override { return name(); }
    void initEventName(const symbol_t& given) override { stored = Variant(Primitive::String(given.str())); }
    Reference::Local<IJEXObject> eventFrom() override { return source; }
    void updateEventFrom(const Reference::Local<IJEXObject>& from) override { source = from; }
    void addSpecialEventProperty(const symbol_t&, Variant&&, bool) override {}
    std::unordered_map<symbol_t, Variant> getAllSpecialEventProperty() override { return {}; }
    const Reference::Weak<IJEXObject>& eventPreviousHandled() const override { return previous; }
    void updatePreviousEventHandled(const Reference::Local<IJEXObject>& handler) override { previous.assign(handler); }
    Reference::Local<IJEXObject> source;
    Reference::Weak<IJEXObject> previous;
};

class ExceptionProbe : public ProbeObject, public IJEXExceptionObject {
public:
    using ProbeObject::ProbeObject;
    std::shared_ptr<jex_exception_info> exceptionInfo() override { return info; }
    void setExceptionInfo(const std::shared_ptr<jex_exception_info>& given) override { info = given; }
    std::shared_ptr<jex_exception_info> info;
};

// A class of that name whose "<init>" stores its argument, made by the factory of T.
template <typename T>
const Class& probeClass(ActorContext& context, const ClassSpec& spec) {
    std::unique_ptr<Class> cls = Class::make(
        context, spec,
        [](ActorContext& c, const Class& k, const symbol_t& subType) {
            return Reference::Local<IJEXObject>(Reference::Local<T>::make(c, k, subType));
        },
        {});
    cls->registerMemberMethod(
        sym(u"<init>"), ApiVersion(),
        [](IJEXObject* target, std::vector<Variant>&& args) {
            static_cast<ProbeObject*>(target)->calls.push_back("<init>");
            if (!args.empty())
                static_cast<ProbeObject*>(target)->stored = std::move(args.front());
            return Variant();
        },
        NodeType::Normal);
    return context.classManager().registerClass(std::move(cls), false);
}

TEST_F(Boxing, EventObjectsCarryTheirNameAndSource) {
    probeClass<EventProbe>(context(), keep(SpecDraft(u"JEX::Common::Core::Event").method(u"<init>")));
    const auto source = context().makeStringObject(string_t(u"raiser"));
    const auto event = context().makeEventObject(sym(u"onClick"), source);
    EXPECT_EQ(className(event), "JEX::Common::Core::Event");
    EXPECT_EQ(held(event), "(string)'onClick'");
    EXPECT_EQ(dynamic_cast<EventProbe&>(*event).source.get(), source.get());
    EXPECT_TRUE(as(event).calls.empty()) << "named by the event class, without a constructor call";
}

TEST_F(Boxing, ExceptionObjectsCarryTheRecordWithoutConstructor) {
    probeClass<ExceptionProbe>(context(), keep(SpecDraft(u"JEX::Common::Core::Exception").method(u"<init>")));
    const jex_exception error = exceptions::SYS::Task_Aborted();
    const auto object = context().makeExceptionObject(error.info());
    EXPECT_EQ(className(object), "JEX::Common::Core::Exception");
    EXPECT_EQ(dynamic_cast<ExceptionProbe&>(*object).info, error.info());
    EXPECT_TRUE(as(object).calls.empty());
}

class BoxingDeathTest : public Boxing {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(BoxingDeathTest, EventAndExceptionClassesMustImplementTheirInterfaces) {
    probeClass<ProbeObject>(context(), keep(SpecDraft(u"JEX::Common::Core::Event").method(u"<init>")));
    probeClass<ProbeObject>(context(), keep(SpecDraft(u"JEX::Common::Core::Exception").method(u"<init>")));
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            context().makeEventObject(sym(u"onClick"), {});
        },
        "assert\\(ev != nullptr\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            context().makeExceptionObject(exceptions::SYS::Task_Aborted().info());
        },
        "assert\\(e != nullptr\\) failed \\[class 'JEX::Common::Core::Exception' は IJEXExceptionObject を継承"
        "していないため例外オブジェクトとして使用できません\\]\\.");
}

} // namespace

