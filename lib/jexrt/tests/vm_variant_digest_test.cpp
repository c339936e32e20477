#include "simple_object_support.h"

#include <jexrt/vm/variant_digest.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace jex;
using namespace jex::test;
using jex::vm::VariantDigest;

namespace {

class VariantDigestTest : public SimpleObjectTest {};

TEST_F(VariantDigestTest, PrimitivesKeepTheirValueTypeAndTexts) {
    const struct {
        Primitive value;
        TypeInfo type;
        bool null;
    } cases[] = {
        {Primitive(), TypeInfo::Void(), true},
        {Primitive::Null(), TypeInfo::Null(), true},
        {Primitive::Integer(42), TypeInfo::Integer(false), false},
        {Primitive::String(string_t(u"text")), TypeInfo::String(false), false},
    };
    for (const auto& c : cases) {
        const VariantDigest digest = VariantDigest::fromVariant(Variant(c.value));
        EXPECT_TRUE(digest.isPrimitive());
        EXPECT_EQ(digest.typeInfo(), c.type);
        EXPECT_EQ(digest.str(), c.value.toString());
        EXPECT_EQ(digest.hr_str(), c.value.toHRString());
        EXPECT_TRUE(digest.getReference().empty());
        EXPECT_EQ(digest.isNullReference(), c.null);
    }
    EXPECT_TRUE(VariantDigest().getPrimitive().isVoid()) << "the default digest is void";
}

TEST_F(VariantDigestTest, ObjectIsHeldByHandleOnly) {
    const Class& cls = defineTest(SpecDraft(u"T::D"));
    Handle::Id id;
    VariantDigest digest;
    {
        const auto object = make(cls, u"held");
        id = object.handleId();
        digest = VariantDigest::fromVariant(Variant(object));
        EXPECT_EQ(digest.hr_str(), object->toHRString());
    }
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(context().referenceManager().isValidHandle(id)) << "the digest kept nothing alive";
    EXPECT_TRUE(digest.isReference());
    EXPECT_EQ(digest.getReference(), id);
    EXPECT_FALSE(digest.isNullReference()) << "a destroyed object still counts as referred";
    EXPECT_TRUE(VariantDigest::fromVariant(Variant(Reference::Local<IJEXObject>())).isNullReference());
}

TEST_F(VariantDigestTest, UnboundPropertyIsVoid) {
    EXPECT_TRUE(VariantDigest::fromProperty(Property::Accessor()).getPrimitive().isVoid());
}

TEST_F(VariantDigestTest, FailuresBecomeTheText) {
    const VariantDigest script =
        VariantDigest::fromException(std::make_exception_ptr(exceptions::SYS::General_UnknownError(string_t(u"boom"))));
    EXPECT_TRUE(script.isPrimitive());
    EXPECT_TRUE(script.hr_str().q_str().contains(QStringLiteral("boom")));
    EXPECT_EQ(script.str(), VariantDigest().str()) << "the text stays that of void";
    EXPECT_EQ(VariantDigest::fromException(std::make_exception_ptr(std::runtime_error("x"))).hr_str(),
              string_t(u"Unknown C++ Exception."));
}

} // namespace
