// jexexp: turns an error-definition file into the catalogue's header, source and message
// table. Runs at build time; messages go to standard error.
//
//   jexexp [--quiet] <definition file> <header output> <source output>
//
// The message table is written beside the source output, with the suffix ".csv".
// Exit status: 0 done, 1 the definitions were rejected or an output could not be written,
// 2 wrong arguments or an unreadable definition file.

#include <jexc/common/source_holder.h>
#include <jexc/jexexp/context.h>
#include <jexc/jexexp/parser.h>

#include <jex/logging/log.h>
#include <jex/logging/loggers.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int kRejected = 1;
constexpr int kUsage = 2;

void usage(QTextStream& err) {
    err << "usage: jexexp [--quiet] <definition file> <header output> <source output>\n"
           "  Writes the header and source of the error catalogue the definition file declares,\n"
           "  and the message table beside the source (its name with the suffix .csv).\n"
           "  --quiet  report errors only, not the outputs that changed\n";
}

// The definition file as text: UTF-8, with or without a byte-order mark. False, with the
// reason in `error`, when it cannot be read or is not valid UTF-8.
bool readDefinition(const QString& path, QString& text, QString& error) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read ") + path;
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("cannot read ") + path;
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QTextCodec::ConverterState state;
    text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0) {
        error = path + QStringLiteral(" is not UTF-8 text");
        return false;
    }
    return true;
}

int run(const QStringList& arguments, QTextStream& err) {
    QStringList paths = arguments;
    bool quiet = false;
    if (!paths.isEmpty() && paths.front() == QLatin1String("--quiet")) {
        quiet = true;
        paths.pop_front();
    }
    if (paths.size() == 1 && (paths.front() == QLatin1String("--help") || paths.front() == QLatin1String("-h"))) {
        usage(err);
        return 0;
    }
    if (paths.size() != 3) {
        usage(err);
        return kUsage;
    }

    QString text;
    QString error;
    if (!readDefinition(paths[0], text, error)) {
        err << "jexexp: " << error << '\n';
        return kUsage;
    }

    jex::Log::setLogLevel(quiet ? jex::LogLevel::Warning : jex::LogLevel::Info);
    const jex::compiler::common::SourceHolder source(QUrl::fromLocalFile(QFileInfo(paths[0]).absoluteFilePath()),
                                                     jex::string_t(std::move(text)));
    jex::compiler::jexexp::ast::Context context(source);
    jex::compiler::jexexp::Parser parser(context);
    if (!parser.parse() || !context.format(paths[0], paths[1], paths[2]))
        return kRejected;
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QFile errFile;
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream err(&errFile);

    // The compiler reports through the log; plain lines on standard error.
    jex::StreamLogger logger(errFile, false);
    jex::Log::addLogger(&logger);
    const int status = run(QCoreApplication::arguments().mid(1), err);
    err.flush();
    jex::Log::removeLogger(&logger);
    return status;
}
