// Values nested a hundred thousand and a million levels deep, as a script builds them (an Array
// of Arrays, a Map of Maps, a list of [value, next] pairs), given to every native walk of a
// value: each that walks them ends in Script_StackOverFlow, which the script catches and reads,
// and the stack trace that the error takes of the deep variables around it is made too.

#include "core_script_support.h"

#include "support/log_capture.h"

#include <jex/logging/callstack.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jex::test {
namespace {

struct Road {
    const char* name;
    const char* statement;  // walks the values v and w
    // What it gives for each kind of value: "overflow" or "done".
    const char* arrays;
    const char* maps;
    const char* lists;
    // An XML document's elements nest only so deep: Maps nested deeper are refused by their
    // depth (in setObject or, past what a reader takes, in toString), not by the native stack
    // guard.
    bool mapsRefusedByDepth = false;
};

// A Map's text is its length, so the roads of text and comparison never walk into a Map.
const Road kRoads[] = {
    {"print", "print(v);", "overflow", "done", "overflow"},
    {"str", "var s = str(v);", "overflow", "done", "overflow"},
    {"an error's text", "throw new Exception(\"T\", 1, 0, str(v));", "overflow", "thrown", "overflow"},
    {"equality", "var same = v == w;", "overflow", "done", "overflow"},
    {"order", "var less = v < w;", "overflow", "done", "overflow"},
    {"JsonDocument.setObject", "var d = new JsonDocument(); d.setObject(v);", "overflow", "overflow", "overflow"},
    {"copied into a JsonDocument", "var d = new JsonDocument(); v >> d; var t = d.toString();", "overflow", "done",
     "overflow"},
    {"XmlDocument.setObject", "var d = new XmlDocument(); d.setObject(v); var t = d.toString();", "done", "overflow",
     "done", true},
    {"a CSV cell", "var d = new CsvDocument(); d.insertColumn(); d.insertRow(); d.setCell(0, 0, v);", "overflow",
     "done", "overflow"},
};

struct DeepCase {
    const char* kind;
    int depth;
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.kind << " " << c.depth; }

std::string builder(const char* kind, const char* name, int depth) {
    const std::string n = std::to_string(depth);
    if (std::string(kind) == "arrays")
        return "var " + std::string(name) + " = []; { var cur = " + name + "; for (var i = 0; i < " + n +
               "; i++) { var next = []; cur.push(next); cur = next; } }\n";
    if (std::string(kind) == "maps")
        return "var " + std::string(name) + " = {}; { var cur = " + name + "; for (var i = 0; i < " + n +
               "; i++) { var next = {}; cur[\"k\"] = next; cur = next; } }\n";
    return "var " + std::string(name) + " = null; for (var i = 0; i < " + n + "; i++) " + name + " = [i, " + name +
           "];\n";
}

const char* expectedOf(const Road& road, const std::string& kind) {
    return kind == "arrays" ? road.arrays : kind == "maps" ? road.maps : road.lists;
}

// The actor's thread measures its native stack from its start; here the test's frame is the start.
class DeepValues : public CoreScript, public ::testing::WithParamInterface<DeepCase> {
protected:
    DeepValues() { CppCallStack::setStackBottom(); }
};

TEST_P(DeepValues, EveryWalkEndsInAnErrorTheScriptCatches) {
    const DeepCase& c = GetParam();
    const bool maps = std::string(c.kind) == "maps";
    std::string source = builder(c.kind, "v", c.depth) + builder(c.kind, "w", c.depth);
    for (const Road& road : kRoads)
        source += std::string("try { ") + road.statement + " out.report(\"done\"); } catch (e) {\n"
                  "  out.report(e.category == \"SYS\" && e.code == 100 ? \"overflow\" : \"thrown\", e.message); }\n";
    // Nothing catches this one: the error's text and its stack trace of these variables are made.
    source += "var last = str(v);\n";
    // What print writes, and the guard's own line: once for each overflow.
    LogRecorder log(true, [](LogLevel level, LogType type) {
        return type == LogType::DbgLog || (type == LogType::Runtime && level == LogLevel::Error) ||
               (type == LogType::ClsLib && level == LogLevel::Warning);
    });
    const std::vector<std::string> seen = run(source);
    ASSERT_EQ(seen.size(), std::size(kRoads) + (maps ? 0 : 1));
    std::size_t overflows = maps ? 0 : 1;
    for (std::size_t i = 0; i < std::size(kRoads); ++i) {
        const std::string outcome = expectedOf(kRoads[i], c.kind);
        overflows += outcome == "overflow" && !(maps && kRoads[i].mapsRefusedByDepth);
        const std::string message = outcome == "overflow" ? " \"Script_StackOverFlow\""
                                    : outcome == "thrown" ? " \"1\""
                                                          : "";
        EXPECT_EQ(seen[i], "\"" + outcome + "\"" + message) << kRoads[i].name;
    }
    if (!maps) {
        EXPECT_EQ(seen.back(), "! SYS-100:200 Script_StackOverFlow");
    }
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("ActorContext : Native Stack Overflow")).size(),
              overflows);
    if (maps) {
        EXPECT_EQ(log.find(LogLevel::Warning, LogType::ClsLib, QStringLiteral("XmlDocument")).size(), 1u);
    }
}

// A recursion whose typed parameters box each argument runs past the native budget: the stack
// trace of its frames, which boxes their variables where the overflow was raised, has
// room to, and the one overflow is logged once.
TEST_F(DeepValues, ARecursionPastTheNativeBudgetIsOneOverflowLoggedOnce) {
    LogRecorder log(true, [](LogLevel level, LogType type) { return type == LogType::Runtime && level == LogLevel::Error; });
    EXPECT_EQ(run("function f(n: Number, s: String) { return f(n + 1, s); }\n"
                  "try { f(0, \"x\"); } catch (e) { out.report(e.code, e.message); }"),
              std::vector<std::string>({"100 \"Script_StackOverFlow\""}));
    EXPECT_EQ(log.find(LogLevel::Error, LogType::Runtime, QStringLiteral("ActorContext : Native Stack Overflow")).size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Values, DeepValues,
                         ::testing::Values(DeepCase{"arrays", 100000}, DeepCase{"maps", 100000},
                                           DeepCase{"lists", 100000}, DeepCase{"arrays", 1000000},
                                           DeepCase{"maps", 1000000}, DeepCase{"lists", 1000000}));

} // namespace
} // namespace jex::test
