// Making, registering and freezing runtime classes.

#include "class_support.h"

#include <jexrt/runtime/compiled_connection_rule.h>

#include <gtest/gtest.h>

using namespace jex;
using namespace jex::test;

namespace {

const PropertyModifier kReadWrite = PropertyModifier::Readable | PropertyModifier::Writable;

class ClassTest : public ClassModelTest {};

// Death statements re-route the fatal log first, so that the line reaches stderr.
#define EXPECT_FATAL(statement, pattern)           \
    EXPECT_DEATH(                                  \
        {                                          \
            jex::test::routeClassFatalsToStderr(); \
            statement;                             \
        },                                         \
        pattern)

TEST_F(ClassTest, DepthCountsBaseLevelsAndMixins) {
    define(SpecDraft(u"T::A"));
    define(SpecDraft(u"T::B").base(u"T::A"));
    const Class& c = define(SpecDraft(u"T::C").base(u"T::B"));
    define(SpecDraft(u"T::M1").with(ClassFeature::Mixin));
    define(SpecDraft(u"T::M2").with(ClassFeature::Mixin));
    define(SpecDraft(u"T::M3").with(ClassFeature::Mixin));
    const Class& d = define(SpecDraft(u"T::D").base(u"T::C").mixin(u"T::M1").mixin(u"T::M2").mixin(u"T::M3"));

    EXPECT_EQ(c.depth(), 2);
    EXPECT_EQ(d.depth(), 6);
    EXPECT_EQ(&d.super(), &c);
    EXPECT_TRUE(d.hasSuper());
    EXPECT_FALSE(manager().get(qn(u"T::A")).hasSuper());
    EXPECT_EQ(d.simpleName(), sym(u"D"));
    EXPECT_TRUE(d.isFrozen());
}

TEST_F(ClassTest, MixinListIsFlattenedWithoutRepeats) {
    const Class& m1 = define(SpecDraft(u"T::M1").with(ClassFeature::Mixin));
    const Class& m2 = define(SpecDraft(u"T::M2").with(ClassFeature::Mixin).mixin(u"T::M1"));
    const Class& m3 = define(SpecDraft(u"T::M3").with(ClassFeature::Mixin));
    define(SpecDraft(u"T::Base").mixin(u"T::M3"));

    // M2 brings M1 before itself; M1 named again and M3 (already in the base) are skipped.
    const Class& cls = define(SpecDraft(u"T::C").base(u"T::Base").mixin(u"T::M2").mixin(u"T::M1").mixin(u"T::M3"));
    EXPECT_EQ(cls.mixins(), (std::vector<const Class*>{&m1, &m2}));
    EXPECT_EQ(cls.depth(), 1 + 1 + 2);
    (void)m3;
}

TEST_F(ClassTest, ScriptFaultsAreThrownAndLeaveNoClass) {
    define(SpecDraft(u"T::Plain"));
    define(SpecDraft(u"T::Mix").with(ClassFeature::Mixin));

    const auto thrown = [&](const SpecDraft& draft) -> jex_exception {
        try {
            make(draft);
        } catch (const jex_exception& e) {
            return e;
        }
        ADD_FAILURE() << "nothing thrown for " << str(draft.name.str());
        return exceptions::SYS::General_UnknownError();
    };
    EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_DuplicatedClassName(thrown(SpecDraft(u"T::Plain"))));
    EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_BaseClassNotFound(thrown(SpecDraft(u"T::X").base(u"T::Nope"))));
    EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_MixinClassNotFound(thrown(SpecDraft(u"T::X").mixin(u"T::Nope"))));
    EXPECT_TRUE(
        exceptions::SYS::is_ClassDefinition_MixingNotMixinClass(thrown(SpecDraft(u"T::X").mixin(u"T::Plain"))));
    EXPECT_TRUE(exceptions::SYS::is_PropertyDefinition_DuplicatedPropertyName(
        thrown(SpecDraft(u"T::X").property(u"p").property(u"P"))));
    EXPECT_TRUE(exceptions::SYS::is_MethodDefinition_DuplicatedMethodName(
        thrown(SpecDraft(u"T::X").method(u"m").method(u"M"))));
    EXPECT_EQ(manager().find(qn(u"T::X")), nullptr);

    // Same name in different node variants is no duplicate.
    SpecDraft variants(u"T::Variants");
    variants.property(u"p").property(u"p", TypeInfo::Any(), kReadWrite | PropertyModifier::EnableIfArrayElement);
    EXPECT_NO_THROW(make(variants));
}

TEST_F(ClassTest, DefinitionDefectsEndTheProcess) {
    define(SpecDraft(u"T::Vol").with(ClassFeature::Volatile));
    define(SpecDraft(u"T::Acc").with(ClassFeature::AccessorClass));
    // A top-level widget class must derive from the container class to pass validation.
    define(SpecDraft(u"JEX::Common::UI::ContainerObject"));
    define(SpecDraft(u"T::Top").base(u"JEX::Common::UI::ContainerObject").with(ClassFeature::TopLevelWidget));
    define(SpecDraft(u"T::NoInit").with(ClassFeature::NoNeedInitIfArgsIsEmpty));
    define(SpecDraft(u"T::Plain"));
    const ClassSpec& plain = keep(SpecDraft(u"T::Bare"));
    const ClassSpec& abstract = keep(SpecDraft(u"T::Abs").with(ClassFeature::Abstract));
    const ClassSpec& mixin = keep(SpecDraft(u"T::Mx").with(ClassFeature::Mixin));

    EXPECT_FATAL(Class::make(context(), plain, {}, {}), "class 'T::Bare' must have factory");
    EXPECT_FATAL(Class::make(context(), abstract, testFactory(), {}), "class 'T::Abs' must not have factory");
    EXPECT_FATAL(Class::make(context(), mixin, testFactory(), {}), "class 'T::Mx' must not have normal factory");
    EXPECT_FATAL(Class::make(context(), mixin, {}, {}), "class 'T::Mx' must have mixin factory");

    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::Plain").with(ClassFeature::Cloneable)),
                 "class 'T::C' cannot be cloneable");
    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::Plain").with(ClassFeature::Marshallable)),
                 "class 'T::C' cannot be marshallable");
    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::Vol")), "class 'T::C' must be volatile");
    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::Acc")), "class 'T::C' must be accessor");
    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::Top")), "class 'T::C' must TopLevelWidget");
    EXPECT_FATAL(make(SpecDraft(u"T::C").base(u"T::NoInit")), "class 'T::C' must NoNeedInitIfArgsIsEmpty");
    // Script classes need not repeat it.
    EXPECT_NO_THROW(make(SpecDraft(u"T::S").base(u"T::NoInit").with(ClassFeature::ScriptDefined)));
}

class IdeClassTest : public ClassModelTest {
protected:
    IdeClassTest() : ClassModelTest(ContextOptions::IdeMode) {}
};

TEST_F(IdeClassTest, AccessorBaseIsAScriptErrorInTheIde) {
    define(SpecDraft(u"T::Acc").with(ClassFeature::AccessorClass));
    try {
        make(SpecDraft(u"T::C").base(u"T::Acc"));
        FAIL() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_CannotInheritAccessorClass(e));
        EXPECT_EQ(str(e.message()), "ClassDefinition_CannotInheritAccessorClass(T::Acc)");
    }
}

TEST_F(ClassTest, EnumsAndConstants) {
    define(SpecDraft(u"T::Base").enumeration(u"Color", {{u"Red", 0}, {u"Blue", 1}}));
    // Two enums sharing an equal constant, and the base's enum repeated unchanged.
    const Class& cls = define(SpecDraft(u"T::C")
                                  .base(u"T::Base")
                                  .enumeration(u"Color", {{u"Red", 0}, {u"Blue", 1}})
                                  .enumeration(u"Other", {{u"Red", 0}, {u"Green", 2}}));
    EXPECT_EQ(cls.getConstant(sym(u"green")).getInteger(), 2);
    EXPECT_EQ(cls.getConstant(sym(u"RED")).getInteger(), 0);
    EXPECT_EQ(cls.enumConstants(true).size(), 3u);

    EXPECT_FATAL(make(SpecDraft(u"T::D").enumeration(u"E", {{u"A", 0}}).enumeration(u"e", {{u"B", 1}})),
                 "duplicated enum name");
    EXPECT_FATAL(make(SpecDraft(u"T::D").enumeration(u"E", {{u"A", 0}}).enumeration(u"F", {{u"A", 1}})),
                 "duplicated constant name");
    EXPECT_FATAL(make(SpecDraft(u"T::D").base(u"T::C").enumeration(u"Color", {{u"Red", 5}})),
                 "same enum name but different values 'Color'");
}

TEST_F(ClassTest, DeclarationsNotReadyForTheActorAreAbsent) {
    // The actor runs API version 5.
    SpecDraft draft(u"T::C");
    draft.method(u"old").method(u"future", MethodModifier::None, 0, -1, TypeInfo::Any(), ApiInfo(6));
    draft.property(u"later", TypeInfo::Any(), kReadWrite, Validator(), ApiInfo(7));
    std::unique_ptr<Class> cls = make(draft);
    EXPECT_EQ(cls->specTables().memberMethods[0].count(sym(u"future")), 0u);
    EXPECT_EQ(cls->specTables().memberProperties[0].count(sym(u"later")), 0u);

    // A since above the actor's version skips the registration quietly...
    cls->registerMemberMethod(sym(u"future"), ApiVersion(6), [](IJEXObject*, std::vector<Variant>&&) {
        return Variant();
    }, NodeType::Normal);
    // ...one at or below it must find the declaration.
    EXPECT_FATAL(cls->registerMemberMethod(
                     sym(u"future"), ApiVersion(5), [](IJEXObject*, std::vector<Variant>&&) { return Variant(); },
                     NodeType::Normal),
                 "Object : method 'T::C.future' is not found");
    EXPECT_FATAL(cls->registerMemberProperty(sym(u"later"), ApiVersion::undefined, {}, {}, TypeInfo::Unspecified(),
                                             NodeType::Normal),
                 "Object : property 'T::C.later' is not found");
}

TEST_F(ClassTest, RegistrationDefects) {
    SpecDraft draft(u"T::C");
    draft.method(u"m").property(u"p", TypeInfo::Integer()).property(u"ro", TypeInfo::Any(), PropertyModifier::Readable);
    const auto invoker = [](IJEXObject*, std::vector<Variant>&&) { return Variant(); };
    const auto getter = [](IJEXObject*) { return Variant(); };
    const auto setter = [](IJEXObject*, Variant&&) {};

    std::unique_ptr<Class> cls = make(draft);
    cls->registerMemberMethod(sym(u"m"), ApiVersion::undefined, invoker, NodeType::Normal);
    EXPECT_FATAL(cls->registerMemberMethod(sym(u"M"), ApiVersion::undefined, invoker, NodeType::Normal),
                 "Object : duplicated method definition 'T::C.m'.");
    EXPECT_FATAL(cls->registerMemberMethod(sym(u"m"), ApiVersion::undefined, invoker, NodeType::ArrayElement),
                 "Object : method 'T::C.m' is not found");
    EXPECT_FATAL(cls->registerMemberMethod(sym(u"m"), ApiVersion::undefined, {}, NodeType::Normal),
                 "# assertion failed");
    EXPECT_FATAL(cls->registerMemberProperty(sym(u"p"), ApiVersion::undefined, getter, setter, TypeInfo::String(),
                                             NodeType::Normal),
                 "メンバプロパティ 型情報不一致 : 名前='T::C.p'', 要求='int', 実体='str'");
    EXPECT_FATAL(cls->registerMemberProperty(sym(u"p"), ApiVersion::undefined, {}, setter, TypeInfo::Unspecified(),
                                             NodeType::Normal),
                 "Property definition error : invalid getter 'T::C.p'");
    EXPECT_FATAL(cls->registerMemberProperty(sym(u"ro"), ApiVersion::undefined, getter, setter,
                                             TypeInfo::Unspecified(), NodeType::Normal),
                 "Property definition error : invalid setter 'T::C.ro'");
    // An unspecified type skips the comparison.
    cls->registerMemberProperty(sym(u"p"), ApiVersion::undefined, getter, setter, TypeInfo::Unspecified(),
                                NodeType::Normal);
    cls->registerMemberProperty(sym(u"ro"), ApiVersion::undefined, getter, {}, TypeInfo::Unspecified(),
                                NodeType::Normal);
    cls->freeze();
    EXPECT_FATAL(cls->registerMemberMethod(sym(u"m"), ApiVersion::undefined, invoker, NodeType::Normal),
                 "assert\\(!mFreezed\\) failed");
    EXPECT_FATAL(cls->freeze(), "assert\\(!mFreezed\\) failed");
}

TEST_F(ClassTest, OverrideNoImplReadOnlyPropertyDropsTheSetter) {
    define(SpecDraft(u"T::Base").property(u"p"));
    std::unique_ptr<Class> cls =
        make(SpecDraft(u"T::C").base(u"T::Base").property(u"p", TypeInfo::Any(),
                                                           PropertyModifier::Readable | PropertyModifier::OverrideNoImpl));
    cls->freeze();
    const Property& p = *cls->ownTables().memberProperties[0].at(sym(u"p"));
    EXPECT_TRUE(static_cast<bool>(p.getter()));
    EXPECT_FALSE(static_cast<bool>(p.setter()));
    EXPECT_EQ(&p.cls(), cls.get());
    EXPECT_EQ(p.depth(), 1);
}

TEST_F(ClassTest, OverrideNoImplDefects) {
    define(SpecDraft(u"T::Base").method(u"m"));
    std::unique_ptr<Class> both =
        make(SpecDraft(u"T::C").base(u"T::Base").method(u"m", MethodModifier::OverrideNoImpl));
    both->registerMemberMethod(sym(u"m"), ApiVersion::undefined,
                               [](IJEXObject*, std::vector<Variant>&&) { return Variant(); }, NodeType::Normal);
    EXPECT_FATAL(both->freeze(), "Object : メンバメソッド 'T::C.m' must not be implemented");

    std::unique_ptr<Class> missing =
        make(SpecDraft(u"T::D").base(u"T::Base").method(u"other", MethodModifier::OverrideNoImpl));
    EXPECT_FATAL(missing->freeze(), "Object : メンバメソッド 'T::D.other' cannot set OverrideNoImpl");
}

TEST_F(ClassTest, EmptyClassFreezesToEmptyTables) {
    const Class& cls = define(SpecDraft(u"T::Empty").defaultProperty(u"value"));
    EXPECT_EQ(cls.getDefaultPropertyName(), sym(u"value"));
    EXPECT_TRUE(cls.enumStaticMethods(false).empty());
    EXPECT_TRUE(cls.enumConstants(false).empty());
    EXPECT_TRUE(cls.enumMemberMethods(NodeType::Normal, false).empty());
}

TEST_F(ClassTest, DefaultPropertyNameFromMixinUnlessOwn) {
    define(SpecDraft(u"T::Base").defaultProperty(u"fromBase"));
    define(SpecDraft(u"T::Mix").with(ClassFeature::Mixin).defaultProperty(u"fromMixin"));
    EXPECT_EQ(define(SpecDraft(u"T::A").base(u"T::Base")).getDefaultPropertyName(), sym(u"fromBase"));
    EXPECT_EQ(define(SpecDraft(u"T::B").base(u"T::Base").mixin(u"T::Mix")).getDefaultPropertyName(),
              sym(u"fromMixin"));
    EXPECT_EQ(define(SpecDraft(u"T::C").mixin(u"T::Mix").defaultProperty(u"own")).getDefaultPropertyName(),
              sym(u"own"));
}

TEST_F(ClassTest, StaticWrappersRefuseATarget) {
    const Class& cls = define(SpecDraft(u"T::C").staticMethod(u"s").staticProperty(u"sp"));
    const Method::Accessor s = cls.findStaticMethod(sym(u"s"));
    ASSERT_TRUE(s);
    EXPECT_EQ(str(s.invoke({}, false).toString()), "C.s");
    EXPECT_EQ(cls.findStaticProperty(sym(u"sp")).get().toInteger(), 7);
    Reference::Local<IJEXObject> o = object(cls);
    EXPECT_FATAL(s.member()->invoker()(o.get(), {}), "assert\\(target == nullptr\\) failed");
}

TEST_F(ClassTest, CompiledRuleSetsComeOwnFirst) {
    using namespace ConnectionRule;
    const Class& x = define(SpecDraft(u"T::X"));
    define(SpecDraft(u"T::Base").children(ChildrenRuleSet(Condition(), Rule(qn(u"T::X")))));
    const Class& cls = define(SpecDraft(u"T::C")
                                  .base(u"T::Base")
                                  .children(ChildrenRuleSet(Condition::isArray()))
                                  .children(ChildrenRuleSet(Condition(), 2, Rule(qn(u"T::X"))))
                                  .parents(ParentRuleSet(Condition(), Rule())));
    ASSERT_EQ(cls.childrenRuleSets().size(), 3u);
    EXPECT_TRUE(cls.childrenRuleSets()[0].condition.byNodeType);
    EXPECT_EQ(cls.childrenRuleSets()[1].maxCount, 2u);
    EXPECT_EQ(cls.childrenRuleSets()[2].maxCount, ChildrenRuleSet::kNoLimit);
    ASSERT_EQ(cls.parentRuleSets().size(), 1u);

    const CompiledRule& named = cls.childrenRuleSets()[2].rules.at(0);
    EXPECT_EQ(named.cls(), &x.spec());
    EXPECT_EQ(named.cls(), &x.spec()); // the cached answer
    EXPECT_EQ(cls.parentRuleSets()[0].rules.at(0).cls(), nullptr);
    EXPECT_EQ(CompiledRule().cls(), nullptr);

    CompiledRule unknown(context(), Rule(qn(u"T::Unknown")));
    EXPECT_FATAL(unknown.cls(), "assert\\(named != nullptr\\) failed");
}

TEST_F(ClassTest, LinkChecksFollowTheCompiledRules) {
    using namespace ConnectionRule;
    const auto refusal = [](auto&& check) -> std::string {
        try {
            check();
        } catch (const jex_exception& e) {
            return str(e.message());
        }
        return "accepted";
    };
    const Class& y = define(SpecDraft(u"T::Y"));
    const Class& x = define(SpecDraft(u"T::X").base(u"T::Y"));
    const Class& z = define(SpecDraft(u"T::Z"));
    const Class& open = define(SpecDraft(u"T::Open"));
    const Class& onlyY = define(SpecDraft(u"T::OnlyY").children(ChildrenRuleSet(Condition(), Rule(qn(u"T::Y")))));
    const Class& notX = define(SpecDraft(u"T::NotX").children(
        ChildrenRuleSet(Condition(), std::vector<Rule>{Rule(qn(u"T::X"), Type::NotInstanceOf)})));
    const Class& noArrays = define(SpecDraft(u"T::NoArrays").children(ChildrenRuleSet(Condition::isArray())));
    const Class& single = define(SpecDraft(u"T::Single").children(ChildrenRuleSet(Condition(), 1, Rule(qn(u"T::Y")))));
    const Class& picky = define(SpecDraft(u"T::Picky").parents(ParentRuleSet(Condition(), Rule(qn(u"T::Open")))));
    const Class& lenient = define(SpecDraft(u"T::Lenient")
                                      .with(ClassFeature::LenientParentRules)
                                      .parents(ParentRuleSet(Condition(), Rule(qn(u"T::Open")))));

    Reference::Local<IJEXObject> ox = object(x), oy = object(y), oz = object(z);
    const auto accept = [&](const Class& parentClass, Reference::Local<IJEXObject>& child,
                            std::vector<const IJEXObject*> existing = {}, NodeType parentNode = NodeType::Normal) {
        Reference::Local<IJEXObject> parent = object(parentClass);
        as(parent).node = parentNode;
        return refusal([&] { acceptChild(*parent, *child, existing); });
    };

    EXPECT_EQ(accept(open, oz), "accepted");
    EXPECT_EQ(accept(onlyY, ox), "accepted"); // derived from Y
    EXPECT_EQ(accept(onlyY, oz), "ObjectAccess_UnsupportedChildType(T::Z, T::OnlyY)");
    EXPECT_EQ(accept(notX, oy), "accepted");
    EXPECT_EQ(accept(notX, ox), "ObjectAccess_UnsupportedChildType(T::X, T::NotX)");
    EXPECT_EQ(accept(noArrays, oz), "accepted");
    EXPECT_EQ(accept(noArrays, oz, {}, NodeType::ArrayPrototype),
              "ObjectAccess_UnsupportedChildType(T::Z, T::NoArrays)");
    as(oz).node = NodeType::ArrayElement;
    EXPECT_EQ(accept(onlyY, oz), "ObjectAccess_UnsupportedChildType(T::Z, T::OnlyY, !3)");
    as(oz).node = NodeType::Normal;

    EXPECT_EQ(accept(single, ox), "accepted");
    EXPECT_EQ(accept(single, oz, {oy.get()}), "accepted"); // Z is not counted
    EXPECT_EQ(accept(single, ox, {oy.get()}), "ObjectAccess_UnsupportedMultipleObject(T::Single, T::X, 2)");

    Reference::Local<IJEXObject> openParent = object(open), otherParent = object(z);
    Reference::Local<IJEXObject> pickyChild = object(picky), lenientChild = object(lenient);
    EXPECT_EQ(refusal([&] { acceptParent(*pickyChild, *openParent); }), "accepted");
    EXPECT_EQ(refusal([&] { acceptParent(*pickyChild, *otherParent); }),
              "ObjectAccess_UnsupportedChildType(T::Picky, T::Z)");
    EXPECT_EQ(refusal([&] { acceptParent(*lenientChild, *otherParent); }), "accepted");
    EXPECT_EQ(refusal([&] { acceptParent(*oz, *otherParent); }), "accepted"); // no parent rules

    const Class& arrayRule =
        define(SpecDraft(u"T::ArrayRule").parents(ParentRuleSet(Condition(), Rule(qn(u"T::Y"), Type::InstanceOfArray))));
    Reference::Local<IJEXObject> bad = object(arrayRule);
    EXPECT_FATAL(acceptParent(*bad, *openParent), "failed");
    const Class& limitedNot = define(SpecDraft(u"T::LimitedNot")
                                         .children(ChildrenRuleSet(Condition(), 2, Rule(qn(u"T::Y"), Type::NotInstanceOf))));
    EXPECT_FATAL(accept(limitedNot, oz), "rule.type == ConnectionRule::Type::InstanceOf");
}

TEST_F(ClassTest, ClassManagerFindsByNameAndDeclaration) {
    const Class& cls = define(SpecDraft(u"T::Known"));
    EXPECT_EQ(manager().find(qn(u"t::known")), &cls);
    EXPECT_EQ(manager().find(cls.spec()), &cls);
    EXPECT_EQ(&manager().get(cls.spec()), &cls);
    EXPECT_EQ(manager().find(qn(u"T::Unknown")), nullptr);
    try {
        manager().get(qn(u"T::Unknown"));
        FAIL() << "nothing thrown";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
        EXPECT_EQ(str(e.message()), "ClassAccess_ClassNotFound(T::Unknown)");
    }
}

} // namespace
