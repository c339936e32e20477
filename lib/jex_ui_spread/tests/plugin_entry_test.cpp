// The spreadsheet library as the runtime meets it: the file opened by the runtime's loader, one
// record under the empty name, the classes it offers for window contexts only.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace jex
