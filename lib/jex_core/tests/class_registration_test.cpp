// The two tables behind the library's specs provider and class loader: entries in
// registration order with the console mode, classes made and registered per actor context,
// the two broken invariants (a name filed twice, a class asked for without a factory), and a
// class built by its place in the library's list without the other declarations.

#include <jex_core/class_tables.h>

#include "class_support.h"

#include <jexrt/runtime/class_spec.h>

#include <array>
#include <cctype>
#include <string>
#include <optional>
#include <vector>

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

// A library of three classes, the last built on first use by a load of its own, whose
// declarations count how often they are asked for.
struct ThreePlaces {
    static inline std::array<const ClassSpec*, 3> specs{};
    static inline std::array<int, 3> asked{};
    static inline std::vector<qname_t> deferredLoads;

    template <std::size_t I>
    static const ClassSpec& spec() {
        ++asked[I];
        return *specs[I];
    }
    template <std::size_t I>
    static std::unique_ptr<Class> make(ActorContext& context) {
        return Class::make(context, *specs[I], testFactory(), {});
    }
    static void fill(core::ClassLibrary& library) {
        library.enter(&spec<0>, &make<0>, __FILE__, __LINE__, "place 0");
        library.enter(&spec<1>, &make<1>, __FILE__, __LINE__, "place 1");
        library.enterDeferred(
            &spec<2>, [](ActorContext&, const qname_t& name) { deferredLoads.push_back(name); }, __FILE__, __LINE__,
            "place 2");
    }
};

const char16_t* const kPlaceNames[] = {u"Lib::First", u"Lib::Second", u"Lib::Third"};

struct PlaceCase {
    const char* what;
    std::size_t place;
    const char16_t* name;
    std::optional<std::size_t> registered; // the place whose class the actor then has
    bool deferredLoad;                     // the deferred class's own load ran instead
    std::array<int, 3> asked;              // declarations made
};

const PlaceCase kPlaceCases[] = {
    {"the first place", 0, kPlaceNames[0], 0, false, {1, 0, 0}},
    {"a later place", 1, kPlaceNames[1], 1, false, {0, 1, 0}},
    {"another class's name at the place", 1, kPlaceNames[0], std::nullopt, false, {0, 1, 0}},
    {"a place past the list", 3, kPlaceNames[0], std::nullopt, false, {0, 0, 0}},
    {"a class with a load of its own", 2, kPlaceNames[2], std::nullopt, true, {0, 0, 1}},
};

class ClassLibraryPlaces : public ClassModelTest, public ::testing::WithParamInterface<PlaceCase> {
protected:
    ClassLibraryPlaces() {
        for (std::size_t i = 0; i < 3; ++i)
            ThreePlaces::specs[i] = &keep(SpecDraft(kPlaceNames[i]));
        ThreePlaces::asked = {};
        ThreePlaces::deferredLoads.clear();
    }
};

TEST_P(ClassLibraryPlaces, AClassBuiltByItsPlaceMakesOnlyItsOwnDeclaration) {
    const PlaceCase& row = GetParam();
    core::ClassLibrary library(&ThreePlaces::fill, core::ClassLibrary::Build::OnFirstUse);
    const plugin::Functions functions = library.functions();
    ASSERT_TRUE(functions.classLoaderAt);

    functions.classLoaderAt(context(), row.place, qn(row.name));

    EXPECT_EQ(ThreePlaces::asked, row.asked);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(str(string_t(kPlaceNames[i])));
        const Class* cls = manager().find(qn(kPlaceNames[i]));
        if (row.registered == i) {
            ASSERT_NE(cls, nullptr);
            EXPECT_EQ(&cls->spec(), ThreePlaces::specs[i]);
        } else {
            EXPECT_EQ(cls, nullptr);
        }
    }
    EXPECT_EQ(ThreePlaces::deferredLoads, row.deferredLoad ? std::vector<qname_t>{qn(row.name)} : std::vector<qname_t>{});

    // The whole list is still the library's: the same declarations in the same order.
    plugin::SpecList specs;
    functions.specsProvider(specs);
    ASSERT_EQ(specs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(specs[i], plugin::SpecEntry(ThreePlaces::specs[i], ContextMode::Console));
}

INSTANTIATE_TEST_SUITE_P(Rows, ClassLibraryPlaces, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             }
                             return name;
                         });

// A library whose classes an actor builds at its boot builds them together.
TEST_F(ClassRegistrationTest, ALibraryBuiltAtBootOffersNoBuildByPlace) {
    core::ClassLibrary library(&ThreePlaces::fill);
    EXPECT_FALSE(library.functions().classLoaderAt);
}

} // namespace
} // namespace jex::test
