#include "core_classes_support.h"

#include "support/fatal_log.h"

#include <jexrt/interfaces/table_interface.h>
#include <jexrt/runtime/member_spec.h>
#include <jexrt/runtime/type_estimator.h>

#include <jex/types/sys_errors.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;
using Config = TypeEstimator::Config;

namespace {

Variant integer(long long v) { return Variant(Primitive::Integer(v)); }
Variant number(double v) { return Variant(Primitive::Number(v)); }
Variant text(const char16_t* v) { return Variant(Primitive::String(string_t(v))); }
Variant nullValue() { return Variant(Primitive::Null()); }
Variant emptyReference() { return Variant(Variant::LocalReference()); }

// What a value is, for comparing results: "(integer)'5'" and the like.
std::string describe(const Variant& value) { return str(value.toHRString()); }

// Values that are no objects never reach into the actor context.
class TypeEstimatorTest : public ::testing::Test {
protected:
    ActorContext& context() { return *reinterpret_cast<ActorContext*>(&mContextStandIn); }

    // The strict or converting test through the receiver form; no value means refused.
    std::optional<Variant> fit(Variant value, const TypeInfo& to, Config config) {
        std::optional<Variant> received;
        int calls = 0;
        const std::uint64_t result = TypeEstimator::Estimate(
            context(), std::move(value), to,
            [&](Variant&& v) {
                ++calls;
                received = std::move(v);
            },
            config);
        EXPECT_EQ(calls, received ? 1 : 0);
        EXPECT_EQ(result, received ? 0u : TypeEstimator::kRefused);
        return received;
    }

private:
    alignas(std::max_align_t) unsigned char mContextStandIn[sizeof(void*)] = {};
};

struct FitCase {
    const char* name;
    Variant value;
    TypeInfo to;
    Config config;
    const char* expected; // describe() of the result; null: refused
};

TEST_F(TypeEstimatorTest, ScalarsFollowTheTargetsClassification) {
    const Config strict = Config::None;
    const Config cast = Config::Cast;
    const std::vector<FitCase> cases = {
        {"integer for number, strict", integer(5), TypeInfo::Number(), strict, nullptr},
        {"integer for number, cast", integer(5), TypeInfo::Number(), cast, "(number)'5'"},
        {"integer for integer, strict", integer(5), TypeInfo::Integer(), strict, "(integer)'5'"},
        {"void for int?, strict", Variant(), TypeInfo::Integer(true), strict, "(null)"},
        {"void for int?, cast", Variant(), TypeInfo::Integer(true), cast, "(null)"},
        {"null for int?", nullValue(), TypeInfo::Integer(true), strict, "(null)"},
        {"empty reference for int?", emptyReference(), TypeInfo::Integer(true), strict, "(null)"},
        {"void for int, strict", Variant(), TypeInfo::Integer(), strict, nullptr},
        {"void for int, cast", Variant(), TypeInfo::Integer(), cast, "(integer)'0'"},
        {"text for int, cast", text(u"12"), TypeInfo::Integer(), cast, "(integer)'12'"},
        {"number for string, strict", number(2.5), TypeInfo::String(), strict, nullptr},
        {"void for void", Variant(), TypeInfo::Void(), strict, "(void)"},
        {"integer for any", integer(5), TypeInfo::Unspecified(), strict, "(integer)'5'"},
        {"null for any", nullValue(), TypeInfo::Unspecified(), strict, "(null)"},
        {"empty reference for any", emptyReference(), TypeInfo::Unspecified(), strict, "(empty reference)"},
        {"integer for any primitive", integer(5), TypeInfo::Primitive(), strict, "(integer)'5'"},
        {"null for any primitive", nullValue(), TypeInfo::Primitive(), strict, "(null)"},
        {"empty reference for any primitive, strict", emptyReference(), TypeInfo::Primitive(), strict, nullptr},
        {"empty reference for any primitive, cast", emptyReference(), TypeInfo::Primitive(), cast, "(null)"},
        {"null for Object", nullValue(), TypeInfo::NonNullable(qname_t()), strict, nullptr},
        {"null for Object?", nullValue(), TypeInfo::Nullable(qname_t()), strict, "(empty reference)"},
        {"void for Object?, cast", Variant(), TypeInfo::Nullable(qname_t()), cast, "(empty reference)"},
        {"integer for Object, strict", integer(5), TypeInfo::NonNullable(qname_t()), strict, nullptr},
        {"null for Font", nullValue(), TypeInfo::Font(), strict, nullptr},
        {"null for Font?", nullValue(), TypeInfo::Font(true), strict, "(empty reference)"},
        {"integer for Font, strict", integer(5), TypeInfo::Font(), strict, nullptr},
        {"text for readable, strict", text(u"a"), TypeInfo::Readable(), strict, nullptr},
        {"null for readable?", nullValue(), TypeInfo::Readable(true), strict, "(empty reference)"},
        {"null for writable", nullValue(), TypeInfo::Writable(), strict, nullptr},
        {"integer for table", integer(1), TypeInfo::Table(), strict, nullptr},
        {"void for class instance?", Variant(), TypeInfo::ClassInstance(true), strict, "(empty reference)"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Variant> got = fit(c.value, c.to, c.config);
        if (!c.expected) {
            EXPECT_FALSE(got.has_value()) << describe(*got);
        } else {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(describe(*got), c.expected);
        }
    }
}

TEST_F(TypeEstimatorTest, CastingRefusalsThrowInvalidCastNamingBothTypes) {
    struct Case {
        Variant value;
        TypeInfo to;
        const char* message;
    };
    const std::vector<Case> cases = {
        {text(u"a"), TypeInfo::Readable(), "Type_InvalidCast(string, readable)"},
        {integer(1), TypeInfo::Table(true), "Type_InvalidCast(integer, table)"},
        {nullValue(), TypeInfo::NonNullable(qname_t()), "Type_InvalidCast(null, reference)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (bool receiverForm : {true, false}) {
            try {
                if (receiverForm)
                    TypeEstimator::Estimate(context(), Variant(c.value), c.to, [](Variant&&) { FAIL(); }, Config::Cast);
                else
                    TypeEstimator::Estimate(context(), Variant(c.value), c.to, Config::None);
                ADD_FAILURE() << "no error";
            } catch (const jex_exception& e) {
                EXPECT_TRUE(exceptions::SYS::is_Type_InvalidCast(e));
                EXPECT_EQ(str(e.info()->messageSource()), c.message);
            }
        }
    }
}

TEST_F(TypeEstimatorTest, ConvertingFormAlwaysCasts) {
    EXPECT_EQ(describe(TypeEstimator::Estimate(context(), integer(5), TypeInfo::Number(), Config::None)),
              "(number)'5'");
    EXPECT_EQ(describe(TypeEstimator::Estimate(context(), Variant(), TypeInfo::Integer(true), Config::None)), "(null)");
}

TEST_F(TypeEstimatorTest, RefusalLeavesTheValueAsGiven) {
    Variant value = text(u"kept");
    EXPECT_EQ(TypeEstimator::Estimate(context(), std::move(value), TypeInfo::Integer(), [](Variant&&) {}, Config::None),
              TypeEstimator::kRefused);
    EXPECT_EQ(describe(value), "(string)'kept'");
}

TEST_F(TypeEstimatorTest, MethodResultsTryTheSignaturesInOrderAndOnlyTheLastConverts) {
    const std::vector<MethodSignature> intThenString = {MethodSignature::Unspecified(TypeInfo::Integer(), 0, 0),
                                                        MethodSignature::Unspecified(TypeInfo::String(), 0, 0)};
    const MethodSpec twoResults(ApiInfo(1), symbol_t(u"m"), MethodModifier::None, intThenString, {});
    EXPECT_EQ(describe(twoResults.estimate(context(), text(u"abc"))), "(string)'abc'");
    EXPECT_EQ(describe(twoResults.estimate(context(), integer(5))), "(integer)'5'");
    // Neither fits strictly: the last one converts.
    EXPECT_EQ(describe(twoResults.estimate(context(), number(2.5))), "(string)'2.5'");

    const MethodSpec oneResult(ApiInfo(1), symbol_t(u"m"), MethodModifier::None, TypeInfo::Integer(), 0, 0, {});
    EXPECT_EQ(describe(oneResult.estimate(context(), text(u"7"))), "(integer)'7'");

    const MethodSpec tableResult(ApiInfo(1), symbol_t(u"m"), MethodModifier::None, TypeInfo::Table(), 0, 0, {});
    try {
        tableResult.estimate(context(), number(2.5));
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_EQ(str(e.info()->messageSource()), "Type_InvalidCast(number, table)");
    }
}

class TypeEstimatorDeathTest : public TypeEstimatorTest {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TypeEstimatorDeathTest, BrokenInvariantsEndTheProcess) {
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            TypeEstimator::Estimate(context(), integer(1), TypeInfo::Integer(), TypeEstimator::Receiver(),
                                    Config::None);
        },
        "assert\\(pred\\) failed\\.");
    const TypeInfo variableParams = MethodSignature::Unspecified(TypeInfo::Void(), 0, -1).paramTypes().back().type();
    ASSERT_TRUE(variableParams.isVariableParams());
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            TypeEstimator::Estimate(context(), integer(1), variableParams, Config::None);
        },
        "assert\\(false\\) failed\\.");
    EXPECT_DEATH(
        {
            test::routeFatalLogToStderr();
            TypeEstimator::Estimate(context(), integer(1), TypeInfo::Void(), Config::Cast);
        },
        "assert\\(to_type\\.primitiveType\\(\\) != Primitive::Type::Void \\|\\| val\\.isVoid\\(\\)\\) failed\\.");
}

// Objects: value classes, a script array and capability classes in a booted context.
class TypeEstimatorObjects : public ClassModelTest {
protected:
    TypeEstimatorObjects() {
        CoreClasses::registerAll(context());
        CoreClasses::valueClass(context(), u"JEX::Common::UI::Font");
        CoreClasses::valueClass(context(), u"JEX::Common::UI::Color");
        define(SpecDraft(u"Test::Reader").method(u"read"));
    }
    Reference::Local<IJEXObject> make(const char16_t* cls) {
        return manager().get(qn(cls)).instantiation({}, symbol_t(), symbol_t(), false);
    }
    // A script array of new objects of the classes (a null name gives a null element).
    Reference::Local<IJEXObject> array(std::initializer_list<const char16_t*> elements) {
        auto holder = context().makeArrayObject();
        std::vector<Variant>& list = ArrayObject::of(holder.get()).elements;
        for (const char16_t* element : elements)
            list.push_back(element ? Variant(make(element)) : Variant(Primitive::Null()));
        return holder;
    }
    std::optional<Variant> fit(const Variant& value, const TypeInfo& to, Config config) {
        std::optional<Variant> received;
        if (TypeEstimator::Estimate(context(), Variant(value), to, [&](Variant&& v) { received = std::move(v); },
                                    config) != 0) {
            EXPECT_FALSE(received.has_value());
        }
        return received;
    }
    static std::string classOf(const std::optional<Variant>& v) {
        return v && v->object() ? str(v->object()->cls().name().str()) : std::string("-");
    }
};

const TypeInfo kFonts = TypeInfo::NonNullableArray(qn(u"JEX::Common::UI::Font"));

TEST_F(TypeEstimatorObjects, ValueObjectsAndClassTargets) {
    const Variant string(context().makeStringObject(string_t(u"abc")));
    EXPECT_FALSE(fit(string, TypeInfo::String(), Config::None));
    EXPECT_EQ(describe(*fit(string, TypeInfo::String(), Config::Cast)), "(string)'abc'");

    const TypeInfo numberClass = TypeInfo::NonNullable(qn(u"JEX::Common::Core::Number"));
    EXPECT_FALSE(fit(integer(5), numberClass, Config::None));
    const auto boxed = fit(integer(5), numberClass, Config::Cast);
    EXPECT_EQ(classOf(boxed), "JEX::Common::Core::Number");
    EXPECT_EQ(boxed->toNumber(), 5);

    // Any object passes for any object; a primitive only when casting, by its own kind.
    EXPECT_EQ(fit(string, TypeInfo::NonNullable(qname_t()), Config::None)->object(), string.object());
    EXPECT_EQ(classOf(fit(number(1.5), TypeInfo::NonNullable(qname_t()), Config::Cast)), "JEX::Common::Core::Number");

    const Variant font(make(u"JEX::Common::UI::Font"));
    EXPECT_EQ(fit(font, TypeInfo::Font(), Config::None)->object(), font.object());
    EXPECT_FALSE(fit(font, TypeInfo::Color(), Config::None));
    try {
        TypeEstimator::Estimate(context(), integer(5), TypeInfo::Font(), Config::None);
        ADD_FAILURE() << "no error";
    } catch (const jex_exception& e) {
        EXPECT_EQ(str(e.info()->messageSource()), "Type_InvalidCast(integer, JEX::Common::UI::Font)");
    }
}

TEST_F(TypeEstimatorObjects, ArraysAreCheckedElementByElement) {
    const Variant fonts(array({u"JEX::Common::UI::Font", u"JEX::Common::UI::Font"}));
    const auto accepted = fit(fonts, kFonts, Config::None);
    EXPECT_EQ(accepted->object(), fonts.object());
    EXPECT_FALSE(ArrayObject::of(fonts.object()).frozen);
    fit(fonts, kFonts, Config::FreezeArray);
    EXPECT_TRUE(ArrayObject::of(fonts.object()).frozen);

    EXPECT_FALSE(fit(fonts, TypeInfo::Font(), Config::None));
    EXPECT_FALSE(fit(Variant(array({u"JEX::Common::UI::Font", u"JEX::Common::UI::Color"})), kFonts, Config::None));
    EXPECT_FALSE(fit(Variant(array({nullptr})), TypeInfo::NullableArray(qn(u"JEX::Common::UI::Font")),
                     Config::None));
    // An empty array fits every array type.
    EXPECT_TRUE(fit(Variant(array({})), TypeInfo::NonNullableArray(qn(u"Test::Anything")), Config::None));
    // Objects that are no arrays do not fit an array type.
    EXPECT_FALSE(fit(Variant(make(u"JEX::Common::UI::Font")), kFonts, Config::None));
}

TEST_F(TypeEstimatorObjects, ArrayHoldersFitByTheirClassAlone) {
    const Class& font = manager().get(qn(u"JEX::Common::UI::Font"));
    const Variant holder(object(font));
    as(holder.getReference()).node = NodeType::ArrayHolder;
    EXPECT_EQ(fit(holder, kFonts, Config::None)->object(), holder.object());
    EXPECT_FALSE(fit(holder, TypeInfo::Font(), Config::None));
    EXPECT_FALSE(fit(holder, TypeInfo::NonNullableArray(qn(u"JEX::Common::UI::Color")), Config::None));
    EXPECT_EQ(str(TypeInfo::fromVariant(holder).toSignature()), "JEX::Common::UI::Font[]");
}

class TableObject : public ProbeObject, public IJEXTableObject {
public:
    using ProbeObject::ProbeObject;
    // An empty table: only its capability matters here.
    void initialize(std::int64_t, std::int64_t) override {}
    void setColumnName(std::int64_t, const string_t&) override {}
    void setCell(std::int64_t, std::int64_t, const string_t&) override {}
    std::int64_t appendRow() override { return 0; }
    std::int64_t getRows() const override { return 0; }
    std::int64_t getColumns() const override { return 0; }
    string_t getColumnName(std::int64_t) override { return string_t(); }
    bool getCell(std::int64_t, std::int64_t, string_t&) const override { return false; }
};
class ClassInstanceObject : public ProbeObject {
public:
    using ProbeObject::ProbeObject;
    bool isClassInstance() const override { return true; }
};

TEST_F(TypeEstimatorObjects, CapabilityTargetsAskTheObject) {
    const Class& font = manager().get(qn(u"JEX::Common::UI::Font"));
    const Variant reader(make(u"Test::Reader"));
    const Variant table(Reference::Local<IJEXObject>(Reference::Local<TableObject>::make(context(), font, symbol_t())));
    const Variant classObject(
        Reference::Local<IJEXObject>(Reference::Local<ClassInstanceObject>::make(context(), font, symbol_t())));
    const Variant plain(make(u"JEX::Common::UI::Font"));

    EXPECT_EQ(fit(reader, TypeInfo::Readable(), Config::None)->object(), reader.object());
    EXPECT_FALSE(fit(reader, TypeInfo::Writable(), Config::None));
    EXPECT_EQ(fit(table, TypeInfo::Table(), Config::None)->object(), table.object());
    EXPECT_FALSE(fit(plain, TypeInfo::Table(), Config::None));
    EXPECT_EQ(fit(classObject, TypeInfo::ClassInstance(), Config::None)->object(), classObject.object());
    EXPECT_FALSE(fit(plain, TypeInfo::ClassInstance(), Config::None));
}

} // namespace
