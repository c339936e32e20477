// The spreadsheet library as the runtime meets it: the file opened by the runtime's loader, one
// record under the empty name, the classes it offers for window contexts only.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex {
namespace {

TEST(SpreadPluginEntry, AppendsOneRecordUnderTheEmptyName) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().first, symbol_t::fromStringLiteral(u"", 0));
    EXPECT_TRUE(records.front().second.specsProvider);
    EXPECT_TRUE(records.front().second.classLoader);
    EXPECT_FALSE(records.front().second.extrasLoader);
}

TEST(SpreadPluginEntry, LoadsFromTheApplicationFolderAndKeepsEarlierSpecsInFront) {
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_ui_spread"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    const plugin::SpecList once = loader->getSpecs(symbol_t());
    for (const plugin::SpecEntry& entry : once)
        EXPECT_EQ(entry.second, ContextMode::Window);
    // Every request appends the same set again, after what the list held.
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList twice{{nullptr, ContextMode::Console}};
    records.front().second.specsProvider(twice);
    records.front().second.specsProvider(twice);
    ASSERT_EQ(twice.size(), 1 + 2 * once.size());
    EXPECT_EQ(twice.front().first, nullptr);
}

// The classes in the library's fixed order, each after the class it derives from, with the
// script base each names.
TEST(SpreadPluginEntry, OffersItsClassesInTheirFixedOrder) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 1u);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    std::vector<std::pair<std::string, std::string>> offered;
    for (const plugin::SpecEntry& entry : specs) {
        ASSERT_NE(entry.first, nullptr);
        offered.emplace_back(entry.first->name().str(u"::").toStdString(), entry.first->super().str(u"::").toStdString());
    }
    const std::string spread = "JEX::Common::Spread::";
    const std::vector<std::pair<std::string, std::string>> expected{
        {spread + "Spread", "JEX::Common::UI::FocusObject"},
        {spread + "__SpreadRangeIterator", "__builtin::__Iterator"},
        {spread + "SpreadStyle", "JEX::Common::Core::Object"},
        {spread + "SpreadStyleLabel", spread + "SpreadStyle"},
        {spread + "SpreadStyleComboBox", spread + "SpreadStyle"},
        {spread + "SpreadStyleCheckBox", spread + "SpreadStyle"},
        {spread + "SpreadStyleButton", spread + "SpreadStyle"},
        {spread + "SpreadRange", "JEX::Common::Core::Object"},
        {spread + "SpreadColumn", spread + "SpreadRange"},
        {spread + "SpreadRow", spread + "SpreadRange"},
        {spread + "SpreadCell", spread + "SpreadRange"},
        {spread + "SpreadHeader", "JEX::Common::Core::Object"},
        {spread + "SpreadError", "JEX::Common::Core::Object"},
    };
    EXPECT_EQ(offered, expected);
}

} // namespace
} // namespace jex
