#pragma once

// Workbooks against openpyxl (Debian's /usr/bin/python3): a Python script reads the file we
// wrote ("src") or writes one for us ("dst"), and prints what it saw; "rewrite" changes the
// parts of a file it made.

#include "support/process.h"

#include <jex_core/extras/excel_document.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace jex::test {

struct PeerRun {
    QString out;     // what the script printed
    QByteArray file; // what it wrote to dst
};

// Runs the script with `src` naming a file that holds `input` and `dst` a file to write.
inline PeerRun openpyxl(const std::string& script, const QByteArray& input = QByteArray()) {
    QTemporaryDir folder;
    const QString src = folder.filePath(QStringLiteral("in.xlsx"));
    const QString dst = folder.filePath(QStringLiteral("out.xlsx"));
    QFile in(src);
    in.open(QIODevice::WriteOnly);
    in.write(input);
    in.close();
    // rewrite(path, change): the file's parts as a dict of name to bytes, changed in place.
    const QString program =
        QStringLiteral("import sys, zipfile, re, openpyxl\nsrc, dst = sys.argv[1], sys.argv[2]\n"
                       "def rewrite(path, change):\n"
                       "    z = zipfile.ZipFile(path); parts = {n: z.read(n) for n in z.namelist()}; z.close()\n"
                       "    change(parts)\n"
                       "    z = zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED)\n"
                       "    [z.writestr(n, b) for n, b in parts.items()]; z.close()\n") +
        QString::fromStdString(script);
    QProcess process;
    const ProgramRun run = runProgram(process, QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), program, src, dst});
    EXPECT_EQ(run.code, 0) << script << "\n" << run.err.toStdString();
    PeerRun result;
    result.out = run.out.trimmed();
    QFile out(dst);
    if (out.open(QIODevice::ReadOnly))
        result.file = out.readAll();
    return result;
}

inline QByteArray savedBytes(objects::core::ExcelDocument& document) {
    QBuffer buffer;
    EXPECT_TRUE(document.save(buffer));
    return buffer.data();
}

inline void loadBytes(objects::core::ExcelDocument& document, const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    document.load(buffer);
}

} // namespace jex::test
