#pragma once

// Shared helpers of the archiver tests: the application object, a recording log sink and
// project trees on disk.

#include <jex/logging/log.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace jex::vesk::testing {

// The parser and QProcess want an application object; one lives for the whole test program.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "vesk_test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = new QCoreApplication(argc, argv);
    }
    void TearDown() override {
        delete app;
        app = nullptr;
    }

private:
    QCoreApplication* app = nullptr;
};

struct LoggedLine {
    LogLevel level;
    LogType type;
    QString text;
};

// Records every entry while it lives; opens the log down to Debug so the parameter lines
// show too.
class LogRecorder : public ILogger {
public:
    LogRecorder() {
        Log::addLogger(this);
        Log::setLogLevel(LogLevel::Debug);
    }
    ~LogRecorder() override {
        Log::removeLogger(this);
        Log::setLogLevel(LogLevel::Silent);
    }

    bool isWritable(LogLevel, LogType) const override { return true; }
    void write(std::chrono::steady_clock::time_point, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>*) override {
        lines.push_back({level, type, text});
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    bool has(LogLevel level, const QString& text) const {
        for (const LoggedLine& line : lines) {
            if (line.level == level && line.text == text)
                return true;
        }
        return false;
    }
    bool mentions(const QString& part) const {
        for (const LoggedLine& line : lines) {
            if (line.text.contains(part))
                return true;
        }
        return false;
    }

    std::vector<LoggedLine> lines;
};

using Tree = std::map<QString, QByteArray>;  // relative path -> contents

inline void writeTree(const QString& root, const Tree& tree) {
    for (const auto& [path, bytes] : tree) {
        const QFileInfo info(QDir(root).filePath(path));
        ASSERT_TRUE(QDir().mkpath(info.path())) << info.path().toStdString();
        QFile file(info.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << info.filePath().toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
}

// Every file below the root, hidden ones included, by relative path.
inline Tree readTree(const QString& root) {
    Tree tree;
    const QDir base(root);
    std::vector<QString> pending{root};
    while (!pending.empty()) {
        const QDir dir(pending.back());
        pending.pop_back();
        const auto entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir()) {
                pending.push_back(entry.filePath());
            } else {
                QFile file(entry.filePath());
                file.open(QIODevice::ReadOnly);
                tree[base.relativeFilePath(entry.filePath())] = file.readAll();
            }
        }
    }
    return tree;
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace jex::vesk::testing
