#pragma once

// Converter tests against real peers: bytes handed into a script as a ByteArray constructor,
// and the bytes a Python expression over them gives (Python's base64, zlib, hashlib, or a
// program it runs, such as openssl).

#include "support/process.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <string>

namespace jex::test {

// "new ByteArray(1, 2, 3)": a script expression holding the bytes.
inline std::string byteArrayOf(const QByteArray& bytes) {
    std::string expression = "new ByteArray(";
    for (int i = 0; i < bytes.size(); ++i)
        expression += (i ? ", " : "") + std::to_string(static_cast<unsigned char>(bytes[i]));
    return expression + ")";
}

// The bytes of a Python expression over `d`, the given data.
inline QByteArray pythonBytes(const char* expression, const QByteArray& data = QByteArray()) {
    QProcess process;
    const QString program = QStringLiteral(
                                "import sys, base64, zlib, hashlib, subprocess\n"
                                "d = bytes.fromhex(sys.argv[1])\n"
                                "sys.stdout.write((") +
                            QString::fromUtf8(expression) + QStringLiteral(").hex())\n");
    const ProgramRun run = runProgram(process, QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral("-c"), program, QString::fromLatin1(data.toHex())});
    EXPECT_EQ(run.code, 0) << expression << ": " << run.err.toStdString();
    return QByteArray::fromHex(run.out.toLatin1());
}

// What Python's ElementTree tells of the root `r` of a file holding the bytes: the printed
// value of `expression`, trimmed. For bytes too many for a program's argument.
inline std::string elementTreeOfFile(const QByteArray& bytes, const char* expression) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(bytes);
    file.close();
    QProcess python;
    const ProgramRun run = runProgram(python, QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral("-c"),
                                       QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                                      "r = E.parse(sys.argv[1]).getroot()\n"
                                                      "print(%1)\n")
                                           .arg(QString::fromUtf8(expression)),
                                       file.fileName()});
    EXPECT_EQ(run.code, 0) << expression << ": " << run.err.toStdString();
    return run.out.trimmed().toStdString();
}

} // namespace jex::test
