#include <jexrt/runtime/typeinfo.h>

#include "support/fatal_log.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextStream>

#include <string>
#include <thread>
#include <vector>

using jex::qname_t;
using jex::string_t;
using jex::TypeInfo;
using C = TypeInfo::Classification;
using P = TypeInfo::PrimitiveType;

namespace {

std::string u8(const string_t& s) { return s.toUtf8(); }

qname_t name(const char16_t* text) { return qname_t::fromString(string_t(text)); }

const char16_t* const kNumber = u"JEX::Common::Core::Number";

struct FactoryCase {
    const char* label;
    TypeInfo type;
    C classification;
    bool nullable;
    bool array;
    const char* signature;
    const char* readable;
};

TEST(TypeInfo, DefaultAnyAndUnspecifiedAreOneValue) {
    const TypeInfo d;
    EXPECT_EQ(d, TypeInfo::Any());
    EXPECT_EQ(d, TypeInfo::Unspecified());
    EXPECT_EQ(d.classification(), C::Unspecified);
    EXPECT_TRUE(d.isUnspecified());
    EXPECT_FALSE(d.isNullable());
    EXPECT_FALSE(d.isArray());
    EXPECT_EQ(u8(d.toSignature()), "?");
    EXPECT_TRUE(d.toString().empty());
}

TEST(TypeInfo, FactoriesAndTheirTexts) {
    const FactoryCase cases[] = {
        {"Void", TypeInfo::Void(), C::Primitive, false, false, "void", "void"},
        {"Null", TypeInfo::Null(), C::Primitive, false, false, "null", "null"},
        {"Boolean", TypeInfo::Boolean(false), C::Primitive, false, false, "bool", "boolean"},
        {"Boolean?", TypeInfo::Boolean(true), C::Primitive, true, false, "bool?", "boolean"},
        {"Integer", TypeInfo::Integer(false), C::Primitive, false, false, "int", "integer"},
        {"Integer?", TypeInfo::Integer(true), C::Primitive, true, false, "int?", "integer"},
        {"Number", TypeInfo::Number(false), C::Primitive, false, false, "num", "number"},
        {"Fixed", TypeInfo::Fixed(true), C::Primitive, true, false, "fx?", "fixed"},
        {"Date", TypeInfo::Date(false), C::Primitive, false, false, "dt", "date"},
        {"String", TypeInfo::String(true), C::Primitive, true, false, "str?", "string"},
        {"NativeString", TypeInfo::NativeString(false), C::Primitive, false, false, "native_str", "native_string"},
        {"Binary", TypeInfo::Binary(false), C::Primitive, false, false, "bin", "binary"},
        {"Primitive", TypeInfo::Primitive(false), C::PrimitiveAll, false, false, "_prim", "primitive"},
        {"Primitive?", TypeInfo::Primitive(true), C::PrimitiveAll, true, false, "_prim?", "primitive"},
        {"ClassInstance", TypeInfo::ClassInstance(false), C::ClassInstance, false, false, "_cls", "class"},
        {"ClassInstance?", TypeInfo::ClassInstance(true), C::ClassInstance, true, false, "_cls?", "class"},
        {"Readable?", TypeInfo::Readable(true), C::Readable, true, false, "readable?", "readable"},
        {"Writable", TypeInfo::Writable(false), C::Writable, false, false, "writable", "writable"},
        {"Table", TypeInfo::Table(false), C::Table, false, false, "table", "table"},
        {"NonNullable", TypeInfo::NonNullable(name(u"A::B")), C::Reference, false, false, "A::B", "A::B"},
        {"Nullable", TypeInfo::Nullable(name(u"A::B")), C::Reference, true, false, "A::B?", "A::B"},
        {"NonNullableArray", TypeInfo::NonNullableArray(name(u"A::B")), C::Reference, false, true, "A::B[]", "A::B[]"},
        {"NullableArray", TypeInfo::NullableArray(name(kNumber)), C::Reference, true, true,
         "JEX::Common::Core::Number[]?", "JEX::Common::Core::Number[]"},
        {"Nullable(empty)", TypeInfo::Nullable(qname_t()), C::ReferenceAll, true, false, "_ref?", "reference"},
        {"NonNullableArray(empty)", TypeInfo::NonNullableArray(qname_t()), C::ReferenceAll, false, true, "_ref[]",
         "reference[]"},
        {"Border?", TypeInfo::Border(true), C::Reference, true, false, "JEX::Common::UI::Border?",
         "JEX::Common::UI::Border"},
        {"Brush", TypeInfo::Brush(false), C::Reference, false, false, "JEX::Common::UI::Brush", "JEX::Common::UI::Brush"},
        {"Color", TypeInfo::Color(false), C::Reference, false, false, "JEX::Common::UI::Color", "JEX::Common::UI::Color"},
        {"Font?", TypeInfo::Font(true), C::Reference, true, false, "JEX::Common::UI::Font?", "JEX::Common::UI::Font"},
        {"Gradient", TypeInfo::Gradient(false), C::Reference, false, false, "JEX::Common::UI::Gradient",
         "JEX::Common::UI::Gradient"},
        {"fromPrimitiveType", TypeInfo::fromPrimitiveType(P::Date), C::Primitive, false, false, "dt", "date"},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.type.classification(), c.classification);
        EXPECT_EQ(c.type.isNullable(), c.nullable);
        EXPECT_EQ(c.type.isArray(), c.array);
        EXPECT_EQ(u8(c.type.toSignature()), c.signature);
        EXPECT_EQ(u8(c.type.toString()), c.readable);
        // Exactly one of the classification tests answers.
        const int tests = c.type.isUnspecified() + c.type.isPrimitive() + c.type.isPrimitiveAll() +
                          c.type.isReference() + c.type.isReferenceAll() + c.type.isReadable() +
                          c.type.isWritable() + c.type.isTable() + c.type.isVariableParams();
        EXPECT_EQ(tests, c.classification == C::ClassInstance ? 0 : 1);
    }
}

TEST(TypeInfo, PrimitiveAndReferenceFields) {
    EXPECT_EQ(TypeInfo::Number(true).primitiveType(), P::Number);
    EXPECT_EQ(TypeInfo::NativeString().primitiveType(), P::NativeString);
    EXPECT_EQ(TypeInfo::Nullable(name(u"X::Y")).referenceType(), name(u"X::Y"));
    EXPECT_EQ(u8(TypeInfo::Color().referenceType().str()), "JEX::Common::UI::Color");
}

TEST(TypeInfo, EqualityLooksAtAllFiveFields) {
    EXPECT_NE(TypeInfo::Integer(true), TypeInfo::Integer(false));
    EXPECT_EQ(TypeInfo::Integer(true).toString(), TypeInfo::Integer(false).toString());
    EXPECT_NE(TypeInfo::Integer(), TypeInfo::Number());
    EXPECT_NE(TypeInfo::Nullable(name(u"A::B")), TypeInfo::NullableArray(name(u"A::B")));
    EXPECT_NE(TypeInfo::Nullable(name(u"A::B")), TypeInfo::Nullable(name(u"A::C")));
    EXPECT_NE(TypeInfo::Readable(), TypeInfo::Writable());
    EXPECT_NE(TypeInfo::Nullable(qname_t()), TypeInfo::Nullable(name(u"A::B")));
    // Names compare as symbols do: without regard to the case of A-Z.
    EXPECT_EQ(TypeInfo::NonNullable(name(u"a::B")), TypeInfo::NonNullable(name(u"A::b")));
    EXPECT_TRUE(TypeInfo::Font().equals(TypeInfo::NonNullable(name(u"JEX::Common::UI::Font"))));
    EXPECT_FALSE(TypeInfo::Font() != TypeInfo::NonNullable(name(u"JEX::Common::UI::Font")));
    // Copies are equal and independent.
    TypeInfo copy = TypeInfo::NullableArray(name(kNumber));
    const TypeInfo moved = std::move(copy);
    copy = TypeInfo::Void();
    EXPECT_EQ(moved, TypeInfo::NullableArray(name(kNumber)));
    EXPECT_EQ(copy, TypeInfo::Void());
}

TEST(TypeInfo, VoidTest) {
    EXPECT_EQ(TypeInfo::Void(), TypeInfo::fromPrimitiveType(P::Void));
    EXPECT_TRUE(TypeInfo::Void().isVoid());
    EXPECT_TRUE(TypeInfo::fromPrimitiveType(P::Void).isVoid());
    EXPECT_FALSE(TypeInfo::Null().isVoid());
    EXPECT_FALSE(TypeInfo::Unspecified().isVoid());
    EXPECT_FALSE(TypeInfo::Nullable(qname_t()).isVoid());
}

TEST(TypeInfo, UnboxablePrimitiveTypeByNameAlone) {
    const struct {
        const char16_t* name;
        P expected;
    } cases[] = {
        {u"JEX::Common::Core::Number", P::Number},     {u"JEX::Common::Core::String", P::String},
        {u"JEX::Common::Core::Date", P::Date},         {u"JEX::Common::Core::Fixed", P::Fixed},
        {u"JEX::Common::Core::ByteArray", P::Binary},  {u"jex::common::core::date", P::Date},
        {u"JEX::Common::UI::Color", P::Void},          {u"JEX::Common::Core::NumberEx", P::Void},
        {u"Common::Core::Number", P::Void},            {u"JEX::Common::Core::Integer", P::Void},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(TypeInfo::NonNullable(name(c.name)).unboxablePrimitiveType(), c.expected);
        EXPECT_EQ(TypeInfo::NullableArray(name(c.name)).unboxablePrimitiveType(), c.expected);
    }
}

TEST(TypeInfo, StreamWritesTheReadableText) {
    QString out;
    QTextStream stream(&out);
    stream << TypeInfo::NullableArray(name(kNumber)) << '|' << TypeInfo::Integer(true) << '|' << TypeInfo();
    stream.flush();
    EXPECT_EQ(out.toStdString(), "JEX::Common::Core::Number[]|integer|");
}

// The compact text reads back to an equal value, for every form the grammar admits.
TEST(TypeInfo, SignatureTextReadsBack) {
    const TypeInfo values[] = {
        TypeInfo(),
        TypeInfo::Void(),
        TypeInfo::Null(),
        TypeInfo::Boolean(true),
        TypeInfo::Integer(false),
        TypeInfo::Number(true),
        TypeInfo::Fixed(false),
        TypeInfo::Date(true),
        TypeInfo::String(false),
        TypeInfo::NativeString(true),
        TypeInfo::Binary(true),
        TypeInfo::Primitive(false),
        TypeInfo::ClassInstance(false),
        TypeInfo::Readable(true),
        TypeInfo::Writable(false),
        TypeInfo::Table(true),
        TypeInfo::Nullable(qname_t()),
        TypeInfo::NullableArray(qname_t()),
        TypeInfo::NonNullableArray(name(u"A::B::C")),
        TypeInfo::NullableArray(name(kNumber)),
        TypeInfo::Border(true),
        TypeInfo::Gradient(false),
    };
    for (const TypeInfo& value : values) {
        SCOPED_TRACE(u8(value.toSignature()));
        const std::optional<TypeInfo> back = TypeInfo::parse(value.toSignature());
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, value);
    }
}

TEST(TypeInfo, ValuesCrossThreads) {
    const TypeInfo made = TypeInfo::NullableArray(name(kNumber));
    TypeInfo seen;
    std::thread([&] { seen = made; }).join();
    EXPECT_EQ(seen, made);
    EXPECT_EQ(seen.unboxablePrimitiveType(), P::Number);
}

class TypeInfoDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TypeInfoDeathTest, AccessorsOfAnotherClassificationAreFatal) {
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)TypeInfo::Color().primitiveType();
        },
        "typeinfo\\.h:[0-9]+ - assert\\(isPrimitive\\(\\) == true\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)TypeInfo::Integer().referenceType();
        },
        "typeinfo\\.h:[0-9]+ - assert\\(isReference\\(\\) == true\\) failed\\.");
    EXPECT_DEATH(
        {
            jex::test::routeFatalLogToStderr();
            (void)TypeInfo::Nullable(qname_t()).unboxablePrimitiveType();
        },
        "assert\\(isReference\\(\\) == true\\) failed\\.");
}

} // namespace
