// What an address typed into the runtime's own pages (the login page's field, the settings'
// start page) opens, read by the pages' own script in a console run of the launcher: a path
// from the home folder, one relative to the folder the runtime was started in (whatever $PWD
// says), URLs, and odd or broken text, each of which gives a URL or a reason and never an error;
// how the pages show an address and keep it; and the start page of the settings file, read the
// same way.

#include "console_run.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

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
    // Addresses of other kinds, pasted from a browser or a mail, are no missing files.
    {"about:blank", nullptr, "Unknown kind of address: \"about:\" (the runtime opens http, https, jex"},
    {"data:text/plain,x", nullptr, "Unknown kind of address: \"data:\""},
    {"JavaScript:alert(1)", nullptr, "Unknown kind of address: \"javascript:\""},
    {"mailto:ann@example.com", nullptr, "Unknown kind of address: \"mailto:\""},
    {"./about:x.jex", "file://%WORK%/about%3Ax.jex", nullptr},
    // Pasted in quotes, as a file manager or a terminal gives a path with blanks: the quotes go,
    // a quote inside stays, and a lone one is part of the name.
    {"'~/my apps/a b.jex'", "file://%HOME%/my%20apps/a%20b.jex", nullptr},
    {" \"/abs/y.jex\" ", "file:///abs/y.jex", nullptr},
    {"'/abs/it's.jex'", "file:///abs/it%27s.jex", nullptr},
    {"'http://example.com/a.jex'", "http://example.com/a.jex", nullptr},
    {"'half.jex", "file://%WORK%/%27half.jex", nullptr},
    {"''", nullptr, "Enter the address"},
    {"odd 日本.jex", "file://%WORK%/odd%20%E6%97%A5%E6%9C%AC.jex", nullptr},
    {"%zz%00.jex", "file://%WORK%/%25zz%2500.jex", nullptr},
    // A server part that is none is named as typed, with what is wrong with it.
    {"http://[::1/x.jex", nullptr, "The web address is not valid: \"http://[::1/x.jex\" (expected ']'"},
    {"http://127.0.0.1:70000/x.jex", nullptr,
     "The web address is not valid: \"http://127.0.0.1:70000/x.jex\" (invalid port or port number out of range)"},
    {"jex://127.0.0.1:99999/x.jex", nullptr, "The web address is not valid: \"jex://127.0.0.1:99999/x.jex\""},
    // Named without the password it holds, as an address that opens is.
    {"http://ann:secret@[::1/x.jex", nullptr, "The web address is not valid: \"http://[::1/x.jex\" (expected ']'"},
    {"http://ann:secret@a b/x.jex", nullptr, "A web or file address holds no blanks (write %20): \"http://a b/x.jex\""},
};

// An address's URL as the pages show it: as a person types it, not percent-encoded.
struct Shown {
    const char* url;
    const char* shown;
};

const Shown kShown[] = {
    {"file:///home/u/my%20apps/odd%20%E6%97%A5%E6%9C%AC.jex", "/home/u/my apps/odd 日本.jex"},
    {"file:///home/u/%25zz%2500.jex", "/home/u/%zz%00.jex"},
    {"http://example.com/my%20app/%E6%97%A5.jex", "http://example.com/my app/日.jex"},
    {"https://ann:secret@example.com/a.jex?x=1", "https://example.com/a.jex?x=1"},
    {"http://example.com/a%2500.jex", "http://example.com/a%2500.jex"},
    {"http://[::1/x.jex", "http://[::1/x.jex"},
    {"http://ann:secret@[::1/x.jex", "http://[::1/x.jex"},
    {"http://ann:secret@127.0.0.1:70000/x.jex?a=b@c", "http://127.0.0.1:70000/x.jex?a=b@c"},
};

// An address's URL as the pages keep it among the addresses opened before: without a user name
// and password, and otherwise as it was.
const Shown kKept[] = {
    {"https://ann:secret@example.com/a.jex?x=1", "https://example.com/a.jex?x=1"},
    {"http://ann@127.0.0.1:8000/my%20app/x.jex", "http://127.0.0.1:8000/my%20app/x.jex"},
    {"http://:secret@example.com/a.jex", "http://example.com/a.jex"},
    {"file:///home/u/my%20apps/odd%20%E6%97%A5.jex", "file:///home/u/my%20apps/odd%20%E6%97%A5.jex"},
    {"http://example.com/a.jex?next=b@c", "http://example.com/a.jex?next=b@c"},
    {"http://ann:secret@[::1/x.jex", "http://[::1/x.jex"},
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
        script += QStringLiteral("show(\"%1\");\n")
                      .arg(QString::fromUtf8(t.text).replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                               .replace(QLatin1Char('"'), QLatin1String("\\\"")));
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

// An address as the pages keep it, given as typed: a jex address keeps its scheme (its URL
// fetches it over http or https), every other is the URL that opens it.
const Shown kGiven[] = {
    {"jex://example.com/a.jex", "jex://example.com/a.jex"},
    {" 'jex-https://example.com/a b%20c.jex' ", ""},
    {"'jex-https://example.com/%E6%97%A5.jex'", "jex-https://example.com/%E6%97%A5.jex"},
    {"JEX-HTTP://example.com:8080/a.jex?x=1", "JEX-HTTP://example.com:8080/a.jex?x=1"},
    {"http://example.com/a.jex", "http://example.com/a.jex"},
    {"/abs/my app.jex", "file:///abs/my%20app.jex"},
    {"jex://", ""},
};

// Each URL of the table given to the address page's function `call` (a call of one text, "%1"
// standing for it) gives the text beside it.
template <std::size_t N>
void expectEachGives(const char* call, const Shown (&table)[N]) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    QString script = QStringLiteral("import \"assets:/internal/rt/home/address.jex\";\n");
    for (const Shown& s : table)
        script += QStringLiteral("print(\"[\" + %1 + \"]\");\n")
                      .arg(QString::fromLatin1(call).arg(QStringLiteral("\"%1\"").arg(QString::fromUtf8(s.url))));
    script += QStringLiteral("_quit();\n");
    const QString file = world.writeFile(QStringLiteral("gives.jex"), script.toUtf8());
    ASSERT_FALSE(file.isEmpty());
    const Outcome run = runLauncher(world, program, {file});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList lines = printedLines(run.output);
    ASSERT_EQ(lines.size(), int(N)) << run.output.toStdString();
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(lines[int(i)].toStdString(), QStringLiteral("[%1]").arg(QString::fromUtf8(table[i].shown)).toStdString())
            << table[i].url;
}

TEST(StartAddresses, AJexAddressIsKeptWithItsOwnScheme) { expectEachGives("checkAddress(%1)[2]", kGiven); }

TEST(StartAddresses, EachUrlIsShownAsAPersonTypesIt) { expectEachGives("shownAddress(%1)", kShown); }

TEST(StartAddresses, EachUrlIsKeptWithoutItsUserNameAndPassword) { expectEachGives("keptAddress(%1)", kKept); }

// The start page of the administrator's settings file is an address as the login page takes it:
// a path from the home folder opens the script there, which ends the run.
TEST(StartAddresses, TheSettingsFilesStartPageIsReadAsTheLoginPageReadsIt) {
    LauncherWorld world;
    ASSERT_TRUE(world.make());
    const QString program = consoleProgram(world);
    ASSERT_FALSE(program.isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(UI_LIBRARY),
                            world.path(QStringLiteral("bin/")) + QFileInfo(QStringLiteral(UI_LIBRARY)).fileName()));
    ASSERT_TRUE(QDir().mkpath(world.path(QStringLiteral("home/apps"))));
    ASSERT_FALSE(world.writeFile(QStringLiteral("home/apps/t.jex"), "print(\"the start page ran\");\n_quit();\n")
                     .isEmpty());
    ASSERT_FALSE(
        world.writeFile(QStringLiteral("bin/settings.jexconf"), "app.login.startup_url = \"~/apps/t.jex\";\n").isEmpty());
    QProcess process;
    world.prepareProcess(process);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList());
    // A start page refused would give way to the login page, which waits for the user: the
    // run is ended once it says so.
    QString output;
    const QDeadlineTimer deadline(kRunLimitMs);
    while (!output.contains(QStringLiteral("the start page ran")) && !output.contains(QStringLiteral(" failed")) &&
           process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        output += QString::fromUtf8(process.readAll());
    }
    const bool ran = output.contains(QStringLiteral("the start page ran"));
    const bool ended = process.waitForFinished(ran ? int(qMax<qint64>(1, deadline.remainingTime())) : 0);
    if (!ended) {
        process.kill();
        process.waitForFinished(5000);
    }
    output += QString::fromUtf8(process.readAll());
    EXPECT_TRUE(ran) << output.toStdString();
    EXPECT_TRUE(ended) << output.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("failed"))) << output.toStdString();
}

// The keywords of the start page in any case of letters, as the settings page stores them: the
// runtime opens its blank or login page, never a file of that name in its folder.
TEST(StartAddresses, TheStartPagesKeywordsAreTakenInAnyCase) {
    for (const auto& [keyword, page] : {std::pair{"BLANK", "blank.jex"}, std::pair{"Login", "login.jex"}}) {
        LauncherWorld world;
        ASSERT_TRUE(world.make());
        const QString program = consoleProgram(world);
        ASSERT_FALSE(program.isEmpty());
        ASSERT_TRUE(QFile::copy(QStringLiteral(UI_LIBRARY),
                                world.path(QStringLiteral("bin/")) + QFileInfo(QStringLiteral(UI_LIBRARY)).fileName()));
        ASSERT_FALSE(world.writeFile(QStringLiteral("bin/settings.jexconf"),
                                     QStringLiteral("app.login.startup_url = \"%1\";\n").arg(QLatin1String(keyword)).toUtf8())
                         .isEmpty());
        QProcess process;
        world.prepareProcess(process);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, QStringList());
        // The page waits for the user: the run is ended once it loaded.
        const QString loaded = QStringLiteral("Load from file - ");
        QString output;
        const QDeadlineTimer deadline(kRunLimitMs);
        while (!output.contains(loaded) && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            output += QString::fromUtf8(process.readAll());
        }
        process.kill();
        process.waitForFinished(5000);
        output += QString::fromUtf8(process.readAll());
        EXPECT_TRUE(output.contains(loaded + QStringLiteral(":/internal/rt/home/") + QLatin1String(page)))
            << keyword << "\n" << output.toStdString();
    }
}

} // namespace
