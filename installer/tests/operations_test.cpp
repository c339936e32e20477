// The operations an installation performs and undoes: programs run with their undo command,
// the Exec lines of desktop entries, and the associations a removal gives back.

#include "application.h"
#include "operations.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace norvane::installer {
namespace {

TEST(ExecLine, QuotesWhatTheDesktopEntryFormatReserves) {
    const struct {
        const char* program;
        QStringList options;
        const char* line;
    } cases[] = {
        {"/opt/norvane/norvane", {}, "/opt/norvane/norvane -- %u"},
        {"/opt/nor vane/norvane", {"-compatNorvaneV"}, "\"/opt/nor vane/norvane\" -compatNorvaneV -- %u"},
        {"/opt/a\"b$c`d\\e/norvane", {}, "\"/opt/a\\\"b\\$c\\`d\\\\e/norvane\" -- %u"},
        {"/opt/x;y/norvane", {}, "\"/opt/x;y/norvane\" -- %u"},
        {"/opt/100%/norvane", {}, "/opt/100%%/norvane -- %u"},
        {"/opt/100%u done/norvane", {}, "\"/opt/100%%u done/norvane\" -- %u"},
        {"/opt/%%f/norvane", {"-d", "i"}, "/opt/%%%%f/norvane -d i -- %u"},
        {"/opt/it's (mine) & #1/norvane", {}, "\"/opt/it's (mine) & #1/norvane\" -- %u"},
        {"/opt/\u682a \U0001F600 \u00fc/norvane", {}, "\"/opt/\u682a \U0001F600 \u00fc/norvane\" -- %u"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(execLine(QString::fromUtf8(c.program), c.options, "%u"), QString::fromUtf8(c.line)) << c.program;
}

TEST(Associations, ARemovalTakesOnlyTheEntriesThatNameTheDesktopEntry) {
    const QString before = "[Default Applications]\n"
                           "x-scheme-handler/norvane=norvane.desktop\n"
                           "x-scheme-handler/jex=other.desktop\n"
                           "text/plain=norvane.desktop\n"
                           "\n[Added Associations]\n"
                           "x-scheme-handler/norvane=norvane.desktop;\n"
                           "x-scheme-handler/jex=other.desktop;norvane.desktop;\n";
    const QString after = "[Default Applications]\n"
                          "x-scheme-handler/jex=other.desktop\n"
                          "text/plain=norvane.desktop\n"
                          "\n[Added Associations]\n"
                          "x-scheme-handler/jex=other.desktop;\n";
    EXPECT_EQ(withoutHandler(before, "norvane.desktop", {"x-scheme-handler/norvane", "x-scheme-handler/jex"}), after);
    EXPECT_EQ(withoutHandler(after, "norvane.desktop", {"x-scheme-handler/norvane", "x-scheme-handler/jex"}), after);
}

// A list that held only the product's entries goes with its heading; other sections stay.
TEST(Associations, AListLeftEmptyGoesWithItsHeading) {
    const QString before = "[Default Applications]\n"
                           "x-scheme-handler/norvane=norvane.desktop\n"
                           "\n[Added Associations]\n"
                           "x-scheme-handler/jex=other.desktop;norvane.desktop;\n"
                           "[Removed Associations]\n";
    EXPECT_EQ(withoutHandler(before, "norvane.desktop", {"x-scheme-handler/norvane", "x-scheme-handler/jex"}),
              "[Added Associations]\nx-scheme-handler/jex=other.desktop;\n[Removed Associations]\n");
    EXPECT_EQ(withoutHandler("[Default Applications]\nx-scheme-handler/norvane=norvane.desktop\n", "norvane.desktop",
                             {"x-scheme-handler/norvane"}),
              "");
}

// The program of an entry and its arguments as execLine wrote them, quoted or not, with their
// percent signs doubled.
TEST(DesktopEntries, TheProgramIsReadBackFromTheExecLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* program : {"/opt/norvane/norvane", "/opt/nor vane/norvane", "/opt/a\\b \"c\"/norvane",
                                "/opt/100%u done/norvane", "/opt/%%f/norvane", "/opt/a $b `c` 'd' ;e/norvane",
                                "/opt/\u682a \U0001F600 \u00fc/norvane"}) {
        QFile entry(folder.filePath("e.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString exec = execLine(QString::fromUtf8(program), {"-compatNorvaneV"}, "%u");
        entry.write(("[Desktop Entry]\nType=Application\nExec=" + QString(exec).replace("\\", "\\\\") + "\n").toUtf8());
        entry.close();
        EXPECT_EQ(programOfEntry(entry.fileName()), QString::fromUtf8(program)) << exec.toStdString();
        EXPECT_EQ(execArguments(QString(exec).replace("\\", "\\\\")),
                  (QStringList{QString::fromUtf8(program), "-compatNorvaneV", "--", "%u"}))
            << exec.toStdString();
    }
    EXPECT_EQ(programOfEntry(folder.filePath("missing.desktop")), QString());
}

TEST(Operations, AProgramRunsAndItsUndoCommandUndoesIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString made = folder.filePath("made");
    Manifest manifest;
    QStringList log;
    const Log logged = [&log](const QString& line) { log << line; };
    const RecordedOperation operation{"Execute", {"mkdir", made, "UNDOEXECUTE", "rmdir", made}};
    ASSERT_EQ(perform(operation, manifest, logged), QString());
    EXPECT_TRUE(QFileInfo(made).isDir());
    ASSERT_EQ(manifest.operations.size(), 1u);
    EXPECT_TRUE(undo(manifest.operations[0], logged));
    EXPECT_FALSE(QFileInfo::exists(made));
    // A program that fails fails the operation, which is then not recorded.
    EXPECT_EQ(perform({"Execute", {"rmdir", made}}, manifest, logged), "\"rmdir\" ended with status 1");
    EXPECT_EQ(manifest.operations.size(), 1u);
    EXPECT_EQ(perform({"Unknown", {"x"}}, manifest, logged), "unknown operation \"Unknown\" with 1 arguments");
    // A file an earlier installation left is removed; one that is not there is no failure.
    QFile left(folder.filePath("left.dll"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.close();
    EXPECT_EQ(perform({"Delete", {left.fileName()}}, manifest, logged), QString());
    EXPECT_FALSE(left.exists());
    EXPECT_EQ(perform({"Delete", {left.fileName()}}, manifest, logged), QString());
}

} // namespace
} // namespace norvane::installer
