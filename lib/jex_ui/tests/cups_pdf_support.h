#pragma once

// Printing checks on a cups-pdf queue: the queue's name, and the PDF file it writes for a job,
// waited for through a watcher on its folder with a deadline, never by sleeping.

#include <QDir>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QPrinterInfo>
#include <QProcess>
#include <QString>
#include <QTimer>

namespace jex::test {

// A cups-pdf queue writes each job to ~/PDF under its title; the test waits for the file
// through a watcher on that folder, with a deadline, and reads it with pdftotext.
inline QString cupsPdfPrinter() {
    for (const QPrinterInfo& printer : QPrinterInfo::availablePrinters()) {
        if (printer.makeAndModel().contains(QStringLiteral("CUPS-PDF"), Qt::CaseInsensitive))
            return printer.printerName();
    }
    return QString();
}

// The file cups-pdf writes under the job's title, once it is complete; empty when none came
// before the deadline.
inline QString waitForPrintedFile(const QDir& folder, const QString& prefix) {
    QString found;
    const auto look = [&] {
        for (const QString& name : folder.entryList({prefix + QStringLiteral("*.pdf")}, QDir::Files)) {
            QProcess pdfinfo;
            pdfinfo.start(QStringLiteral("pdfinfo"), {folder.filePath(name)});
            if (pdfinfo.waitForFinished(10000) && pdfinfo.exitCode() == 0) {
                found = folder.filePath(name);
                return true;
            }
        }
        return false;
    };
    if (look())
        return found;
    QEventLoop loop;
    QFileSystemWatcher watcher({folder.path()});
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (look())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        look();
        loop.quit();
    });
    deadline.start(30000);
    loop.exec();
    return found;
}

// The text pdftotext reads from a PDF file; empty when it cannot.
inline QString pdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace jex::test
