// The spreadsheet library as the runtime meets it: the file opened by the runtime's loader, one
// record under the empty name, the classes it offers for window contexts only.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <utility>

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

// The fourteen classes in their fixed order, each after its base.
TEST(SpreadPluginEntry, OffersItsFourteenClassesInOrder) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    const std::pair<const char*, const char*> expected[] = {
        {"Spread", "JEX::Common::UI::FocusObject"},
        {"__SpreadRangeIterator", "__builtin::__Iterator"},
        {"SpreadStyle", "JEX::Common::Core::Object"},
        {"SpreadStyleText", "JEX::Common::Spread::SpreadStyle"},
        {"SpreadStyleLabel", "JEX::Common::Spread::SpreadStyle"},
        {"SpreadStyleComboBox", "JEX::Common::Spread::SpreadStyle"},
        {"SpreadStyleCheckBox", "JEX::Common::Spread::SpreadStyle"},
        {"SpreadStyleButton", "JEX::Common::Spread::SpreadStyle"},
        {"SpreadRange", "JEX::Common::Core::Object"},
        {"SpreadColumn", "JEX::Common::Spread::SpreadRange"},
        {"SpreadRow", "JEX::Common::Spread::SpreadRange"},
        {"SpreadCell", "JEX::Common::Spread::SpreadRange"},
        {"SpreadHeader", "JEX::Common::Core::Object"},
        {"SpreadError", "JEX::Common::Core::Object"},
    };
    ASSERT_EQ(specs.size(), std::size(expected));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(specs[i].first->name().str().toStdString(), std::string("JEX::Common::Spread::") + expected[i].first)
            << i;
        EXPECT_EQ(specs[i].first->super().str().toStdString(), expected[i].second) << i;
        EXPECT_EQ(specs[i].second, ContextMode::Window) << i;
    }
}

} // namespace
} // namespace jex
