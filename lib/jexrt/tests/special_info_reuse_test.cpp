// The per-object extras (subtype, special members and values) are reused from objects gone:
// an object made afterwards keeps nothing of the one that died.

#include "event_support.h"

#include <gtest/gtest.h>

namespace jex::test {
namespace {

using SpecialInfoReuse = EventTest;

TEST_F(SpecialInfoReuse, AnObjectMadeAfterAnotherDiedKeepsNothingOfIt) {
    const symbol_t extra = sym(u"extra");
    {
        Reference::Local<IJEXObject> gone = make(*plain, u"gone", u"kind");
        auto& object = dynamic_cast<TestObject&>(*gone);
        object.addSpecialProperty(extra, SimpleObject::SpecialPropertyType::Event, Variant(Primitive::Integer(1)),
                                  true);
        object.hideMethod(sym(u"OnClick"));
        ASSERT_EQ(gone->rawSubType(), sym(u"kind"));
    }
    for (const char16_t* subType : {u"", u"other"}) {
        SCOPED_TRACE(str(string_t(subType)));
        Reference::Local<IJEXObject> made = make(*both, u"made", subType);
        auto& object = dynamic_cast<TestObject&>(*made);
        if (*subType)
            object.addSpecialProperty(sym(u"own"), SimpleObject::SpecialPropertyType::Event,
                                      Variant(Primitive::Integer(2)), false);
        EXPECT_EQ(made->rawSubType(), sym(subType));
        EXPECT_FALSE(object.hasSpecialProperty(extra));
        EXPECT_FALSE(made->property(extra, -1));
        EXPECT_TRUE(object.getSpecialValue(extra, Variant()).isVoid());
        EXPECT_TRUE(made->method(sym(u"OnClick"), -1)) << "the hidden method of the one gone shows";
        EXPECT_EQ(object.getAllSpecialProperties().size(), *subType ? 1u : 0u);
    }
}

} // namespace
} // namespace jex::test
