// The IDE library as the runtime meets it: one record under the empty name whose classes are
// all for window actors, imported by window and console actors alike, and its error catalogue.

#include "ui_script_support.h"

#include <jex_ide/exceptions/ide_errors.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <algorithm>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex::test {
namespace {

TEST(IdePluginEntry, EveryCallAppendsOneRecordUnderTheEmptyNameWithoutExtras) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& [name, functions] : records) {
        EXPECT_EQ(name, symbol_t::fromStringLiteral(u"", 0));
        EXPECT_TRUE(functions.specsProvider);
        EXPECT_TRUE(functions.classLoader);
        EXPECT_FALSE(functions.extrasLoader);
    }
}

// Entries already in the caller's list stay where they are; whatever the library offers comes
// after them, the same on every request, and only for window actors.
TEST(IdePluginEntry, OffersItsClassesForWindowsOnlyAfterWhatTheListHolds) {
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_ide"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    const plugin::SpecList offered = loader->getSpecs(symbol_t());
    EXPECT_TRUE(std::all_of(offered.begin(), offered.end(),
                            [](const plugin::SpecEntry& e) { return e.second == ContextMode::Window; }));
    EXPECT_EQ(loader->getSpecs(symbol_t()), offered);
    EXPECT_TRUE(loader->getSpecs(sym(u"ide")).empty());

    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    const plugin::SpecEntry earlier{nullptr, ContextMode::Console};
    plugin::SpecList specs{earlier};
    records.front().second.specsProvider(specs);
    ASSERT_EQ(specs.size(), 1 + offered.size());
    EXPECT_EQ(specs.front(), earlier);
    EXPECT_TRUE(std::equal(offered.begin(), offered.end(), specs.begin() + 1));
}

TEST(IdeErrors, TheCatalogueHoldsTheOneGeneralEntry) {
    const jex_exception error = exceptions::IDE::General_DummyException();
    EXPECT_EQ(str(error.category().str()), "JEX::IDE");
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.sub_code(), 1);
    EXPECT_EQ(str(error.message()), "General_DummyException");
    EXPECT_TRUE(exceptions::IDE::is_General_DummyException(error));
    // The same numbers in another family, or another entry of the family, are not this error.
    EXPECT_FALSE(exceptions::IDE::is_General_DummyException(
        jex_exception(u"SYS"_ns, 1, 1, string_t(u"m"), string_t(u"m"))));
    EXPECT_FALSE(exceptions::IDE::is_General_DummyException(
        jex_exception(u"JEX::IDE"_ns, 1, 2, string_t(u"m"), string_t(u"m"))));
}

// Both kinds of actor import the library by its plug-in URL; only a window actor would
// receive its classes.
const char kImport[] = "import \"plugin://jex_ide\";\nout.report(\"imported\");\n";

class IdeInWindowActor : public UiScript {};

TEST_F(IdeInWindowActor, ImportsTheLibrary) {
    EXPECT_EQ(run(kImport), (std::vector<std::string>{"\"imported\""}));
}

class IdeInConsoleActor : public CoreScript {};

TEST_F(IdeInConsoleActor, ImportsTheLibrary) {
    EXPECT_EQ(run(kImport), (std::vector<std::string>{"\"imported\""}));
}

} // namespace
} // namespace jex::test
