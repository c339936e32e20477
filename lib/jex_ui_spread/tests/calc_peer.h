#pragma once

// LibreOffice Calc (headless soffice) as a peer: a workbook converted to CSV next to it, with a
// profile of its own in the same folder and one locale, so that Calc writes "." numbers.

#include "support/process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace jex::test {

// Empty when LibreOffice is not installed.
inline QString sofficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// `filter` is the CSV filter's option list (separator, quote, charset, first line, ...).
inline ProgramRun convertedToCsv(const QString& soffice, const QTemporaryDir& folder, const QString& book,
                                 const QString& filter) {
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    calc.setProcessEnvironment(environment);
    return runProgram(calc, soffice,
                      {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       QStringLiteral("csv:Text - txt - csv (StarCalc):") + filter, QStringLiteral("--outdir"),
                       folder.path(), book},
                      std::chrono::minutes(2));
}

} // namespace jex::test
