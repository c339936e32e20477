#include "variant_support.h"

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <jexrt/vm/variable.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QTextStream>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

// Every allocation of the test's thread is counted, so that the tests can show which value
// operations allocate; other threads of the process allocate at times of their own.
namespace {
thread_local long tAllocations = 0;
}

void* operator new(std::size_t size) {
    ++tAllocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace jex;
using namespace jex::test;

namespace {

using ObjectRef = Reference::Local<FakeObject>;

QString debugText(const Variant& v) {
    QString out;
    QTextStream s(&out);
    s << v;
    s.flush();
    return out;
}

QString debugText(const StrongVariant& v) {
    QString out;
    QTextStream s(&out);
    s << v;
    s.flush();
    return out;
}

class VariantTest : public FakeObjectTest {
protected:
    void SetUp() override { Log::setLogLevel(LogType::Runtime, LogLevel::Warning); }

    ObjectRef make(const char16_t* path = u"", const char16_t* cls = u"Test::Fake") {
        return fake(path, cls);
    }
    // A reference whose object has been collected: non-empty, but without object.
    Variant deadReference() {
        Handle::Id id = make().handleId();
        manager.fullGC(false);
        Variant dead{Variant::LocalReference(id)};
        EXPECT_FALSE(dead.getReference().empty());
        return dead;
    }
    std::uint64_t locals(const Handle::Id& id) const { return manager.getLocalReferencedCount(id); }
    std::vector<QString> warnings(const QString& part) const {
        return sink.find(LogLevel::Warning, LogType::Runtime, part);
    }

    CaptureSink sink;
    ScopedSink scoped{&sink};
};

// --- kinds, construction, copying, moving ---

TEST_F(VariantTest, DefaultValueIsVoidAndANullReference) {
    const Variant v;
    EXPECT_EQ(v.type(), Variant::Type::Primitive);
    EXPECT_TRUE(v.isVoid());
    EXPECT_TRUE(v.isNullReference());
    EXPECT_FALSE(v.isReference());
}

TEST_F(VariantTest, PrimitiveValuesKeepTheirTypeAndOnlyTheirOwnTestHolds) {
    const std::vector<Primitive> values = {
        Primitive::Void(),          Primitive::Null(),
        Primitive::True(),          Primitive::Integer(-7),
        Primitive::Number(2.5),     Primitive::Fixed(fixed_t::fromString(string_t(u"1.25"))),
        Primitive::Date(date_t()),  Primitive::String(string_t(u"text")),
        Primitive::NativeString("bytes"), Primitive::Binary("\x01\x02", 2),
    };
    for (const Primitive& p : values) {
        SCOPED_TRACE(Primitive::typeToString(p.type()).toStdString());
        const Variant v(p);
        ASSERT_TRUE(v.isPrimitive());
        EXPECT_EQ(v.getPrimitive().type(), p.type());
        EXPECT_TRUE(v.getPrimitive() == p || p.isNumber());
        const bool tests[] = {v.isVoid(),   v.isNull(), v.isBoolean(), v.isInteger(),      v.isNumber(),
                              v.isFixed(),  v.isDate(), v.isString(),  v.isNativeString(), v.isBinary()};
        for (int t = 0; t < 10; ++t)
            EXPECT_EQ(tests[t], t == static_cast<int>(p.type())) << "test " << t;
        EXPECT_EQ(v.isNullReference(), p.isVoid() || p.isNull());
    }
}

TEST_F(VariantTest, ReferenceToAnObjectIsNoPrimitiveOfAnyType) {
    auto object = make();
    object->setDefault(text(u"abc"));
    const Variant v(object);
    EXPECT_TRUE(v.isReference());
    EXPECT_FALSE(v.isNullReference());
    EXPECT_EQ(v.object(), object.get());
    // A reference's word lies where a primitive's value lies, never over its type tag: copies
    // of references to objects at any address answer for no primitive type.
    std::vector<Variant> copies(16, v);
    for (int i = 0; i < 16; ++i)
        copies.emplace_back(make());
    for (const Variant& copy : copies) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(copy.object()));
        const bool tests[] = {copy.isVoid(),  copy.isNull(), copy.isBoolean(), copy.isInteger(),
                              copy.isNumber(), copy.isFixed(), copy.isDate(),   copy.isString(),
                              copy.isNativeString(), copy.isBinary()};
        for (int t = 0; t < 10; ++t)
            EXPECT_FALSE(tests[t]) << "test " << t;
    }
}

TEST_F(VariantTest, MovingLeavesTheSourceOfItsKindButEmpty) {
    Variant number(text(u"abc"));
    Variant taken(std::move(number));
    EXPECT_TRUE(number.isVoid());
    EXPECT_EQ(taken.getString(), string_t(u"abc"));

    auto object = make();
    Variant ref(object);
    const std::uint64_t before = locals(object.handleId());
    Variant moved(std::move(ref));
    EXPECT_EQ(locals(object.handleId()), before);
    EXPECT_TRUE(ref.isReference());
    EXPECT_TRUE(ref.isNullReference());
    EXPECT_TRUE(ref.getReference().empty());

    Variant target(integer(1));
    target = std::move(moved);
    EXPECT_EQ(locals(object.handleId()), before);
    EXPECT_EQ(target.object(), object.get());
    EXPECT_TRUE(moved.isNullReference());
}

TEST_F(VariantTest, CopyingAnObjectValueTakesOneLocalReferenceAndNoAllocation) {
    auto object = make();
    const Variant v(object);
    const std::uint64_t before = locals(object.handleId());
    const long allocations = tAllocations;
    {
        Variant copy(v);
        EXPECT_EQ(locals(object.handleId()), before + 1);
        EXPECT_EQ(copy.getReference().entry(), v.getReference().entry());
        Variant moved(std::move(copy));
        Variant assigned;
        assigned = moved;
        EXPECT_EQ(locals(object.handleId()), before + 2);
    }
    EXPECT_EQ(tAllocations, allocations);
    EXPECT_EQ(locals(object.handleId()), before);
}

// A value is a primitive's size, two words: a reference is one word in the primitive's place,
// and a cell of a frame (its value, then its record with the kind in its low bits) is three.
static_assert(sizeof(Variant::LocalReference) == sizeof(void*));
static_assert(sizeof(Variant) == sizeof(Primitive) && sizeof(Variant) == 16);
static_assert(sizeof(vm::Variable) == 24);

TEST_F(VariantTest, AReferenceAnswersForNoPrimitiveAndAPrimitiveForNoReference) {
    auto object = make();
    const Variant values[] = {Variant(object), Variant(Variant::LocalReference()), deadReference(),
                              Variant(Primitive::Integer(0xFF)), Variant(Primitive::Integer(-1)),
                              Variant(Primitive::Number(-1.0)), Variant(text(u"x")), Variant()};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        const Variant& v = values[i];
        const bool reference = i < 3;
        EXPECT_EQ(v.isReference(), reference);
        EXPECT_EQ(v.isPrimitive(), !reference);
        EXPECT_EQ(v.type(), reference ? Variant::Type::Reference : Variant::Type::Primitive);
        // Copied and moved, the kind and the payload stay.
        Variant copy(v);
        Variant moved(std::move(copy));
        EXPECT_EQ(moved.type(), v.type());
        EXPECT_TRUE(moved.equalsStrict(v));
        EXPECT_EQ(copy.type(), v.type());  // NOLINT(bugprone-use-after-move): the kind stays
        Variant assigned(Primitive::Integer(3));
        assigned = v;
        EXPECT_EQ(assigned.type(), v.type());
        EXPECT_TRUE(assigned.equalsStrict(v));
    }
    EXPECT_EQ(Variant(object).object(), object.get());
    EXPECT_EQ(Variant(Primitive::Integer(0xFF)).getInteger(), 0xFF);
}

TEST_F(VariantTest, ScalarValuesNeverAllocate) {
    const long allocations = tAllocations;
    {
        Variant a(Primitive::Integer(1));
        Variant b(a);
        Variant c(std::move(b));
        b = Primitive::Number(2.5);
        c = a;
        a = std::move(b);
        Variant f(Primitive::Fixed(fixed_t::fromInternalValue(12500)));
        Variant t(Primitive::True());
        Variant n(Primitive::Null());
        Variant v;
        v = n;
        EXPECT_EQ(a.compareSlack(c), 1);
        EXPECT_FALSE(a.equalsSlack(c));
        EXPECT_TRUE(c.equalsStrict(Variant(Primitive::Integer(1))));
        EXPECT_EQ(f.compareStrict(t), 1);
        EXPECT_FALSE(f.equalsEquivalent(c));
        EXPECT_FALSE(n.compareSlack_compatNorvaneV(c).has_value());
        EXPECT_TRUE(v.equalsSlack_compatNorvaneV(n));
        EXPECT_EQ(c.toInteger(), 1);
        EXPECT_EQ(a.toNumber(), 2.5);
        EXPECT_TRUE(t.toBoolean());
        EXPECT_TRUE(v.isNullReference());
        std::vector<Variant> args;
        args.reserve(4);
        const long reserved = tAllocations;
        args.push_back(std::move(a));
        args.push_back(c);
        args.emplace_back(Primitive::Integer(3));
        EXPECT_EQ(tAllocations, reserved);
    }
    EXPECT_EQ(tAllocations, allocations + 1);  // the vector's one buffer
}

TEST_F(VariantTest, AssignmentSwitchesKindAndReleasesTheOldPayload) {
    auto object = make();
    const std::uint64_t before = locals(object.handleId());
    Variant v(integer(3));
    v = Variant::LocalReference(object);
    EXPECT_TRUE(v.isReference());
    EXPECT_EQ(locals(object.handleId()), before + 1);
    v = Primitive::String(string_t(u"x"));
    EXPECT_TRUE(v.isString());
    EXPECT_EQ(locals(object.handleId()), before);
    v = Variant(object);
    v = integer(4);
    EXPECT_EQ(v.getInteger(), 4);
    EXPECT_EQ(locals(object.handleId()), before);
}

// Mended fault: assigning a value's own payload to it used to release the payload before
// reading it.
TEST_F(VariantTest, AssigningTheOwnPayloadKeepsTheValue) {
    Variant s(text(u"keep me"));
    s = s.getPrimitive();
    EXPECT_EQ(s.getString(), string_t(u"keep me"));
    s = std::move(s.getPrimitive());
    EXPECT_EQ(s.getString(), string_t(u"keep me"));

    auto object = make();
    Variant r(object);
    const std::uint64_t before = locals(object.handleId());
    r = r.getReference();
    EXPECT_EQ(r.object(), object.get());
    EXPECT_EQ(locals(object.handleId()), before);
    r = std::move(r.getReference());
    EXPECT_EQ(r.object(), object.get());
    EXPECT_EQ(locals(object.handleId()), before);

    r = r;
    EXPECT_EQ(r.object(), object.get());
}

TEST_F(VariantTest, ResetKeepsTheKind) {
    auto object = make();
    const std::uint64_t before = locals(object.handleId());
    Variant r(object);
    r.reset();
    EXPECT_EQ(r.type(), Variant::Type::Reference);
    EXPECT_TRUE(r.isNullReference());
    EXPECT_FALSE(r.isVoid());
    EXPECT_EQ(locals(object.handleId()), before);

    Variant p(text(u"x"));
    p.reset();
    EXPECT_TRUE(p.isVoid());
}

TEST_F(VariantTest, MovingAccessorsTakeThePayloadOut) {
    Variant s(text(u"payload"));
    const string_t out = std::move(s).getString();
    EXPECT_EQ(out, string_t(u"payload"));
    Variant p(text(u"whole"));
    const Primitive whole = std::move(p).getPrimitive();
    EXPECT_EQ(whole.getString(), string_t(u"whole"));
    EXPECT_TRUE(p.isVoid());

    auto object = make();
    Variant r(object);
    const Variant::LocalReference taken = std::move(r).getReference();
    EXPECT_EQ(taken.get(), object.get());
    EXPECT_TRUE(r.isNullReference());
}

TEST_F(VariantTest, AccessorsOfTheWrongKindAreFatal) {
    auto object = make();
    const Variant r(object);
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            (void)r.getInteger();
        },
        "assert\\(isPrimitive\\(\\)\\) failed\\.");
    const Variant p(integer(1));
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            (void)p.getReference();
        },
        "assert\\(isReference\\(\\)\\) failed\\.");
}

// --- conversions ---

TEST_F(VariantTest, PrimitiveConversionsAreThePrimitivesOwn) {
    const std::vector<Primitive> values = {Primitive::Null(), Primitive::True(), Primitive::Integer(42),
                                           Primitive::Number(-1.5), Primitive::String(string_t(u"17")),
                                           Primitive::Fixed(fixed_t::fromInternalValue(31415))};
    for (ConversionMode mode : {ConversionMode::Current, ConversionMode::CompatV}) {
        ScopedConversionMode scope(mode);
        for (const Primitive& p : values) {
            SCOPED_TRACE(p.toHRString().toStdString());
            const Variant v(p);
            EXPECT_EQ(v.toBoolean(), p.toBoolean());
            EXPECT_EQ(v.toInteger(), p.toInteger());
            EXPECT_EQ(v.toString(), p.toString());
            EXPECT_EQ(v.toQString(), p.toQString());
            EXPECT_EQ(v.toNativeString(), p.toNativeString());
            EXPECT_EQ(v.toFixed(), p.toFixed());
            EXPECT_EQ(Variant(v).toString(), p.toString());
        }
    }
}

TEST_F(VariantTest, AnObjectConvertsThroughItsDefaultProperty) {
    auto object = make();
    object->setDefault(text(u"123"));
    const Variant v(object);
    EXPECT_FALSE(v.isString());
    EXPECT_EQ(v.toString(), string_t(u"123"));
    EXPECT_EQ(v.toQString(), QString("123"));
    EXPECT_EQ(v.toInteger(), 123);
    EXPECT_EQ(v.toNumber(), 123.0);
    EXPECT_TRUE(v.toBoolean());
    EXPECT_TRUE(v.toPrimitive().isString());
    EXPECT_EQ(Variant(v).toString(), string_t(u"123"));
    EXPECT_TRUE(warnings("").empty());
}

TEST_F(VariantTest, DefaultPropertiesAreFollowedThroughObjects) {
    auto inner = make();
    inner->setDefault(integer(7));
    auto outer = make();
    outer->setDefault(Variant(inner));
    EXPECT_EQ(Variant(outer).toInteger(), 7);
    EXPECT_EQ(outer->defaultReads, 1);
    EXPECT_EQ(inner->defaultReads, 1);
}

TEST_F(VariantTest, AnObjectWithoutDefaultPropertyIsTheEmptyValueWithAWarning) {
    auto label = make(u"main.panel.title", u"JEX::Common::UI::Label");
    const Variant v(label);

    const Primitive normal = v.toPrimitive();
    EXPECT_TRUE(normal.isNull());
    const auto texts = warnings("has no default property");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], QString("'main.panel.title'(JEX::Common::UI::Label) has no default property"));
    EXPECT_EQ(v.toString(), string_t());

    ScopedConversionMode compat(ConversionMode::CompatV);
    const Primitive old = v.toPrimitive();
    EXPECT_TRUE(old.isString());
    EXPECT_EQ(old.getString(), string_t());
    EXPECT_EQ(v.toString(), string_t());
    EXPECT_EQ(warnings("has no default property").size(), 4u);
}

// A digest reads values for display: an object without a value then logs nothing.
TEST_F(VariantTest, ADigestReadsAnObjectWithoutDefaultPropertyWithoutAWarning) {
    const Variant v(make(u"main.panel.title", u"JEX::Common::UI::Label"));
    context().enterStackDigestMode();
    EXPECT_TRUE(v.toPrimitive().isNull());
    context().leaveStackDigestMode();
    EXPECT_TRUE(warnings("has no default property").empty());
    (void)v.toPrimitive();
    EXPECT_EQ(warnings("has no default property").size(), 1u);
}

TEST_F(VariantTest, WarningNamesAnUnnamedObjectByClassAndSerial) {
    auto unnamed = make();
    (void)Variant(unnamed).toPrimitive();
    const auto texts = warnings("has no default property");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], QString("'Test::Fake<%1>'(Test::Fake) has no default property").arg(unnamed.handleId().id()));
}

// A stack digest (an exception's trace, the debugger) reads every variable for display: an
// object without a value is shown as empty without the warning a script's own read gets.
TEST_F(VariantTest, ADisplayReadOfAnObjectWithoutDefaultPropertyWarnsNothing) {
    auto basket = make(u"", u"Test::Basket");
    context().enterStackDigestMode();
    EXPECT_TRUE(Variant(basket).toPrimitive().isNull());
    context().leaveStackDigestMode();
    EXPECT_TRUE(warnings("has no default property").empty());
    (void)Variant(basket).toPrimitive();
    EXPECT_EQ(warnings("has no default property").size(), 1u);
}

TEST_F(VariantTest, ReferencesWithoutObjectConvertLikeTheEmptyValueWithoutWarning) {
    const Variant dead = deadReference();
    const Variant empty{Variant::LocalReference()};
    for (const Variant* v : {&dead, &empty}) {
        EXPECT_TRUE(v->isNullReference());
        EXPECT_TRUE(v->toPrimitive().isNull());
        ScopedConversionMode compat(ConversionMode::CompatV);
        EXPECT_TRUE(v->toPrimitive().isString());
    }
    EXPECT_TRUE(warnings("").empty());
}

TEST_F(VariantTest, GetterExceptionsReachTheCaller) {
    auto object = make();
    object->setDefault(integer(1));
    object->throwOnRead = true;
    EXPECT_THROW((void)Variant(object).toInteger(), std::runtime_error);
}

// Mended fault: default properties that lead back to an object already passed made the
// unboxing loop forever.
TEST_F(VariantTest, DefaultPropertyCyclesEndWithTheEmptyValueAndAWarning) {
    auto self = make(u"self");
    self->setDefault(Variant(self));
    auto a = make(u"a");
    auto b = make(u"b");
    a->setDefault(Variant(b));
    b->setDefault(Variant(a));

    EXPECT_TRUE(Variant(self).toPrimitive().isNull());
    EXPECT_EQ(self->defaultReads, 1);
    EXPECT_TRUE(Variant(a).toPrimitive().isNull());
    EXPECT_EQ(a->defaultReads, 1);
    EXPECT_EQ(b->defaultReads, 1);
    const auto texts = warnings("leads back");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].startsWith("'self'(Test::Fake) has a default property that leads back")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("'a'(Test::Fake)")) << texts[1].toStdString();

    ScopedConversionMode compat(ConversionMode::CompatV);
    EXPECT_EQ(Variant(b).toString(), string_t());

    // Copies and clones never follow default properties.
    Variant copy(self);
    const Variant cloned = copy.clone();
    EXPECT_NE(cloned.getReference().handleId(), copy.getReference().handleId());
}

TEST_F(VariantTest, LongDefaultChainsAreCutAtTheLimit) {
    auto chainOf = [this](std::size_t length) {
        auto last = make();
        last->setDefault(integer(7));
        ObjectRef head = last;
        for (std::size_t i = 1; i < length; ++i) {
            auto next = make();
            next->setDefault(Variant(head));
            head = next;
        }
        return head;
    };
    EXPECT_EQ(Variant(chainOf(32)).toInteger(), 7);
    EXPECT_TRUE(warnings("").empty());
    EXPECT_TRUE(Variant(chainOf(33)).toPrimitive().isNull());
    EXPECT_EQ(warnings("more than 32 objects").size(), 1u);
}

TEST_F(VariantTest, AnInvalidConversionModeIsFatal) {
    const Variant empty{Variant::LocalReference()};
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            Primitive::setThreadLocalConvertionMode(static_cast<ConversionMode>(7));
            (void)empty.toPrimitive();
        },
        "assert\\(false\\) failed\\.");
}

// --- text, cloning ---

TEST_F(VariantTest, HumanReadableText) {
    auto object = make(u"form.button");
    EXPECT_EQ(integer(5).toHRString(), string_t(u"(integer)'5'"));
    EXPECT_EQ(Variant().toHRString(), string_t(u"(void)"));
    EXPECT_EQ(Variant(Variant::LocalReference()).toHRString(), string_t(u"(empty reference)"));
    EXPECT_EQ(deadReference().toHRString(), string_t(u"(empty reference)"));
    EXPECT_EQ(Variant(object).toHRString(), string_t(u"(fake)'form.button'"));
}

TEST_F(VariantTest, DebugTextNamesReferenceHandleKindAndClass) {
    EXPECT_EQ(debugText(integer(5)), QString("(integer)'5'"));
    auto object = make();
    const Variant v(object);
    const Variant::LocalReference& ref = v.getReference();
    // The reference id is issued for each text, as each copy took one of its own before.
    const QRegularExpression form(QString("^\\[(\\d+)\\] - \\[%1\\] \\(Local\\)'jex::test::FakeObject'$").arg(ref.handleId().id()));
    const QRegularExpressionMatch first = form.match(debugText(v));
    const QRegularExpressionMatch second = form.match(debugText(v));
    ASSERT_TRUE(first.hasMatch()) << debugText(v).toStdString();
    ASSERT_TRUE(second.hasMatch());
    EXPECT_NE(first.captured(1).toULongLong(), 0u);
    EXPECT_NE(first.captured(1), second.captured(1));
    const QString nullClass = QString::fromStdString(demangle(typeid(std::nullptr_t)));
    EXPECT_EQ(debugText(Variant(Variant::LocalReference())), QString("[0] - [0] (Local)'%1'").arg(nullClass));
}

TEST_F(VariantTest, CloningCopiesPrimitivesAndMakesNewObjects) {
    const Variant s(text(u"x"));
    EXPECT_TRUE(s.clone().equalsStrict(s));

    auto object = make(u"original");
    object->setDefault(integer(3));
    const Variant v(object);
    const Variant copy = v.clone();
    ASSERT_TRUE(copy.object() != nullptr);
    EXPECT_NE(copy.getReference().handleId(), v.getReference().handleId());
    EXPECT_FALSE(copy.equalsStrict(v));
    EXPECT_EQ(copy.toInteger(), 3);

    const Variant none = deadReference().clone();
    EXPECT_TRUE(none.isReference());
    EXPECT_TRUE(none.getReference().empty());
}

// --- strong variants ---

class StrongVariantTest : public VariantTest {};

TEST_F(StrongVariantTest, PrimitiveValueHasNoStrongReference) {
    auto holder = make();
    const StrongVariant sv = holder->makeStrong(integer(5));
    EXPECT_TRUE(sv.isPrimitive());
    EXPECT_EQ(sv.getPrimitive().getInteger(), 5);
    EXPECT_EQ(sv.to_variant().getInteger(), 5);
    EXPECT_EQ(debugText(sv), QString("(integer)'5'"));
}

TEST_F(StrongVariantTest, KeepsItsObjectThroughCollectionWhileTheHolderLives) {
    auto holder = make();
    Handle::Id target;
    StrongVariant sv;
    {
        auto object = make();
        target = object.handleId();
        Variant value(object);
        sv = holder->makeStrong(std::move(value));
        EXPECT_TRUE(value.isNullReference());  // its local reference was taken over
    }
    EXPECT_EQ(manager.getLocalReferencedCount(target), 0u);
    EXPECT_EQ(manager.getStrongReferencedCount(target), 1u);
    manager.fullGC(false);
    ASSERT_TRUE(manager.isValidHandle(target));

    const Variant out = sv.to_variant();
    EXPECT_TRUE(out.equalsStrict(Variant(Variant::LocalReference(target))));
    EXPECT_EQ(debugText(sv), QString("[%1] - [%2] (Strong)").arg(sv.getReference().referenceId().id()).arg(target.id()));

    sv.reset();
    EXPECT_TRUE(sv.isReference());
    EXPECT_TRUE(sv.to_variant().isNullReference());
    EXPECT_EQ(manager.getStrongReferencedCount(target), 0u);
}

TEST_F(StrongVariantTest, ObjectIsCollectedOnceTheValueIsGone) {
    auto holder = make();
    Handle::Id target;
    {
        StrongVariant sv = holder->makeStrong(Variant(make()));
        target = sv.getReference().handleId();
        manager.fullGC(false);
        EXPECT_TRUE(manager.isValidHandle(target));
    }
    manager.fullGC(false);
    EXPECT_FALSE(manager.isValidHandle(target));
}

TEST_F(StrongVariantTest, CopiedValueKeepsItsLocalReference) {
    auto holder = make();
    auto object = make();
    const Variant value(object);
    const std::uint64_t before = locals(object.handleId());
    const StrongVariant sv = holder->makeStrong(value);
    EXPECT_EQ(locals(object.handleId()), before);
    EXPECT_EQ(value.object(), object.get());
    EXPECT_EQ(manager.getStrongReferencedCount(object.handleId()), 1u);
}

TEST_F(StrongVariantTest, NullReferenceIsAReferenceWithoutStrongReference) {
    auto holder = make();
    const StrongVariant sv = holder->makeStrong(Variant(Variant::LocalReference()));
    EXPECT_TRUE(sv.isReference());
    EXPECT_TRUE(sv.getReference().empty());
    EXPECT_TRUE(sv.to_variant().isNullReference());
}

TEST_F(StrongVariantTest, MovingTransfersTheStrongReference) {
    auto holder = make();
    auto first = make();
    auto second = make();
    StrongVariant a = holder->makeStrong(Variant(first));
    StrongVariant b(std::move(a));
    EXPECT_TRUE(a.isReference());
    EXPECT_TRUE(a.getReference().empty());
    EXPECT_EQ(manager.getStrongReferencedCount(first.handleId()), 1u);

    StrongVariant c = holder->makeStrong(Variant(second));
    c = std::move(b);
    EXPECT_EQ(manager.getStrongReferencedCount(second.handleId()), 0u);
    EXPECT_EQ(manager.getStrongReferencedCount(first.handleId()), 1u);
    EXPECT_EQ(c.to_variant().object(), first.get());

    StrongVariant p = holder->makeStrong(integer(1));
    p = std::move(c);
    EXPECT_TRUE(p.isReference());
    EXPECT_EQ(manager.getStrongReferencedCount(first.handleId()), 1u);

    // A primitive over a reference: the strong reference goes, the text comes, and the source
    // keeps its kind, void.
    StrongVariant t = holder->makeStrong(text(u"abc"));
    p = std::move(t);
    EXPECT_TRUE(p.isPrimitive());
    EXPECT_EQ(p.getPrimitive().toString(), string_t(u"abc"));
    EXPECT_EQ(manager.getStrongReferencedCount(first.handleId()), 0u);
    EXPECT_TRUE(t.isPrimitive());
    EXPECT_TRUE(t.getPrimitive().isVoid());
}

TEST_F(StrongVariantTest, CloneMakesANewObjectForTheNewHolder) {
    auto holder = make();
    auto other = make();
    auto object = make();
    object->setDefault(integer(9));
    const StrongVariant sv = holder->makeStrong(Variant(object));
    const StrongVariant copy = sv.clone(other.handleId());
    ASSERT_TRUE(copy.isReference());
    EXPECT_NE(copy.getReference().handleId(), object.handleId());
    EXPECT_EQ(copy.to_variant().toInteger(), 9);

    const StrongVariant number = holder->makeStrong(integer(4)).clone(other.handleId());
    EXPECT_EQ(number.getPrimitive().getInteger(), 4);
}

TEST_F(StrongVariantTest, MisuseIsFatal) {
    auto object = make();
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            StrongVariant sv(Handle::Id{}, Variant(object));
        },
        "assert\\(!self\\.empty\\(\\)\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            ReferenceManager another;
            auto stranger = ObjectRef::make(another, object->cls());
            StrongVariant sv = stranger->makeStrong(Variant(object));
        },
        "assert\\(self\\.tag\\(\\) == target\\.tag\\(\\)\\) failed");
    const StrongVariant primitive = object->makeStrong(integer(1));
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            (void)primitive.getReference();
        },
        "assert\\(mType == Type::Reference\\) failed\\.");
}

} // namespace
