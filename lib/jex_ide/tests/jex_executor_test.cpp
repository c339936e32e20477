// The executor's private actor: texts compile and run there and what they declare stays for
// later texts of the same executor only; a failing text is false and logged once; imports
// resolve against the base URL, and archives imported there are found again by their URL.

#include "actor_support.h"
#include "context_support.h"
#include "support/log_capture.h"
#include "widgets_app_support.h"

#include <jex_ide/objects/jex_executor.h>

#include <jexrt/runtime/actor_context.h>
#include <jexrt/runtime/actor_manager.h>
#include <jexrt/runtime/app_context.h>

#include <jex/archive/archive.h>
#include <jex/archive/entry.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace jex::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new WidgetsApp);
const auto* const kWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

const string_t kDeclareProbe(u"package executor_probe { class Probe extends Record {} }");
const string_t kMakeProbe(u"new executor_probe::Probe();");

class Executor : public ::testing::Test {
protected:
    void TearDown() override {
        // Executors gone, their actors end on the main looper.
        EXPECT_TRUE(pumpUntil([] { return ContextWorld::app().actorManager().count() == 0; }));
    }
    QUrl base() const { return QUrl::fromLocalFile(dir.path() + QLatin1Char('/')); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static std::vector<QString> infoEntries(const LogRecorder& log) {
        return log.find(LogLevel::Info, LogType::Other, QString());
    }

    QTemporaryDir dir;
};

TEST_F(Executor, ASyntaxErrorIsFalseAndLoggedOnceAndTheNextTextRuns) {
    JEXExecutor executor(ContextWorld::app(), base());
    LogRecorder log;
    EXPECT_FALSE(executor.execute(string_t(u"var = ;")));
    ASSERT_EQ(infoEntries(log).size(), 1u);
    EXPECT_TRUE(infoEntries(log).front().startsWith(QLatin1String("Compiler-"))) << infoEntries(log).front().toStdString();
    EXPECT_TRUE(executor.execute(string_t(u"var ok = 1 + 2;")));
    EXPECT_EQ(infoEntries(log).size(), 1u) << "a text that runs logs nothing";
}

TEST_F(Executor, AScriptErrorThatNobodyTakesIsFalse) {
    JEXExecutor executor(ContextWorld::app(), base());
    LogRecorder log;
    EXPECT_FALSE(executor.execute(kMakeProbe)) << "no such class";
    EXPECT_EQ(infoEntries(log).size(), 1u);
}

TEST_F(Executor, WhatATextDeclaresStaysInItsOwnActorOnly) {
    auto first = std::make_unique<JEXExecutor>(ContextWorld::app(), base());
    JEXExecutor second(ContextWorld::app(), base());
    EXPECT_NE(&first->context(), &second.context());
    EXPECT_NE(first->context().address(), second.context().address());
    ASSERT_TRUE(first->execute(kDeclareProbe));
    EXPECT_TRUE(first->execute(kMakeProbe));
    EXPECT_FALSE(second.execute(kMakeProbe));
    first.reset();
    EXPECT_TRUE(second.execute(kDeclareProbe)) << "the other executor stays usable";
    EXPECT_TRUE(second.execute(kMakeProbe));
}

TEST_F(Executor, ImportsResolveAgainstTheBaseAndAbsoluteOnesStay) {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("lib")));
    write(QStringLiteral("lib/a.jex"), "package executor_a { class A extends Record {} }");
    write(QStringLiteral("b.jex"), "package executor_b { class B extends Record {} }");
    JEXExecutor executor(ContextWorld::app(), base());
    EXPECT_TRUE(executor.importUrl(QUrl(QStringLiteral("lib/a.jex")), string_t()));
    EXPECT_TRUE(executor.execute(string_t(u"new executor_a::A();")));
    // The absolute URL names another folder than the base.
    JEXExecutor elsewhere(ContextWorld::app(), QUrl(QStringLiteral("file:///nowhere/")));
    EXPECT_TRUE(elsewhere.importUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.jex"))), string_t()));
    EXPECT_TRUE(elsewhere.execute(string_t(u"new executor_b::B();")));
    LogRecorder log;
    EXPECT_FALSE(elsewhere.importUrl(QUrl(QStringLiteral("b.jex")), string_t())) << "not in /nowhere";
    EXPECT_EQ(infoEntries(log).size(), 1u);
}

TEST_F(Executor, AnImportedArchiveIsFoundByItsUrlAndNothingElseIs) {
    ASSERT_TRUE(dir.isValid());
    auto archive = archive::Archive::create(string_t());
    archive->addEntry(archive::Entry::create(VirtualPath(string_t(u"/project.xml")), binary_t(QByteArray("<project/>"))));
    write(QStringLiteral("app.vesk"), archive->saveToBinary());
    write(QStringLiteral("plain.jex"), "var plain = 1;");
    JEXExecutor executor(ContextWorld::app(), base());
    EXPECT_EQ(executor.findImportedArchive(QUrl(QStringLiteral("app.vesk"))), nullptr) << "not imported yet";
    ASSERT_TRUE(executor.importUrl(QUrl(QStringLiteral("app.vesk")), string_t()));
    ASSERT_TRUE(executor.importUrl(QUrl(QStringLiteral("plain.jex")), string_t()));
    const std::shared_ptr<const archive::Archive> found = executor.findImportedArchive(QUrl(QStringLiteral("app.vesk")));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->findEntry(VirtualPath(string_t(u"/project.xml"))));
    EXPECT_EQ(executor.findImportedArchive(QUrl::fromLocalFile(dir.filePath(QStringLiteral("app.vesk")))), found);
    EXPECT_EQ(executor.findImportedArchive(QUrl(QStringLiteral("plain.jex"))), nullptr);
    EXPECT_EQ(executor.findImportedArchive(QUrl(QStringLiteral("other.vesk"))), nullptr);
}

} // namespace
} // namespace jex::test
