// An actor booted with the library offers its classes by the lines of the library's class
// index and builds each on its first use alone: the classes, their declarations, bases and
// namespaces are those of the library's whole list, and importing the library again fails as
// it always did.

#include "core_script_support.h"

#include <jexrt/exceptions/sys_errors.h>
#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/class.h>
#include <jexrt/runtime/class_index.h>
#include <jexrt/runtime/class_manager.h>
#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/engine.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

class CoreClassPlaces : public CoreScript {
protected:
    ClassManager& manager() { return context().classManager(); }
    std::shared_ptr<plugin::Loader> loader() { return context().appContext().loadPlugin(string_t(u"jex_core")); }
};

TEST_F(CoreClassPlaces, TheIndexLinesAreTheLibrarysListAndEachClassIsBuiltFromItsOwnDeclaration) {
    const std::shared_ptr<const plugin::ClassIndex> index = context().appContext().classIndex(string_t(u"jex_core"));
    ASSERT_TRUE(index) << "the build writes the index beside the library";
    ASSERT_TRUE(loader());
    EXPECT_TRUE(loader()->loadsClassesByPlace(symbol_t()));
    // Not built by the boot: offered by its line alone.
    EXPECT_TRUE(manager().isDeferred(qname_t::fromString(string_t(u"JEX::Common::Core::XmlDocument"))));

    const plugin::SpecList specs = loader()->getSpecs(symbol_t());
    ASSERT_EQ(index->entries().size(), specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const ClassSpec& spec = *specs[i].first;
        SCOPED_TRACE(spec.name().str().q_str().toStdString());
        EXPECT_EQ(index->entries()[i].name, spec.name());
        EXPECT_EQ(index->entries()[i].super, spec.super());
        const Class* cls = manager().find(spec.name());
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(&cls->spec(), &spec);
        EXPECT_TRUE(manager().findNamespaceInstance(spec.name().ns()));
        EXPECT_FALSE(manager().isDeferred(spec.name()));
    }
}

// The tree's index was written for the very library files mapped now, so the boot binds the
// library's symbols at their first calls; an index left from before a linked library changed
// would have the boot bind them all.
TEST_F(CoreClassPlaces, TheIndexNamesTheBuildOfEveryLibraryItLinks) {
    ASSERT_TRUE(loader());
    EXPECT_TRUE(plugin::ClassIndex::bindsAsWritten(plugin::Loader::libraryPath(string_t(u"jex_core")).q_str()));
}

TEST_F(CoreClassPlaces, ImportingTheLibraryAgainFailsAtItsFirstClass) {
    try {
        context().engine().importFromPlugin(string_t(u"jex_core"), symbol_t());
        FAIL() << "imported twice";
    } catch (const jex_exception& e) {
        EXPECT_TRUE(exceptions::SYS::is_ClassDefinition_DuplicatedClassName(e)) << e.what();
        EXPECT_NE(std::string(e.what()).find("JEX::Common::Core::Object"), std::string::npos) << e.what();
    }
    // What waited still waits, and is built as before.
    const qname_t map = qname_t::fromString(string_t(u"JEX::Common::Core::Map"));
    EXPECT_TRUE(manager().isDeferred(map));
    ASSERT_NE(manager().find(map), nullptr);
}

} // namespace
} // namespace jex::test
