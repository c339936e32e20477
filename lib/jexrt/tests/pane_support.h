#pragma once

// What the tests of the IDE's tool panes share: a pane's tool action by its text, and the log
// entries of the application category that the panes write.

#include <jex/logging/log.h>

#include <QAction>
#include <QStringList>
#include <QToolBar>
#include <QWidget>

#include <mutex>

namespace jex::test {

// The tool action of that text in the pane's tool bars; null when there is none.
inline QAction* toolAction(QWidget& pane, const QString& text) {
    for (QToolBar* tools : pane.findChildren<QToolBar*>()) {
        for (QAction* action : tools->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

// The application category's entries, as "level text", while it lives.
class AppLog final : public ILogger {
public:
    AppLog() {
        Log::setLogLevel(LogType::App, LogLevel::Verbose);
        Log::addLogger(this);
    }
    ~AppLog() override { Log::removeLogger(this); }
    bool isWritable(LogLevel, LogType type) const override { return type == LogType::App; }
    void write(std::chrono::steady_clock::time_point, LogLevel level, LogType, const QString& text,
               const std::vector<void*>*) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines << QString::number(int(level)) + QLatin1Char(' ') + text;
    }
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }
    QStringList lines() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines;
    }

private:
    std::mutex mMutex;
    QStringList mLines;
};

} // namespace jex::test
