#pragma once

// LibreOffice Calc (headless soffice) converting a book to another format, beside the CSV
// conversion of calc_peer.h: one profile in the test's folder, one locale.

#include "calc_peer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace jex::test {

// The book converted to the format `target` names ("xls", "xlsx", "csv:..."), into `folder`.
inline ProgramRun convertedByCalc(const QString& soffice, const QTemporaryDir& folder, const QString& book,
                                  const QString& target) {
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    calc.setProcessEnvironment(environment);
    return runProgram(calc, soffice,
                      {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"),
                       folder.path(), book},
                      std::chrono::minutes(2));
}

// The CSV filter that writes every sheet (to "<book>-<sheet>.csv"), texts quoted, cells as shown.
inline const QString kCalcCsvAllSheets =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,true,false,false,-1");

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace jex::test
