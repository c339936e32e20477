#pragma once

// Scripts run on a console actor booted with the core library: its root is the library's
// record "root", which holds a reporter "out". A script reports values with
// "out.report(v1, v2, ...)", one line per call; an exception that leaves the script ends the
// run and shows as a last line "! category-code[:sub-code] message".

#include "class_support.h"
#include "context_support.h"

#include <jexrt/runtime/engine.h>

#include <jexc/common/source_holder.h>

#include <jex/types/exception.h>

#include <gtest/gtest.h>

#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace jex::test {

// One reported value: texts quoted, objects as "<class name>", everything else as its text.
inline std::string shownValue(const Variant& value) {
    if (value.isReference()) {
        IJEXObject* object = value.object();
        return object ? "<" + str(object->cls().name().str()) + ">" : "null";
    }
    const Primitive& p = value.getPrimitive();
    if (p.isVoid())
        return "null";
    if (p.isString())
        return "\"" + str(p.toString()) + "\"";
    return str(p.toString());
}

// "category-code", ":sub-code" when set, then the message: as a catch filter names it.
inline std::string shownException(const jex_exception& e) {
    std::string seen = "! " + str(e.category().str()) + "-" + std::to_string(e.code());
    if (e.sub_code() != 0)
        seen += ":" + std::to_string(e.sub_code());
    return seen + " " + str(e.message());
}

// A script and the lines it reports: a row of a table of script cases.
struct ScriptCase {
    const char* what;
    std::string source;
    std::vector<std::string> expected;
};

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.what; }

// An expression and the one line that "out.report(<expression>)" writes.
struct ExpressionCase {
    const char* expression;
    const char* expected;
};

inline void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.expression; }

// Registers the reporter class "T::Reporter" (its declaration kept in specs) and puts its
// object "out" under the context's root; each "report" call hands its arguments to the
// function.
inline void appendReporter(ActorContext& context, std::deque<ClassSpec>& specs,
                           std::function<void(std::vector<Variant>&&)> report) {
    std::unique_ptr<Class> cls = Class::make(
        context,
        specs.emplace_back(
            SpecDraft(u"T::Reporter").base(u"__builtin::__Object").method(u"report", MethodModifier::None, 0, -1).build()),
        testFactory(), {});
    cls->registerMemberMethod(
        sym(u"report"), ApiVersion::undefined,
        [report = std::move(report)](IJEXObject*, std::vector<Variant>&& args) {
            report(std::move(args));
            return Variant();
        },
        NodeType::Normal);
    const Class& reporterClass = context.classManager().registerClass(std::move(cls), false);
    context.rootObject()->appendChild(reporterClass.allocate(sym(u"out"), symbol_t()), sym(u"out"), Handle::Id());
}

// One reported line: the arguments' shown values, blank-separated.
inline std::string reportedLine(const std::vector<Variant>& args) {
    std::string line;
    for (const Variant& value : args)
        line += (line.empty() ? "" : " ") + shownValue(value);
    return line;
}

// Logs in with the source as the start script; an exception that leaves it becomes the
// last line.
inline void loginScript(ActorContext& context, const std::string& source, std::vector<std::string>& lines,
                        const QUrl& url = QUrl(QStringLiteral("file:///test/start.jex"))) {
    try {
        context.engine().login(compiler::common::SourceHolder(url, string_t(QString::fromUtf8(source.c_str()))));
    } catch (const jex_exception& e) {
        lines.push_back(shownException(e));
    }
}

class CoreScript : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    explicit CoreScript(ContextOptions options = ContextOptions::None, ApiVersion version = ApiVersion(5))
        : mActor(options, version, {string_t(u"jex_core")}), mScope(mActor.context().enter()) {
        context().setup();
        appendReporter(context(), mSpecs, [this](std::vector<Variant>&& args) {
            lines.push_back(reportedLine(args));
            values.push_back(std::move(args));
        });
    }

    ActorContext& context() { return mActor.context(); }
    // Marks the actor as finishing, as a request to stop does; safe from any thread.
    void finishActor() { mActor.setFinishing(); }

    // Runs the source as the start script; the lines it reported, then the exception that
    // ended it, if any. An exception that leaves a start script aborts the actor's engine, so
    // a test runs one failing script per fixture.
    std::vector<std::string> run(const std::string& source,
                                 const QUrl& url = QUrl(QStringLiteral("file:///test/start.jex"))) {
        lines.clear();
        values.clear();
        loginScript(context(), source, lines, url);
        return lines;
    }

    // The one line that "out.report(<expression>)" writes.
    std::string evaluate(const std::string& expression) {
        const std::vector<std::string> seen = run("out.report(" + expression + ");\n");
        return seen.size() == 1 ? seen.front() : "(" + std::to_string(seen.size()) + " lines)";
    }

    std::vector<std::string> lines;
    // The reported arguments themselves, one list per report.
    std::vector<std::vector<Variant>> values;
};

} // namespace jex::test
