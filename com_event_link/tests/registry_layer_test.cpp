// The registry of this platform: keys, values and the classes root's merge of the user's and
// the machine's classes, with names that its files would otherwise split or confuse.

#include "private_session.h"

#include <merrow/registry.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

namespace registry = norvane::registry;
using registry::Root;

const auto* const kSession = ::testing::AddGlobalTestEnvironment(new merrow::test::PrivateSession);

// The machine's registry in a folder of its own for a test, with what the registry says
// recorded; the session's folder and Qt's warnings come back after it.
class MachineRegistryElsewhere {
public:
    MachineRegistryElsewhere() : mSession(QFileInfo(registry::storeFile(Root::LocalMachine)).path()) {
        registry::setMachineFolder(mFolder.path());
        registry::setNotices([this](const QString& line) { told << line; });
    }
    ~MachineRegistryElsewhere() {
        registry::setNotices({});
        registry::setMachineFolder(mSession);
    }
    bool valid() const { return mFolder.isValid(); }

    QStringList told;

private:
    QTemporaryDir mFolder;
    QString mSession;
};

TEST(RegistryLayer, KeysHoldNamedAndDefaultValuesWhateverTheirNames) {
    const QString key = QStringLiteral("Software\\Norvane\\http://host/a%2Fb");
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, key, QString(), QStringLiteral("default")));
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, key, QStringLiteral("a/b"), 7));
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, key, QStringLiteral("a%2Fb"), QStringLiteral("other")));
    ASSERT_TRUE(registry::createKey(Root::CurrentUser, key + QStringLiteral("\\Empty")));
    ASSERT_TRUE(registry::flush());
    EXPECT_EQ(registry::value(Root::CurrentUser, key).toString(), QStringLiteral("default"));
    EXPECT_EQ(registry::value(Root::CurrentUser, key, QStringLiteral("a/b")).toInt(), 7);
    EXPECT_EQ(registry::value(Root::CurrentUser, key, QStringLiteral("a%2Fb")).toString(), QStringLiteral("other"));
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, QStringLiteral("Software\\Norvane")),
              QStringList{QStringLiteral("http://host/a%2Fb")});
    EXPECT_EQ(registry::subkeys(Root::CurrentUser, key), QStringList{QStringLiteral("Empty")});
    EXPECT_TRUE(registry::keyExists(Root::CurrentUser, key + QStringLiteral("\\Empty")));
    EXPECT_FALSE(registry::keyExists(Root::CurrentUser, QStringLiteral("Software\\Norvane\\http:")));
    ASSERT_TRUE(registry::removeKey(Root::CurrentUser, QStringLiteral("Software\\Norvane")));
    EXPECT_FALSE(registry::keyExists(Root::CurrentUser, key));
    EXPECT_FALSE(registry::value(Root::CurrentUser, key).isValid());
}

TEST(RegistryLayer, TheClassesRootReadsTheUsersClassesBeforeTheMachines) {
    ASSERT_TRUE(registry::setValue(Root::ClassesRoot, QStringLiteral(".xyz"), QString(), QStringLiteral("Machine.Type")));
    EXPECT_TRUE(registry::keyExists(Root::LocalMachine, QStringLiteral("Software\\Classes\\.xyz")));
    EXPECT_EQ(registry::value(Root::ClassesRoot, QStringLiteral(".xyz")).toString(), QStringLiteral("Machine.Type"));
    ASSERT_TRUE(registry::setValue(Root::CurrentUser, QStringLiteral("Software\\Classes\\.xyz"), QString(),
                                   QStringLiteral("User.Type")));
    EXPECT_EQ(registry::value(Root::ClassesRoot, QStringLiteral(".xyz")).toString(), QStringLiteral("User.Type"));
    EXPECT_EQ(registry::subkeys(Root::ClassesRoot, QString()), QStringList{QStringLiteral(".xyz")});
    ASSERT_TRUE(registry::removeKey(Root::CurrentUser, QStringLiteral("Software")));
    ASSERT_TRUE(registry::removeKey(Root::LocalMachine, QStringLiteral("Software")));
    EXPECT_TRUE(registry::flush());
}

} // namespace

namespace {

TEST(RegistryLayer, ReadingAMissingRegistryMakesNothingAndTypesStayBesideValues) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString folder = elsewhere.filePath(QStringLiteral("etc/norvane/registry"));
    const QString session = QFileInfo(registry::storeFile(Root::LocalMachine)).path();
    registry::setMachineFolder(folder);
    EXPECT_FALSE(registry::value(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v")).isValid());
    EXPECT_FALSE(registry::keyExists(Root::LocalMachine, QStringLiteral("Software\\X")));
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("etc"))));
    ASSERT_TRUE(registry::setTypedValue(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v"), 4, -1));
    ASSERT_TRUE(registry::flush());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/HKLM.ini")));
    EXPECT_EQ(registry::valueType(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v")), 4u);
    EXPECT_EQ(registry::value(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v")).toInt(), -1);
    // A plain write keeps no type; a removed value takes its type along.
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v"), 3));
    EXPECT_EQ(registry::valueType(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("v")), 0u);
    ASSERT_TRUE(registry::setTypedValue(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("w"), 1,
                                        QStringLiteral("t")));
    ASSERT_TRUE(registry::removeValue(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("w")));
    EXPECT_FALSE(registry::value(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("w")).isValid());
    EXPECT_EQ(registry::valueType(Root::LocalMachine, QStringLiteral("Software\\X"), QStringLiteral("w")), 0u);
    EXPECT_TRUE(registry::keyExists(Root::LocalMachine, QStringLiteral("Software\\X")));
    // Written into the test's folder while it is there, not at the program's end.
    EXPECT_TRUE(registry::flush());
    registry::setMachineFolder(session);
}

// A writer killed in its midst leaves the lock beside the file it wrote (QSettings' own), empty
// when the kill came between the lock file's making and its first write. The next writer takes
// it over at once and says so, rather than wait half a minute without a word; one that a
// running writer holds is waited for, and that is said.
TEST(RegistryLayer, AWritersLockLeftByAKillIsTakenOverAtOnceAndSaid) {
    MachineRegistryElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.valid());
    QStringList& told = elsewhere.told;
    const QString lock = registry::storeFile(Root::LocalMachine) + QStringLiteral(".lock");
    for (const QByteArray& left : {QByteArray(), QByteArray("999999999\nwriter\nhost\n")}) {
        SCOPED_TRACE(left.toStdString());
        told.clear();
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(left) == left.size());
        file.close();
        ASSERT_TRUE(registry::setValue(Root::LocalMachine, QStringLiteral("Software\\Y"), QStringLiteral("v"), 1));
        QElapsedTimer took;
        took.start();
        ASSERT_TRUE(registry::flush());
        EXPECT_LT(took.elapsed(), 5000);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told.first().startsWith(QStringLiteral("The registry's lock \"%1\" was left by a writer that was "
                                                           "cut off (")
                                                .arg(lock)))
            << told.first().toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    // Held by a writer that runs: waited for, and said, until it is let go.
    told.clear();
    QLockFile writer(lock);
    ASSERT_TRUE(writer.tryLock(0));
    EXPECT_FALSE(registry::clearLeftLock(Root::LocalMachine));
    EXPECT_EQ(told, QStringList{QStringLiteral("The registry's file \"%1\" is being written by another program "
                                               "(process %2): waiting until it has done.")
                                    .arg(registry::storeFile(Root::LocalMachine))
                                    .arg(QCoreApplication::applicationPid())});
    writer.unlock();
    EXPECT_TRUE(registry::clearLeftLock(Root::LocalMachine));
    ASSERT_TRUE(registry::removeKey(Root::LocalMachine, QStringLiteral("Software")));
    EXPECT_TRUE(registry::flush());
}

// Changes reach the file through a flush alone: not when the thread's event loop turns (QSettings
// would write them then by itself, waiting for the file's lock without a limit whoever holds it),
// and not at the process's end.
TEST(RegistryLayer, NothingReachesTheFileButThroughAFlush) {
    MachineRegistryElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.valid());
    const QString file = registry::storeFile(Root::LocalMachine);
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, QStringLiteral("Software\\W"), QStringLiteral("v"), 1));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The file's bytes: a QSettings of the same file in this process would share the changes.
    const auto written = [&file] {
        QFile bytes(file);
        return bytes.open(QIODevice::ReadOnly) && bytes.readAll().contains("[Software]");
    };
    EXPECT_FALSE(written());
    ASSERT_TRUE(registry::flush());
    EXPECT_TRUE(written());
    ASSERT_TRUE(registry::removeKey(Root::LocalMachine, QStringLiteral("Software")));
    EXPECT_TRUE(registry::flush());
}

// In the place of a writer's lock stands something no writer holds, which QSettings would wait
// for without end: an empty folder is taken over at once and said; a folder that holds files is
// never removed, so the file is not written, at once and with the words that say what to do, and
// the changes wait for the flush after the person did it.
TEST(RegistryLayer, WhatStandsInTheLocksPlaceIsTakenOverOrTheWriteRefusedAtOnce) {
    MachineRegistryElsewhere elsewhere;
    ASSERT_TRUE(elsewhere.valid());
    QStringList& told = elsewhere.told;
    const QString lock = registry::storeFile(Root::LocalMachine) + QStringLiteral(".lock");

    ASSERT_TRUE(QDir().mkdir(lock));
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, QStringLiteral("Software\\Z"), QStringLiteral("v"), 1));
    QElapsedTimer took;
    took.start();
    ASSERT_TRUE(registry::flush());
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(told, QStringList{QStringLiteral("The registry's lock \"%1\" was held by no writer (it was an empty "
                                               "folder): it is taken over.")
                                    .arg(lock)});

    told.clear();
    ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/inside")));
    ASSERT_TRUE(registry::setValue(Root::LocalMachine, QStringLiteral("Software\\Z"), QStringLiteral("v"), 2));
    took.restart();
    EXPECT_FALSE(registry::flush());
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(told, QStringList{QStringLiteral("The registry's lock \"%1\" cannot be taken: it is a folder that holds "
                                               "files, which is never removed here: move it away or remove it, then "
                                               "try again; \"%2\" is not written.")
                                    .arg(lock, registry::storeFile(Root::LocalMachine))});
    EXPECT_EQ(registry::lockRefusal(registry::storeFile(Root::LocalMachine)),
              QStringLiteral("the registry's lock \"%1\" cannot be taken: it is a folder that holds files, which is "
                             "never removed here: move it away or remove it, then try again")
                  .arg(lock));
    EXPECT_EQ(registry::value(Root::LocalMachine, QStringLiteral("Software\\Z"), QStringLiteral("v")), QVariant(2));
    ASSERT_TRUE(QDir(lock).removeRecursively());
    ASSERT_TRUE(registry::flush());
    QSettings written(registry::storeFile(Root::LocalMachine), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Software/Z/v:v")).toInt(), 2);

    ASSERT_TRUE(registry::removeKey(Root::LocalMachine, QStringLiteral("Software")));
    EXPECT_TRUE(registry::flush());
}

} // namespace
