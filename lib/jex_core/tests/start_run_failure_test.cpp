// What a start that could not be opened is told when its script was opened and its own run
// failed on a resource it asked for: the words say that the script stopped with an error, not
// what happened to that resource, as if the address itself had failed; an import the script
// names is still named with what happened to it.

#include "core_script_support.h"

#include <jexrt/runtime/context_property.h>
#include <jexrt/runtime/open_failure.h>

#include <jexc/common/source_holder.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>
#include <string>

namespace jex::test {
namespace {

// What the start script does: the resource it asks for, in the test's folder, and the words
// its failure gets.
struct StartCase {
    const char* what;
    const char* source; // "%1" stands for the folder's URL
    const char* words;  // "%1" stands for the folder's path
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

// One actor for each case: a start that fails ends its actor's engine.
class StartRunFailure : public CoreScript, public ::testing::WithParamInterface<StartCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        write("bad.jex", "this is ) not a script (\n");
        write("fails.jex", "Application.cache(\"none.jex\");\n");
        write("large.jex", QByteArray(100, ' ') + "var x = 1;\n");
        ASSERT_TRUE(context().property().set(ContextProperty::Level::PerActorDefault,
                                             qname_t::fromString(string_t(u"app.settings.max_load_size")),
                                             Primitive::Integer(50)));
    }

    void write(const char* name, const QByteArray& bytes) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The words of the start's failure, as the user reads them after "Could not open ...: ".
    std::string startWords(const QString& source) {
        const QUrl start = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("start.jex")));
        try {
            context().engine().login(compiler::common::SourceHolder(start, string_t(source)));
        } catch (const jex_exception& e) {
            return open_failure::words(e).toStdString();
        }
        return "(the start did not fail)";
    }

    QTemporaryDir folder;
};

TEST_P(StartRunFailure, AResourceTheScriptAskedForIsNoFailureOfItsAddress) {
    const StartCase& c = GetParam();
    const QString source =
        QString::fromLatin1(c.source).replace(QLatin1String("%1"), QUrl::fromLocalFile(folder.path()).toString());
    EXPECT_EQ(startWords(source), QString::fromLatin1(c.words).replace(QLatin1String("%1"), folder.path()).toStdString())
        << c.what;
}

constexpr const char* kStopped = "its script stopped with an error";

INSTANTIATE_TEST_SUITE_P(
    Cases, StartRunFailure,
    ::testing::Values(StartCase{"a missing file", "Application.cache(\"%1/none.jex\");\n", kStopped},
                      StartCase{"a file past the size limit", "Application.cache(\"%1/large.jex\");\n", kStopped},
                      StartCase{"a file that does not compile", "Application.cache(\"%1/bad.jex\");\n", kStopped},
                      StartCase{"the script's own error", "throw new Exception(\"T\", 1, 0, \"mine\");\n", kStopped},
                      StartCase{"an import of the script, missing", "import \"%1/lib.jex\";\n",
                                "its import %1/lib.jex failed: no such file"},
                      StartCase{"an import of the script that does not compile", "import \"%1/bad.jex\";\n",
                                "its import %1/bad.jex failed: its script does not compile"},
                      StartCase{"an import whose run fails", "import \"%1/fails.jex\";\n",
                                "its import %1/fails.jex failed: its script stopped with an error"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::to_string(info.index); });

} // namespace
} // namespace jex::test
