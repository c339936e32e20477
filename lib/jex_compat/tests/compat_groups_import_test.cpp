// Importing the class groups into actors: which classes arrive where, and the errors of an
// order that misses a group a class builds on, which stay script errors.

#include "compat_actor_support.h"

#include <jex_compat/class_groups.h>

#include <jexrt/runtime/class.h>

#include <gtest/gtest.h>

namespace jex::test {
namespace {

constexpr const char16_t* kNumberEdit = u"JEX::Compatible::V51::Extension3::NumberEdit";

using CompatWindowImport = CompatWindowScript;
using CompatConsoleImport = CompatConsoleScript;

TEST_F(CompatWindowImport, AGroupBeforeTheGroupItBuildsOnFailsWithTheMixinError) {
    const std::vector<std::string> lines = run("import \"plugin://jex_compat/Extension3/Prepare\";\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("MixinClassNotFound"), std::string::npos) << lines[0];
    EXPECT_FALSE(hasClass(kNumberEdit));
    EXPECT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\n"
                  "import \"plugin://jex_compat/extension3/PREPARE\";\n"
                  "out.report(1);\n"),
              std::vector<std::string>{"1"});
    EXPECT_TRUE(hasClass(kNumberEdit));
    EXPECT_TRUE(hasClass(u"JEX::Compatible::V51::Extension3::DateEdit"));
}

// The scripts' own mixin is missing: the first two classes arrive, the third fails.
TEST_F(CompatWindowImport, AMissingScriptMixinStopsTheGroupAtTheFirstClassNamingIt) {
    const std::vector<std::string> lines = run("import \"plugin://jex_compat/Standard/Prepare\";\n"
                                               "import \"plugin://jex_compat/Extension4/Prepare\";\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("GenericEventHookDropped"), std::string::npos) << lines[0];
    EXPECT_TRUE(hasClass(u"JEX::Compatible::V51::Extension4::MaskEdit"));
    EXPECT_TRUE(hasClass(u"JEX::Compatible::V51::Extension4::GroupBox"));
    EXPECT_FALSE(hasClass(u"JEX::Compatible::V51::Extension4::ImageLabelBase"));
}

TEST_F(CompatWindowImport, EveryGroupLoadsInOrderOnceTheScriptsMixinExists) {
    EXPECT_EQ(run(kEveryGroup + "out.report(2);\n"),
              std::vector<std::string>{"2"});
    for (const symbol_t& group : objects::compatible::classGroups()) {
        plugin::SpecList specs;
        objects::compatible::appendClassSpecs(group, specs);
        for (const plugin::SpecEntry& entry : specs)
            EXPECT_TRUE(context().classManager().find(entry.first->name())) << entry.first->name().str().toStdString();
    }
    // A group imported again is the runtime's duplicate error, not a failed assertion, for the
    // groups whose classes are made at the import and those built on their first use alike.
    for (const symbol_t& group : objects::compatible::classGroups()) {
        if (group.empty())
            continue;
        const std::vector<std::string> again = run("import \"plugin://jex_compat" + group.str().toStdString() + "\";\n");
        ASSERT_EQ(again.size(), 1u) << group.str().toStdString();
        EXPECT_NE(again[0].find("DuplicatedClassName"), std::string::npos) << again[0];
    }
}

// Value classes are their base's objects.
TEST_F(CompatWindowImport, ValueClassesMakeTheirBasesObjects) {
    EXPECT_EQ(run(kExtension4Groups + "import \"plugin://jex_compat/Extension3/Prepare\";\n"
                  "var n = new JEX::Compatible::V51::System::Number(2.5);\n"
                  "out.report(n.className, n.value + 1);\n"),
              std::vector<std::string>{"Number 3.5"});
}

TEST_F(CompatConsoleImport, TheUnnamedGroupGivesItsTwentyClassesAndNamedGroupsNone) {
    plugin::SpecList specs;
    objects::compatible::appendClassSpecs(symbol_t(), specs);
    ASSERT_EQ(specs.size(), 20u);
    for (const plugin::SpecEntry& entry : specs)
        EXPECT_TRUE(context().classManager().find(entry.first->name())) << entry.first->name().str().toStdString();
    EXPECT_EQ(run("import \"plugin://jex_compat/Standard/Prepare\";\nout.report(3);\n"),
              std::vector<std::string>{"3"});
    EXPECT_FALSE(hasClass(u"JEX::Compatible::V51::Standard::DisplayObject"));
}

// Only the group's own table is asked: a class of another group ends the process.
TEST_F(CompatConsoleImport, AGroupAskedForAClassOfAnotherGroupEndsTheProcess) {
    EXPECT_DEATH(
        {
            routeClassFatalsToStderr();
            objects::compatible::loadClass(symbol_t(string_t(u"/Standard/Prepare")), context(),
                                           qn(u"JEX::Compatible::V51::System::String"));
        },
        "failed \\[クラス'JEX::Compatible::V51::System::String'のファクトリが見つかりません\\]\\.");
}

} // namespace
} // namespace jex::test
