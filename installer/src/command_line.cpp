#include "command_line.h"

#include <QCommandLineOption>
#include <QFileInfo>

namespace norvane::installer {

namespace {

struct Declared {
    QStringList names;
    const char* description;
    const char* valueName; // empty: the option takes no value
    bool carriedOut;       // false: the run refuses it rather than ignore it
};

// The framework's options first, then the two of this installer.
const QList<Declared>& declared() {
    static const QList<Declared> table{
        {{"v", "version"}, "Displays version information.", "", true},
        {{"verbose"}, "Verbose mode. Prints out more information. Adding -%1 more than once increases verbosity.", "",
         true},
        {{"su", "start-updater"}, "Start application in updater mode.", "", false},
        {{"sm", "start-package-manager"}, "Start application in package manager mode.", "", false},
        {{"sr", "start-uninstaller"}, "Start application in uninstaller mode.", "", true},
        {{"t", "root"}, "[CLI] Set installation root directory.", "directory", false},
        {{"oi", "offline-installer-name"}, "Set the name of the generated offline installer.", "filename", false},
        {{"nd", "no-default-installations"}, "Deselects components that are marked as default.", "", false},
        {{"ns", "no-size-checking"}, "Disable checking of free space for installation target.", "", true},
        {{"am", "accept-messages"}, "[CLI] Accepts all message queries without user input.", "", false},
        {{"rm", "reject-messages"}, "[CLI] Rejects all message queries without user input.", "", false},
        {{"aa", "auto-answer"}, "[CLI] Automatically answers the message queries with the message identifier and "
                                "button value.", "identifier=value", false},
        {{"da", "default-answer"}, "[CLI] Automatically answers to message queries with their default values.", "",
         false},
        {{"al", "accept-licenses"}, "[CLI] Accepts all licenses without user input.", "", false},
        {{"file-query"}, "[CLI] Answers the file dialog queries with the query identifier and file path.",
         "identifier=value", false},
        {{"c", "confirm-command"}, "[CLI] Confirms starting of installation, update or removal of components without "
                                   "user input.", "", false},
        {{"S", "s", "silent"}, "Silent mode.", "", true},
        {{"destination", "D", "d"}, "Specify the installation destination.", "destination", true},
    };
    return table;
}

// The help marks the options a run refuses, so that nobody has to try them to find out.
QString described(const Declared& option) {
    QString text = QString::fromUtf8(option.description);
    if (text.contains(QLatin1String("%1")))
        text = text.arg(QStringLiteral("verbose"));
    return option.carriedOut ? text : text + QStringLiteral(" (not implemented by this installer)");
}

} // namespace

void declareOptions(QCommandLineParser& parser) {
    parser.addHelpOption();
    for (const Declared& option : declared())
        parser.addOption(QCommandLineOption(option.names, described(option), QString::fromUtf8(option.valueName)));
    parser.addPositionalArgument(QStringLiteral("Command"), QStringLiteral("Command to be run by the installer."),
                                 QStringLiteral("command"));
    parser.addPositionalArgument(QStringLiteral("Args"), QStringLiteral("Extra arguments for the command."),
                                 QStringLiteral("<args>"));
    parser.addPositionalArgument(QStringLiteral("InstallerValue"),
                                 QStringLiteral("Key=value pairs set as installer values."),
                                 QStringLiteral("<key=value>"));
}

bool isMaintenanceToolName(const QString& fileName) {
    static const QString base = QStringLiteral("maintenancetool");
    return fileName == base || fileName.startsWith(base + QLatin1Char('.'));
}

StartRequest readCommandLine(QCommandLineParser& parser, const QStringList& arguments) {
    StartRequest request;
    const bool maintenanceTool = !arguments.isEmpty() && isMaintenanceToolName(QFileInfo(arguments.first()).fileName());
    if (maintenanceTool)
        request.program = QStringLiteral("maintenancetool");
    if (!parser.parse(arguments)) {
        request.message = parser.errorText();
        return request;
    }
    request.ok = true;
    request.help = parser.isSet(QStringLiteral("help"));
    request.version = parser.isSet(QStringLiteral("version"));
    request.verbose = parser.isSet(QStringLiteral("verbose"));
    request.uninstaller = maintenanceTool || parser.isSet(QStringLiteral("start-uninstaller"));
    for (const Declared& option : declared())
        if (!option.carriedOut && parser.isSet(option.names.first()))
            request.notCarriedOut << option.names.last();
    for (const QString& argument : parser.positionalArguments()) {
        const int equals = argument.indexOf(QLatin1Char('='));
        if (equals > 0)
            request.values.insert(argument.left(equals), argument.mid(equals + 1));
        else
            request.notCarriedOut << argument;
    }
    request.values.insert(QStringLiteral("SilentInstall"),
                          parser.isSet(QStringLiteral("silent")) ? QStringLiteral("true") : QStringLiteral("false"));
    if (parser.isSet(QStringLiteral("destination"))) {
        const QString destination = parser.value(QStringLiteral("destination"));
        // An empty one would fall back to the default folder, which nobody asked for.
        if (destination.trimmed().isEmpty()) {
            request.ok = false;
            request.message = request.program + QStringLiteral(": the destination is empty; give the folder to install into");
            return request;
        }
        request.values.insert(QStringLiteral("CustomTargetDir"), destination);
    }
    return request;
}

} // namespace norvane::installer
