// The script class "__builtin::__Object": its declaration, its members by API version and
// the factory of plain generic objects.

#include "simple_object_support.h"

#include <jexrt/runtime/member_spec.h>

namespace jex::test {
namespace {

TEST(SimpleObjectSpec, DeclarationOfTheHiddenBaseClass) {
    const ClassSpec& spec = SimpleObject::spec();
    EXPECT_EQ(&spec, &SimpleObject::spec());
    EXPECT_EQ(str(spec.name().str()), "__builtin::__Object");
    EXPECT_TRUE(spec.super().empty());
    EXPECT_TRUE(spec.mixins().empty());
    EXPECT_TRUE(spec.apiInfo().isHidden());
    EXPECT_EQ(spec.features(), ClassFeature::Cloneable | ClassFeature::Marshallable);
    EXPECT_TRUE(spec.defaultPropertyName().empty());
    EXPECT_TRUE(spec.properties(true).empty());
    EXPECT_TRUE(spec.methods(true).empty());

    struct Member {
        std::string name;
        std::string type;
        int since;
    };
    std::vector<Member> properties;
    for (const PropertySpec& p : spec.properties(false)) {
        EXPECT_EQ(p.modifiers(), PropertyModifier::Readable | PropertyModifier::NoSave);
        properties.push_back({str(p.name().str()), str(p.type().toString()), int(p.apiInfo().avail)});
    }
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name, "_objectPath");
    EXPECT_EQ(properties[0].type, "string");
    EXPECT_EQ(properties[0].since, 1);
    EXPECT_EQ(properties[1].name, "<isBeforeFirstSync>");
    EXPECT_EQ(properties[1].type, "boolean");
    EXPECT_EQ(properties[1].since, 5);

    ASSERT_EQ(spec.methods(false).size(), 2u);
    EXPECT_EQ(str(spec.methods(false)[0].name().str()), "<regSync>");
    EXPECT_EQ(int(spec.methods(false)[0].apiInfo().avail), 5);
    EXPECT_EQ(spec.methods(false)[0].maxArgs(), 0u);
    EXPECT_EQ(str(spec.methods(false)[1].name().str()), "<sync>");
    EXPECT_EQ(int(spec.methods(false)[1].apiInfo().avail), 7);
    EXPECT_EQ(spec.methods(false)[1].minArgs(), 0u);
    EXPECT_EQ(spec.methods(false)[1].maxArgs(), 1u);
    for (const MethodSpec& m : spec.methods(false)) {
        EXPECT_EQ(m.modifiers(), MethodModifier::None);
        EXPECT_TRUE(m.apiInfo().isHidden());
    }
}

using SimpleObjectClassTest = SimpleObjectTest;

TEST_F(SimpleObjectClassTest, FactoryMakesValidUnnamedObjects) {
    const auto object = SimpleObject::factory(context(), base, sym(u"Date"));
    auto* o = dynamic_cast<SimpleObject*>(object.get());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->internalState(), SimpleObject::ObjectState::Valid);
    EXPECT_TRUE(o->name().empty());
    EXPECT_EQ(str(o->rawSubType().str()), "Date");
    EXPECT_EQ(&o->cls(), &base);
    EXPECT_EQ(context().referenceManager().getLocalReferencedCount(object.handleId()), 1u);

    // The class model names it afterwards.
    EXPECT_EQ(str(base.allocate(sym(u"n"), symbol_t())->name().str()), "n");
}

TEST_F(SimpleObjectClassTest, ObjectPathProperty) {
    const auto parent = base.allocate(sym(u"form"), symbol_t());
    const auto unnamed = base.allocate(symbol_t(), symbol_t());
    const Property::Accessor path = unnamed->property(sym(u"_objectPath"), -1);
    ASSERT_TRUE(path);
    const std::string serial = std::to_string(unnamed.handleId().id());
    EXPECT_EQ(str(path.get().toString()), "__builtin::__Object<" + serial + ">");

    const auto named = base.allocate(symbol_t(), symbol_t());
    parent->appendChild(named, sym(u"label"), Handle::Id());
    EXPECT_EQ(str(named->property(sym(u"_objectPath"), -1).get().toString()), "form.label");
}

TEST_F(SimpleObjectClassTest, SyncMembers) {
    const auto object = base.allocate(symbol_t(), symbol_t());
    const Property::Accessor before = object->property(sym(u"<isBeforeFirstSync>"), -1);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before.get().toBoolean());

    // The test actor runs API version 5: "<regSync>" exists, "<sync>" (version 7) does not.
    EXPECT_TRUE(object->method(sym(u"<regSync>"), -1));
    EXPECT_FALSE(object->method(sym(u"<sync>"), -1));
}

} // namespace
} // namespace jex::test
