// The installer of Norvane KQ, and under the name "maintenancetool" the program that removes
// an installation.

#include "command_line.h"
#include "installer_run.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdlib>

int main(int argc, char** argv) {
    using namespace norvane::installer;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    declareOptions(parser);
    StartRequest request = readCommandLine(parser, arguments);
    // A silent run needs no screen: without one it draws nowhere.
    if (request.ok && request.values.value(QStringLiteral("SilentInstall")) == QLatin1String("true") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane KQ"));
    QApplication::setApplicationVersion(QStringLiteral(NORVANE_PRODUCT_VERSION));
    if (!request.ok) {
        QTextStream(stderr) << request.message << Qt::endl;
        return 1;
    }
    if (request.help)
        parser.showHelp(0);
    if (request.version)
        parser.showVersion();
    if (!request.notCarriedOut.isEmpty()) {
        QTextStream(stderr) << "installer: \"" << request.notCarriedOut.join(QStringLiteral("\", \""))
                            << "\" is not implemented by this installer" << Qt::endl;
        return 1;
    }
    return run(request);
}
