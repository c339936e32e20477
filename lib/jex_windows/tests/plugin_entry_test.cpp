// The Windows library as the runtime meets it: one record under the empty name whose classes
// every actor receives, appended again on every request.

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex {
namespace {

TEST(WindowsPluginEntry, AppendsOneRecordUnderTheEmptyNameWithoutExtras) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.front().first, symbol_t::fromStringLiteral(u"", 0));
    EXPECT_TRUE(records.front().second.specsProvider);
    EXPECT_TRUE(records.front().second.classLoader);
    EXPECT_FALSE(records.front().second.extrasLoader);
}

TEST(WindowsPluginEntry, OffersItsClassesToEveryActorInOrderOnEveryRequest) {
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_windows"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    plugin::SpecList specs;
    records.front().second.specsProvider(specs);
    records.front().second.specsProvider(specs);
    const char* const expected[] = {"JEX::Option::Windows::ExternalObject", "JEX::Option::Windows::ExtVal",
                                    "JEX::Option::Windows::EventSender", "JEX::Option::Windows::EventListener"};
    ASSERT_EQ(specs.size(), 2 * std::size(expected));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        EXPECT_EQ(specs[i].first->name().str().toStdString(), expected[i % std::size(expected)]);
        EXPECT_EQ(specs[i].second, ContextMode::Console);
    }
}

} // namespace
} // namespace jex
