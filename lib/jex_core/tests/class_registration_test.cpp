// The two tables behind the library's specs provider and class loader: entries in
// registration order with the console mode, classes made and registered per actor context,
// and the two broken invariants (a name filed twice, a class asked for without a factory).

#include <jex_core/class_tables.h>

#include "class_support.h"

#include <jexrt/runtime/class_spec.h>

namespace jex::test {
namespace {

class ClassRegistrationTest : public ClassModelTest {
protected:
    // A factory that makes the drafted class for whichever context it is given.
    core::ClassFactory factoryOf(const SpecDraft& draft) {
        const ClassSpec* spec = &keep(draft);
        return [spec](ActorContext& context) { return Class::make(context, *spec, testFactory(), {}); };
    }

    void enter(const SpecDraft& draft) {
        const ClassSpec& spec = keep(draft);
        core::enterClass(specs, factories, spec,
                         [&spec](ActorContext& context) { return Class::make(context, spec, testFactory(), {}); },
                         __FILE__, __LINE__, "entered by the test");
    }

    plugin::SpecList specs;
    core::ClassFactoryMap factories;
};

TEST_F(ClassRegistrationTest, EntriesKeepRegistrationOrderWithTheConsoleMode) {
    specs.emplace_back(nullptr, ContextMode::Window); // an entry already there stays in front
    const char16_t* names[] = {u"Lib::Base", u"Lib::Derived", u"Other::Leaf"};
    enter(SpecDraft(names[0]));
    enter(SpecDraft(names[1]).base(names[0]));
    enter(SpecDraft(names[2]).base(names[1]));

    ASSERT_EQ(specs.size(), 4u);
    EXPECT_EQ(specs[0].first, nullptr);
    EXPECT_EQ(specs[0].second, ContextMode::Window);
    ASSERT_EQ(factories.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(str(string_t(names[i])));
        ASSERT_NE(specs[i + 1].first, nullptr);
        EXPECT_EQ(specs[i + 1].first->name(), qn(names[i]));
        EXPECT_EQ(specs[i + 1].second, ContextMode::Console);
        EXPECT_EQ(factories.count(qn(names[i])), 1u);
    }
}

TEST_F(ClassRegistrationTest, LoadingMakesTheClassAndLinksItUnderItsNamespace) {
    enter(SpecDraft(u"Lib::Sub::Widget"));
    EXPECT_FALSE(manager().findNamespaceInstance(qn(u"Lib::Sub::Widget").ns()));

    core::loadClass(factories, context(), qn(u"Lib::Sub::Widget"));

    const Class* cls = manager().find(qn(u"Lib::Sub::Widget"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(&cls->spec(), specs.front().first);
    EXPECT_TRUE(manager().findNamespaceInstance(qn(u"Lib::Sub::Widget").ns()));
}

// Each actor context gets a class object of its own from the same declaration.
TEST_F(ClassRegistrationTest, EachContextGetsItsOwnClass) {
    enter(SpecDraft(u"Lib::Shared"));
    core::loadClass(factories, context(), qn(u"Lib::Shared"));
    const Class* first = manager().find(qn(u"Lib::Shared"));

    ShellActor other;
    ActorContextScope scope(other.context().enter());
    other.context().setup();
    core::loadClass(factories, other.context(), qn(u"Lib::Shared"));
    const Class* second = other.context().classManager().find(qn(u"Lib::Shared"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(&first->spec(), &second->spec());
}

TEST_F(ClassRegistrationTest, ANameFiledTwiceEndsTheProcess) {
    enter(SpecDraft(u"Lib::Twice"));
    const ClassSpec& again = keep(SpecDraft(u"Lib::Twice"));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            core::enterClass(specs, factories, again, factoryOf(SpecDraft(u"Lib::Twice")), "src/base/plugin.cpp", 57,
                             "sClassFactories.emplace(TextConverterObject::spec().name(), "
                             "&TextConverterObject::makeClass).second");
        },
        "plugin\\.cpp:57 - assert\\(sClassFactories\\.emplace\\(TextConverterObject::spec\\(\\)\\.name\\(\\), "
        "&TextConverterObject::makeClass\\)\\.second\\) failed \\[duplicated class name : Lib::Twice\\]\\.");
}

// The runtime asks only for offered names; any other is a broken invariant quoting the name.
TEST_F(ClassRegistrationTest, AClassWithoutAFactoryEndsTheProcess) {
    enter(SpecDraft(u"Lib::Known"));
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            core::loadClass(factories, context(), qn(u"Lib::Knwon"));
        },
        "assert\\(found != sClassFactories\\.end\\(\\)\\) failed \\[クラス'Lib::Knwon'のファクトリが見つかりません\\]\\.");
    EXPECT_EQ(manager().find(qn(u"Lib::Knwon")), nullptr);
}

} // namespace
} // namespace jex::test
