#include "class_support.h"

#include "support/fatal_log.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/object_manager.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace jex;
using namespace jex::test;

namespace {

std::string nameOf(IJEXObject* object) { return str(object->name().str()); }

class Instantiation : public ClassModelTest {
protected:
    // A class whose "<init>" and field initializer write into the trace; "<init>" fails for
    // the argument "fail".
    const Class& traced(const char16_t* name, ClassFeature features, bool withInit = true) {
        SpecDraft draft(name);
        draft.with(features);
        if (withInit)
            draft.method(u"<init>");
        ClassSpec& spec = const_cast<ClassSpec&>(keep(draft));
        spec.setDefaultSubType(sym(u"plain"));
        Class::FieldInitializer initializer = [this](const Reference::Local<IJEXObject>& object) {
            mTrace.push_back("fields named " + nameOf(object.get()));
        };
        std::unique_ptr<Class> cls = Class::make(context(), spec, testFactory(), initializer);
        if (withInit) {
            cls->registerMemberMethod(
                sym(u"<init>"), ApiVersion(),
                [this](IJEXObject* target, std::vector<Variant>&& args) {
                    if (!args.empty() && args.front().isString() && args.front().getString() == string_t(u"fail"))
                        throw std::runtime_error("constructor failed");
                    mTrace.push_back("init(" + std::to_string(args.size()) + ") named " + nameOf(target));
                    return Variant();
                },
                NodeType::Normal);
        }
        return manager().registerClass(std::move(cls), false);
    }

    std::vector<std::string> mTrace;
};

std::vector<Variant> oneArgument(const char16_t* text) {
    std::vector<Variant> args;
    args.emplace_back(Primitive::String(string_t(text)));
    return args;
}

TEST_F(Instantiation, OrdinaryClassGetsNameFieldsAndConstructor) {
    const Class& cls = traced(u"Test::Plain", ClassFeature::None);
    const auto object = cls.instantiation(oneArgument(u"x"), sym(u"first"), symbol_t(), false);
    ASSERT_TRUE(object);
    EXPECT_EQ(&object->cls(), &cls);
    EXPECT_EQ(nameOf(object.get()), "first");
    // An empty sub type gives the factory the class's default one.
    EXPECT_EQ(object->rawSubType(), sym(u"plain"));
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named first", "init(1) named first"}));

    mTrace.clear();
    const auto unnamed = cls.instantiation({}, symbol_t(), sym(u"special"), false);
    EXPECT_TRUE(unnamed->name().empty());
    EXPECT_EQ(unnamed->rawSubType(), sym(u"special"));
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named ", "init(0) named "}));
}

TEST_F(Instantiation, AllocateOnlyMakesAndNames) {
    const Class& cls = traced(u"Test::Allocated", ClassFeature::None);
    const auto object = cls.allocate(sym(u"bare"), symbol_t());
    EXPECT_EQ(nameOf(object.get()), "bare");
    EXPECT_TRUE(mTrace.empty());
}

TEST_F(Instantiation, ClassWithoutConstructorMethodIsOnlyInitialised) {
    const Class& cls = traced(u"Test::NoInit", ClassFeature::None, false);
    cls.instantiation(oneArgument(u"x"), symbol_t(), symbol_t(), false);
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named "}));
}

TEST_F(Instantiation, ConstructorIsSkippedWithoutArgumentsWhenTheClassSaysSo) {
    const Class& cls = traced(u"Test::Lazy", ClassFeature::NoNeedInitIfArgsIsEmpty);
    cls.instantiation({}, symbol_t(), symbol_t(), false);
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named "}));
    mTrace.clear();
    cls.instantiation(oneArgument(u"x"), symbol_t(), symbol_t(), false);
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named ", "init(1) named "}));
}

TEST_F(Instantiation, ClassKindDecidesWhetherObjectsMayBeMade) {
    const Class& abstractClass = define(SpecDraft(u"Test::Abstract").with(ClassFeature::Abstract));
    const Class& mixinClass = define(SpecDraft(u"Test::Mixin").with(ClassFeature::Mixin));
    const Class& indirectClass = traced(u"Test::Indirect", ClassFeature::Indirect);

    struct Case {
        const Class* cls;
        bool allowIndirect;
        bool (*expected)(const jex_exception&);
    };
    const std::vector<Case> refused = {
        {&abstractClass, false, &exceptions::SYS::is_ClassAccess_AbstractClassInstanciation},
        {&abstractClass, true, &exceptions::SYS::is_ClassAccess_AbstractClassInstanciation},
        {&mixinClass, true, &exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
        {&indirectClass, false, &exceptions::SYS::is_ClassAccess_IndirectClassInstanciation},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(str(c.cls->name().str()));
        for (int form = 0; form < 2; ++form) {
            try {
                if (form == 0)
                    c.cls->instantiation({}, sym(u"n"), symbol_t(), c.allowIndirect);
                else
                    c.cls->instantiationAndAppend_compat_norvaneV({}, sym(u"n"), symbol_t(), c.allowIndirect,
                                                                   [](const symbol_t&, const auto&) {});
                ADD_FAILURE() << "no error";
            } catch (const jex_exception& e) {
                EXPECT_TRUE(c.expected(e)) << e.what();
                EXPECT_TRUE(e.message().q_str().contains(c.cls->name().str().q_str()));
            }
        }
    }
    EXPECT_TRUE(mTrace.empty());
    EXPECT_TRUE(indirectClass.instantiation({}, symbol_t(), symbol_t(), true));
}

TEST_F(Instantiation, FailingConstructorPassesItsErrorAndReleasesTheObject) {
    const Class& cls = traced(u"Test::Failing", ClassFeature::None);
    Reference::Weak<IJEXObject> made;
    std::unique_ptr<Class> watched = make(SpecDraft(u"Test::Watched").method(u"<init>"));
    watched->registerMemberMethod(
        sym(u"<init>"), ApiVersion(),
        [&made](IJEXObject* target, std::vector<Variant>&&) -> Variant {
            made.assign(Reference::Local<IJEXObject>(target->handleId()));
            throw std::runtime_error("constructor failed");
        },
        NodeType::Normal);
    const Class& registered = manager().registerClass(std::move(watched), false);
    EXPECT_THROW(registered.instantiation(oneArgument(u"x"), symbol_t(), symbol_t(), false), std::runtime_error);
    EXPECT_THROW(cls.instantiation(oneArgument(u"fail"), symbol_t(), symbol_t(), false), std::runtime_error);
    EXPECT_TRUE(made.toLocal());
    // No reference of the failed creation is left: the collector takes the half-made object.
    context().referenceManager().fullGC(false);
    EXPECT_FALSE(made.toLocal());
}

TEST_F(Instantiation, CompatibilityVariantAppendsBeforeInitialising) {
    const Class& cls = traced(u"Test::Child", ClassFeature::None);
    const auto object = cls.instantiationAndAppend_compat_norvaneV(
        oneArgument(u"x"), sym(u"child"), symbol_t(), false,
        [this](const symbol_t& name, const Reference::Local<IJEXObject>& o) {
            mTrace.push_back("append " + str(name.str()) + " named " + nameOf(o.get()));
        });
    EXPECT_EQ(mTrace, (std::vector<std::string>{"append child named child", "fields named child",
                                                "init(1) named child"}));
}

// A library class has no body to run its mixins' initializers: the runtime runs each once,
// after the class's own, also a mixin's that another mixin brings along.
TEST_F(Instantiation, ALibraryClassRunsItsMixinsInitializersOnceAfterItsOwn) {
    const auto tracedMixin = [this](const char16_t* name, const char* tag, const char16_t* inner) {
        SpecDraft draft(name);
        draft.with(ClassFeature::Mixin);
        if (inner)
            draft.mixin(inner);
        std::unique_ptr<Class> cls = Class::makeMixin(
            context(), keep(draft), [](IJEXObject&) { return nullptr; },
            [this, tag](const Reference::Local<IJEXObject>& object) {
                mTrace.push_back(std::string(tag) + " named " + nameOf(object.get()));
            });
        manager().registerClass(std::move(cls), false);
    };
    tracedMixin(u"Test::Shown", "shown", nullptr);
    tracedMixin(u"Test::Focused", "focused", u"Test::Shown");
    tracedMixin(u"Test::Valued", "valued", nullptr);
    SpecDraft draft(u"Test::Edit");
    draft.mixin(u"Test::Focused").mixin(u"Test::Valued");
    std::unique_ptr<Class> made =
        Class::make(context(), keep(draft), testFactory(), [this](const Reference::Local<IJEXObject>& object) {
            mTrace.push_back("fields named " + nameOf(object.get()));
        });
    const Class& cls = manager().registerClass(std::move(made), false);

    cls.instantiation({}, sym(u"e"), symbol_t(), false);
    EXPECT_EQ(mTrace, (std::vector<std::string>{"fields named e", "shown named e", "focused named e",
                                                "valued named e"}));
}

class InstantiationDeathTest : public Instantiation {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(InstantiationDeathTest, BrokenInvariantsEndTheProcess) {
    const Class& abstractClass = define(SpecDraft(u"Test::NoFactory").with(ClassFeature::Abstract));
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            abstractClass.allocate(symbol_t(), symbol_t());
        },
        "assert\\(hasFactory\\(\\)\\) failed\\.");

    const Class& cls = traced(u"Test::Appended", ClassFeature::None);
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            cls.instantiationAndAppend_compat_norvaneV({}, sym(u"n"), symbol_t(), false, Class::AppendPred());
        },
        "assert\\(appendPred\\) failed\\.");
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            cls.instantiationAndAppend_compat_norvaneV({}, symbol_t(), symbol_t(), false,
                                                       [](const symbol_t&, const auto&) {});
        },
        "assert\\(!name\\.empty\\(\\)\\) failed\\.");

    const Class& odd = traced(u"Test::OddKind", ClassFeature::Abstract | ClassFeature::Indirect);
    EXPECT_DEATH(
        {
            routeFatalLogToStderr();
            odd.instantiation({}, symbol_t(), symbol_t(), true);
        },
        "assert\\(knownClassKind\\) failed\\.");
}

} // namespace
