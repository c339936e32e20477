// Classes offered by a library's index while the library is not open in the actor: the first
// use of any of them opens the library, which stands them aside for its own; the others wait
// as before; a core dump, using-declarations and lookups by declaration see the same classes
// as without the index; a library that fails to open leaves all of them unknown.

#include "class_support.h"

#include <jexrt/runtime/core_dump.h>

#include <QBuffer>

#include <stdexcept>
#include <vector>

namespace jex::test {
namespace {

namespace_t ns(const char16_t* text) {
    return namespace_t::fromString(string_t(text));
}

class IndexedClassTest : public ClassModelTest {
protected:
    // The library's classes as its index offers them; its opening drops them and offers each
    // by its declaration, as a library's import does, and counts the openings.
    void offerLibrary(const string_t& library, const std::vector<SpecDraft>& drafts) {
        std::vector<const ClassSpec*> specs;
        for (const SpecDraft& draft : drafts)
            specs.push_back(&keep(draft));
        for (const ClassSpec* spec : specs) {
            manager().registerIndexedClass(spec->name(), spec->super(), library,
                                           [this, library, specs](ActorContext& c, const qname_t&) {
                                               ++openings;
                                               c.classManager().dropIndexedClasses(library);
                                               if (failing)
                                                   throw std::runtime_error("cannot load class library");
                                               for (const ClassSpec* s : specs)
                                                   c.classManager().registerDeferredClass(*s, [this, s](ActorContext& cc, const qname_t&) {
                                                       std::unique_ptr<Class> cls = Class::make(cc, *s, testFactory(), {});
                                                       bindAll(*cls);
                                                       cc.classManager().registerClass(std::move(cls), true);
                                                   });
                                           });
        }
    }
    QByteArray dumpClasses() {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            Dump dump(context(), buffer);
            manager().coreDump(dump);
        }
        return buffer.data();
    }

    int openings = 0;
    bool failing = false;
};

TEST_F(IndexedClassTest, TheFirstUseOpensTheLibraryOnceAndItsOtherClassesStillWait) {
    offerLibrary(string_t(u"one"), {SpecDraft(u"x::Base"), SpecDraft(u"x::Derived").base(u"x::Base")});
    offerLibrary(string_t(u"two"), {SpecDraft(u"y::Other")});
    EXPECT_TRUE(manager().findNamespaceInstance(ns(u"x")));
    EXPECT_EQ(openings, 0);

    const Class* derived = manager().find(qn(u"Derived"), ns(u"x::in"));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(derived->name(), qn(u"x::Derived"));
    ASSERT_TRUE(derived->hasSuper());
    EXPECT_EQ(&derived->super(), manager().find(qn(u"x::Base")));
    EXPECT_EQ(openings, 1);
    EXPECT_TRUE(manager().isDeferred(qn(u"y::Other")));
    EXPECT_EQ(manager().getAllClasses().count(qn(u"y::Other")), 1u);
    EXPECT_EQ(openings, 2);
}

TEST_F(IndexedClassTest, ACoreDumpIsTheSameBeforeAndAfterTheLibraryOpens) {
    offerLibrary(string_t(u"one"), {SpecDraft(u"x::Base"), SpecDraft(u"x::Derived").base(u"x::Base"),
                                    SpecDraft(u"x::Apart")});
    const QByteArray indexed = dumpClasses();
    manager().dropIndexedClasses(string_t(u"other"));
    EXPECT_EQ(dumpClasses(), indexed);
    // Opened by the lookup of one class, which that lookup builds: the others wait by declaration.
    manager().get(qn(u"x::Apart"));
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(dumpClasses(), indexed);
}

TEST_F(IndexedClassTest, AUsedNamespacesShortNamesReachTheLibrarysClasses) {
    offerLibrary(string_t(u"one"), {SpecDraft(u"u::P"), SpecDraft(u"u::Q")});
    manager().addUsingNamespace(ns(u"u"));
    EXPECT_EQ(openings, 0);
    const Class* p = manager().find(qn(u"P"), ns(u"elsewhere"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name(), qn(u"u::P"));
    const Class* q = manager().find(qn(u"Q"), namespace_t());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->name(), qn(u"u::Q"));
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(manager().getUsingClasses().at(sym(u"Q")), q);
}

TEST_F(IndexedClassTest, ALookupByTheLibrarysDeclarationOpensIt) {
    offerLibrary(string_t(u"one"), {SpecDraft(u"d::Declared")});
    const ClassSpec& stranger = keep(SpecDraft(u"d::Stranger"));
    EXPECT_EQ(manager().find(stranger), nullptr);
    EXPECT_EQ(openings, 0);
    // The library's own declaration of the name, as another actor that opened it holds it.
    const ClassSpec& declared = keep(SpecDraft(u"d::Declared"));
    manager().dropIndexedClasses(string_t(u"one"));
    manager().registerIndexedClass(declared.name(), qname_t(), string_t(u"one"), [&declared, this](ActorContext& c, const qname_t&) {
        c.classManager().dropIndexedClasses(string_t(u"one"));
        std::unique_ptr<Class> cls = Class::make(c, declared, testFactory(), {});
        bindAll(*cls);
        c.classManager().registerClass(std::move(cls), true);
    });
    const Class* found = manager().find(declared);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(&found->spec(), &declared);
}

TEST_F(IndexedClassTest, ALibraryThatFailsToOpenLeavesEveryOneOfItsClassesUnknown) {
    failing = true;
    offerLibrary(string_t(u"gone"), {SpecDraft(u"g::A"), SpecDraft(u"g::B")});
    manager().addUsingNamespace(ns(u"g"));
    try {
        manager().get(qn(u"g::A"));
        ADD_FAILURE() << "no ClassNotFound";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassAccess_ClassNotFound(e));
    }
    EXPECT_EQ(manager().find(qn(u"B"), namespace_t()), nullptr);
    EXPECT_FALSE(manager().isDeferred(qn(u"g::B")));
    EXPECT_EQ(manager().getAllClasses().count(qn(u"g::B")), 0u);
    EXPECT_EQ(openings, 1);
}

} // namespace
} // namespace jex::test
