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

// "category-code", ":sub-code" when set, then the message: as a catch filter names it.
std::string shownException(const jex_exception& e);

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
void appendReporter(ActorContext& context, std::deque<ClassSpec>& specs,
                    std::function<void(std::vector<Variant>&&)> report);

// The result of the object's method called as a script calls it, shown (bytes as "bin" and
// the bytes), or the exception it raised, shown; "no method" when it has none.
std::string called(ActorContext& context, const Variant& object, const char16_t* name, std::vector<Variant>&& args = {});

// One reported line: the arguments' shown values, blank-separated.
std::string reportedLine(const std::vector<Variant>& args);

// Logs in with the source as the start script; an exception that leaves it becomes the
// last line. The exception does not abort the actor's engine (the root's "onException",
// unless the script brings its own, handles it), so each login runs on its own.
void loginScript(ActorContext& context, const std::string& source, std::vector<std::string>& lines,
                 const QUrl& url = QUrl(QStringLiteral("file:///test/start.jex")));

class CoreScript : public ::testing::Test {
    ShellActor mActor;
    ActorContextScope mScope;
    std::deque<ClassSpec> mSpecs;

protected:
    explicit CoreScript(ContextOptions options = ContextOptions::None, ApiVersion version = ApiVersion(5),
                        const std::vector<string_t>& libraries = {string_t(u"jex_core")});

    ActorContext& context() { return mActor.context(); }
    // Marks the actor as finishing, as a request to stop does; safe from any thread.
    void finishActor() { mActor.setFinishing(); }

    // Runs the source as the start script; the lines it reported, then the exception that
    // ended it, if any. A failed run leaves the engine running: later runs go on.
    std::vector<std::string> run(const std::string& source,
                                 const QUrl& url = QUrl(QStringLiteral("file:///test/start.jex")));

    // The one line that "out.report(<expression>)" writes.
    std::string evaluate(const std::string& expression);

    std::vector<std::string> lines;
    // The reported arguments themselves, one list per report.
    std::vector<std::vector<Variant>> values;
};

} // namespace jex::test
