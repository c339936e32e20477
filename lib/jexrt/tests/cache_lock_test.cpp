// The cache's set-up lock: it names its holder, and a holder that crashed or hangs does not
// hold up the next.

#include "context_support.h"
#include "../net/src/cache_setup_lock.h"

#include <jexrt/runtime/cache_manager.h>
#include <jexrt/runtime/file_system_manager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace jex {
namespace {

using test::ContextWorld;
using test::TestActor;

const auto* const kContextWorld = ::testing::AddGlobalTestEnvironment(new ContextWorld);

// The id of a process that has ended.
qint64 endedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(CacheLock, ALockLeftByACrashedProcessIsBrokenWhenTheDatabaseIsFirstUsed) {
    const QString directory = ContextWorld::app().fileSystemManager().queryCacheDirectoryPath().q_str();
    const QString lockName = directory + QStringLiteral("/JEX_CACHE_MANAGER_INITIALIZING.lock");
    {
        QFile lock(lockName);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(endedProcessId()) + "\nnorvane\n\n");
    }

    TestActor actor(ContextWorld::app(), AppContext::mainLooper(), ContextMode::Console);
    ActorContextScope scope(actor.context().enter());
    actor.context().setup();

    EXPECT_EQ(CacheManager::queryTotalCacheSize(), 0);
    EXPECT_TRUE(QFileInfo::exists(directory + QStringLiteral("/cache.v4.sqlite3")));
    EXPECT_FALSE(QFileInfo::exists(lockName)) << "the lock is released once the database is prepared";
    EXPECT_TRUE(CacheManager::queryAllCacheList(true).empty());
    actor.context().dispose();
}

QByteArray holderLine(const QString& lockName) {
    QFile lock(lockName);
    return lock.open(QIODevice::ReadOnly) ? lock.readLine() : QByteArray();
}

TEST(CacheLock, TheHolderIsNamedInTheFileWhichGoesWithTheLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockName = dir.filePath(QStringLiteral("setup.lock"));
    {
        const CacheSetupLock lock(lockName, 30000);
        ASSERT_TRUE(lock.isLocked());
        EXPECT_EQ(holderLine(lockName), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    }
    EXPECT_FALSE(QFileInfo::exists(lockName));
}

TEST(CacheLock, AHolderKeptBeyondTheStaleTimeLosesTheLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lockName = dir.filePath(QStringLiteral("setup.lock"));
    const CacheSetupLock hung(lockName, 30000);
    ASSERT_TRUE(hung.isLocked());
    {
        // The lock is per open file, so a second one conflicts even in the same process.
        const CacheSetupLock next(lockName, 0);
        EXPECT_TRUE(next.isLocked());
        EXPECT_TRUE(QFileInfo::exists(lockName));
    }
    EXPECT_FALSE(QFileInfo::exists(lockName));
}

} // namespace
} // namespace jex
