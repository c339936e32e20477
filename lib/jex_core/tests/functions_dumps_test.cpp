// The diagnostic global functions: the tree dump in the log, the debug text of values, class
// declarations and properties described as script objects.

#include "core_script_support.h"
#include "support/log_capture.h"

#include <jex/logging/log.h>

namespace jex::test {
namespace {

using DumpValues = CoreScript;

TEST_F(DumpValues, VarExportGivesTheKindAndTheQuotedValue) {
    EXPECT_EQ(run("out.report(_varExport(\"abc\"), _varExport(true), _varExport(null), _varExport(42));"),
              std::vector<std::string>{"\"(string)'abc'\" \"(boolean)'true'\" \"(null)\" \"(integer)'42'\""});
}

TEST_F(DumpValues, TheClassSpecOfTheFunctionsListsItsStaticMethodsSorted) {
    ASSERT_EQ(run("var s = _getClassSpec(\"JEX::Common::Core::Functions\");\n"
                  "var m = s[\"static_method\"];\n"
                  "out.report(s[\"features\"], s[\"super\"][0].class_name.value, s[\"mixins\"].length,"
                  " s[\"member_prop\"].length, s[\"static_prop\"].length, s[\"member_method\"].length, m.length);\n"
                  "for (var i in m) if (m[i].methodName.value == \"_engine_log\")"
                  " out.report(m[i].methodMinArgs.value, m[i].methodMaxArgs.value);\n"
                  "out.report(m[0].methodName.value, _getClassSpec(\"No::Such::Class\") == null);\n"),
              (std::vector<std::string>{"512 \"__builtin::__Object\" 0 0 0 0 20", "\"2\" \"-1\"", "\"_assert\" true"}));
}

TEST_F(DumpValues, EnumPropsMapsEachVisiblePropertyToItsRecord) {
    EXPECT_EQ(run("var p = _enumProps(\"abc\"); var r = p[\"length\"];\n"
                  "out.report(r.name.value, r.readable.value, r.writable.value);\n"
                  "try { _enumProps(null); } catch (e) { out.report(e.code, e.subCode); }\n"),
              (std::vector<std::string>{"\"length\" 1 0", "23 5"}));
}

TEST_F(DumpValues, EnumClassesMatchesAWildcardWithoutCase) {
    EXPECT_EQ(run("var all = _enumClasses(); var core = _enumClasses(\"*::core::map\");\n"
                  "out.report(all.length > 20, core.length, core[0].value);\n"),
              (std::vector<std::string>{"true 1 \"JEX::Common::Core::Map\""}));
}

TEST_F(DumpValues, AllMemberPropsDescribesEveryClassInNameOrder) {
    EXPECT_EQ(
        run("namespace Shop {\n"
            "  class Base extends JEX::Common::Core::Object {\n"
            "    property price { get { return mPrice; } set(v) { mPrice = v; } var mPrice = 7; }\n"
            "  }\n"
            "  class Item extends Shop::Base {\n"
            "    property label { get { return \"item\"; } }\n"
            "  }\n"
            "}\n"
            "var all = _dumpAllMemberProps(); var base = -1;\n"
            "out.report(all.length == _enumClasses().length, all[0].className.value);\n"
            "for (var i in all) {\n"
            "  var r = all[i]; var n = r.className.value;\n"
            "  if (n == \"Shop::Base\") base = i;\n"
            "  if (n == \"Shop::Item\") out.report(i - base);\n"
            "  if (n == \"JEX::Common::Core::Functions\" || n == \"JEX::Common::Core::Exception\" || n == \"Shop::Item\")\n"
            "    out.report(n, r.instantable.value, r.minInitArgs.value, r.props.length);\n"
            "  if (n == \"Shop::Item\") for (var j in r.props) { var p = r.props[j];\n"
            "    out.report(p.propName.value, p.type.value, p.signature.value, p.validator.value,"
            " p.writable.value, p.defined.value); }\n"
            "}\n"),
        (std::vector<std::string>{"true \"__builtin::__Class\"",
                                  "\"JEX::Common::Core::Exception\" 1 3 13",
                                  "\"JEX::Common::Core::Functions\" 0 0 0",
                                  "1",
                                  "\"Shop::Item\" 1 0 7",
                                  "\"className\" \"string\" \"str\" \"true\" 0 0",
                                  "\"isArray\" \"boolean\" \"bool\" \"true\" 0 0",
                                  "\"label\" \"\" \"?\" \"true\" 0 1",
                                  "\"name\" \"string\" \"str\" \"true\" 0 0",
                                  "\"price\" \"\" \"?\" \"true\" 1 0",
                                  "\"subType\" \"string\" \"str\" \"true\" 0 0",
                                  "\"useChange\" \"boolean\" \"bool\" \"true\" 1 0"}));
}

class DumpLog : public CoreScript {
protected:
    // The dependency dump exists from API version 6 on.
    DumpLog() : CoreScript(ContextOptions::None, ApiVersion(8)) {}
    std::vector<LogEntry> debugEntries() const {
        std::vector<LogEntry> found;
        for (const LogEntry& e : log.entries())
            if (e.type == LogType::DbgLog)
                found.push_back(e);
        return found;
    }
    LogRecorder log;
};

TEST_F(DumpLog, TheTreeDumpIndentsEachLevelByTwoBlanks) {
    ASSERT_EQ(run("Object top { Object a { Object deep { } } Object b { } }\n_dumpTree(top);\n_dumpTree(null);\n"),
              std::vector<std::string>{});
    const std::vector<LogEntry> entries = debugEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, QStringLiteral("tree dump :\ntop\n  a\n    deep\n  b\n"));
    EXPECT_EQ(entries[1].text, QStringLiteral("tree dump :\n"));
    EXPECT_TRUE(entries[0].flushedAfter);
}

TEST_F(DumpLog, WithoutReflectAssignmentsTheDependencyDumpIsItsHeading) {
    ASSERT_EQ(run("_dumpReflectDependency(); _dumpReflectDependency(true);\n"), std::vector<std::string>{});
    const std::vector<LogEntry> entries = debugEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, QStringLiteral("dump reflect dependency :\n"));
    EXPECT_EQ(entries[1].text, QStringLiteral("dump reflect dependency :\n"));
}

TEST_F(DumpLog, ADeepChainIsDumpedOneLineAPerLevel) {
    ASSERT_EQ(run("var o = new Object(); var top = o;\n"
                  "for (var i = 0; i < 1000; i++) { var c = new Object(); o.append(c); o = c; }\n"
                  "_dumpTree(top);\n"),
              std::vector<std::string>{});
    const std::vector<LogEntry> entries = debugEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text.count(QLatin1Char('\n')), 1002);
}

} // namespace
} // namespace jex::test
