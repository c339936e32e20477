#pragma once

// The main window's "Output" pane: a sink of the log that shows every line it accepts in
// colour in a read-only view. In a process with a debug port it takes every category but the
// IDE's, as full log lines; in the IDE only the scripts' debug output and the archive's
// messages. Its tool bar clears the view, pauses the output and, where offered, opens the
// log level settings.
//
// A program may print far faster than a view can show: the lines wait for the GUI thread in
// a bounded list and are appended there in turns of a few milliseconds, so that the thread
// goes on with its other work (the debugger's connection, input) between them. When more
// wait than the bound, the oldest waiting ones are left out and a line says how many; the
// view keeps the newest `kMaxShownLines` lines and `kMaxShownChars` characters.

#include <jexrt/widgets/pane_font_config.h>

#include <jex/logging/log.h>

#include <QColor>
#include <QDockWidget>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

class QAction;
class QPlainTextEdit;

namespace jex {

class AppContext;

class OutputPane final : public QDockWidget, public ILogger, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    static constexpr int kMaxShownLines = 100000;
    static constexpr int kMaxShownChars = 8000000;
    // A longer line (in characters, a surrogate pair being one) is shown cut, with the number
    // of characters left out.
    static constexpr int kMaxLineChars = 100000;
    // What may wait for the GUI thread, in lines and characters.
    static constexpr int kMaxWaitingLines = 50000;
    static constexpr qint64 kMaxWaitingChars = 4000000;
    // The longest turn of appending on the GUI thread, in milliseconds.
    static constexpr int kTurnMs = 20;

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

    // The colours of a line of that level and category; none for a level that has none.
    struct Colours {
        QColor foreground;
        QColor background;
    };
    static std::optional<Colours> coloursOf(LogLevel level, LogType type);

private:
    struct Waiting {
        QString text;
        LogLevel level;
        LogType type;
        // The lines of output it stands for: more than one for a count of lines left out.
        int lines;
    };

    bool debugging() const;
    // Appends what waits, for one turn at most; the rest goes in the next turn.
    void appendWaiting();
    void postAppend();
    // Drops the oldest lines beyond the view's bounds.
    void trimShown();

    AppContext& mContext;
    QPointer<QPlainTextEdit> mView;
    QPointer<QAction> mPause;
    // A copy of the GUI's state for the logging threads.
    std::atomic<bool> mPaused{false};

    std::mutex mWaitingMutex;
    std::deque<Waiting> mWaiting;
    qint64 mWaitingChars = 0;
    int mLeftOut = 0;
    std::atomic<bool> mAppendPosted{false};
};

} // namespace jex
