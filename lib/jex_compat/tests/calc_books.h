#pragma once

// LibreOffice Calc (headless soffice) converting a book to another format, beside the CSV
// conversion of calc_peer.h: one profile in the test's folder, one locale.

#include "calc_peer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace jex::test {

// The book converted to the format `target` names ("xls", "xlsx", "csv:..."), into `folder`;
// read with the import filter `inputFilter` names where one is given.
inline ProgramRun convertedByCalc(const QString& soffice, const QTemporaryDir& folder, const QString& book,
                                  const QString& target, const QString& inputFilter = QString()) {
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    calc.setProcessEnvironment(environment);
    QStringList arguments{QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("profile")),
                          QStringLiteral("--headless")};
    if (!inputFilter.isEmpty())
        arguments << QStringLiteral("--infilter=") + inputFilter;
    arguments << QStringLiteral("--convert-to") << target << QStringLiteral("--outdir") << folder.path() << book;
    return runProgram(calc, soffice, arguments, std::chrono::minutes(2));
}

// The CSV filter that writes every sheet (to "<book>-<sheet>.csv"), texts quoted, cells as shown.
inline const QString kCalcCsvAllSheets =
    QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,true,false,false,-1");

// The bytes written to a file of that name in the folder; its path.
inline QString savedIn(const QTemporaryDir& folder, const QByteArray& bytes, const QString& name) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace jex::test
