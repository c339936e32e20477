// The byte array "JEX::Common::Core::ByteArray": its declaration, the bytes its constructor
// makes of each kind of argument, byte access, resizing, the hexadecimal text, the change
// notices, equivalence, cloning and marshalling, and binary values boxed into it for member
// calls in scripts.

#include <jex_core/objects/byte_array_object.h>

#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/object_manager.h>
#include <jexrt/runtime/property_value_observer.h>

#include <jex/types/binary.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

using objects::core::ByteArrayObject;

const qname_t& byteArrayName() {
    static const qname_t name = qn(u"JEX::Common::Core::ByteArray");
    return name;
}

TEST(ByteArrayDeclaration, IsAConcreteValueClassWithValueAsDefault) {
    const ClassSpec& spec = ByteArrayObject::spec();
    EXPECT_EQ(&spec, &ByteArrayObject::spec());
    EXPECT_EQ(spec.name(), byteArrayName());
    EXPECT_EQ(spec.super(), qn(u"JEX::Common::Core::Primitive"));
    EXPECT_EQ(std::uint32_t(spec.features()), 0x1000013u);
    EXPECT_EQ(std::uint8_t(spec.apiInfo().avail), 1u);
    EXPECT_EQ(spec.defaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.enums().empty());
    EXPECT_TRUE(spec.events().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    const std::vector<PropertySpec>& properties = spec.properties(false);
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name(), sym(u"value"));
    EXPECT_TRUE(properties[0].isReadable());
    EXPECT_TRUE(properties[0].isWritable());
    EXPECT_EQ(properties[0].type(), TypeInfo::fromStringLiteral(u"bin", 3));
    EXPECT_EQ(properties[1].name(), sym(u"length"));
    EXPECT_TRUE(properties[1].isReadable());
    EXPECT_FALSE(properties[1].isWritable());
    EXPECT_EQ(properties[1].type(), TypeInfo::fromStringLiteral(u"int", 3));
}

TEST(ByteArrayDeclaration, ListsItsMembersInOrder) {
    struct Row {
        const char16_t* name;
        bool constant;
        std::uint8_t api;
        std::size_t minArgs;
        std::size_t maxArgs;
    };
    const std::size_t any = ByteArrayObject::spec().methods(false)[0].maxArgs();
    const Row rows[] = {
        {u"<init>", false, 1, 0, any}, {u"byteAt", true, 1, 1, 1}, {u"setAt", false, 1, 2, 2},
        {u"resize", false, 1, 1, 1},   {u"toHexString", true, 7, 0, 0},
    };
    const std::vector<MethodSpec>& declared = ByteArrayObject::spec().methods(false);
    ASSERT_EQ(declared.size(), std::size(rows));
    EXPECT_GT(any, 2u);
    for (std::size_t i = 0; i < declared.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(str(string_t(row.name)));
        EXPECT_EQ(declared[i].name(), sym(row.name));
        EXPECT_EQ(declared[i].isConstant(), row.constant);
        EXPECT_EQ(std::uint8_t(declared[i].apiInfo().avail), row.api);
        EXPECT_FALSE(declared[i].apiInfo().isHidden());
        EXPECT_EQ(declared[i].minArgs(), row.minArgs);
        EXPECT_EQ(declared[i].maxArgs(), row.maxArgs);
    }
}

// Scripts on an actor of API version 7, where toHexString exists.
class ByteArrayScript : public CoreScript {
protected:
    ByteArrayScript() : CoreScript(ContextOptions::None, ApiVersion(7)) {}
};

class ByteArrayScriptCases : public ByteArrayScript, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ByteArrayScriptCases, Reports) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(run(c.source), c.expected) << c.source;
}

// "hex(...)" reports the bytes of a new ByteArray made with those arguments.
const ScriptCase kConstruction[] = {
    {"NoArgumentsIsEmpty", "var b = new ByteArray(); out.report(b.length, b.toHexString());", {"0 \"\""}},
    {"SmallIntegersOneByteEach", "out.report(new ByteArray(65, 66).toHexString());", {"\"41 42\""}},
    {"IntegerInTwoBytesLittleEndian", "out.report(new ByteArray(256).toHexString());", {"\"00 01\""}},
    {"IntegerInFourBytes", "out.report(new ByteArray(65536).toHexString());", {"\"00 00 01 00\""}},
    {"IntegerInEightBytes", "out.report(new ByteArray(4294967296).toHexString());",
     {"\"00 00 00 00 01 00 00 00\""}},
    {"NegativeIntegerIsTwosComplement", "out.report(new ByteArray(-1).toHexString());",
     {"\"ff ff ff ff ff ff ff ff\""}},
    {"NumberIsTruncated", "out.report(new ByteArray(1.9).toHexString());", {"\"01\""}},
    {"NegativeNumberGivesItsText", "out.report(new ByteArray(-1.5).toHexString());", {"\"2d 31 2e 35\""}},
    {"TextAndIntegerAppend", "out.report(new ByteArray(\"A\", 0).toHexString());", {"\"41 00\""}},
    {"TextIsUtf8", "out.report(new ByteArray(\"\\u00e9\").toHexString());", {"\"c3 a9\""}},
    {"ByteArrayArgumentGivesItsBytes",
     "var a = new ByteArray(1, 2); out.report(new ByteArray(a, 3).toHexString());", {"\"01 02 03\""}},
};
INSTANTIATE_TEST_SUITE_P(Construction, ByteArrayScriptCases, ::testing::ValuesIn(kConstruction),
                         [](const auto& info) { return std::string(info.param.what); });

const ScriptCase kMembers[] = {
    {"ByteAtInRange", "var b = new ByteArray(1, 255); out.report(b.byteAt(0), b.byteAt(1));", {"1 255"}},
    {"ByteAtOutOfRangeIsMinusOne", "var b = new ByteArray(1, 2); out.report(b.byteAt(-1), b.byteAt(2));",
     {"-1 -1"}},
    {"SetAtKeepsTheLowByte",
     "var b = new ByteArray(0, 0); b.setAt(0, 300); b.setAt(1, -1); out.report(b.toHexString());",
     {"\"2c ff\""}},
    {"SetAtAtTheLengthIsRefused",
     "var b = new ByteArray(7); out.report(1); b.setAt(1, 0); out.report(2);",
     {"1", "! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"SetAtBelowZeroIsRefused", "var b = new ByteArray(7); b.setAt(-1, 0);",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"ResizeBelowZeroEmpties", "var b = new ByteArray(1, 2); b.resize(-5); out.report(b.length);", {"0"}},
    {"ResizeGrowsWithZeros", "var b = new ByteArray(); b.resize(3); out.report(b.length, b.toHexString());",
     {"3 \"00 00 00\""}},
    {"ResizeCutsAtTheEnd", "var b = new ByteArray(\"ABCD\"); b.resize(2); out.report(b.toHexString());",
     {"\"41 42\""}},
    {"ResizeTakesTheLow32Bits", "var b = new ByteArray(); b.resize(4294967299); out.report(b.length);", {"3"}},
    {"ResizeLow32BitsNegativeEmpties", "var b = new ByteArray(5); b.resize(4294967295); out.report(b.length);",
     {"0"}},
    {"ResizeBeyondTheStorageIsRefused", "var b = new ByteArray(5); b.resize(2147483647);",
     {"! SYS-23:5 MethodAccess_InvalidArgs"}},
    {"ValueSetReplacesTheBytes", "var b = new ByteArray(1); b.value = \"xyz\"; out.report(b.length, b.toHexString());",
     {"3 \"78 79 7a\""}},
    {"ValueSetConvertsAnInteger", "var b = new ByteArray(); b.value = 5; out.report(b.toHexString());", {"\"35\""}},
    {"ClearEmpties", "var b = new ByteArray(1, 2); out.report(b.clear()); out.report(b.length);", {"null", "0"}},
    {"ConversionsOfTheBase", "var b = new ByteArray(\"42\"); out.report(b.toInteger(), b.toString());",
     {"42 \"42\""}},
    {"LengthIsReadOnly",
     "var b = new ByteArray(1); b.length = 3;",
     {"! SYS-22:4 PropertyAccess_NonWritableProperty(JEX::Common::Core::ByteArray, length)"}},
    // A binary value is boxed into a ByteArray for a member call.
    {"BinaryValueAnswersTheMembers",
     "var v = new ByteArray(9, 8).value; out.report(v.length, v.byteAt(1), v.toHexString());", {"2 8 \"09 08\""}},
    {"ConvertedBytesAnswerTheMembers", "out.report(new ByteArray(\"AB\").toByteArray().toHexString());",
     {"\"41 42\""}},
};
INSTANTIATE_TEST_SUITE_P(Members, ByteArrayScriptCases, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.what); });

// Below API version 7 the hexadecimal text does not exist.
class ByteArrayApiFive : public CoreScript {};

TEST_F(ByteArrayApiFive, HasNoHexadecimalText) {
    const std::vector<std::string> seen = run("var b = new ByteArray(1); out.report(b.byteAt(0)); b.toHexString();");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "1");
    EXPECT_EQ(seen[1].rfind("! SYS-", 0), 0u) << seen[1];
}

// Native use: objects made by the actor context, as the runtime boxes binary values.
class ByteArrayNative : public ByteArrayScript {
protected:
    Reference::Local<ByteArrayObject> make(const QByteArray& bytes) {
        const Reference::Local<ByteArrayObject> made =
            context().makeBinaryObject(binary_t(bytes)).cast<ByteArrayObject>();
        EXPECT_TRUE(made);
        return made;
    }
    static QByteArray bytesOf(const IJEXObject& object) {
        return *static_cast<const ByteArrayObject&>(object).toPrimitive().getBinary();
    }
    Variant call(IJEXObject& object, const char16_t* member, std::vector<Variant> args = {}) {
        const Method::Accessor method = object.method(sym(member), -1);
        EXPECT_TRUE(method) << str(string_t(member));
        return method ? method.invoke(std::move(args), false) : Variant();
    }
    PropertyValueObserver::KeySet changesOf(const Reference::Local<ByteArrayObject>& object,
                                            const std::function<void()>& change) {
        object->setMonitorable();
        context().pvo().reflect();
        EXPECT_TRUE(context().pvo().pendingKeys().empty());
        change();
        return context().pvo().pendingKeys();
    }
};

TEST_F(ByteArrayNative, TheActorContextBoxesBinaryValuesIntoIt) {
    const Reference::Local<ByteArrayObject> object = make(QByteArray("\x01\x02", 2));
    EXPECT_EQ(object->cls().name(), byteArrayName());
    EXPECT_EQ(bytesOf(*object), QByteArray("\x01\x02", 2));
    EXPECT_EQ(Variant(object).toBinary(), binary_t(QByteArray("\x01\x02", 2)));
    EXPECT_EQ(object->toHRString(), Primitive::Binary("\x01\x02", 2).toHRString());
}

TEST_F(ByteArrayNative, EveryChangeNotifiesValueAndLength) {
    const Reference::Local<ByteArrayObject> object = make(QByteArray("abc"));
    const PropertyValueObserver::KeySet both{reflect::Key(object.get(), sym(u"value")),
                                             reflect::Key(object.get(), sym(u"length"))};
    struct Change {
        const char* name;
        std::function<void()> run;
    };
    IJEXObject& target = *object;
    const Change changes[] = {
        {"value set", [&] { target.property(sym(u"value"), -1).set(Variant(Primitive::String(u"xy")), false); }},
        {"setAt", [&] { call(target, u"setAt", {Variant(Primitive::Integer(0)), Variant(Primitive::Integer(1))}); }},
        {"resize to the same size", [&] { call(target, u"resize", {Variant(Primitive::Integer(2))}); }},
        {"clear", [&] { call(target, u"clear"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const PropertyValueObserver::KeySet seen = changesOf(object, change.run);
        for (const reflect::Key& key : both)
            EXPECT_EQ(seen.count(key), 1u);
    }
    // Reading changes nothing.
    const PropertyValueObserver::KeySet unchanged = changesOf(object, [&] {
        call(target, u"byteAt", {Variant(Primitive::Integer(0))});
        call(target, u"toHexString");
    });
    for (const reflect::Key& key : both)
        EXPECT_EQ(unchanged.count(key), 0u);
}

TEST_F(ByteArrayNative, EquivalentOnlyToTheSameClassWithTheSameBytes) {
    const Variant bytes(make(QByteArray("ab")));
    EXPECT_TRUE(bytes.equalsEquivalent(bytes));
    EXPECT_TRUE(bytes.equalsEquivalent(Variant(make(QByteArray("ab")))));
    EXPECT_FALSE(bytes.equalsEquivalent(Variant(make(QByteArray("abc")))));
    EXPECT_FALSE(bytes.equalsEquivalent(Variant(make(QByteArray()))));
    EXPECT_FALSE(bytes.equalsEquivalent(Variant(Primitive::Binary("ab", 2))));

    // A class derived from ByteArray holding the same bytes is not equivalent.
    const Class& byteArray = context().classManager().get(byteArrayName());
    const ClassSpec derivedSpec = SpecDraft(u"Test::Bytes")
                                      .base(u"JEX::Common::Core::ByteArray")
                                      .with(ByteArrayObject::spec().features())
                                      .build();
    const Class& derived = context().classManager().registerClass(
        Class::make(context(), derivedSpec, byteArray.factory(), {}), false);
    std::vector<Variant> args;
    args.emplace_back(Primitive::Binary("ab", 2));
    const Variant other(derived.instantiation(std::move(args), symbol_t(), symbol_t(), false));
    EXPECT_EQ(bytesOf(*other.object()), QByteArray("ab"));
    EXPECT_FALSE(bytes.equalsEquivalent(other));
    EXPECT_FALSE(other.equalsEquivalent(bytes));
}

TEST_F(ByteArrayNative, CloneCopiesTheBytesAndIsIndependent) {
    const Reference::Local<ByteArrayObject> source = make(QByteArray("\x00\xab\x10", 3));
    source->_setName(sym(u"data"));
    const Reference::Local<ByteArrayObject> clone = source->clone().cast<ByteArrayObject>();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.get(), source.get());
    EXPECT_EQ(clone->name(), sym(u"data"));
    EXPECT_EQ(bytesOf(*clone), bytesOf(*source));
    EXPECT_TRUE(Variant(clone).equalsEquivalent(Variant(source)));
    call(*clone, u"setAt", {Variant(Primitive::Integer(0)), Variant(Primitive::Integer(7))});
    EXPECT_EQ(bytesOf(*source), QByteArray("\x00\xab\x10", 3));
    EXPECT_EQ(bytesOf(*clone), QByteArray("\x07\xab\x10", 3));
}

TEST_F(ByteArrayNative, MarshalledFormCarriesTheBytes) {
    // The generic object's check point and name, Object's and Primitive's check points, then
    // the ByteArray's check point and its bytes.
    const Reference::Local<ByteArrayObject> source = make(QByteArray("\xff\x00z", 3));
    source->_setName(sym(u"blob"));
    Parcel parcel = source->marshal();
    ASSERT_EQ(parcel.count(), 6u);
    parcel.resetCheckPoint();
    const Reference::Local<ByteArrayObject> rebuilt = make(QByteArray("old"));
    rebuilt->unmarshal(parcel);
    EXPECT_EQ(parcel.count(), 0u);
    EXPECT_EQ(rebuilt->name(), sym(u"blob"));
    EXPECT_EQ(bytesOf(*rebuilt), QByteArray("\xff\x00z", 3));

    ObjectManager& objects = context().objectManager();
    const Reference::Local<IJEXObject> copy = objects.unmarshal(objects.marshal(Reference::Local<IJEXObject>(source)));
    ASSERT_TRUE(copy.cast<ByteArrayObject>());
    EXPECT_EQ(bytesOf(*copy), bytesOf(*source));
}

} // namespace
} // namespace jex::test
