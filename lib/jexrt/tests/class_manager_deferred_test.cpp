// Library classes offered by declaration and built on first use: which lookups build them,
// using-declarations by short name, enumerations, bases that wait too, and loads that fail.

#include "class_support.h"
#include "support/log_capture.h"

#include <jexrt/runtime/core_dump.h>
#include <jexrt/runtime/object_manager.h>

#include <QBuffer>

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace jex::test {
namespace {

namespace_t ns(const char16_t* text) {
    return namespace_t::fromString(string_t(text));
}

class DeferredClassTest : public ClassModelTest {
protected:
    // Offers the class; its load makes, binds and registers it and counts the builds.
    const ClassSpec& offer(const SpecDraft& draft) {
        const ClassSpec& spec = keep(draft);
        manager().registerDeferredClass(spec, [this, &spec](ActorContext& c, const qname_t& name) {
            EXPECT_EQ(name, spec.name());
            ++builds[str(name.str())];
            std::unique_ptr<Class> cls = Class::make(c, spec, testFactory(), {});
            bindAll(*cls);
            c.classManager().registerClass(std::move(cls), true);
        });
        return spec;
    }
    int buildsOf(const char16_t* name) { return builds[str(string_t(name))]; }

    std::map<std::string, int> builds;
};

TEST_F(DeferredClassTest, EveryKindOfLookupBuildsTheClassOnceAndFindsIt) {
    struct Case {
        const char* lookup;
        std::function<const Class*(ClassManager&, const ClassSpec&)> find;
    };
    // Each case offers a class of its own, w::Wait0, w::Wait1, ...
    const Case cases[] = {
        {"by name", [](ClassManager& m, const ClassSpec& s) { return m.find(qname_t(s.name())); }},
        {"from a namespace",
         [](ClassManager& m, const ClassSpec& s) { return m.find(qname_t(namespace_t(), s.name().name()), ns(u"w::in")); }},
        {"by declaration", [](ClassManager& m, const ClassSpec& s) { return m.find(s); }},
        {"get", [](ClassManager& m, const ClassSpec& s) { return &m.get(qname_t(s.name())); }},
        {"get from a namespace", [](ClassManager& m, const ClassSpec& s) { return &m.get(qname_t(s.name()), ns(u"q")); }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup);
        const string_t name(QStringLiteral("w::Wait%1").arg(index++));
        const ClassSpec& spec = offer(SpecDraft(reinterpret_cast<const char16_t*>(name.q_str().utf16())));
        EXPECT_TRUE(manager().isDeferred(spec.name()));
        EXPECT_EQ(builds[str(name)], 0);
        const Class* found = c.find(manager(), spec);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(&found->spec(), &spec);
        EXPECT_FALSE(manager().isDeferred(spec.name()));
        EXPECT_EQ(c.find(manager(), spec), found);
        EXPECT_EQ(builds[str(name)], 1);
        // Built like any registered class: a class object, attached to its namespace.
        EXPECT_TRUE(context().objectManager().findPermanentReference(PermanentReferenceType::ClassInstance,
                                                                     spec.name()));
        EXPECT_TRUE(manager().findNamespaceInstance(ns(u"w"))->getChild(spec.name().name()));
    }
}

TEST_F(DeferredClassTest, OfferingBuildsNothingButMakesTheNamespace) {
    offer(SpecDraft(u"far::away::Idle"));
    EXPECT_TRUE(manager().findNamespaceInstance(ns(u"far::away")));
    EXPECT_EQ(manager().find(qn(u"far::away::Other")), nullptr);
    EXPECT_EQ(manager().find(qn(u"Idle"), ns(u"elsewhere")), nullptr);
    EXPECT_EQ(buildsOf(u"far::away::Idle"), 0);
}

TEST_F(DeferredClassTest, AWaitingBaseIsBuiltForItsDerivedClass) {
    offer(SpecDraft(u"w::Base"));
    offer(SpecDraft(u"w::Derived").base(u"w::Base"));
    const Class& derived = manager().get(qn(u"w::Derived"));
    ASSERT_TRUE(derived.hasSuper());
    EXPECT_EQ(&derived.super(), manager().find(qn(u"w::Base")));
    EXPECT_EQ(buildsOf(u"w::Base"), 1);
    EXPECT_EQ(buildsOf(u"w::Derived"), 1);
}

TEST_F(DeferredClassTest, UsingANamespaceReachesItsWaitingClassesByShortName) {
    offer(SpecDraft(u"a::P"));
    manager().addUsingNamespace(ns(u"a"));
    EXPECT_EQ(buildsOf(u"a::P"), 0);
    const Class* found = manager().find(qn(u"P"), ns(u"elsewhere"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), qn(u"a::P"));
    EXPECT_EQ(manager().getUsingClasses().at(sym(u"P")), found);

    // The newest using-declaration of a short name wins, built or waiting.
    const Class& built = define(SpecDraft(u"b::Q"));
    offer(SpecDraft(u"c::Q"));
    manager().addUsingClass(built.name(), symbol_t());
    manager().addUsingNamespace(ns(u"c"));
    EXPECT_EQ(manager().find(qn(u"Q"), namespace_t())->name(), qn(u"c::Q"));
    offer(SpecDraft(u"d::R"));
    manager().addUsingNamespace(ns(u"d"));
    const Class& later = define(SpecDraft(u"e::R"));
    manager().addUsingClass(later.name(), symbol_t());
    EXPECT_EQ(manager().find(qn(u"R"), namespace_t()), &later);
    EXPECT_EQ(buildsOf(u"d::R"), 0);
}

TEST_F(DeferredClassTest, EnumerationsListTheWaitingClassesBuilt) {
    offer(SpecDraft(u"w::One"));
    offer(SpecDraft(u"w::Two"));
    EXPECT_EQ(manager().getAllClasses().count(qn(u"w::One")), 1u);
    EXPECT_EQ(manager().exportSortedAllClasses().count(qn(u"w::Two")), 1u);
    EXPECT_EQ(buildsOf(u"w::One") + buildsOf(u"w::Two"), 2);
    offer(SpecDraft(u"w::Three"));
    manager().addUsingNamespace(ns(u"w"));
    EXPECT_EQ(manager().getUsingClasses().count(sym(u"Three")), 1u);
    EXPECT_FALSE(manager().isDeferred(qn(u"w::Three")));
}

TEST_F(DeferredClassTest, ACoreDumpNumbersTheWaitingClassesWithoutBuildingThem) {
    offer(SpecDraft(u"w::Base"));
    offer(SpecDraft(u"w::Derived").base(u"w::Base"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        Dump dump(context(), buffer);
        manager().coreDump(dump);
        // Numbered in name order, among the built classes.
        EXPECT_GT(dump.classNumber(qn(u"w::Base")), 0);
        EXPECT_EQ(dump.classNumber(qn(u"w::Derived")), dump.classNumber(qn(u"w::Base")) + 1);
    }
    EXPECT_TRUE(buffer.data().size() > 0);
    EXPECT_TRUE(manager().isDeferred(qn(u"w::Base")));
    EXPECT_TRUE(manager().isDeferred(qn(u"w::Derived")));
    EXPECT_EQ(buildsOf(u"w::Base") + buildsOf(u"w::Derived"), 0);
}

TEST_F(DeferredClassTest, ALoadThatFailsLeavesTheClassUnknown) {
    const ClassSpec& silent = keep(SpecDraft(u"w::Silent"));
    const ClassSpec& throwing = keep(SpecDraft(u"w::Throwing"));
    manager().registerDeferredClass(silent, [](ActorContext&, const qname_t&) {});
    manager().registerDeferredClass(throwing, [](ActorContext&, const qname_t&) {
        throw std::runtime_error("the library is gone");
    });
    LogRecorder log;
    EXPECT_EQ(manager().find(qn(u"w::Silent")), nullptr);
    try {
        manager().get(qn(u"w::Throwing"));
        ADD_FAILURE() << "no ClassNotFound";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
    }
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, "cannot build class w::Throwing. the library is gone").size(),
              1u);
    EXPECT_FALSE(manager().isDeferred(qn(u"w::Throwing")));
    EXPECT_EQ(manager().find(throwing), nullptr);
    EXPECT_EQ(manager().getAllClasses().count(qn(u"w::Silent")), 0u);
}

// A name offered again, waiting or built meanwhile, or registered outright, is the error that
// making a class of a taken name gives; what was there stays.
TEST_F(DeferredClassTest, OfferingATakenNameIsTheDuplicateError) {
    const ClassSpec& waiting = offer(SpecDraft(u"d::Waiting"));
    const ClassSpec& built = offer(SpecDraft(u"d::Built"));
    manager().get(qn(u"d::Built"));
    const ClassSpec& registered = define(SpecDraft(u"d::Registered")).spec();
    for (const ClassSpec* spec : {&waiting, &built, &registered}) {
        SCOPED_TRACE(spec->name().str().toStdString());
        try {
            manager().registerDeferredClass(*spec, [](ActorContext&, const qname_t&) {});
            ADD_FAILURE() << "offered twice";
        } catch (const jex_exception& e) {
            EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_DuplicatedClassName(e)) << e.what();
        }
    }
    EXPECT_TRUE(manager().isDeferred(qn(u"d::Waiting")));
    EXPECT_EQ(&manager().get(qn(u"d::Waiting")).spec(), &waiting);
    EXPECT_EQ(&manager().get(qn(u"d::Built")).spec(), &built);
    EXPECT_EQ(buildsOf(u"d::Waiting") + buildsOf(u"d::Built"), 2);
}

// What a class name means changes with registrations, offers, builds and using-declarations of
// classes: each counts the class generation up, under which resolved names are remembered;
// lookups that find what was there, and other registrations, leave it.
TEST_F(DeferredClassTest, EveryChangeOfWhatAClassNameMeansCountsTheClassGenerationUp) {
    struct Step {
        const char* what;
        std::function<void(ClassManager&)> run;
        bool changes;
    };
    const Step steps[] = {
        {"a class registered", [this](ClassManager&) { define(SpecDraft(u"g::Built")); }, true},
        {"a built class looked up", [](ClassManager& m) { m.get(qn(u"g::Built"), ns(u"g::in")); }, false},
        {"a class offered", [this](ClassManager&) { offer(SpecDraft(u"g::Waiting")); }, true},
        {"a missing class looked up", [](ClassManager& m) { m.find(qn(u"g::Missing")); }, false},
        {"a waiting class built by a lookup", [](ClassManager& m) { m.get(qn(u"g::Waiting")); }, true},
        {"a class used by its short name", [](ClassManager& m) { m.addUsingClass(qn(u"g::Built"), symbol_t()); }, true},
        {"a constant registered", [](ClassManager& m) { m.registerNamespaceConstant(qn(u"g::K"), Primitive::Integer(1)); }, false},
        {"waiting classes used by a wildcard",
         [this](ClassManager& m) {
             offer(SpecDraft(u"h::Later"));
             const std::uint64_t offered = m.classGeneration();
             m.addUsingClass(qn(u"h::*"), symbol_t());
             EXPECT_GT(m.classGeneration(), offered);
         },
         true},
        {"a used waiting class built by its short name", [](ClassManager& m) { m.get(qn(u"Later"), ns(u"x")); }, true},
        // As at the actor's end: the object manager lets go of the class objects first.
        {"the registry emptied",
         [this](ClassManager& m) {
             context().objectManager().dispose();
             m.dispose();
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = manager().classGeneration();
        step.run(manager());
        EXPECT_EQ(manager().classGeneration() != before, step.changes);
    }
}

} // namespace
} // namespace jex::test
