// The library as the runtime's loader meets it: seven records, one per class group, over
// tables filled once; the groups' classes in their fixed order and modes.

#include <jex_compat/class_groups.h>

#include <jexrt/runtime/class_spec.h>
#include <jexrt/runtime/plugin_loader.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

extern "C" void jexClassLibraryEntryPoint(jex::plugin::RecordList& records);

namespace jex {
namespace {

std::string nameOf(const plugin::SpecEntry& entry) {
    return entry.first->name().str().toStdString();
}

TEST(CompatPluginEntry, AppendsSevenRecordsEachTimeWithEveryCallback) {
    plugin::RecordList records;
    jexClassLibraryEntryPoint(records);
    jexClassLibraryEntryPoint(records);
    ASSERT_EQ(records.size(), 14u);
    std::set<std::string> names;
    for (const plugin::Record& record : records) {
        names.insert(record.first.str().toStdString());
        EXPECT_TRUE(record.second.specsProvider && record.second.classLoader && record.second.extrasLoader);
    }
    EXPECT_EQ(names, (std::set<std::string>{"", "/Standard/Prepare", "/Extension3/Prepare", "/Extension4/Prepare",
                                            "/Extension4/FlexView/Stage2", "/Extension5/Prepare",
                                            "/PrintStream/Prepare"}));
}

// Group, count, first and last class; the unnamed group serves every actor, the others
// window actors only.
TEST(CompatPluginEntry, EachGroupOffersItsClassesInOrderWithItsMode) {
    struct Group {
        const char16_t* name;
        std::size_t count;
        const char* first;
        const char* last;
    };
    const Group groups[] = {
        {u"", 20, "JEX::Compatible::V51::Global::GenericValue", "JEX::Compatible::V51::Security::Hash"},
        {u"/Standard/Prepare", 11, "JEX::Compatible::V51::Standard::DisplayObject",
         "JEX::Compatible::V51::Standard::FocusOperationEvent"},
        {u"/Extension3/Prepare", 2, "JEX::Compatible::V51::Extension3::NumberEdit",
         "JEX::Compatible::V51::Extension3::DateEdit"},
        {u"/Extension4/Prepare", 9, "JEX::Compatible::V51::Extension4::MaskEdit",
         "JEX::Compatible::V51::Extension4::ListViewHeader"},
        {u"/Extension4/FlexView/Stage2", 11, "JEX::Compatible::V51::Extension4::FlexRow",
         "JEX::Compatible::V51::Extension4::FlexListBoxCell"},
        {u"/Extension5/Prepare", 3, "JEX::Compatible::V51::Extension5::HtmlView",
         "JEX::Compatible::V51::Extension5::SSpreadBase"},
        {u"/PrintStream/Prepare", 2, "JEX::Compatible::V51::PrintStream::PrintStreamDocument",
         "JEX::Compatible::V51::PrintStream::PrintStreamPage"},
    };
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_compat"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    std::set<std::string> all;
    for (const Group& group : groups) {
        const plugin::SpecList specs = loader->getSpecs(symbol_t(string_t(group.name)));
        ASSERT_EQ(specs.size(), group.count) << string_t(group.name).toStdString();
        EXPECT_EQ(nameOf(specs.front()), group.first);
        EXPECT_EQ(nameOf(specs.back()), group.last);
        const ContextMode mode = group.name[0] ? ContextMode::Window : ContextMode::Console;
        for (const plugin::SpecEntry& entry : specs) {
            EXPECT_EQ(entry.second, mode) << nameOf(entry);
            all.insert(nameOf(entry));
        }
    }
    EXPECT_EQ(all.size(), 58u);
    EXPECT_EQ(loader->getAllSpecs().size(), 58u);
    // The image class belongs to the standard group despite its namespace.
    const plugin::SpecList standard = loader->getSpecs(symbol_t(string_t(u"/Standard/Prepare")));
    EXPECT_EQ(nameOf(standard[3]), "JEX::Compatible::V51::Extension4::Image");
}

TEST(CompatPluginEntry, GroupNamesCompareAsSymbolsAndALoneSlashIsNoGroup) {
    string_t error;
    const std::unique_ptr<plugin::Loader> loader = plugin::Loader::load(string_t(u"jex_compat"), &error);
    ASSERT_TRUE(loader) << error.toStdString();
    EXPECT_EQ(loader->getSpecs(symbol_t(string_t(u"/extension3/PREPARE"))).size(), 2u);
    EXPECT_TRUE(loader->getSpecs(symbol_t(string_t(u"/"))).empty());
}

TEST(CompatPluginEntry, ASecondRequestAppendsTheGroupAgainAfterWhatTheListHeld) {
    objects::compatible::registerClassFactories();
    plugin::SpecList specs{{nullptr, ContextMode::Console}};
    const symbol_t group(string_t(u"/Extension3/Prepare"));
    objects::compatible::appendClassSpecs(group, specs);
    objects::compatible::appendClassSpecs(group, specs);
    ASSERT_EQ(specs.size(), 5u);
    EXPECT_EQ(specs[0].first, nullptr);
    EXPECT_EQ(specs[1].first, specs[3].first);
    EXPECT_EQ(nameOf(specs[4]), "JEX::Compatible::V51::Extension3::DateEdit");
    EXPECT_THROW(objects::compatible::appendClassSpecs(symbol_t(string_t(u"/Nowhere")), specs), std::out_of_range);
}

// Mixins have no base; every other class names the base its row gives.
TEST(CompatPluginEntry, DeclarationsNameTheirBasesAndMixins) {
    objects::compatible::registerClassFactories();
    std::map<std::string, const ClassSpec*> byName;
    for (const symbol_t& group : objects::compatible::classGroups()) {
        plugin::SpecList specs;
        objects::compatible::appendClassSpecs(group, specs);
        for (const plugin::SpecEntry& entry : specs)
            byName[nameOf(entry)] = entry.first;
    }
    const std::pair<const char*, const char*> bases[] = {
        {"JEX::Compatible::V51::System::ObjectBase", ""},
        {"JEX::Compatible::V51::System::String", "JEX::Common::Core::NativeString"},
        {"JEX::Compatible::V51::System::Array", "JEX::Common::Core::Map"},
        {"JEX::Compatible::V51::Security::Hash", "JEX::Common::Convert::Stream"},
        {"JEX::Compatible::V51::Standard::FocusOperationEvent", "JEX::Compatible::V51::System::Event"},
        {"JEX::Compatible::V51::Extension4::FlexTreeHeaderCell", "JEX::Compatible::V51::Extension4::FlexGroupHeaderCell"},
        {"JEX::Compatible::V51::Extension5::_SSpreadProp", "__builtin::__Object"},
        {"JEX::Compatible::V51::Standard::Doc", "JEX::Common::Printing::PrintForm"},
    };
    for (const auto& [name, base] : bases) {
        ASSERT_TRUE(byName.count(name)) << name;
        EXPECT_EQ(byName[name]->super().str().toStdString(), base) << name;
    }
    const ClassSpec& listView = *byName["JEX::Compatible::V51::Extension4::ListView"];
    ASSERT_EQ(listView.mixins().size(), 2u);
    EXPECT_EQ(listView.mixins()[1].str().toStdString(), "JEX::Compatible::V51::System::GenericEventHookDropped");
    EXPECT_EQ(byName["JEX::Compatible::V51::Standard::EditObject"]->features(ClassFeature::KindMask),
              ClassFeature::Mixin);
}

} // namespace
} // namespace jex
