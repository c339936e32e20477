// Which target folders an installation takes: nothing of a person's own is ever installed
// over, whatever the control script asks, and one that was cut off is known as its own.

#include "application.h"
#include "installation.h"
#include "target_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace norvane::installer {
namespace {

TEST(TargetFolder, OnlyAnEmptyFolderOrAnInstallationOfOursIsTaken) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    dir.mkpath("empty");
    dir.mkpath("ours");
    dir.mkpath("theirs");
    dir.mkpath("hidden");
    dir.mkpath("cut off");
    dir.mkpath("cut off over ours");
    Manifest manifest;
    ASSERT_TRUE(manifest.save(root.filePath("ours/" + Manifest::fileName())));
    ASSERT_TRUE(manifest.save(root.filePath("cut off/" + Manifest::unfinishedFileName())));
    ASSERT_TRUE(manifest.save(root.filePath("cut off over ours/" + Manifest::fileName())));
    ASSERT_TRUE(manifest.save(root.filePath("cut off over ours/" + Manifest::unfinishedFileName())));
    QFile theirs(root.filePath("theirs/" + Manifest::fileName()));
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly) && theirs.write("{\"kind\": \"something else\"}") > 0);
    theirs.close();
    QFile hidden(root.filePath("hidden/.profile"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    const struct {
        const char* folder;
        bool force;
        TargetCheck::Verdict verdict;
    } cases[] = {
        {"missing", false, TargetCheck::Accept}, {"empty", true, TargetCheck::Accept},
        {"ours", true, TargetCheck::Accept},     {"ours", false, TargetCheck::Ask},
        {"theirs", true, TargetCheck::Refuse},   {"hidden", true, TargetCheck::Refuse},
        {"cut off", true, TargetCheck::Unfinished}, {"cut off", false, TargetCheck::Unfinished},
        {"cut off over ours", true, TargetCheck::Unfinished},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkTarget(root.filePath(c.folder), c.force).verdict, c.verdict) << c.folder << " " << c.force;
}

TEST(TargetFolder, TextValuesReadAsTrueUnlessEmptyZeroOrFalse) {
    for (const char* text : {"true", "1", "yes", "TRUE"})
        EXPECT_TRUE(isTrue(text)) << text;
    for (const char* text : {"", "0", "false", "False"})
        EXPECT_FALSE(isTrue(text)) << text;
}


// A folder an installation cannot make or write is said to be so before anything is written;
// one it can make, or an existing folder it can write into, is taken.
TEST(TargetFolder, AFolderThatCannotBeMadeOrWrittenSaysWhy) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    dir.mkpath("there");
    QFile file(root.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(root.filePath("nowhere"), root.filePath("dangling")));
    const QString longName(256, QLatin1Char('n'));
    const struct {
        QString folder;
        QString refusal; // empty: taken
    } cases[] = {
        {root.filePath("there"), ""},
        {root.filePath("there/new/deeper"), ""},
        {root.filePath(QString(255, QLatin1Char('n'))), ""},
        {root.filePath("file"), "the installation folder \"" + root.filePath("file") + "\" is a file, not a folder"},
        {root.filePath("file/norvane"),
         "the installation folder \"" + root.filePath("file/norvane") + "\" cannot be made: \"" + root.filePath("file") +
             "\" is a file, not a folder"},
        {root.filePath("dangling/norvane"),
         "the installation folder \"" + root.filePath("dangling/norvane") + "\" cannot be made: \"" +
             root.filePath("dangling") + "\" is a link to nothing"},
        {root.filePath(longName + "/norvane"),
         "the installation folder \"" + root.filePath(longName + "/norvane") +
             "\" cannot be made: a folder's name may take at most 255 bytes, and \"" + longName + "\" takes 256"},
        {root.filePath(QString(86, QChar(0x65E5))),
         "the installation folder \"" + root.filePath(QString(86, QChar(0x65E5))) +
             "\" cannot be made: a folder's name may take at most 255 bytes, and \"" + QString(86, QChar(0x65E5)) +
             "\" takes 258"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderRefusal(c.folder), c.refusal) << c.folder.toStdString();
    // An administrator may write into any folder: the closed one is a user's case.
    if (::geteuid() == 0)
        return;
    dir.mkpath("closed");
    ASSERT_TRUE(QFile::setPermissions(root.filePath("closed"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_EQ(folderRefusal(root.filePath("closed/norvane")),
              "the installation folder \"" + root.filePath("closed/norvane") + "\" cannot be made: this user may not write into \"" +
                  root.filePath("closed") + "\"");
    QFile::setPermissions(root.filePath("closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
} // namespace norvane::installer
