// What an address typed into the runtime's own pages (the login page's field, the settings'
// start page) opens, read by the pages' own script in a console run of the launcher: a path
// from the home folder, one relative to the folder the runtime was started in (whatever $PWD
// says), URLs, and odd or broken text, each of which gives a URL or a reason and never an error.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

struct Typed {
    const char* text;
    const char* url;    // the URL it opens, "%HOME%" and "%WORK%" standing for those folders
    const char* reason; // the start of the reason it cannot be opened, when it opens nothing
};

const Typed kTyped[] = {
    {"~/apps/x.jex", "file://%HOME%/apps/x.jex", nullptr},
    {"~", "file://%HOME%", nullptr},
    {"~/", "file://%HOME%", nullptr},
    {"~/my apps/a b.jex", "file://%HOME%/my%20apps/a%20b.jex", nullptr},
    {"rel/x.jex", "file://%WORK%/rel/x.jex", nullptr},
    {"./a/../b.jex", "file://%WORK%/b.jex", nullptr},
    {"x.jex", "file://%WORK%/x.jex", nullptr},
    {"notes:1.jex", "file://%WORK%/notes%3A1.jex", nullptr},
    {"/abs/y.jex", "file:///abs/y.jex", nullptr},
    {"/../../..", "file:///", nullptr},
    {"jex://example.com/a.jex", "http://example.com/a.jex", nullptr},
    {"jex-https://example.com/a.jex", "https://example.com/a.jex", nullptr},
    {"file:///tmp/a.jex", "file:///tmp/a.jex", nullptr},
    {"", nullptr, "Enter the address"},
    {"   ", nullptr, "Enter the address"},
    {"http://", nullptr, "The web address names no server"},
    {"jex://", nullptr, "The web address names no server"},
    {"https:///a.jex", nullptr, "The web address names no server"},
    {"file://host/a.jex", nullptr, "A file address starts with file:///"},
    {"http://a b/c.jex", nullptr, "A web or file address holds no blanks"},
    {"ftp://example.com/a.jex", nullptr, "Unknown kind of address"},
    {"javascript://alert(1)", nullptr, "Unknown kind of address"},
};

QString expanded(const char* text, const QString& home, const QString& work) {
    return QString::fromUtf8(text).replace(QStringLiteral("%HOME%"), home).replace(QStringLiteral("%WORK%"), work);
}

TEST(StartAddresses, EachTypedTextGivesAUrlOrAReason) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    const QString work = world.path(QStringLiteral("work"));
    const QString elsewhere = world.path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(work) && QDir().mkpath(elsewhere));

    // One line a text: what it opens and why not, or what the reading threw.
    QString script = QStringLiteral("import \"assets:/internal/rt/home/address.jex\";\n"
                                    "function show(text) {\n"
                                    "    try { var r = checkAddress(text); print(\"[\" + r[0] + \"][\" + r[1] + \"]\"); }\n"
                                    "    catch (e) { print(\"threw \" + e.message); }\n"
                                    "}\n");
    for (const Typed& t : kTyped)
        script += QStringLiteral("show(\"%1\");\n").arg(QString::fromUtf8(t.text));
    script += QStringLiteral("_quit();\n");
    const QString file = world.writeFile(QStringLiteral("read.jex"), script.toUtf8());
    ASSERT_FALSE(file.isEmpty());

    QProcess process;
    world.prepareProcess(process);
    // A program that starts the runtime in another folder than its own: $PWD still names its own.
    QProcessEnvironment environment = process.processEnvironment();
    environment.insert(QStringLiteral("PWD"), elsewhere);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(work);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {file});
    ASSERT_TRUE(process.waitForFinished(kRunLimitMs));
    const QString output = QString::fromUtf8(process.readAll());
    const QStringList lines = printedLines(output);
    ASSERT_EQ(lines.size(), int(std::size(kTyped))) << output.toStdString();

    const QString home = world.path(QStringLiteral("home"));
    for (std::size_t i = 0; i < std::size(kTyped); ++i) {
        const Typed& t = kTyped[i];
        const QString& line = lines[int(i)];
        if (t.url) {
            EXPECT_EQ(line.toStdString(), QStringLiteral("[%1][]").arg(expanded(t.url, home, work)).toStdString())
                << "\"" << t.text << "\"";
        } else {
            EXPECT_TRUE(line.startsWith(QStringLiteral("[][") + QString::fromUtf8(t.reason)))
                << "\"" << t.text << "\": " << line.toStdString();
        }
    }
}

} // namespace
