// Finding and enumerating members of frozen classes: depth limits, node variants, mixin
// precedence and the hierarchy questions.

#include "class_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace jex;
using namespace jex::test;

namespace {

const PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

class MemberLookupTest : public ClassModelTest {
protected:
    // Which class's function ran for a call of the name on an object of cls.
    std::string callee(const Class& cls, const char16_t* name, NodeType node = NodeType::Normal,
                       std::int64_t limit = -1) {
        Reference::Local<IJEXObject> o = object(cls);
        as(o).node = node;
        const Method::Accessor found = cls.findMemberMethod(o.get(), sym(name), limit);
        if (!found)
            return "-";
        return str(found.invoke({}, true).toString());
    }

    template <typename Table>
    static std::set<std::string> names(const Table& table) {
        std::set<std::string> result;
        for (const auto& entry : table)
            result.insert(str(entry.first.str()));
        return result;
    }
};

TEST_F(MemberLookupTest, OverriddenMemberByDepthLimit) {
    const Class& base = define(SpecDraft(u"T::Base").method(u"m").method(u"onlyBase"));
    const Class& derived = define(SpecDraft(u"T::Derived").base(u"T::Base").method(u"M"));
    Reference::Local<IJEXObject> o = object(derived);

    const Method::Accessor deepest = derived.findMemberMethod(o.get(), sym(u"m"));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest.depth(), 1);
    EXPECT_EQ(&deepest.cls(), &derived);
    const Method::Accessor shallower = derived.findMemberMethod(o.get(), sym(u"m"), 1);
    ASSERT_TRUE(shallower);
    EXPECT_EQ(shallower.depth(), 0);
    EXPECT_EQ(&shallower.cls(), &base);
    EXPECT_FALSE(derived.findMemberMethod(o.get(), sym(u"m"), 0));

    EXPECT_EQ(callee(derived, u"m"), "Derived");
    EXPECT_EQ(callee(derived, u"onlyBase"), "Base");
    EXPECT_EQ(callee(derived, u"m", NodeType::Normal, 1), "Base");

    // super with -1 steps one level shallower, then finds nothing and remembers where.
    const Method::Accessor up = deepest.super();
    ASSERT_TRUE(up);
    EXPECT_EQ(up.depth(), 0);
    const Method::Accessor none = up.super();
    EXPECT_FALSE(none);
    EXPECT_EQ(none.unfoundClass(), &base);
    EXPECT_EQ(none.unfoundName(), sym(u"m"));
    EXPECT_EQ(none.depth(), 0);
    EXPECT_FALSE(Method::Accessor().super());
}

TEST_F(MemberLookupTest, NodeVariantTableComesFirst) {
    SpecDraft draft(u"T::Base");
    draft.method(u"normalOnly").method(u"both");
    draft.memberMethods.emplace_back(ApiInfo(1), sym(u"elementOnly"), MethodModifier::EnableIfArrayElement,
                                     TypeInfo::Any(), 0, -1, MethodSpec::ParamCandidates());
    define(draft);
    // The Normal "both" is deeper, but an element takes the element variant.
    SpecDraft derived(u"T::Derived");
    derived.base(u"T::Base").method(u"both");
    derived.memberMethods.emplace_back(ApiInfo(1), sym(u"both"), MethodModifier::EnableIfArrayElement,
                                       TypeInfo::Any(), 0, -1, MethodSpec::ParamCandidates());
    const Class& cls = define(derived);
    // Registered element variants of T::Derived record the same tag; tell them by depth.
    Reference::Local<IJEXObject> element = object(cls);
    as(element).node = NodeType::ArrayElement;
    EXPECT_TRUE(cls.findMemberMethod(element.get(), sym(u"normalOnly")));
    EXPECT_TRUE(cls.findMemberMethod(element.get(), sym(u"elementOnly")));
    Reference::Local<IJEXObject> normal = object(cls);
    EXPECT_FALSE(cls.findMemberMethod(normal.get(), sym(u"elementOnly")));

    const Method::Accessor both = cls.findMemberMethod(element.get(), sym(u"both"));
    ASSERT_TRUE(both);
    EXPECT_TRUE(both.spec().forArrayElement());
    EXPECT_FALSE(cls.findMemberMethod(normal.get(), sym(u"both")).spec().forArrayElement());
}

TEST_F(MemberLookupTest, DefaultPropertyName) {
    const Class& without = define(SpecDraft(u"T::Without").property(u"value"));
    const Class& with = define(SpecDraft(u"T::With").property(u"value").defaultProperty(u"value"));
    Reference::Local<IJEXObject> a = object(without);
    Reference::Local<IJEXObject> b = object(with);

    const Property::Accessor none = without.findMemberProperty(a.get(), sym(u"<default>"));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.unfoundClass(), &without);
    const Property::Accessor found = with.findMemberProperty(b.get(), sym(u"<DEFAULT>"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found.spec().name(), sym(u"value"));
    EXPECT_EQ(with.getMaxMemberPropertyDepth(*b, sym(u"<default>")), 0);
    EXPECT_EQ(without.getMaxMemberPropertyDepth(*a, sym(u"<default>")), -1);
    EXPECT_EQ(with.getMaxMemberPropertyDepth(*b, sym(u"missing")), -1);
}

TEST_F(MemberLookupTest, OwnThenLastMixinThenFirstMixinThenBase) {
    define(SpecDraft(u"T::Base").method(u"a").method(u"b").method(u"c").method(u"d"));
    define(SpecDraft(u"T::M1").with(ClassFeature::Mixin).method(u"a").method(u"b").method(u"c"));
    define(SpecDraft(u"T::M2").with(ClassFeature::Mixin).method(u"a").method(u"b"));
    const Class& cls = define(SpecDraft(u"T::C").base(u"T::Base").mixin(u"T::M1").mixin(u"T::M2").method(u"a"));

    EXPECT_EQ(cls.depth(), 3);
    EXPECT_EQ(callee(cls, u"a"), "C");
    EXPECT_EQ(callee(cls, u"b"), "M2");
    EXPECT_EQ(callee(cls, u"c"), "M1");
    EXPECT_EQ(callee(cls, u"d"), "Base");

    // Mixin copies belong to the class, at their level's depth.
    Reference::Local<IJEXObject> o = object(cls);
    const Method::Accessor b = cls.findMemberMethod(o.get(), sym(u"b"));
    EXPECT_EQ(&b.cls(), &cls);
    EXPECT_EQ(b.depth(), 2);
    EXPECT_EQ(cls.findMemberMethod(o.get(), sym(u"c")).depth(), 1);
    // Walking down with super: M2, M1, Base, nothing.
    EXPECT_EQ(b.super().depth(), 1);
    EXPECT_EQ(b.super().super().depth(), 0);
}

TEST_F(MemberLookupTest, OwnImplementationAtAMixinLevelIsFoundAfterTheMixinCopy) {
    define(SpecDraft(u"T::M").with(ClassFeature::Mixin).method(u"m"));
    std::unique_ptr<Class> cls = make(SpecDraft(u"T::C").mixin(u"T::M").method(u"m"));
    cls->registerMemberMethod(sym(u"m"), ApiVersion::undefined,
                              [](IJEXObject*, std::vector<Variant>&&) { return Variant(Primitive::String(u"own")); },
                              NodeType::Normal, 0);
    const Class& registered = manager().registerClass(std::move(cls), false);
    EXPECT_EQ(callee(registered, u"m"), "M");
}

TEST_F(MemberLookupTest, OverrideNoImplRunsTheBaseImplementationAsTheDerivedMember) {
    define(SpecDraft(u"T::Base").method(u"m"));
    const Class& derived = define(SpecDraft(u"T::Derived").base(u"T::Base").method(u"m", MethodModifier::OverrideNoImpl));
    Reference::Local<IJEXObject> o = object(derived);
    const Method::Accessor m = derived.findMemberMethod(o.get(), sym(u"m"));
    ASSERT_TRUE(m);
    EXPECT_EQ(&m.cls(), &derived);
    EXPECT_EQ(m.depth(), 1);
    EXPECT_EQ(str(m.invoke({}, true).toString()), "Base");
}

TEST_F(MemberLookupTest, HierarchyQuestions) {
    const Class& m1 = define(SpecDraft(u"T::M1").with(ClassFeature::Mixin));
    const Class& m2 = define(SpecDraft(u"T::M2").with(ClassFeature::Mixin));
    const Class& m3 = define(SpecDraft(u"T::M3").with(ClassFeature::Mixin));
    const Class& base = define(SpecDraft(u"T::Base"));
    const Class& cls = define(SpecDraft(u"T::C").base(u"T::Base").mixin(u"T::M1").mixin(u"T::M2").mixin(u"T::M3"));
    const Class& unrelated = define(SpecDraft(u"T::Other"));

    EXPECT_EQ(cls.depth(), 4);
    EXPECT_EQ(cls.getDepthInThisClass(m2), 2);
    EXPECT_EQ(cls.getDepthInThisClass(m1), 1);
    EXPECT_EQ(cls.getDepthInThisClass(base), 0);
    EXPECT_EQ(cls.getDepthInThisClass(cls), 4);
    EXPECT_EQ(cls.getDepthInThisClass(unrelated), -1);

    EXPECT_EQ(cls.findInheritedClass(m3.spec()), &m3);
    EXPECT_TRUE(cls.inheritsFrom(qn(u"T::Base")));
    EXPECT_TRUE(cls.inheritsFrom(qn(u"t::m1")));
    EXPECT_FALSE(cls.inheritsFrom(qn(u"T::Other")));
    EXPECT_FALSE(cls.inheritsFrom(qn(u"T::NotRegistered")));
    EXPECT_FALSE(base.inheritsFrom(cls.spec()));

    EXPECT_EQ(&Class::getClassFromSpec(context(), m1.spec()), &m1);
    Reference::Local<IJEXObject> o = object(cls);
    EXPECT_EQ(&Class::getClassFromSpec(*o, cls.spec()), &cls);
    const ClassSpec& stray = keep(SpecDraft(u"T::Stray"));
    EXPECT_THROW(Class::getClassFromSpec(context(), stray), jex_exception);

    // The value's class test follows the same hierarchy.
    EXPECT_TRUE(Variant(o).inheritsFrom(m2.spec()));
    EXPECT_TRUE(Variant(o).inheritsFrom(qn(u"T::Base")));
    EXPECT_FALSE(Variant(o).inheritsFrom(qn(u"T::Other")));
    EXPECT_FALSE(Variant(Primitive::Integer(1)).inheritsFrom(qn(u"T::Base")));
    EXPECT_FALSE(Variant(Variant::LocalReference()).inheritsFrom(qn(u"T::Base")));
    EXPECT_TRUE(Validator::InstanceOf(qn(u"T::M3")).isValidValue(context(), Variant(o)));
    EXPECT_FALSE(Validator::InstanceOf(qn(u"T::Other")).isValidValue(context(), Variant(o)));
    EXPECT_EQ(str(Validator::InstanceOf(qn(u"T::Other")).toString()), "x instanceof T::Other");
}

TEST_F(MemberLookupTest, ConstantsAndEnums) {
    define(SpecDraft(u"T::Base").enumeration(u"Size", {{u"Small", 1}, {u"Large", 2}}));
    define(SpecDraft(u"T::Mix").with(ClassFeature::Mixin).enumeration(u"Mode", {{u"On", 1}}));
    const Class& cls =
        define(SpecDraft(u"T::C").base(u"T::Base").mixin(u"T::Mix").enumeration(u"Size2", {{u"Small", 10}}));

    ASSERT_NE(cls.findConstant(sym(u"small")), nullptr);
    EXPECT_EQ(cls.findConstant(sym(u"small"))->getInteger(), 10);
    EXPECT_EQ(cls.findConstant(sym(u"small"), 2)->getInteger(), 1);
    EXPECT_EQ(cls.getConstant(sym(u"On")).getInteger(), 1);
    EXPECT_EQ(cls.findConstant(sym(u"Large"), 0), nullptr);
    try {
        cls.getConstant(sym(u"Nope"));
        FAIL() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ConstantNotFound(e));
        EXPECT_EQ(str(e.message()), "ClassAccess_ConstantNotFound(T::C, Nope)");
    }

    EXPECT_NE(cls.findEnum(sym(u"size")), nullptr);
    EXPECT_EQ(cls.findEnum(sym(u"Mode")), nullptr); // a mixin's enums are not searched
    EXPECT_EQ(&cls.getEnum(sym(u"Size2")), &cls.spec().enums()[0]);
    try {
        cls.getEnum(sym(u"Nope"));
        FAIL() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ConstantGroupNotFound(e));
    }
    EXPECT_EQ(names(cls.enumConstants(true)), (std::set<std::string>{"Small"}));
    EXPECT_EQ(names(cls.enumConstants(false)), (std::set<std::string>{"Small", "Large", "On"}));
}

TEST_F(MemberLookupTest, EnumerationsByDepthAndNodeKind) {
    SpecDraft base(u"T::Base");
    base.property(u"baseProp").property(u"shared").staticMethod(u"sBase");
    base.property(u"protoProp", TypeInfo::Any(), kReadWrite | PropertyModifier::EnableIfArrayPrototype);
    define(base);
    define(SpecDraft(u"T::Mix").with(ClassFeature::Mixin).property(u"mixProp").method(u"mixMethod"));
    const Class& cls = define(SpecDraft(u"T::C")
                                  .base(u"T::Base")
                                  .mixin(u"T::Mix")
                                  .property(u"own")
                                  .property(u"shared")
                                  .method(u"m")
                                  .staticMethod(u"sOwn")
                                  .staticProperty(u"sp"));

    // Declarations: own tables and the bases', never the mixins'.
    EXPECT_EQ(names(cls.enumMemberProperties(NodeType::Normal, false)),
              (std::set<std::string>{"own", "shared", "baseProp"}));
    EXPECT_EQ(names(cls.enumMemberProperties(NodeType::Normal, true)), (std::set<std::string>{"own", "shared"}));
    EXPECT_EQ(names(cls.enumMemberProperties(NodeType::ArrayPrototype, false)),
              (std::set<std::string>{"own", "shared", "baseProp", "protoProp"}));
    EXPECT_EQ(cls.enumMemberProperties(NodeType::Normal, false).at(sym(u"shared"))->name(), sym(u"shared"));
    EXPECT_EQ(cls.enumMemberProperties(NodeType::Normal, false).at(sym(u"shared")),
              &cls.spec().properties(false)[1]);
    EXPECT_EQ(names(cls.enumMemberMethods(NodeType::Normal, false)), (std::set<std::string>{"m"}));

    // Bound to an object: every level's deepest member, mixins included.
    Reference::Local<IJEXObject> o = object(cls);
    const auto props = cls.enumMemberProperties(o.get());
    EXPECT_EQ(names(props), (std::set<std::string>{"own", "shared", "baseProp", "mixProp"}));
    EXPECT_EQ(props.at(sym(u"shared")).depth(), 2);
    EXPECT_EQ(props.at(sym(u"mixProp")).target(), o.get());
    as(o).node = NodeType::ArrayPrototype;
    EXPECT_EQ(names(cls.enumMemberProperties(o.get())),
              (std::set<std::string>{"own", "shared", "baseProp", "mixProp", "protoProp"}));
    EXPECT_EQ(names(cls.enumMemberMethods(o.get())), (std::set<std::string>{"m", "mixMethod"}));

    EXPECT_EQ(names(cls.enumStaticMethods(true)), (std::set<std::string>{"sOwn"}));
    EXPECT_EQ(names(cls.enumStaticMethods(false)), (std::set<std::string>{"sOwn", "sBase"}));
    EXPECT_FALSE(cls.enumStaticMethods(false).at(sym(u"sBase")).hasTarget());
    EXPECT_EQ(names(cls.enumStaticProperties(false)), (std::set<std::string>{"sp"}));
}

TEST_F(MemberLookupTest, StaticLookup) {
    define(SpecDraft(u"T::Base").staticMethod(u"s"));
    const Class& cls = define(SpecDraft(u"T::C").base(u"T::Base").staticMethod(u"s"));
    const Method::Accessor s = cls.findStaticMethod(sym(u"S"));
    ASSERT_TRUE(s);
    EXPECT_FALSE(s.hasTarget());
    EXPECT_EQ(str(s.invoke({}, false).toString()), "C.s");
    EXPECT_EQ(str(s.super().invoke({}, false).toString()), "Base.s");
    EXPECT_EQ(str(cls.findStaticMethod(sym(u"s"), 1).invoke({}, false).toString()), "Base.s");
    const Property::Accessor missing = cls.findStaticProperty(sym(u"none"));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.unfoundClass(), &cls);
}

} // namespace
