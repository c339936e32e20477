#include "archiver.h"

#include <jex/logging/log.h>
#include <jex/logging/loggers.h>

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);

    // The console shows the bare messages of Info and above; Debug entries (the parameters,
    // start and end marks) stay out of it.
    QFile console;
    console.open(stdout, QIODevice::WriteOnly);
    jex::StreamLogger sink(console, false,
                           [](jex::LogLevel level, jex::LogType) { return level >= jex::LogLevel::Info; });
    jex::Log::addLogger(&sink);
    jex::Log::setLogLevel(jex::LogLevel::Info);

    const int code = jex::vesk::runArchiver(QCoreApplication::arguments());

    jex::Log::removeLogger(&sink);
    return code;
}
