#pragma once

// The installer's command line: the options it declares, in their order, and what the start
// makes of them: the installer values of the silent mode and the destination, values given as
// key=value, and the uninstaller mode of a program named as the maintenance tool.

#include <QCommandLineParser>
#include <QHash>
#include <QString>
#include <QStringList>

namespace norvane::installer {

struct StartRequest {
    bool ok = false;           // false: `message` says what is wrong with the command line
    QString message;
    bool help = false;
    bool version = false;
    bool verbose = false;
    bool uninstaller = false;
    // The name the program's lines begin with: its own, the maintenance tool's or the installer's.
    QString program = QStringLiteral("installer");
    QHash<QString, QString> values; // installer values set at start-up
    // Options that are declared, set, and not carried out by this installer.
    QStringList notCarriedOut;
};

// Declares the options on the parser, in their order.
void declareOptions(QCommandLineParser& parser);
// `arguments` includes the program's path first.
StartRequest readCommandLine(QCommandLineParser& parser, const QStringList& arguments);
// Whether a program of this file name starts as the maintenance tool.
bool isMaintenanceToolName(const QString& fileName);

} // namespace norvane::installer
