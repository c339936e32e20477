// Calls and property access through the member accessors: counts, conversions, validators,
// IDE suppression, notices and propagation to array elements.

#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/vm/call_arguments.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <new>
#include <string>

// Allocations of the calling thread are counted while a test asks for it, to show that a
// call through an accessor allocates nothing.
namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (tCounting)
        ++tAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The library's temporary buffers come from the nothrow form: it must pair with the delete above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (tCounting)
        ++tAllocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace jex;
using namespace jex::test;

namespace {

const PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

Variant integer(long long v) {
    return Variant(Primitive::Integer(v));
}
Variant text(const char16_t* v) {
    return Variant(Primitive::String(string_t(v)));
}

// The catalogue test that an exception passes, by running the statement.
template <typename Statement, typename Test>
std::string thrownBy(Statement&& statement, Test&& is) {
    try {
        statement();
    } catch (const jex_exception& e) {
        EXPECT_TRUE(is(e)) << str(e.message());
        return str(e.message());
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

class AccessorTest : public ClassModelTest {
protected:
    using ClassModelTest::ClassModelTest;

    // An object of cls that is the prototype of an array whose elements are the given
    // objects, in that order; the fixture keeps the array.
    Reference::Local<IJEXObject> prototypeWith(const Class& cls, std::vector<Reference::Local<IJEXObject>> elements) {
        Reference::Local<IJEXObject> prototype = object(cls);
        auto holder = Reference::Local<test::TreeArrayHolder>::make(context(), nullptr);
        holder->setPrototype(prototype.cast<test::TreeObject>());
        for (auto& element : elements)
            holder->appendArrayItem(std::move(element), ~std::uint64_t(0));
        mArrays.push_back(std::move(holder));
        return prototype;
    }

    std::vector<Reference::Local<test::TreeArrayHolder>> mArrays;
};

TEST_F(AccessorTest, ArgumentCountsAreChecked) {
    const Class& cls = define(SpecDraft(u"T::C").method(u"m", MethodModifier::None, 1, 2));
    Reference::Local<IJEXObject> o = object(cls);
    const Method::Accessor m = o->method(sym(u"m"), -1);

    EXPECT_EQ(thrownBy([&] { m.invoke({}, false); }, exceptions::SYS::is_MethodAccess_TooFewArgs),
              "MethodAccess_TooFewArgs(T::C, m)");
    EXPECT_EQ(thrownBy([&] { m.invoke({integer(1), integer(2), integer(3)}, false); },
                       exceptions::SYS::is_MethodAccess_TooManyArgs),
              "MethodAccess_TooManyArgs(T::C, m)");
    EXPECT_TRUE(as(o).calls.empty());
    m.invoke({integer(1)}, false);
    m.invoke({integer(1), integer(2)}, false);
    EXPECT_EQ(as(o).calls, (std::vector<std::string>{"C.m", "C.m"}));
}

TEST_F(AccessorTest, AccessorsWithoutMember) {
    const Class& cls = define(SpecDraft(u"T::C"));
    Reference::Local<IJEXObject> o = object(cls);
    const Method::Accessor unfoundMethod = o->method(sym(u"nope"), -1);
    const Property::Accessor unfoundProperty = o->property(sym(u"nope"), -1);

    EXPECT_EQ(thrownBy([&] { unfoundMethod.invoke({}, false); }, exceptions::SYS::is_MethodAccess_MethodNotFound),
              "MethodAccess_MethodNotFound(T::C, nope)");
    thrownBy([&] { Method::Accessor().invoke({}, false); }, exceptions::SYS::is_MethodAccess_InvalidAccessor);
    EXPECT_TRUE(unfoundProperty.get().isVoid());
    EXPECT_EQ(thrownBy([&] { unfoundProperty.set(integer(1), false); },
                       exceptions::SYS::is_PropertyAccess_PropertyNotFound),
              "PropertyAccess_PropertyNotFound(T::C, nope)");
    thrownBy([&] { Property::Accessor().set(integer(1), false); }, exceptions::SYS::is_PropertyAccess_InvalidAccessor);
    EXPECT_EQ(Property::Accessor().depth(), -1);

    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            unfoundMethod.spec();
        },
        "assert\\(mImpl != nullptr\\) failed");
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            unfoundProperty.validate(integer(1));
        },
        "assert\\(mImpl != nullptr\\) failed");
}

TEST_F(AccessorTest, ReadAndWriteAccess) {
    const Class& cls = define(SpecDraft(u"T::C")
                                  .property(u"ro", TypeInfo::Any(), PropertyModifier::Readable)
                                  .property(u"wo", TypeInfo::Any(), PropertyModifier::Writable));
    Reference::Local<IJEXObject> o = object(cls);
    EXPECT_EQ(thrownBy([&] { o->property(sym(u"wo"), -1).get(); },
                       exceptions::SYS::is_PropertyAccess_NonReadableProperty),
              "PropertyAccess_NonReadableProperty(T::C, wo)");
    EXPECT_EQ(thrownBy([&] { o->property(sym(u"ro"), -1).set(integer(1), false); },
                       exceptions::SYS::is_PropertyAccess_NonWritableProperty),
              "PropertyAccess_NonWritableProperty(T::C, ro)");
    o->property(sym(u"wo"), -1).set(integer(4), false);
    EXPECT_EQ(o->property(sym(u"ro"), -1).get().getInteger(), 4);
}

TEST_F(AccessorTest, ValuesAreFittedToDeclaredTypesAndValidated) {
    const Class& cls =
        define(SpecDraft(u"T::C")
                   .property(u"count", TypeInfo::Integer(), kReadWrite, Validator::Range(std::int64_t(0), 10))
                   .property(u"raw", TypeInfo::Integer(), kReadWrite | PropertyModifier::DisableSetterTypeCast,
                             Validator::TypeOf(Primitive::Type::String))
                   .method(u"answer", MethodModifier::None, 0, -1, TypeInfo::Integer()));
    Reference::Local<IJEXObject> o = object(cls);
    const Property::Accessor count = o->property(sym(u"count"), -1);

    count.set(text(u"7"), false);
    ASSERT_TRUE(as(o).stored.isInteger());
    EXPECT_EQ(as(o).stored.getInteger(), 7);
    EXPECT_EQ(thrownBy([&] { count.set(integer(11), false); }, exceptions::SYS::is_PropertyAccess_OutOfRange),
              "PropertyAccess_OutOfRange(T::C, count)");
    EXPECT_EQ(as(o).stored.getInteger(), 7);

    // The getter's value is fitted as well.
    as(o).stored = text(u"3");
    EXPECT_TRUE(count.get().isInteger());

    bool valid = true;
    EXPECT_EQ(count.estimate(text(u"12"), &valid).getInteger(), 12);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(count.validate(integer(10)));

    // Without the cast the setter and the validator see the text itself.
    o->property(sym(u"raw"), -1).set(text(u"abc"), false);
    EXPECT_TRUE(as(o).stored.isString());
    thrownBy([&] { o->property(sym(u"raw"), -1).set(integer(1), false); },
             exceptions::SYS::is_PropertyAccess_OutOfRange);

    // A method's result is fitted to its return type.
    EXPECT_TRUE(o->method(sym(u"answer"), -1).invoke({}, false).isInteger());
}

// A result that a method keeps as it is must be one that fitting would give back unchanged;
// every other result goes through the fitting.
TEST_F(AccessorTest, KeptResultsAreThoseThatFittingLeavesAsTheyAre) {
    std::vector<MethodSignature> overloads{MethodSignature::fromText(SignatureText{u"int ()", 6}),
                                           MethodSignature::fromText(SignatureText{u"string (int a)", 14})};
    SpecDraft draft(u"T::C");
    draft.method(u"any")
        .method(u"integer", MethodModifier::None, 0, -1, TypeInfo::Integer())
        .method(u"maybeInteger", MethodModifier::None, 0, -1, TypeInfo::Integer(true))
        .method(u"text", MethodModifier::None, 0, -1, TypeInfo::String())
        .method(u"nothing", MethodModifier::None, 0, -1, TypeInfo::Void())
        .method(u"primitive", MethodModifier::None, 0, -1, TypeInfo::Primitive());
    draft.memberMethods.emplace_back(ApiInfo(1), sym(u"overloaded"), MethodModifier::None, std::move(overloads),
                                     MethodSpec::ParamCandidates());
    // The same overloads as texts, parsed at the first call: kept alike.
    draft.memberMethods.emplace_back(ApiInfo(1), sym(u"overloadedText"), MethodModifier::None,
                                     std::vector<SignatureText>{{u"int ()", 6}, {u"string (int a)", 14}},
                                     MethodSpec::ParamCandidates());
    draft.memberMethods.emplace_back(ApiInfo(1), sym(u"integerText"), MethodModifier::None,
                                     SignatureText{u"int ()", 6}, MethodSpec::ParamCandidates());
    const Class& cls = define(draft);
    Reference::Local<IJEXObject> o = object(cls);

    const Variant objectValue(o);
    struct Row {
        const char16_t* method;
        Variant result;
        bool kept;
    };
    const Row rows[] = {
        {u"any", integer(1), true},
        {u"any", text(u"a"), true},
        {u"any", Variant(), true},
        {u"any", objectValue, true},
        {u"integer", integer(1), true},
        {u"integer", text(u"2"), false},
        {u"integer", Variant(Primitive::Number(1.5)), false},
        {u"integer", Variant(), false},
        {u"maybeInteger", integer(1), false},
        {u"maybeInteger", Variant(Primitive::Null()), false},
        {u"text", text(u"a"), true},
        {u"text", integer(1), false},
        {u"text", objectValue, false},
        {u"nothing", Variant(), true},
        {u"nothing", integer(1), false},
        {u"primitive", integer(1), false},
        {u"overloaded", integer(1), false},
        {u"overloaded", text(u"a"), false},
        {u"overloadedText", integer(1), false},
        {u"overloadedText", text(u"a"), false},
        {u"integerText", integer(1), true},
        {u"integerText", text(u"2"), false},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const Method::Accessor accessor = o->method(sym(row.method), -1);
        ASSERT_TRUE(accessor.member());
        const Variant& result = row.result;
        const std::string what = "row " + std::to_string(i);
        EXPECT_EQ(accessor.member()->keepsResult(result), row.kept) << what;
        if (!row.kept)
            continue;
        const Variant fitted = accessor.spec().estimate(context(), Variant(result));
        ASSERT_EQ(fitted.type(), result.type()) << what;
        if (result.isPrimitive()) {
            EXPECT_EQ(fitted.getPrimitive().type(), result.getPrimitive().type()) << what;
            EXPECT_EQ(str(fitted.toString()), str(result.toString())) << what;
        } else {
            EXPECT_EQ(fitted.getReference().get(), result.getReference().get()) << what;
        }
    }
}

// A class library's method texts are parsed when the method is first used, not when its class
// is made: a class with a broken text is made, bound, registered and looked into, and only a
// call of that method ends the process with the report of the broken literal.
TEST_F(AccessorTest, MethodTextsAreParsedAtTheFirstCall) {
    SpecDraft draft(u"T::C");
    draft.memberMethods.emplace_back(ApiInfo(1), sym(u"broken"), MethodModifier::None,
                                     SignatureText{u"int (int a])", 12}, MethodSpec::ParamCandidates());
    std::unique_ptr<Class> made = make(draft);
    made->registerMemberMethod(
        sym(u"broken"), ApiVersion::undefined, [](IJEXObject*, std::vector<Variant>&&) { return integer(1); },
        NodeType::Normal);
    const Class& cls = manager().registerClass(std::move(made), false);
    Reference::Local<IJEXObject> o = object(cls);
    const Method::Accessor broken = o->method(sym(u"broken"), -1);
    ASSERT_TRUE(broken.member());
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            Log::setLogLevel(LogType::Runtime, LogLevel::Fatal);
            broken.invoke({integer(1)}, false);
        },
        "invalid signature \n'int \\(int a\\]\\)' @10");
}

TEST_F(AccessorTest, NoLongerEffectiveMembersAreLoggedAndReported) {
    const Class& cls = define(SpecDraft(u"T::C")
                                  .method(u"old", MethodModifier::NoLongerEffective)
                                  .property(u"gone", TypeInfo::Any(), kReadWrite | PropertyModifier::NoLongerEffective));
    Reference::Local<IJEXObject> o = object(cls);
    LogRecorder log;
    o->method(sym(u"old"), -1).invoke({}, false);
    o->property(sym(u"gone"), -1).set(integer(1), false);

    const QString method = QStringLiteral("\"T::C.old\" is overridden and invalidated by the inherited class");
    const QString property = QStringLiteral("\"T::C.gone\" is overridden and invalidated by the inherited class");
    EXPECT_EQ(log.find(LogLevel::Debug, LogType::ClsLib, method), std::vector<QString>{method});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, method), std::vector<QString>{method + QStringLiteral(" @")});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, property),
              std::vector<QString>{property + QStringLiteral(" @")});
    // The calls went on.
    EXPECT_EQ(as(o).calls, std::vector<std::string>{"C.old"});
    EXPECT_EQ(as(o).stored.getInteger(), 1);
}

TEST_F(AccessorTest, PropagationOverArrayElements) {
    const Class& cls = define(SpecDraft(u"T::C")
                                  .method(u"m")
                                  .method(u"quiet", MethodModifier::DisablePropagation)
                                  .property(u"p"));
    const Class& other = define(SpecDraft(u"T::Other").method(u"m"));
    Reference::Local<IJEXObject> e1 = object(cls);
    Reference::Local<IJEXObject> e2 = object(cls);
    Reference::Local<IJEXObject> stranger = object(other);
    Reference::Local<IJEXObject> prototype = prototypeWith(cls, {e1, stranger, e2});

    prototype->method(sym(u"m"), -1).invoke({}, false);
    EXPECT_EQ(as(prototype).calls.size(), 1u);
    EXPECT_EQ(as(e1).calls.size(), 1u);
    EXPECT_EQ(as(e2).calls.size(), 1u);
    EXPECT_TRUE(as(stranger).calls.empty()); // not of the method's class

    prototype->method(sym(u"m"), -1).invoke({}, true);
    prototype->method(sym(u"quiet"), -1).invoke({}, false);
    EXPECT_EQ(as(prototype).calls.size(), 3u);
    EXPECT_EQ(as(e1).calls.size(), 1u);

    prototype->property(sym(u"p"), -1).set(integer(9), false);
    EXPECT_EQ(as(e1).stored.getInteger(), 9);
    EXPECT_EQ(as(e2).stored.getInteger(), 9);
    prototype->property(sym(u"p"), -1).set(integer(3), true);
    EXPECT_EQ(as(prototype).stored.getInteger(), 3);
    EXPECT_EQ(as(e1).stored.getInteger(), 9);
}

// A member of array prototypes alone is never found on an element: a call of it on the prototype
// of an array that lies in no other array is not carried over, and so may take the direct road.
TEST_F(AccessorTest, APrototypesOwnMemberIsNotCarriedOverToTheElements) {
    const Class& cls =
        define(SpecDraft(u"T::C").method(u"grow", MethodModifier::EnableIfArrayPrototype).method(u"m"));
    Reference::Local<IJEXObject> e1 = object(cls);
    Reference::Local<IJEXObject> e2 = object(cls);
    Reference::Local<IJEXObject> prototype = prototypeWith(cls, {e1, e2});

    const Method::Accessor grow = prototype->method(sym(u"grow"), -1);
    ASSERT_TRUE(grow);
    EXPECT_TRUE(grow.admitsDirect(0));
    grow.invoke({}, false);
    EXPECT_EQ(as(prototype).calls.size(), 1u);
    EXPECT_TRUE(as(e1).calls.empty());
    EXPECT_TRUE(as(e2).calls.empty());
    EXPECT_FALSE(prototype->method(sym(u"m"), -1).admitsDirect(0)) << "an ordinary member is carried over";
}

TEST_F(AccessorTest, PropagationFindsNoDeeperImplementation) {
    define(SpecDraft(u"T::Base").method(u"m"));
    const Class& derived = define(SpecDraft(u"T::Derived").base(u"T::Base").method(u"m"));
    const Class& base = manager().get(qn(u"T::Base"));
    Reference::Local<IJEXObject> element = object(derived);
    Reference::Local<IJEXObject> prototype = prototypeWith(derived, {element});

    // The base's implementation, invoked on the prototype, runs the base's on the element.
    base.findMemberMethod(prototype.get(), sym(u"m")).invoke({}, false);
    EXPECT_EQ(as(element).calls, std::vector<std::string>{"Base.m"});
}

// In the direct form: records the call, answers the arguments' texts joined and takes the
// last one, which the caller's list then no longer holds.
Variant joinAndTakeLast(ActorContext&, IJEXObject* target, vm::CallArguments arguments) {
    static_cast<ProbeObject*>(target)->calls.push_back("D.m");
    string_t joined;
    for (std::size_t i = 0; i < arguments.size(); ++i)
        joined = joined + arguments[i].toString();
    const Variant last = arguments.take(arguments.size() - 1);
    return Variant(Primitive::String(joined + string_t(u"|") + last.toString()));
}

TEST_F(AccessorTest, DirectFormFunctionsReadTheListOfTheCommonRoad) {
    std::unique_ptr<Class> made = make(SpecDraft(u"T::D").method(u"m", MethodModifier::None, 1, 2));
    made->registerMemberMethod(sym(u"m"), ApiVersion::undefined, &joinAndTakeLast, NodeType::Normal);
    const Class& cls = manager().registerClass(std::move(made), false);
    Reference::Local<IJEXObject> o = object(cls);
    const Method::Accessor m = o->method(sym(u"m"), -1);
    ASSERT_NE(m.member()->direct(), nullptr);
    EXPECT_EQ(m.member()->clone()->direct()->function, &joinAndTakeLast);

    EXPECT_EQ(str(m.invoke({text(u"a"), text(u"b")}, false).toString()), "ab|b");
    EXPECT_EQ(thrownBy([&] { m.invoke({integer(1), integer(2), integer(3)}, false); },
                       exceptions::SYS::is_MethodAccess_TooManyArgs),
              "MethodAccess_TooManyArgs(T::D, m)");
    EXPECT_EQ(as(o).calls, (std::vector<std::string>{"D.m"}));

    std::vector<Variant> list{text(u"x")};
    EXPECT_EQ(str(m.member()->invoker()(o.get(), std::move(list)).toString()), "x|x");
    EXPECT_TRUE(list.front().isVoid());
}

TEST_F(AccessorTest, CallableObjectQuestions) {
    // Script-declared, so validation does not ask for "<is_static_invoker>" as well.
    SpecDraft draft(u"T::Callable");
    draft.with(ClassFeature::ScriptDefined).method(u"<invoke>").staticMethod(u"s", MethodModifier::Constant);
    draft.property(u"<is_const_invoker>", TypeInfo::Any(), PropertyModifier::Readable);
    const Class& callable = define(draft);
    const Class& plain = define(SpecDraft(u"T::Plain").method(u"m"));

    Reference::Local<IJEXObject> c = object(callable);
    as(c).stored = Variant(Primitive::True());
    EXPECT_TRUE(c->method(sym(u"<invoke>"), -1).isConstant());
    EXPECT_FALSE(c->method(sym(u"<invoke>"), -1).isStatic());
    Reference::Local<IJEXObject> p = object(plain);
    EXPECT_FALSE(p->method(sym(u"m"), -1).isConstant());
    EXPECT_TRUE(callable.findStaticMethod(sym(u"s")).isStatic());
    EXPECT_TRUE(callable.findStaticMethod(sym(u"s")).isConstant());
}

TEST_F(AccessorTest, TrivialCallsAndReadsDoNotAllocate) {
    const Class& cls = define(SpecDraft(u"T::C")
                                  .method(u"tick", MethodModifier::None, 0, 0, TypeInfo::Void())
                                  .property(u"p", TypeInfo::Integer()));
    Reference::Local<IJEXObject> o = object(cls);
    as(o).stored = integer(3);
    as(o).calls.reserve(200);
    const Method::Accessor tick = o->method(sym(u"tick"), -1);
    const Property::Accessor p = o->property(sym(u"p"), -1);
    const symbol_t name = sym(u"tick");

    tAllocations = 0;
    tCounting = true;
    for (int i = 0; i < 50; ++i) {
        tick.invoke({}, false);
        cls.findMemberMethod(o.get(), name).invoke({}, false);
        p.get();
    }
    tCounting = false;
    // (The recorded "C.tick" texts are short enough to live inside their strings.)
    EXPECT_EQ(tAllocations, 0);
    EXPECT_EQ(as(o).calls.size(), 100u);
}

class IdeAccessorTest : public AccessorTest {
protected:
    IdeAccessorTest() : AccessorTest(ContextOptions::IdeMode) {}
};

TEST_F(IdeAccessorTest, SuppressedClassesNeitherRunNorChange) {
    const Class& cls = define(SpecDraft(u"T::S")
                                  .with(ClassFeature::SuppressedOnIde)
                                  .method(u"m")
                                  .property(u"p", TypeInfo::Integer(), kReadWrite, Validator::Range(std::int64_t(0), 5)));
    Reference::Local<IJEXObject> o = object(cls);
    LogRecorder log;

    EXPECT_TRUE(o->method(sym(u"m"), -1).invoke({}, false).isVoid());
    EXPECT_TRUE(as(o).calls.empty());
    const auto invoking = log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("Invoking"));
    ASSERT_EQ(invoking.size(), 1u);
    EXPECT_EQ(invoking[0], QStringLiteral("Invoking \"T::S.m\" are suppressed on IDE @"));

    // The validator still runs before the change is suppressed.
    thrownBy([&] { o->property(sym(u"p"), -1).set(integer(6), false); },
             exceptions::SYS::is_PropertyAccess_OutOfRange);
    o->property(sym(u"p"), -1).set(integer(2), false);
    EXPECT_TRUE(as(o).stored.isVoid());
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("Changes to")),
              std::vector<QString>{QStringLiteral("Changes to \"T::S.p\" are suppressed on IDE @")});
}

TEST_F(IdeAccessorTest, PreviewOnlyMethodsHaveNoEffectOutsideDesignMode) {
    const Class& cls = define(SpecDraft(u"T::C")
                                  .method(u"preview", MethodModifier::NoEffectInPreviewMode, 0, -1, TypeInfo::Void())
                                  .method(u"design", MethodModifier::NoEffectInDesignMode, 0, -1, TypeInfo::Void()));
    Reference::Local<IJEXObject> o = object(cls);
    LogRecorder log;
    EXPECT_TRUE(o->method(sym(u"preview"), -1).invoke({}, false).isVoid());
    // No design surface exists here, so design-only suppression never applies.
    EXPECT_TRUE(o->method(sym(u"design"), -1).invoke({}, false).isVoid());
    EXPECT_EQ(as(o).calls, std::vector<std::string>{"C.design"});
    EXPECT_EQ(log.find(LogLevel::Warning, LogType::Ide, QStringLiteral("no effect")),
              std::vector<QString>{QStringLiteral("\"T::C.preview\" invocation has no effect in preview mode @")});
}

class CompatAccessorTest : public AccessorTest {
protected:
    CompatAccessorTest() : AccessorTest(ContextOptions::CompatMode) {}
};

TEST_F(CompatAccessorTest, CallsDoNotPropagateButWritesDo) {
    const Class& cls = define(SpecDraft(u"T::C").method(u"m").property(u"p"));
    Reference::Local<IJEXObject> element = object(cls);
    Reference::Local<IJEXObject> prototype = prototypeWith(cls, {element});
    prototype->method(sym(u"m"), -1).invoke({}, false);
    EXPECT_TRUE(as(element).calls.empty());
    prototype->property(sym(u"p"), -1).set(integer(1), false);
    EXPECT_EQ(as(element).stored.getInteger(), 1);
}

} // namespace
