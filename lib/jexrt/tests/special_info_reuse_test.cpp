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

// The entries of special properties and values come back from objects gone: the property
// object itself when it was made from the same declaration for the same class, never what the
// object gone held, and a property of another class or writability of its own.
TEST_F(SpecialInfoReuse, AnEntryTakenFromAnObjectGoneHoldsOnlyTheNewObjectsProperty) {
    const symbol_t x = sym(u"x");
    const Property* goneMember = nullptr;
    Handle::Id heldId;
    {
        Reference::Local<IJEXObject> held = make(*plain, u"held");
        heldId = held.handleId();
        Reference::Local<IJEXObject> gone = make(*plain, u"gone");
        dynamic_cast<TestObject&>(*gone).addSpecialProperty(x, SimpleObject::SpecialPropertyType::Event,
                                                            Variant(Reference::Local<IJEXObject>(held)), true);
        goneMember = gone->property(x, -1).member();
    }
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(Reference::Local<IJEXObject>(heldId)) << "the value the object gone held is released with it";

    struct Case {
        const Class* cls;
        bool writable;
        bool sameMember;
    };
    // Each object made gives its entry back in turn: the first one's is the one gone's again.
    const Case cases[] = {{plain, true, true}, {both, true, false}, {plain, false, false}, {plain, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.cls->name().str()) + (c.writable ? " writable" : " read-only"));
        {
            Reference::Local<IJEXObject> made = make(*c.cls, u"made");
            dynamic_cast<TestObject&>(*made).addSpecialProperty(x, SimpleObject::SpecialPropertyType::Event,
                                                                Variant(Primitive::Integer(7)), c.writable);
            const Property::Accessor own = made->property(x, -1);
            ASSERT_TRUE(own);
            EXPECT_EQ(own.member() == goneMember, c.sameMember);
            EXPECT_EQ(&own.cls(), c.cls);
            EXPECT_EQ(own.depth(), c.cls->depth());
            EXPECT_EQ(own.spec().isWritable(), c.writable);
            EXPECT_EQ(own.get().toInteger(), 7);
            if (c.writable) {
                own.set(Variant(Primitive::Integer(8)), false);
                EXPECT_EQ(made->property(x, -1).get().toInteger(), 8);
            }
            EXPECT_EQ(dynamic_cast<TestObject&>(*made).getAllSpecialProperties().size(), 1u);
        }
        context().referenceManager().fullGC(false);
    }
}

} // namespace
} // namespace jex::test
