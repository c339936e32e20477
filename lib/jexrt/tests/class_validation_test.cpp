#include "core_classes_support.h"

#include "support/fatal_log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

const ClassFeature kScript = ClassFeature::ScriptDefined;

PropertySpec withCandidates(const char16_t* name, std::vector<CandidateInfo> candidates) {
    return PropertySpec(ApiInfo(1), sym(name), PropertyModifier::Readable, TypeInfo::Integer(), Validator(),
                        candidates);
}

class ClassValidation : public ClassModelTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        Log::setLogLevel(LogLevel::Verbose);
    }

    // A made and frozen class with every declared member bound; validate is the test's.
    std::unique_ptr<Class> frozen(const SpecDraft& draft) {
        std::unique_ptr<Class> cls = make(draft);
        bindAll(*cls);
        cls->freeze();
        return cls;
    }

    std::size_t warnings(const char* text) {
        return mSink.find(LogLevel::Warning, LogType::ClsLib, QString::fromUtf8(text)).size();
    }

    SavedLogLevels mLevels;
    CaptureSink mSink;
    ScopedSink mScoped{&mSink};
};

TEST_F(ClassValidation, CompleteClassesPass) {
    // Names are not matched against naming patterns.
    frozen(SpecDraft(u"Test::lowerCase")
               .method(u"DoIt")
               .method(u"<init>")
               .property(u"Value")
               .staticMethod(u"create")
               .staticProperty(u"count")
               .enumeration(u"Mode", {{u"on", 1}, {u"OFF", 0}}))
        ->validate();
    // A complete indexed class, and a callable one.
    frozen(SpecDraft(u"Test::List")
               .method(u"[]", MethodModifier::Operator)
               .method(u"[]=", MethodModifier::Operator)
               .method(u"<freeze>")
               .method(u"<invoke>")
               .property(u"length")
               .property(u"<is_static_invoker>")
               .property(u"<is_const_invoker>"))
        ->validate();
    // Script classes declare no invoker properties.
    frozen(SpecDraft(u"Test::Callable").with(kScript).method(u"<invoke>"))->validate();
    // A top-level widget within the container hierarchy.
    define(SpecDraft(u"JEX::Common::UI::ContainerObject"));
    frozen(SpecDraft(u"Test::Window").base(u"JEX::Common::UI::ContainerObject").with(ClassFeature::TopLevelWidget))
        ->validate();
    EXPECT_TRUE(mSink.find(LogLevel::Warning, LogType::ClsLib, QString()).empty());
}

TEST_F(ClassValidation, AttributeFindingsAreWarningsAndValidationGoesOn) {
    frozen(SpecDraft(u"Test::Warned")
               .method(u"<<")
               .method(u"<iterator>")
               .property(u"tint", TypeInfo::Color())
               .property(u"fill", TypeInfo::Brush(true),
                         PropertyModifier::Readable | PropertyModifier::Writable |
                             PropertyModifier::DisableSetterTypeCast))
        ->validate();
    EXPECT_EQ(warnings("Object : 'Test::Warned.<<' にOperator属性が不足しています"), 1u);
    EXPECT_EQ(warnings("Object : 'Test::Warned.<iterator>' プロパティはhidden属性である必要があります"), 1u);
    EXPECT_EQ(warnings("Object : 'Test::Warned.tint' にDisableSetterTypeCast属性が不足しています"), 1u);
    EXPECT_EQ(warnings("fill"), 0u);
}

TEST_F(ClassValidation, EnumCandidatesResolveThroughBaseClasses) {
    define(SpecDraft(u"Test::Base").enumeration(u"Align", {{u"left", 0}}));
    SpecDraft derived(u"Test::Derived");
    derived.base(u"Test::Base");
    derived.memberProperties.push_back(withCandidates(u"align", {CandidateInfo::Enum(sym(u"align"))}));
    frozen(derived)->validate();
}

struct FatalCase {
    const char* name;
    SpecDraft draft;
    const char* message; // regular expression of the fatal line
};

TEST_F(ClassValidation, DefectsOfTheDeclarationEndTheProcess) {
    SpecDraft unknownEnum(u"Test::H");
    unknownEnum.memberProperties.push_back(withCandidates(u"mode", {CandidateInfo::Enum(sym(u"Missing"))}));
    SpecDraft unknownParamEnum(u"Test::J");
    unknownParamEnum.memberMethods.emplace_back(
        ApiInfo(1), sym(u"go"), MethodModifier::None, MethodSignature::fromText(SignatureText{u"void (int mode)", 15}),
        MethodSpec::ParamCandidates{{sym(u"mode"), {CandidateInfo::Enum(sym(u"Missing"))}}});

    const std::vector<FatalCase> cases = {
        {"index write without freeze",
         SpecDraft(u"Test::A").method(u"[]", MethodModifier::Operator).method(u"[]=", MethodModifier::Operator)
             .property(u"length"),
         "Object : 'Test::A\\.<freeze>' method is required\\."},
        {"index write without read",
         SpecDraft(u"Test::B").method(u"[]=", MethodModifier::Operator).method(u"<freeze>"),
         "Object : 'Test::B\\.\\[\\]' method is required\\."},
        {"freeze without index write", SpecDraft(u"Test::C").with(kScript).method(u"<freeze>"),
         "Object : invalid method'Test::C\\.<freeze>' defined\\."},
        {"index read without length", SpecDraft(u"Test::D").with(kScript).method(u"[]", MethodModifier::Operator),
         "Object : 'Test::D\\.length' property is required\\."},
        {"library callable without static invoker",
         SpecDraft(u"Test::E").method(u"<invoke>").property(u"<is_const_invoker>"),
         "Object : 'Test::E\\.<is_static_invoker>' property is not defined\\."},
        {"library callable without const invoker",
         SpecDraft(u"Test::F").method(u"<invoke>").property(u"<is_static_invoker>"),
         "Object : 'Test::F\\.<is_const_invoker>' property is not defined\\."},
        {"static operator", SpecDraft(u"Test::G").staticMethod(u"<<", MethodModifier::Operator),
         "Object : 'Test::G\\.<<' Operator"},
        {"unknown enum candidate", unknownEnum, "Object : 'Test::H\\.mode' enum名'Missing'"},
        {"unknown enum candidate of a parameter", unknownParamEnum,
         "Object : 'Test::J\\.go\\(param:mode\\)' enum名'Missing'"},
        {"top-level widget outside the container hierarchy", SpecDraft(u"Test::I").with(ClassFeature::TopLevelWidget),
         "Object : TopLevelWidget must inherit the ConatainerObject 'Test::I'"},
    };
    for (const FatalCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Class> cls = frozen(c.draft);
        EXPECT_DEATH(
            {
                routeClassFatalsToStderr();
                cls->validate();
            },
            c.message);
    }
}

TEST_F(ClassValidation, UnimplementedOrMisplacedMembersEndTheProcess) {
    const auto invoker = [](IJEXObject*, std::vector<Variant>&&) { return Variant(); };
    std::unique_ptr<Class> partial = make(SpecDraft(u"Test::Partial").method(u"run").method(u"stop"));
    partial->registerMemberMethod(sym(u"run"), ApiVersion(), invoker, NodeType::Normal);
    partial->freeze();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            partial->validate();
        },
        "Object : メンバメソッド 'Test::Partial\\.stop' is not implemented");

    std::unique_ptr<Class> deep = make(SpecDraft(u"Test::Deep").method(u"run"));
    deep->registerMemberMethod(sym(u"run"), ApiVersion(), invoker, NodeType::Normal, 3);
    deep->freeze();
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            deep->validate();
        },
        "Object : メンバメソッド 'Test::Deep\\.run' depth is out of range");
}

// A class of that name whose "[]" lacks the "length" the runtime needs.
SpecDraft indexedWithoutLength(const char16_t* name, ClassFeature features) {
    return SpecDraft(name).with(features).method(u"[]", MethodModifier::Operator);
}

TEST_F(ClassValidation, LibraryClassesAreValidatedOncePerProcessScriptClassesEveryTime) {
    // The first library class of a name is validated; a defective one of the same name in
    // another actor is not looked at again.
    define(SpecDraft(u"Test::Shared").method(u"[]", MethodModifier::Operator).property(u"length"));
    BootedActor other;
    const ClassSpec& defective = keep(indexedWithoutLength(u"Test::Shared", ClassFeature::None));
    std::unique_ptr<Class> again = Class::make(other.context(), defective, testFactory(), {});
    bindAll(*again);
    other.context().classManager().registerClass(std::move(again), false);

    // A script class is validated on every registration.
    define(SpecDraft(u"Test::Script").with(kScript).method(u"[]", MethodModifier::Operator).property(u"length"));
    const ClassSpec& script = keep(indexedWithoutLength(u"Test::Script", kScript));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            BootedActor third;
            std::unique_ptr<Class> cls = Class::make(third.context(), script, testFactory(), {});
            bindAll(*cls);
            third.context().classManager().registerClass(std::move(cls), false);
        },
        "Object : 'Test::Script\\.length' property is required\\.");
}

} // namespace
