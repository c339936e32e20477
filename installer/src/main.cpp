// The installer of Norvane KQ, and under the name "maintenancetool" the program that removes
// an installation.

#include "command_line.h"
#include "installer_run.h"

#include <jex/platform/runtime_folder.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdlib>

int main(int argc, char** argv) {
    using namespace norvane::installer;
    jex::provideRuntimeFolder();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    declareOptions(parser);
    StartRequest request = readCommandLine(parser, arguments);
    const bool silent = request.values.value(QStringLiteral("SilentInstall")) == QLatin1String("true");
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // Answers about the command line need no screen.
    if (!request.ok || request.help || request.version || !request.notCarriedOut.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Norvane KQ"));
        QCoreApplication::setApplicationVersion(QStringLiteral(NORVANE_PRODUCT_VERSION));
        if (!request.ok) {
            QTextStream(stderr) << request.message << Qt::endl;
            return 1;
        }
        if (request.help)
            parser.showHelp(0);
        if (request.version)
            parser.showVersion();
        QTextStream(stderr) << request.program << ": \"" << request.notCarriedOut.join(QStringLiteral("\", \""))
                            << "\" is not implemented by this installer" << Qt::endl;
        return 1;
    }
    if (!display) {
        // A silent run draws nowhere; the wizard needs a screen to be seen on.
        if (!silent) {
            QTextStream(stderr) << request.program
                                << ": the installation wizard needs a display; --silent installs without one" << Qt::endl;
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norvane KQ"));
    QApplication::setApplicationVersion(QStringLiteral(NORVANE_PRODUCT_VERSION));
    return run(request);
}
