// What the runtime's own pages (the login page, the settings) make of a text for their labels and
// their log, read by the pages' own script in a console run of the launcher: an error of their own
// is logged with its call stack and no empty line after it, a text of many lines becomes one, and
// a long word gets places to break, once however often it is given them, never inside a character
// outside the BMP.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

const char kImport[] = "import \"assets:/internal/rt/home/page_text.jex\";\n";

Outcome runScript(const LauncherWorld& world, const QString& name, const QString& script) {
    const QString program = consoleProgram(world);
    const QString file = world.writeFile(name, (QLatin1String(kImport) + script).toUtf8());
    if (program.isEmpty() || file.isEmpty())
        return Outcome();
    return runLauncher(world, program, {file});
}

TEST(PageText, AnErrorIsLoggedWithItsCallStackAndNoEmptyLineAfterIt) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const Outcome run = runScript(world, QStringLiteral("error.jex"),
                                  QStringLiteral("function f() { throw new Exception(\"Shop\", 1, 0, \"boom\"); }\n"
                                                 "try { f(); } catch (e) { print(\"page: \" + errorWithStack(e)); }\n"
                                                 "print(\"after\");\n"
                                                 "_quit();\n"));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const int said = run.output.indexOf(QStringLiteral("page: Shop-1:0 boom\n"));
    ASSERT_GE(said, 0) << run.output.toStdString();
    const QStringList entry = run.output.mid(said).split(QLatin1Char('\n'));
    ASSERT_GE(entry.size(), 4) << run.output.toStdString();
    EXPECT_TRUE(entry[1].startsWith(QStringLiteral("root.f() - file://"))) << run.output.toStdString();
    EXPECT_TRUE(entry[2].startsWith(QStringLiteral("file://"))) << run.output.toStdString();
    EXPECT_TRUE(entry[3].endsWith(QStringLiteral("] after"))) << run.output.toStdString();
}

TEST(PageText, ALongTextBecomesOneLineWithPlacesToBreakEachLongWordOnce) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString word = QString(2100, QLatin1Char('a'));
    const Outcome run = runScript(
        world, QStringLiteral("text.jex"),
        QStringLiteral("var text = oneLine(\"Could not open\\n/nowhere/%1.jex:\\nno such file.\");\n"
                       "print(text.length);\n"
                       "var once = breakable(text);\n"
                       "print(once.split(String.fromCharCode(0x200B)).length - 1);\n"
                       "print(breakable(once) == once, \" \", breakable(\"short words stay\"));\n"
                       "_quit();\n")
            .arg(word));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList lines = printedLines(run.output);
    ASSERT_EQ(lines.size(), 3) << run.output.toStdString();
    const int length = int(QStringLiteral("Could not open /nowhere/.jex: no such file.").size() + word.size());
    EXPECT_EQ(lines[0].toInt(), length);
    // "/nowhere/" and the 2,100 characters and ".jex:" make a word of 2,114 characters: a break
    // after every eighth.
    EXPECT_EQ(lines[1].toInt(), (9 + 2100 + 5 - 1) / 8);
    EXPECT_EQ(lines[2].toStdString(), "true short words stay");
}

// A character of two UTF-16 units where a piece of eight would end stays whole in one piece:
// cut, each half would show as "?". The pieces, each on a line of its own, come out in UTF-8.
TEST(PageText, ALongWordBreaksBetweenCharactersOutsideTheBmpNeverInsideOne) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString word = QStringLiteral("/nowhere/d") + face + QStringLiteral("x") + face + face + face + face +
                         QStringLiteral("abcdefg") + face + QStringLiteral(".jex:");
    const Outcome run = runScript(world, QStringLiteral("wide.jex"),
                                  QStringLiteral("var word = \"%1\";\n"
                                                 "var pieces = breakable(word).split(String.fromCharCode(0x200B));\n"
                                                 "for (var i = 0; i < pieces.length; i++) print(\"piece \" + pieces[i]);\n"
                                                 "_quit();\n")
                                      .arg(word));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QStringList pieces;
    for (const QString& line : printedLines(run.output)) {
        if (line.startsWith(QStringLiteral("piece ")))
            pieces << line.mid(6);
    }
    ASSERT_GE(pieces.size(), 3) << run.output.toStdString();
    EXPECT_EQ(pieces.join(QString()), word) << run.output.toStdString();
    for (const QString& piece : pieces) {
        EXPECT_FALSE(piece.contains(QChar::ReplacementCharacter)) << piece.toStdString();
        EXPECT_FALSE(piece.contains(QLatin1Char('?'))) << piece.toStdString();
        EXPECT_LE(piece.size(), 9) << piece.toStdString();
    }
}

} // namespace
