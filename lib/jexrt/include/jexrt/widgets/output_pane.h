#pragma once

// The main window's "Output" pane: a sink of the log that shows every line it accepts in
// colour in a read-only view. In a process with a debug port it takes every category but the
// IDE's, as full log lines; in the IDE only the scripts' debug output and the archive's
// messages. Its tool bar clears the view, pauses the output and, where offered, opens the
// log level settings.

#include <jexrt/widgets/pane_font_config.h>

#include <jex/logging/log.h>

#include <QDockWidget>
#include <QPointer>

#include <atomic>
#include <mutex>

class QAction;
class QPlainTextEdit;

namespace jex {

class AppContext;

class OutputPane final : public QDockWidget, public ILogger, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    OutputPane(AppContext& context, const QString& title, bool offerLogLevels, QWidget* parent = nullptr);
    ~OutputPane() override;

    // Any thread, under the log's lock: the lines are appended later on the GUI thread.
    bool isWritable(LogLevel level, LogType type) const override;
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;
    void setPaused(bool paused);

    // The HTML of one accepted line; `fontFamily` is the view's.
    static QString lineHtml(LogLevel level, LogType type, const QString& text, const QString& fontFamily);

private:
    bool debugging() const;
    void rememberFontFamily();

    AppContext& mContext;
    QPointer<QPlainTextEdit> mView;
    QPointer<QAction> mPause;
    // Copies of the GUI's state for the logging threads.
    std::atomic<bool> mPaused{false};
    mutable std::mutex mFontMutex;
    QString mFontFamily;
};

} // namespace jex
