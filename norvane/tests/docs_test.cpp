// The README and the pages under docs/ name files, programs and launcher options: each named one
// must exist, so that a reader following them never meets a stale path.

#include <jexrt/runtime/command_line_options.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kSource = QStringLiteral(SOURCE_FOLDER);
const QString kBin = QStringLiteral(BIN_FOLDER);

struct Page {
    QString path; // relative to the checkout
    QString text;
};

std::vector<Page> pages() {
    std::vector<Page> result;
    QStringList names{QStringLiteral("README.md")};
    for (const QString& name : QDir(kSource + QStringLiteral("/docs")).entryList({QStringLiteral("*.md")}, QDir::Files))
        names << QStringLiteral("docs/") + name;
    for (const QString& name : names) {
        QFile file(kSource + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            result.push_back({name, QString::fromUtf8(file.readAll())});
    }
    return result;
}

// A placeholder such as NAME, DIR or FILE-OR-URL stands for something the reader chooses.
bool isPlaceholder(const QString& path) {
    static const QRegularExpression placeholder(QStringLiteral("(^|/)[A-Z][A-Z_-]{2,}(\\.|/|$)"));
    return placeholder.match(path).hasMatch();
}

// A path, or a pattern with "*" in its last part that some file matches.
bool exists(const QString& path) {
    if (!path.contains(QLatin1Char('*')))
        return QFileInfo::exists(path);
    const QFileInfo pattern(path);
    return !QDir(pattern.path()).entryList({pattern.fileName()}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
}

TEST(Docs, EveryPageIsThere) {
    const std::vector<Page> all = pages();
    ASSERT_GE(all.size(), 8u);
    for (const char* name : {"README.md", "docs/language.md", "docs/building.md", "docs/libraries.md",
                             "docs/security.md", "docs/architecture.md", "docs/benchmarks.md", "docs/tools.md",
                             "docs/ide.md"})
        EXPECT_TRUE(QFileInfo::exists(kSource + QLatin1Char('/') + QLatin1String(name))) << name;
}

// The README's table of examples lists every example there is: each script of examples/ and of
// its folders of scripts (compat/), and each application folder, so that none is left unfound.
TEST(Docs, TheReadmesExamplesTableListsEveryExample) {
    QFile readme(kSource + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const int start = text.indexOf(QLatin1String("## Examples"));
    ASSERT_GE(start, 0);
    const int end = text.indexOf(QLatin1String("\n## "), start + 1);
    const QString table = text.mid(start, end < 0 ? -1 : end - start);
    const QDir examples(kSource + QStringLiteral("/examples"));
    QStringList named;
    for (const QString& entry : examples.entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QFileInfo info(examples.filePath(entry));
        if (info.isFile()) {
            if (info.suffix() == QLatin1String("jex"))
                named << entry;
            continue;
        }
        // A folder with a project file is one application; any other holds scripts of their own.
        const QDir folder(info.filePath());
        if (!folder.entryList({QStringLiteral("project.xml"), QStringLiteral("*.qdp")}, QDir::Files).isEmpty()) {
            named << entry + QLatin1Char('/');
            continue;
        }
        for (const QString& script : folder.entryList({QStringLiteral("*.jex")}, QDir::Files))
            named << entry + QLatin1Char('/') + script;
    }
    EXPECT_GT(named.size(), 10);
    for (const QString& example : named)
        EXPECT_TRUE(table.contains(QLatin1Char('`') + example + QLatin1Char('`'))) << example.toStdString();
}

TEST(Docs, LinksLeadToFilesOfTheCheckout) {
    static const QRegularExpression link(QStringLiteral("\\]\\(([^)#\\s]+)(#[^)]*)?\\)"));
    for (const Page& page : pages()) {
        const QString folder = QFileInfo(kSource + QLatin1Char('/') + page.path).absolutePath();
        for (auto it = link.globalMatch(page.text); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.contains(QLatin1String("://")))
                continue;
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + target)) << page.path.toStdString() << ": "
                                                                                 << target.toStdString();
        }
    }
}

TEST(Docs, NamedFilesAndProgramsExist) {
    // A path of the checkout or a program of the build tree, wherever a page names one.
    static const QRegularExpression named(QStringLiteral(
        "(?<![\\w./-])((?:build/bin|examples|scripts|bench|docs|lib|util|fuzz|cmake|norvane|installer|"
        "print_preview|archive|\\.ci)/[\\w./*-]*[\\w/*])"));
    int checked = 0;
    for (const Page& page : pages()) {
        for (auto it = named.globalMatch(page.text); it.hasNext();) {
            const QString path = it.next().captured(1);
            if (isPlaceholder(path) || path.startsWith(QLatin1String("build/bin/logs")))
                continue;
            const QString file = path.startsWith(QLatin1String("build/bin/"))
                                     ? kBin + QLatin1Char('/') + path.mid(10)
                                     : kSource + QLatin1Char('/') + path;
            EXPECT_TRUE(exists(file)) << page.path.toStdString() << ": " << path.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

// The README's table of options: every option it lists is one the launcher takes.
TEST(Docs, TheReadmesOptionsAreTheLaunchers) {
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    static const QRegularExpression row(QStringLiteral("^\\| `(-\\w+)( [A-Z:]+)?`"),
                                        QRegularExpression::MultilineOption);
    int options = 0;
    for (auto it = row.globalMatch(all.front().text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QStringList arguments{QStringLiteral("norvane"), match.captured(1)};
        if (!match.captured(2).isEmpty())
            arguments << QStringLiteral("1");
        jex::CommandLineOptions parsed;
        const QString error = jex::CommandLineOptions::parse(arguments, parsed);
        EXPECT_FALSE(error.contains(QLatin1String("Unknown option"))) << error.toStdString();
        ++options;
    }
    EXPECT_GE(options, 9);
}

// The pages, and the comments of the examples that say how to run them, write each of the
// launcher's options as the README's table does: "-compatNorvaneV", not "--compatNorvaneV".
TEST(Docs, PagesAndExamplesWriteTheOptionsAsTheReadmesTable) {
    std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    static const QRegularExpression row(QStringLiteral("^\\| `(-\\w+)"), QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = row.globalMatch(all.front().text); it.hasNext();)
        options << it.next().captured(1);
    ASSERT_GE(options.size(), 9);
    QDirIterator examples(kSource + QStringLiteral("/examples"), {QStringLiteral("*.jex")}, QDir::Files,
                          QDirIterator::Subdirectories);
    int commented = 0;
    while (examples.hasNext()) {
        QFile file(examples.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringList comments;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().startsWith(QLatin1Char('#')) || line.trimmed().startsWith(QLatin1String("//")))
                comments << line;
        }
        all.push_back({QDir(kSource).relativeFilePath(file.fileName()), comments.join(QLatin1Char('\n'))});
        ++commented;
    }
    EXPECT_GE(commented, 10);
    static const QRegularExpression doubled(QStringLiteral("(?<![\\w-])-(-\\w+)"));
    for (const Page& page : all) {
        for (auto it = doubled.globalMatch(page.text); it.hasNext();) {
            const QString option = it.next().captured(1);
            EXPECT_FALSE(options.contains(option))
                << page.path.toStdString() << " writes -" << option.toStdString() << " for " << option.toStdString();
        }
    }
}

// The README reads in a terminal and an editor as well as rendered: no line, a table's row
// included, runs past some two hundred characters.
TEST(Docs, TheReadmesLinesStayReadable) {
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    const QStringList lines = all.front().text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), 200) << "README.md:" << i + 1 << ": " << lines[i].toStdString();
}

// The README is what a new user reads before the first run: a page of some 250 lines whose
// paragraphs and list items each read at a glance; the details are in docs/.
TEST(Docs, TheReadmeStaysAPageANewUserReads) {
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    const QStringList lines = all.front().text.split(QLatin1Char('\n'));
    EXPECT_LE(lines.size(), 260);
    // A paragraph or a list item: lines of text, ended by a blank line, a heading, a table, an
    // indented block or the next item.
    int first = 0;
    int length = 0;
    const auto ended = [&] {
        EXPECT_LE(length, 12) << "README.md:" << first << ": a paragraph of " << length << " lines";
        length = 0;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool text = !line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('|')) &&
                          !line.startsWith(QLatin1String("    ")) && !line.startsWith(QLatin1Char('#'));
        if (!text || line.startsWith(QLatin1String("- ")))
            ended();
        if (text) {
            if (length == 0)
                first = i + 1;
            ++length;
        }
    }
    ended();
}

// The default log level the README's table names is the one the launcher then uses, and the one
// its list of options and its warning of a stored level that is none name.
TEST(Docs, TheReadmesDefaultLogLevelIsTheLaunchers) {
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    static const QRegularExpression row(QStringLiteral("^\\| `-logLevel L`.*default `(\\w)`"),
                                        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = row.match(all.front().text);
    ASSERT_TRUE(match.hasMatch());
    const QChar used = jex::CommandLineOptions::logLevelLetter(jex::CommandLineOptions().logLevel);
    EXPECT_EQ(match.captured(1), QString(used));
    EXPECT_TRUE(jex::CommandLineOptions::usage().contains(QStringLiteral("; default %1)").arg(used)));
}

// The list a refused command line ends with names each option of the README's table, in the
// forms the table writes it.
TEST(Docs, TheLaunchersListOfOptionsIsTheReadmes) {
    const std::vector<Page> all = pages();
    ASSERT_FALSE(all.empty());
    static const QRegularExpression row(QStringLiteral("^\\| (`-[^|]*`) \\|"), QRegularExpression::MultilineOption);
    const QString usage = jex::CommandLineOptions::usage();
    int options = 0;
    for (auto it = row.globalMatch(all.front().text); it.hasNext();) {
        const QString forms = it.next().captured(1).remove(QLatin1Char('`'));
        EXPECT_TRUE(usage.contains(QStringLiteral("\n  ") + forms + QLatin1Char(' '))) << forms.toStdString();
        ++options;
    }
    EXPECT_GE(options, 9);
    EXPECT_EQ(usage.count(QStringLiteral("\n  -")), options) << "no option that the table lacks";
}

// The archiver's help as the tools page shows it, line for line: its texts are Japanese and the
// page translates them, so a changed option text must change the page too.
TEST(Docs, TheToolsPageShowsWhatTheArchiversHelpPrints) {
    QFile page(kSource + QStringLiteral("/docs/tools.md"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    static const QRegularExpression block(QStringLiteral("### What `vesk --help` prints\\n\\n```text\\n(.*?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch shown = block.match(QString::fromUtf8(page.readAll()));
    ASSERT_TRUE(shown.hasMatch());

    QProcess vesk;
    vesk.setProcessChannelMode(QProcess::MergedChannels);
    vesk.start(kBin + QStringLiteral("/vesk"), {QStringLiteral("--help")});
    ASSERT_TRUE(vesk.waitForFinished(30000));
    EXPECT_EQ(vesk.exitCode(), 0);
    // The usage line names the program as it was started; the page starts it from the checkout.
    QString printed = QString::fromUtf8(vesk.readAll());
    printed.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")), QStringLiteral("Usage: build/bin/vesk"));
    EXPECT_EQ(shown.captured(1).toStdString(), printed.toStdString());
}

} // namespace
