// The compiler launcher with a cache shared by checkouts: a precompiled set comes from the cache
// only for the same header bytes, and an identical checkout elsewhere still takes it.

#include "support/files.h"
#include "support/process.h"

#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace jex::test {
namespace {

class CcacheLauncher : public ::testing::Test {
protected:
    void SetUp() override {
        mCcache = QStandardPaths::findExecutable(QStringLiteral("ccache"));
        if (mCcache.isEmpty())
            GTEST_SKIP() << "no ccache";
        ASSERT_TRUE(mRoot.isValid());
    }

    // A checkout with one "#pragma once" header, its precompiled set and a source using both.
    void writeCheckout(const QString& name, const char* headerComment, const char* sourceValue) {
        writeTree(folder(name),
                  {{QStringLiteral("value.h"),
                    QByteArray("#pragma once\n// ") + headerComment + "\ninline int value() { return 1; }\n"},
                   {QStringLiteral("set.hxx"), "#include \"value.h\"\n"},
                   {QStringLiteral("main.cpp"), QByteArray("#include \"value.h\"\nint main() { return value() + ") +
                                                    sourceValue + "; }\n"}});
    }

    // Precompiles the set, then compiles the source against it, as the build does (-MD
    // included); the source's run.
    ProgramRun build(const QString& name) {
        const ProgramRun set = compile(name, {QStringLiteral("-x"), QStringLiteral("c++-header"), QStringLiteral("-MD"),
                                              QStringLiteral("-MF"), QStringLiteral("set.d"), QStringLiteral("-o"),
                                              QStringLiteral("set.hxx.gch"), QStringLiteral("-c"),
                                              QStringLiteral("set.hxx")});
        EXPECT_EQ(set.code, 0) << set.err.toStdString();
        return compile(name, {QStringLiteral("-include"), QStringLiteral("set.hxx"), QStringLiteral("-MD"),
                              QStringLiteral("-MF"), QStringLiteral("main.d"), QStringLiteral("-o"),
                              QStringLiteral("main.o"), QStringLiteral("-c"), QStringLiteral("main.cpp")});
    }

    // The cache's count of direct hits.
    int directHits() {
        QProcess process;
        process.setProcessEnvironment(environment(folder(QString())));
        const ProgramRun run = runProgram(process, mCcache, {QStringLiteral("--print-stats")});
        for (const QString& line : run.out.split('\n')) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 2 && fields[0] == QLatin1String("direct_cache_hit"))
                return fields[1].toInt();
        }
        ADD_FAILURE() << "no direct hit count: " << run.out.toStdString();
        return -1;
    }

private:
    QString folder(const QString& name) const { return mRoot.filePath(name); }

    // The settings of scripts/build, with a cache of the test's own.
    QProcessEnvironment environment(const QString& checkout) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& key : env.keys())
            if (key.startsWith(QLatin1String("CCACHE_")))
                env.remove(key);
        env.insert(QStringLiteral("CCACHE_DIR"), mRoot.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("CCACHE_BASEDIR"), checkout);
        env.insert(QStringLiteral("CCACHE_NOHASHDIR"), QStringLiteral("true"));
        env.insert(QStringLiteral("CCACHE_SLOPPINESS"), QStringLiteral("pch_defines,time_macros"));
        return env;
    }

    ProgramRun compile(const QString& name, const QStringList& args) {
        QProcess process;
        process.setWorkingDirectory(folder(name));
        process.setProcessEnvironment(environment(folder(name)));
        return runProgram(process, QStringLiteral(CCACHE_LAUNCHER),
                          QStringList{mCcache, QStringLiteral(CXX_COMPILER), QStringLiteral("-Winvalid-pch")} + args);
    }

    QString mCcache;
    QTemporaryDir mRoot;
};

// The cached set of the first checkout records its header's old bytes: a source compiled
// against it would read the changed header again and define value() twice.
TEST_F(CcacheLauncher, AHeaderChangedOnlyInACommentGetsItsOwnSet) {
    writeCheckout(QStringLiteral("first"), "a comment", "0");
    ASSERT_EQ(build(QStringLiteral("first")).code, 0);
    writeCheckout(QStringLiteral("second"), "the comment changed", "1");
    const ProgramRun run = build(QStringLiteral("second"));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
}

TEST_F(CcacheLauncher, AnIdenticalCheckoutElsewhereTakesTheCachedSetAndObject) {
    writeCheckout(QStringLiteral("first"), "a comment", "0");
    ASSERT_EQ(build(QStringLiteral("first")).code, 0);
    const int hits = directHits();
    writeCheckout(QStringLiteral("other"), "a comment", "0");
    const ProgramRun run = build(QStringLiteral("other"));
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(directHits(), hits + 2);
}

} // namespace
} // namespace jex::test
