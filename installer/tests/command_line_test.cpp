// The installer's command line: the options it declares, the start-up values of the silent
// mode and the destination, and the maintenance tool's name.

#include "application.h"
#include "command_line.h"
#include "installer_core.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <optional>

namespace norvane::installer {
namespace {

StartRequest read(const QStringList& arguments) {
    QCommandLineParser parser;
    declareOptions(parser);
    return readCommandLine(parser, arguments);
}

struct ValuesCase {
    QStringList arguments;
    QString silent;
    std::optional<QString> destination;
};

TEST(CommandLine, SilentAndDestinationBecomeInstallerValues) {
    const ValuesCase cases[] = {
        {{"installer"}, "false", std::nullopt},
        {{"installer", "-S"}, "true", std::nullopt},
        {{"installer", "-s"}, "true", std::nullopt},
        {{"installer", "--silent"}, "true", std::nullopt},
        {{"installer", "-D", "/opt/x y"}, "false", "/opt/x y"},
        {{"installer", "-d", "/opt/x y"}, "false", "/opt/x y"},
        {{"installer", "--destination", "/opt/x y"}, "false", "/opt/x y"},
        {{"installer", "--destination=/opt/x y", "-s"}, "true", "/opt/x y"},
    };
    for (const ValuesCase& c : cases) {
        const StartRequest request = read(c.arguments);
        const std::string context = c.arguments.join(' ').toStdString();
        ASSERT_TRUE(request.ok) << context << ": " << request.message.toStdString();
        EXPECT_EQ(request.values.value("SilentInstall"), c.silent) << context;
        EXPECT_EQ(request.values.contains("CustomTargetDir"), c.destination.has_value()) << context;
        if (c.destination) {
            EXPECT_EQ(request.values.value("CustomTargetDir"), *c.destination) << context;
        }
        EXPECT_TRUE(request.notCarriedOut.isEmpty()) << context;
    }
}

TEST(CommandLine, TheMaintenanceToolsNameStartsTheRemoval) {
    const std::pair<const char*, bool> cases[] = {
        {"/opt/norvane/maintenancetool", true},     {"maintenancetool.old", true},
        {"/opt/norvane/MaintenanceTool", false},    {"/opt/norvane/installer", false},
        {"/opt/norvane/maintenancetool_x", false},  {"/opt/maintenancetool/installer", false},
    };
    for (const auto& [program, uninstaller] : cases)
        EXPECT_EQ(read({program}).uninstaller, uninstaller) << program;
    EXPECT_TRUE(read({"installer", "--start-uninstaller"}).uninstaller);
}

TEST(CommandLine, DeclaresTheOptionsInTheirOrder) {
    QCommandLineParser parser;
    declareOptions(parser);
    // The names and value name of each option, as the help lists them.
    QStringList options;
    static const QRegularExpression entry(QStringLiteral("^  (-\\S.*?)(?:  |$)"));
    for (const QString& line : parser.helpText().split('\n')) {
        const QRegularExpressionMatch m = entry.match(line);
        if (m.hasMatch())
            options << m.captured(1);
    }
    EXPECT_EQ(options, (QStringList{"-h, --help", "--help-all", "-v, --version", "--verbose", "--su, --start-updater",
                                    "--sm, --start-package-manager", "--sr, --start-uninstaller",
                                    "-t, --root <directory>", "--oi, --offline-installer-name <filename>",
                                    "--nd, --no-default-installations", "--ns, --no-size-checking",
                                    "--am, --accept-messages", "--rm, --reject-messages",
                                    "--aa, --auto-answer <identifier=value>", "--da, --default-answer",
                                    "--al, --accept-licenses", "--file-query <identifier=value>",
                                    "-c, --confirm-command", "-S, -s, --silent",
                                    "--destination, -D, -d <destination>"}));
    EXPECT_TRUE(parser.helpText().contains("Silent mode."));
    // Framework options that this installer does not carry out are refused, not ignored.
    EXPECT_EQ(read({"installer", "--start-updater"}).notCarriedOut, QStringList{"start-updater"});
    EXPECT_EQ(read({"installer", "install"}).notCarriedOut, QStringList{"install"});
}

// The help marks exactly the options that a run refuses as not carried out.
TEST(CommandLine, TheHelpMarksTheOptionsThatAreNotImplemented) {
    QCommandLineParser parser;
    declareOptions(parser);
    // Each option's help entry, its wrapped description lines joined.
    QStringList entries;
    for (const QString& line : parser.helpText().split('\n')) {
        if (line.startsWith(QLatin1String("  -")))
            entries << line.simplified();
        else if (!entries.isEmpty() && line.startsWith(QLatin1String("  ")))
            entries.last() += QLatin1Char(' ') + line.simplified();
    }
    static const QRegularExpression names(QStringLiteral("^(-[^\\s,]+(?:, -[^\\s,]+)*)(?: <([^>]+)>)?"));
    int marked = 0;
    for (const QString& entry : entries) {
        const QRegularExpressionMatch m = names.match(entry);
        ASSERT_TRUE(m.hasMatch()) << entry.toStdString();
        const QString name = m.captured(1).split(QStringLiteral(", ")).last();
        if (name == QLatin1String("--help") || name == QLatin1String("--help-all") ||
            name == QLatin1String("--version"))
            continue;
        QStringList arguments{"installer", name};
        if (!m.captured(2).isEmpty())
            arguments << QStringLiteral("a=b");
        const bool refused = !read(arguments).notCarriedOut.isEmpty();
        EXPECT_EQ(entry.contains(QLatin1String("(not implemented by this installer)")), refused) << entry.toStdString();
        marked += refused ? 1 : 0;
    }
    EXPECT_EQ(marked, 12);
}

TEST(CommandLine, FaultsAreTheParsersAndKeyValuesAreInstallerValues) {
    EXPECT_FALSE(read({"installer", "-D"}).ok);
    EXPECT_FALSE(read({"installer", "--script", "x.qs"}).ok);
    // An empty destination would silently become the default folder.
    for (const QStringList& empty : {QStringList{"installer", "--destination", ""}, QStringList{"installer", "-D", " "},
                                     QStringList{"installer", "--destination=", "-s"}}) {
        const StartRequest refused = read(empty);
        EXPECT_FALSE(refused.ok) << empty.join(' ').toStdString();
        EXPECT_EQ(refused.message, "installer: the destination is empty; give the folder to install into");
    }
    // The maintenance tool says it under its own name.
    EXPECT_EQ(read({"/opt/norvane/maintenancetool", "-D", ""}).message,
              "maintenancetool: the destination is empty; give the folder to install into");
    const StartRequest request = read({"installer", "UserApplicationsDir=/srv/apps", "AllUsers=false"});
    ASSERT_TRUE(request.ok);
    EXPECT_EQ(request.values.value("AllUsers"), "false");
    // A predefined value given on the command line wins over the one found at start-up.
    const InstallerCore given(request.values, false);
    EXPECT_EQ(given.value("UserApplicationsDir"), "/srv/apps");
    const InstallerCore found(read({"installer"}).values, false);
    EXPECT_EQ(found.value("UserApplicationsDir"), QDir::homePath() + "/.local/opt");
}

} // namespace
} // namespace norvane::installer
