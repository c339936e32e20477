// The abstract base of the boxed values "JEX::Common::Core::Primitive": its declaration, the
// members its subclasses inherit (conversions, valueOf, clear), the readable form, the value
// layer of cloning and marshalling, equivalence through the runtime, and that the class
// itself is never instantiated.

#include <jex_core/objects/object.h>
#include <jex_core/objects/primitive_object.h>

#include "class_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/plugin_loader.h>

#include <jex/types/binary.h>
#include <jex/types/date.h>
#include <jex/types/fixed.h>

#include <algorithm>
#include <limits>

namespace jex::test {
namespace {

using objects::core::Object;
using objects::core::PrimitiveObject;

// A boxed value of any kind, standing in for the value classes built on the base.
class Boxed : public PrimitiveObject {
public:
    using PrimitiveObject::PrimitiveObject;

    Primitive toPrimitive() const override { return value; }
    void clear() override {
        value = Primitive::Empty(value.type());
        ++cleared;
    }
    bool equalsEquivalent(const IJEXComparableObject& other) const override {
        const auto* boxed = dynamic_cast<const Boxed*>(&other);
        return boxed && &boxed->cls() == &cls() && boxed->value.type() == value.type() && boxed->value == value;
    }
    void onCloning(IJEXObject& target) const override {
        PrimitiveObject::onCloning(target);
        static_cast<Boxed&>(target).value = value;
    }
    Parcel onMarshalling() override {
        Parcel parcel = PrimitiveObject::onMarshalling();
        parcel.writeCheckPoint();
        parcel.writeAny(value);
        return parcel;
    }
    void onUnmarshalling(Parcel& parcel) override {
        PrimitiveObject::onUnmarshalling(parcel);
        parcel.readCheckPoint();
        value = parcel.read<Primitive>();
    }

    Primitive value;
    int cleared = 0;
};

// The features of every concrete boxed-value class: the base's without Abstract.
constexpr ClassFeature kBoxedFeatures = ClassFeature::Cloneable | ClassFeature::Marshallable |
                                        ClassFeature::NotifyDefaultOnInvoke | ClassFeature::NoNeedInitIfArgsIsEmpty;

const char16_t* const kMembers[] = {u"toBoolean", u"toInteger", u"toNumber",    u"toFixed",  u"toDate",
                                    u"toString",  u"toNativeString", u"toByteArray", u"valueOf", u"clear"};

// Registers Object, Primitive and a boxed-value class on the given context.
struct BoxedClasses {
    explicit BoxedClasses(ActorContext& context, const ClassSpec& boxedSpec) {
        ClassManager& manager = context.classManager();
        manager.registerClass(Object::makeClass(context), true);
        primitive = &manager.registerClass(PrimitiveObject::makeClass(context), true);
        boxed = &manager.registerClass(
            Class::make(context, boxedSpec,
                        [](ActorContext& c, const Class& k, const symbol_t& subType) {
                            return Reference::Local<IJEXObject>(Reference::Local<Boxed>::make(c, k, subType));
                        },
                        {}),
            false);
    }
    const Class* primitive = nullptr;
    const Class* boxed = nullptr;
};

SpecDraft boxedDraft(const char16_t* name) {
    return SpecDraft(name).base(u"JEX::Common::Core::Primitive").with(kBoxedFeatures);
}

class PrimitiveObjectTest : public ClassModelTest {
protected:
    PrimitiveObjectTest() : classes(context(), keep(boxedDraft(u"Test::Boxed"))) {}

    Reference::Local<Boxed> box(Primitive value, const Class* cls = nullptr) {
        Reference::Local<Boxed> object = Reference::Local<Boxed>::make(context(), cls ? *cls : *classes.boxed, symbol_t());
        object->value = std::move(value);
        return object;
    }

    Variant call(IJEXObject& object, const char16_t* member) {
        const Method::Accessor method = object.method(sym(member), -1);
        EXPECT_TRUE(method) << str(string_t(member));
        return method ? method.invoke({}, false) : Variant();
    }

    BoxedClasses classes;
};

TEST_F(PrimitiveObjectTest, DeclarationIsAnAbstractValueBaseOfObject) {
    const ClassSpec& spec = PrimitiveObject::spec();
    EXPECT_EQ(&spec, &PrimitiveObject::spec());
    EXPECT_EQ(spec.name(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Object"));
    EXPECT_EQ(std::uint32_t(spec.features()), 0x1000113u);
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(false).empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());
    EXPECT_TRUE(spec.defaultPropertyName().empty());
    EXPECT_EQ(std::uint8_t(spec.apiInfo().avail), 1u);
}

// Declaration order, constness (only clear changes the object, and so draws the change
// notice), the API version and the parsed result type of each member.
TEST_F(PrimitiveObjectTest, DeclarationListsTheTenMembersInOrder) {
    struct Row {
        const char16_t* name;
        const char16_t* returnType;
        bool constant;
        std::uint8_t api;
    };
    const Row rows[] = {
        {u"toBoolean", u"bool", true, 1},      {u"toInteger", u"int", true, 1},
        {u"toNumber", u"num", true, 1},        {u"toFixed", u"fx", true, 1},
        {u"toDate", u"dt", true, 1},           {u"toString", u"str", true, 1},
        {u"toNativeString", u"native_str", true, 4}, {u"toByteArray", u"bin", true, 1},
        {u"valueOf", u"_prim", true, 1},       {u"clear", u"void", false, 1},
    };
    const std::vector<MethodSpec>& declared = PrimitiveObject::spec().methods(false);
    ASSERT_EQ(declared.size(), std::size(rows));
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(str(string_t(row.name)));
        EXPECT_EQ(declared[i].name(), sym(row.name));
        EXPECT_EQ(declared[i].isConstant(), row.constant);
        EXPECT_EQ(declared[i].modifiers(), row.constant ? MethodModifier::Constant : MethodModifier::None);
        EXPECT_EQ(std::uint8_t(declared[i].apiInfo().avail), row.api);
        EXPECT_FALSE(declared[i].apiInfo().isHidden());
        EXPECT_EQ(declared[i].returnType(), TypeInfo::fromStringLiteral(row.returnType, string_t(row.returnType).size()));
        EXPECT_EQ(declared[i].minArgs(), 0u);
        EXPECT_EQ(declared[i].maxArgs(), 0u);
    }
}

TEST_F(PrimitiveObjectTest, TheClassItselfIsNeverInstantiated) {
    EXPECT_FALSE(classes.primitive->hasFactory());
    try {
        classes.primitive->instantiation({}, symbol_t(), symbol_t(), true);
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_AbstractClassInstanciation(e));
    }
    // A subclass is, and is found by its base's name.
    EXPECT_TRUE(classes.boxed->inheritsFrom(qn(u"JEX::Common::Core::Primitive")));
    EXPECT_TRUE(classes.boxed->instantiation({}, symbol_t(), symbol_t(), false).cast<Boxed>());
}

QDateTime at(int y, int mo, int d) { return QDateTime(QDate(y, mo, d), QTime(0, 0)); }

struct ConversionCase {
    const char16_t* member;
    Primitive held;
    Primitive expected;
};

// Each member is the value's own primitive conversion, surprises included, and its result is
// a primitive, never a new boxed object.
TEST_F(PrimitiveObjectTest, ConversionsFollowThePrimitiveValueRules) {
    const date_t march(at(2021, 3, 4));
    const ConversionCase cases[] = {
        // A non-empty text is true, whatever it says; NaN is not equal to 0, so true.
        {u"toBoolean", Primitive::String(u"false"), Primitive::Boolean(true)},
        {u"toBoolean", Primitive::String(u""), Primitive::Boolean(false)},
        {u"toBoolean", Primitive::Number(std::numeric_limits<double>::quiet_NaN()), Primitive::Boolean(true)},
        {u"toBoolean", Primitive::Number(0.0), Primitive::Boolean(false)},
        // Truncation toward zero.
        {u"toInteger", Primitive::Number(2.9), Primitive::Integer(2)},
        {u"toInteger", Primitive::Number(-2.9), Primitive::Integer(-2)},
        {u"toInteger", Primitive::String(u"-42abc"), Primitive::Integer(-42)},
        {u"toNumber", Primitive::String(u"12.5"), Primitive::Number(12.5)},
        {u"toNumber", Primitive::Fixed(fixed_t::fromInternalValue(-2500)), Primitive::Number(-0.25)},
        {u"toFixed", Primitive::Number(1.5), Primitive::Fixed(fixed_t::fromInternalValue(15000))},
        {u"toFixed", Primitive::String(u"2.123456"), Primitive::Fixed(fixed_t::fromInternalValue(21234))},
        {u"toDate", Primitive::String(u"2021/3/4"), Primitive::Date(march)},
        {u"toDate", Primitive::String(u"no date"), Primitive::Date(date_t())},
        {u"toString", Primitive::Number(12.5), Primitive::String(u"12.5")},
        {u"toString", Primitive::Fixed(fixed_t::fromInternalValue(15000)), Primitive::String(u"1.5")},
        {u"toNativeString", Primitive::String(u"abc"), Primitive::NativeString("abc")},
        {u"toNativeString", Primitive::Integer(7), Primitive::NativeString("7")},
        {u"toByteArray", Primitive::String(u"abc"), Primitive::Binary("abc", 3)},
        {u"toByteArray", Primitive::NativeString("xy"), Primitive::Binary("xy", 2)},
        // valueOf hands the value back in its own kind.
        {u"valueOf", Primitive::Date(march), Primitive::Date(march)},
        {u"valueOf", Primitive::NativeString("native"), Primitive::NativeString("native")},
        {u"valueOf", Primitive::Number(3.0), Primitive::Number(3.0)},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(str(string_t(c.member)) + " of " + str(c.held.toHRString()));
        const Variant result = call(*box(c.held), c.member);
        ASSERT_TRUE(result.isPrimitive());
        const Primitive value = result.toPrimitive();
        EXPECT_EQ(value.type(), c.expected.type());
        EXPECT_EQ(value, c.expected) << str(value.toHRString());
    }
}

TEST_F(PrimitiveObjectTest, ClearResetsTheValueAndReturnsVoid) {
    const Reference::Local<Boxed> object = box(Primitive::String(u"text"));
    const Variant result = call(*object, u"clear");
    EXPECT_TRUE(result.isVoid());
    EXPECT_EQ(object->cleared, 1);
    EXPECT_EQ(object->value, Primitive::String(u""));
}

TEST_F(PrimitiveObjectTest, ReadableFormIsTheValuesOwn) {
    const Reference::Local<Boxed> object = box(Primitive::String(u"abc"));
    object->_setName(sym(u"total"));
    EXPECT_EQ(object->toHRString(), Primitive::String(u"abc").toHRString());
    EXPECT_EQ(Variant(object).toHRString(), Primitive::String(u"abc").toHRString());
    EXPECT_EQ(box(Primitive::Number(2.5))->toHRString(), Primitive::Number(2.5).toHRString());
}

// The runtime finds the equivalence interface on any boxed value; what is equivalent is the
// subclass's rule.
TEST_F(PrimitiveObjectTest, EquivalenceGoesThroughTheBoxedValues) {
    const Variant text(box(Primitive::String(u"same")));
    EXPECT_TRUE(text.equalsEquivalent(text));
    EXPECT_TRUE(text.equalsEquivalent(Variant(box(Primitive::String(u"same")))));
    EXPECT_FALSE(text.equalsEquivalent(Variant(box(Primitive::String(u"other")))));
    EXPECT_FALSE(text.equalsEquivalent(Variant(Primitive::String(u"same"))));
    EXPECT_FALSE(Variant(Primitive::String(u"same")).equalsEquivalent(text));
    EXPECT_TRUE(Variant(Primitive::Null()).equalsEquivalent(Variant(Primitive::Null())));
    // Another class holding the same value is not equivalent.
    const Class& other = manager().registerClass(
        Class::make(context(), keep(boxedDraft(u"Test::OtherBoxed")), classes.boxed->factory(), {}), false);
    EXPECT_FALSE(text.equalsEquivalent(Variant(box(Primitive::String(u"same"), &other))));
}

TEST_F(PrimitiveObjectTest, CloneHoldsTheSameValueAndIsEquivalent) {
    const Reference::Local<Boxed> source = box(Primitive::Number(1.5));
    source->_setName(sym(u"amount"));
    const Reference::Local<IJEXObject> copy = source->clone();
    const Reference::Local<Boxed> clone = copy.cast<Boxed>();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(&clone->cls(), classes.boxed);
    EXPECT_EQ(clone->name(), sym(u"amount"));
    EXPECT_EQ(clone->value, Primitive::Number(1.5));
    EXPECT_TRUE(Variant(copy).equalsEquivalent(Variant(source)));
}

TEST_F(PrimitiveObjectTest, MarshalledFormAddsTheValueLayersCheckPoint) {
    // The generic object's check point and name, Object's and Primitive's check points, then
    // the subclass's check point and value.
    const Reference::Local<Boxed> source = box(Primitive::Date(date_t(at(2020, 2, 29))));
    source->_setName(sym(u"due"));
    Parcel parcel = source->marshal();
    ASSERT_EQ(parcel.count(), 6u);
    parcel.resetCheckPoint();
    const Reference::Local<Boxed> rebuilt = box(Primitive::Void());
    rebuilt->unmarshal(parcel);
    EXPECT_EQ(parcel.count(), 0u);
    EXPECT_EQ(rebuilt->name(), sym(u"due"));
    EXPECT_EQ(rebuilt->value, source->value);

    // Between actors, through the object manager.
    ObjectManager& objects = context().objectManager();
    const Reference::Local<Boxed> copy =
        objects.unmarshal(objects.marshal(Reference::Local<IJEXObject>(source))).cast<Boxed>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value, source->value);
}

// Subclasses inherit the members from the base class; a context below API version 4 does not
// get toNativeString, the others exist from version 1.
TEST(PrimitiveObjectApi, ToNativeStringExistsFromApiVersionFour) {
    for (const std::uint8_t version : {std::uint8_t(3), std::uint8_t(4)}) {
        SCOPED_TRACE(int(version));
        ShellActor actor(ContextOptions::None, ApiVersion(version));
        ActorContextScope scope(actor.context().enter());
        actor.context().setup();
        const ClassSpec boxedSpec = boxedDraft(u"Test::Boxed").build();
        const BoxedClasses classes(actor.context(), boxedSpec);
        const auto& own = classes.primitive->ownTables().memberMethods[0];
        for (const char16_t* member : kMembers) {
            SCOPED_TRACE(str(string_t(member)));
            const bool expected = version >= 4 || string_t(member) != string_t(u"toNativeString");
            EXPECT_EQ(own.count(sym(member)) == 1, expected);
        }
        EXPECT_TRUE(classes.boxed->ownTables().memberMethods[0].empty());
        const Reference::Local<Boxed> object = Reference::Local<Boxed>::make(actor.context(), *classes.boxed, symbol_t());
        EXPECT_EQ(static_cast<bool>(object->method(sym(u"toNativeString"), -1)), version >= 4);
        EXPECT_TRUE(object->method(sym(u"toString"), -1));
    }
}

// The library offers the class to every actor, after its base.
TEST(PrimitiveObjectOffer, TheLibraryOffersTheClassAfterItsBase) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 1u);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    const auto find = [&specs](const ClassSpec& spec) {
        return std::find_if(specs.begin(), specs.end(),
                            [&spec](const plugin::SpecEntry& entry) { return entry.first == &spec; });
    };
    const auto primitive = find(PrimitiveObject::spec());
    ASSERT_NE(primitive, specs.end());
    EXPECT_EQ(primitive->second, ContextMode::Console);
    EXPECT_LT(find(Object::spec()), primitive);
}

} // namespace
} // namespace jex::test
