#pragma once

// Python's csv module as the peer that reads a sheet's tab-separated text: the rows it finds,
// as JSON.

#include "support/process.h"

#include <QProcess>
#include <QString>

namespace jex::test {

inline ProgramRun pythonCsvRows(const QString& text) {
    QProcess python;
    return runProgram(python, QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import csv, io, json, sys\n"
                                      "print(json.dumps(list(csv.reader(io.StringIO(sys.argv[1], newline=''), "
                                      "dialect='excel-tab'))))"),
                       text});
}

} // namespace jex::test
