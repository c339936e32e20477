// The private settings world of the test programs leaves nothing in the temporary folder, also
// when a test's death test runs the program again in a child that dies: this program, run with a
// temporary folder of its own on such a test, leaves that folder empty.

#include "settings_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace jex::test {
namespace {

const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new SettingsWorld);

constexpr char kChildRun[] = "JEX_TEST_SETTINGS_WORLD_CHILD";

// Run only by the test below: a child of the program whose death test dies in a child of its
// own, as the death tests of the other programs do.
TEST(SettingsWorldChildDeathTest, DiesInAChildOfItsOwn) {
    if (!qEnvironmentVariableIsSet(kChildRun))
        GTEST_SKIP() << "run by the test of the temporary folder";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::abort(), "");
}

TEST(SettingsWorld, AProgramWhoseDeathTestDiesLeavesNothingInTheTemporaryFolder) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.insert(QString::fromLatin1(kChildRun), QStringLiteral("1"));
    // The child's world is its own, as in a program that CTest starts.
    environment.remove(QStringLiteral("JEX_TEST_SETTINGS_WORLD"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=SettingsWorldChildDeathTest.*")});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString output = QString::fromUtf8(run.readAll());
    ASSERT_EQ(run.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("[       OK ] SettingsWorldChildDeathTest.DiesInAChildOfItsOwn")))
        << output.toStdString();
    EXPECT_EQ(QDir(temporary.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "");
}

} // namespace
} // namespace jex::test
