#pragma once

// For tests of the IDE's documents: answering the questions they ask, and their files' bytes.

#include "message_box_hook.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace jex::test {

// Answers every question box that opens while `run` runs (with Ok where the answer is not
// offered) and cancels every file dialog; the texts of the boxes, and "<file dialog>" for each
// dialog.
inline QStringList answering(QMessageBox::StandardButton answer, const std::function<void()>& run) {
    QStringList asked;
    const MessageBoxHook boxes([&asked, answer](QMessageBox& box) {
        asked << box.text();
        return int(box.button(answer) ? answer : QMessageBox::Ok);
    });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&asked] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            asked << QStringLiteral("<file dialog>");
            dialog->reject();
        }
    });
    timer.start(0);
    run();
    return asked;
}

inline bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace jex::test
