// Whole-compiler corpus: every "<name>.jex" in the corpus folder is compiled at the full
// optimise level and its bytecode listing is compared with "<name>.dump" beside it. The unit
// id, random per compilation, is written as "{ID}". Stop points and the stack check are off
// unless the source's first line is a comment naming them: "# corpus: breakpoints check-stack".
//
// After an intended change of the generated code, rewrite the expected listings with
//     JEX_UPDATE_CORPUS=1 <build dir>/bin/jexc_corpus_test
// and read the diff of the .dump files before keeping it.

#include "jex5_script.h"

#include <jexc/jex5/asm/context.h>
#include <jexc/jex5/bytecode_serializer.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace jex::test;
namespace assemble = jex::compiler::jex5::assemble;

QString readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool updating() {
    const char* value = std::getenv("JEX_UPDATE_CORPUS");
    return value && std::string(value) == "1";
}

// The listing of one source, compiled as the runtime does.
QString compileToDump(const QString& text) {
    Script script(text);
    if (!script.parse())
        return QStringLiteral("<the parse stopped at an encoding directive>\n");
    assemble::Context ctx(script.context(), assemble::AssembleMode::Normal);
    ctx.setOptimizeLevel(assemble::OptimizeLevel::Full);
    const QString options = text.section(u'\n', 0, 0);
    if (options.startsWith(QStringLiteral("# corpus:"))) {
        ctx.setBreakPointEnabled(options.contains(QStringLiteral(" breakpoints")));
        ctx.setCheckStackEnabled(options.contains(QStringLiteral(" check-stack")));
    }
    const jex5::bytecode_ptr_t unit = ctx.compile();
    QString out;
    QTextStream s(&out);
    jex5::BytecodeSerializer(unit).dump(s);
    s.flush();
    return out.replace(unit->id.toString(), QStringLiteral("{ID}"));
}

struct CorpusCase {
    QString name;
    QString sourcePath;
    QString dumpPath;
};

void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.name.toStdString(); }

std::vector<CorpusCase> corpusCases() {
    std::vector<CorpusCase> cases;
    const QDir dir(QStringLiteral(JEX_CORPUS_DIR));
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.jex")}, QDir::Files, QDir::Name))
        cases.push_back({info.completeBaseName(), info.absoluteFilePath(),
                         dir.absoluteFilePath(info.completeBaseName() + QStringLiteral(".dump"))});
    return cases;
}

class CorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusTest, ListingMatches) {
    const CorpusCase& c = GetParam();
    const QString source = readText(c.sourcePath);
    ASSERT_FALSE(source.isEmpty()) << c.sourcePath.toStdString();
    const QString actual = compileToDump(source);
    if (updating()) {
        QFile file(c.dumpPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.dumpPath.toStdString();
        file.write(actual.toUtf8());
        return;
    }
    const QString expected = readText(c.dumpPath);
    ASSERT_FALSE(expected.isEmpty()) << "no expected listing " << c.dumpPath.toStdString()
                                     << " (run with JEX_UPDATE_CORPUS=1)";
    // Line by line, so that a failure names the first differing line.
    const QStringList want = expected.split(u'\n');
    const QStringList got = actual.split(u'\n');
    for (int i = 0; i < std::min(want.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << c.name.toStdString() << ".dump line " << i + 1;
    EXPECT_EQ(got.size(), want.size()) << c.name.toStdString() << ": listing length differs";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTest, ::testing::ValuesIn(corpusCases()),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) {
                             std::string name;
                             for (QChar ch : info.param.name)
                                 name += ch.isLetterOrNumber() ? static_cast<char>(ch.toLatin1()) : '_';
                             return name;
                         });

// The folder must hold the corpus; an empty glob would pass silently.
TEST(CorpusFolder, HoldsSourcesWithListings) {
    const auto cases = corpusCases();
    EXPECT_GE(cases.size(), 15u);
    if (updating())
        return;
    for (const CorpusCase& c : cases)
        EXPECT_TRUE(QFileInfo::exists(c.dumpPath)) << c.dumpPath.toStdString();
}

} // namespace
