#include "class_support.h"
#include "dump_reader.h"
#include "support/log_capture.h"

#include <jexrt/objects/builtin_class_object.h>
#include <jexrt/objects/builtin_method_reference.h>
#include <jexrt/objects/builtin_simple_object.h>
#include <jexrt/runtime/core_dump.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;
using jex::objects::builtin::ClassObject;
using jex::objects::builtin::MethodReference;
using jex::objects::builtin::SimpleObject;

namespace {

const symbol_t& kInvoke() {
    return symbol_t::fromStringLiteral(u"<invoke>", 8);
}

Bytes littleEndian(std::uint64_t value, std::size_t size) {
    Bytes bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
    return bytes;
}

// Calls a method reference the way the virtual machine does: through its "<invoke>".
Variant call(const Reference::Local<IJEXObject>& reference, std::vector<Variant>&& arguments) {
    const Method::Accessor invoke = reference->method(kInvoke(), -1);
    EXPECT_TRUE(invoke);
    return invoke.invoke(std::move(arguments), false);
}

bool flag(const Reference::Local<IJEXObject>& reference, const char16_t* name) {
    return reference->property(sym(name), -1).get().toBoolean();
}

// Warnings of the Runtime category while it lives.
class RuntimeWarnings {
public:
    RuntimeWarnings() : mSaved(Log::getLogLevel(LogType::Runtime)) {
        Log::setLogLevel(LogType::Runtime, LogLevel::Debug);
        Log::addLogger(&mSink);
    }
    ~RuntimeWarnings() {
        Log::removeLogger(&mSink);
        Log::setLogLevel(LogType::Runtime, mSaved);
    }
    std::vector<QString> lines() const { return mSink.find(LogLevel::Warning, LogType::Runtime, QString()); }

private:
    CaptureSink mSink;
    LogLevel mSaved;
};

// The builtin classes a method reference meets, and a class T::Target with a constant
// member method "add" (sums its integer arguments), a member method "fail" (throws) and a
// static method "make".
class MethodReferenceTest : public ClassModelTest {
protected:
    MethodReferenceTest()
        : classOfClasses(manager().get(ClassObject::spec())),
          simple(manager().get(SimpleObject::spec())),
          referenceClass(manager().get(MethodReference::spec())),
          target(defineTarget()),
          object(ClassModelTest::object(target)) {}

    const Class& defineTarget() {
        std::unique_ptr<Class> cls = make(SpecDraft(u"T::Target")
                                              .method(u"add", MethodModifier::Constant)
                                              .method(u"fail")
                                              .staticMethod(u"make"));
        cls->registerMemberMethod(sym(u"add"), ApiVersion::undefined,
                                  [](IJEXObject* self, std::vector<Variant>&& arguments) {
                                      static_cast<ProbeObject*>(self)->calls.push_back("add");
                                      long long sum = 0;
                                      for (const Variant& argument : arguments)
                                          sum += argument.toInteger();
                                      return Variant(Primitive::Integer(sum));
                                  },
                                  NodeType::Normal);
        cls->registerMemberMethod(
            sym(u"fail"), ApiVersion::undefined,
            [](IJEXObject*, std::vector<Variant>&&) -> Variant {
                throw exceptions::SYS::General_UnknownError(string_t(u"from fail"));
            },
            NodeType::Normal);
        cls->registerStaticMethod(sym(u"make"), ApiVersion::undefined, [](ActorContext&, std::vector<Variant>&&) {
            return Variant(Primitive::String(string_t(u"made")));
        });
        return manager().registerClass(std::move(cls), false);
    }

    Reference::Local<IJEXObject> referenceTo(const char16_t* method) {
        return MethodReference::create(context(), object, object->method(sym(method), -1));
    }

    Reference::Local<IJEXObject> staticReference() {
        const Reference::Local<IJEXObject> classObject =
            Reference::Local<ClassObject>::make(context(), classOfClasses, target);
        return MethodReference::create(context(), classObject, target.findStaticMethod(sym(u"make")));
    }

    std::uint64_t strongCountOf(const Reference::Local<IJEXObject>& o) {
        return context().referenceManager().getStrongReferencedCount(o.handleId());
    }

    const Class& classOfClasses;
    const Class& simple;
    const Class& referenceClass;
    const Class& target;
    const Reference::Local<IJEXObject> object;
};

TEST_F(MethodReferenceTest, MemberMethodRunsOnItsTarget) {
    const auto reference = referenceTo(u"add");
    EXPECT_EQ(str(reference->name().str()), "add");
    EXPECT_EQ(str(reference->cls().name().str()), "__builtin::__MethodReference");
    EXPECT_EQ(&reference->cls(), &referenceClass);
    EXPECT_TRUE(reference->rawSubType().empty());

    EXPECT_EQ(call(reference, {Variant(Primitive::Integer(2)), Variant(Primitive::Integer(40))}).toInteger(), 42);
    EXPECT_EQ(call(reference, {}).toInteger(), 0);
    EXPECT_EQ(as(object).calls, (std::vector<std::string>{"add", "add"}));
}

TEST_F(MethodReferenceTest, InvokerFlagsFollowTheReferencedMethod) {
    struct Case {
        const char* what;
        Reference::Local<IJEXObject> reference;
        bool isStatic;
        bool isConst;
    };
    const Case cases[] = {
        {"constant member", referenceTo(u"add"), false, true},
        {"plain member", referenceTo(u"fail"), false, false},
        {"static", staticReference(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(flag(c.reference, u"<is_static_invoker>"), c.isStatic);
        EXPECT_EQ(flag(c.reference, u"<is_const_invoker>"), c.isConst);
        const Method::Accessor invoke = c.reference->method(kInvoke(), -1);
        EXPECT_EQ(invoke.isStatic(), c.isStatic) << "an accessor on the reference reports as the method does";
        EXPECT_EQ(invoke.isConstant(), c.isConst);
    }
}

TEST_F(MethodReferenceTest, StaticMethodRunsWithTheClassObjectAsTarget) {
    const auto reference = staticReference();
    EXPECT_EQ(str(reference->name().str()), "make");
    EXPECT_EQ(call(reference, {}).toQString(), QStringLiteral("made"));
}

TEST_F(MethodReferenceTest, ExceptionsOfTheMethodPassUnchanged) {
    const auto reference = referenceTo(u"fail");
    try {
        call(reference, {});
        ADD_FAILURE() << "the method's exception reaches the caller";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_General_UnknownError(e)) << e.what();
    }
}

TEST_F(MethodReferenceTest, KeepsItsTargetAlive) {
    const std::uint64_t before = strongCountOf(object);
    {
        const auto reference = referenceTo(u"add");
        EXPECT_EQ(strongCountOf(object), before + 1);
    }
    context().referenceManager().fullGC(false);
    EXPECT_EQ(strongCountOf(object), before) << "collecting the reference releases its target";
}

TEST_F(MethodReferenceTest, CallWithoutTargetLogsAndGivesNull) {
    const auto reference = MethodReference::create(context(), {}, object->method(sym(u"add"), -1));
    RuntimeWarnings warnings;
    Variant result;
    EXPECT_NO_THROW(result = call(reference, {Variant(Primitive::Integer(1))}));
    EXPECT_TRUE(result.isNullReference());
    EXPECT_EQ(warnings.lines(), (std::vector<QString>{QStringLiteral("destroyed method call : 'add'")}));
    EXPECT_TRUE(as(object).calls.empty());
}

TEST_F(MethodReferenceTest, CloneOfALiveReferenceIsANewReferenceToTheSameMethod) {
    const auto reference = referenceTo(u"add");
    const auto copy = reference->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.handleId(), reference.handleId());
    const auto& typed = dynamic_cast<const MethodReference&>(*copy);
    EXPECT_EQ(typed.targetId(), object.handleId());
    EXPECT_EQ(typed.accessor().member(), object->method(sym(u"add"), -1).member());
    EXPECT_EQ(str(copy->name().str()), "add");
    EXPECT_EQ(call(copy, {Variant(Primitive::Integer(5))}).toInteger(), 5);
    EXPECT_FALSE(copy->getParent());
    EXPECT_FALSE(reference->getParent());
}

TEST_F(MethodReferenceTest, CloneWithoutTargetIsBareAndOnlyLogsWhenCalled) {
    const auto orphan = MethodReference::create(context(), {}, object->method(sym(u"add"), -1));
    const auto copy = orphan->clone();
    ASSERT_TRUE(copy);
    const auto& typed = dynamic_cast<const MethodReference&>(*copy);
    EXPECT_TRUE(typed.targetId().empty());
    EXPECT_FALSE(typed.accessor());
    EXPECT_EQ(str(copy->name().str()), "add");
    EXPECT_FALSE(flag(copy, u"<is_const_invoker>"));
    EXPECT_TRUE(flag(copy, u"<is_static_invoker>"));

    RuntimeWarnings warnings;
    EXPECT_TRUE(call(copy, {}).isNullReference());
    EXPECT_EQ(warnings.lines().size(), 1u);
}

TEST_F(MethodReferenceTest, StaysOutsideTheObjectTree) {
    const auto reference = referenceTo(u"add");
    const auto parent = simple.allocate(sym(u"p"), symbol_t());
    try {
        parent->appendChild(reference, sym(u"renamed"), Handle::Id());
        ADD_FAILURE() << "a method reference takes no parent";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_UnsupportedChildType(e)) << e.what();
    }
    EXPECT_FALSE(reference->getParent());
    EXPECT_EQ(str(reference->name().str()), "add");
    EXPECT_TRUE(parent->getChildren(IJEXObject::EnumChildrenMode::None).empty());

    reference->_setName(sym(u"other"));
    reference->_setParent(parent);
    EXPECT_EQ(str(reference->name().str()), "add");
    EXPECT_FALSE(reference->getParent());

    EXPECT_FALSE(reference->getChild(sym(u"x")));
    EXPECT_FALSE(reference->removeChild(sym(u"x")));
    EXPECT_FALSE(reference->removeChild(object.handleId()));
    EXPECT_TRUE(reference->getChildren(IJEXObject::EnumChildrenMode::None).empty());
    EXPECT_EQ(reference->getArrayElementIndex(), -1);
    EXPECT_FALSE(reference->setMonitorable());
    EXPECT_FALSE(reference->isMonitorable());
    EXPECT_FALSE(reference->isClassInstance());
    try {
        reference->appendChild(parent, sym(u"x"), Handle::Id());
        ADD_FAILURE() << "a method reference takes no children";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonChildAppendableObject(e)) << e.what();
    }
}

TEST_F(MethodReferenceTest, NeverMarshalled) {
    const auto reference = referenceTo(u"add");
    Parcel parcel;
    for (const auto& attempt : std::vector<std::function<void()>>{[&] { (void)reference->marshal(); },
                                                                   [&] { reference->unmarshal(parcel); }}) {
        try {
            attempt();
            ADD_FAILURE() << "refused";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ObjectAccess_NonMarshallableObject(e)) << e.what();
        }
    }
}

TEST_F(MethodReferenceTest, VisibleMembersAreThoseOfItsClass) {
    const auto reference = referenceTo(u"add");
    EXPECT_EQ(reference->enumVisibleMethods().count(kInvoke()), 1u);
    EXPECT_EQ(reference->enumVisibleProperties().size(), 2u);
    EXPECT_FALSE(reference->method(sym(u"add"), -1)) << "the referenced method is no member of the reference";
}

TEST_F(MethodReferenceTest, DumpHasNoParentItem) {
    const auto reference = referenceTo(u"add");
    const std::vector<Chunk> chunks = dumpChunks(context(), [&](Dump& dump) {
        dump.issueClassNumber(qn(u"T::Target"));
        dump.issueClassNumber(qn(u"__builtin::__MethodReference"));
        reference->coreDump(dump);
    });
    ASSERT_EQ(chunks.size(), 1u);
    const Chunk& head = chunks.front();
    EXPECT_EQ(head.kind, ObjectDumpFXSection::kKind);
    EXPECT_EQ(head.tagOrder, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(head.field(1).value, littleEndian(reference.handleId().id(), 8));
    EXPECT_EQ(head.field(2).value, littleEndian(2, 4));
    EXPECT_EQ(head.field(3).value, Bytes{});
    EXPECT_EQ(head.field(4).value, littleEndian(0, 4));
    EXPECT_EQ(head.field(5).text(), QStringLiteral("add"));
}

} // namespace
