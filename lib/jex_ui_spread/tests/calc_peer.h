#pragma once

// LibreOffice Calc (headless soffice) as a peer: a workbook converted to CSV next to it, with a
// profile of its own in the same folder and one locale, so that Calc writes "." numbers.

#include "support/process.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>

namespace jex::test {

// Empty when LibreOffice is not installed.
inline QString sofficeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// `filter` is the CSV filter's option list (separator, quote, charset, first line, ...);
// `textFilter`, when given, the options with which Calc reads `book` as delimited text.
inline ProgramRun convertedToCsv(const QString& soffice, const QTemporaryDir& folder, const QString& book,
                                 const QString& filter, const QString& textFilter = QString()) {
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    calc.setProcessEnvironment(environment);
    QStringList arguments = {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                             QStringLiteral("--headless")};
    if (!textFilter.isEmpty())
        arguments << QStringLiteral("--infilter=Text - txt - csv (StarCalc):") + textFilter;
    arguments << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):") + filter
              << QStringLiteral("--outdir") << folder.path() << book;
    return runProgram(calc, soffice, arguments, std::chrono::minutes(2));
}

} // namespace jex::test
