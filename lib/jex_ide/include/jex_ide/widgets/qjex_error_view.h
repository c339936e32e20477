#pragma once

// The IDE's error list: a sink of the log from its construction to its destruction that lists
// the errors and warnings of the runtime's and the IDE's records. The log calls `write` on
// whatever thread logs, under its lock; `write` only copies the record into a lock-free ring,
// which the GUI thread empties on a timer into the tree, so a logging thread never waits for
// the GUI and never touches a widget. A record the ring has no room for is counted and the
// count shown in the tool bar. The tool bar clears the list, steps to the previous or next row
// and shows or hides warnings and errors; opening a row, or stepping to it, emits its file,
// line and index.

#include <jex_ide/widgets/log_record_ring.h>

#include <jexrt/widgets/filter_tree_widget.h>

#include <jex/logging/log.h>

#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QToolBar;

namespace jex::objects::ide {

class QJEXErrorView : public QWidget, public ILogger {
    Q_OBJECT

public:
    // The columns of a row; the last, hidden, holds "E" or "W" for the filter.
    enum Column { IconColumn, CodeColumn, DescriptionColumn, FileColumn, LineColumn, IndexColumn, KindColumn };
    // The records the ring holds before a logging thread's records are dropped.
    static constexpr std::size_t kRingCapacity = 65536;

    explicit QJEXErrorView(QWidget* parent = nullptr);
    // Leaves the log first: no write runs or starts once it has.
    ~QJEXErrorView() override;

    // --- ILogger, any thread ---
    bool isWritable(LogLevel level, LogType type) const override;
    void write(std::chrono::steady_clock::time_point time, LogLevel level, LogType type, const QString& text,
               const std::vector<void*>* stack) override;
    void flush() override {}
    bool canOutputCriticalLog() const override { return false; }

    // Removes the rows whose file is the one named, by URL or by local path: also those of the
    // records logged before the call that still wait to be shown, never those logged after it.
    void removeRowsOfFile(const QString& file);
    // Makes the file's first error row current and shows its place as a double click does;
    // false when the list has none.
    bool goToFirstError(const QString& file);

    QFilterTreeWidget& tree() { return mTree; }
    QToolBar* toolBar() const { return mToolBar; }
    // The records the ring could not take, over the view's life.
    std::uint64_t droppedCount() const { return mDropped; }

signals:
    void itemDoubleClicked(QString url, int line, int index);
    void itemCountChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void performOnClear();
    void performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int column);
    void performOnPrevious();
    void performOnNext();
    void performOnFilterChange();

private:
    // Whether a row is of the file; empty for a file that names none.
    static std::function<bool(const QFilterTreeWidgetItem*)> rowsOfFile(const QString& file);
    // Makes rows of what the ring holds, for at most a frame's share of time, and hands them
    // to the tree.
    void drain();
    // Makes the rows of the records the ring holds, for at most the budget (0: all of them).
    void takeRecords(qint64 budgetNs);
    void step(bool forward);

    QToolBar* mToolBar;
    QFilterTreeWidget mTree;
    QPointer<QAction> mWarningsAction;
    QPointer<QAction> mErrorsAction;
    // Shown once a record was dropped, with the count.
    QPointer<QLabel> mDroppedLabel;
    QPointer<QAction> mDroppedAction;
    QIcon mErrorIcon;
    QIcon mWarningIcon;
    QTimer mDrainTimer;
    // Rows made from the ring, not yet in the tree, and when the tree last took rows.
    QList<QFilterTreeWidgetItem*> mPending;
    QElapsedTimer mSinceInsert;
    qint64 mInsertGapMs = 0;
    std::uint64_t mDropped = 0;
    LogRecordRing mRing{kRingCapacity};
};

} // namespace jex::objects::ide
