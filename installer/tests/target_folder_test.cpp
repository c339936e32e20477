// Which target folders an installation takes: nothing of a person's own is ever installed
// over, whatever the control script asks, and one that was cut off is known as its own.

#include "application.h"
#include "installation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

} // namespace
} // namespace norvane::installer
