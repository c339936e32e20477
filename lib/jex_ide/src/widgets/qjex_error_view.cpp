// The error list's widget: its tool bar and tree, the log sink's ring, and the GUI thread's
// side that turns records into rows.

#include <jex_ide/widgets/qjex_error_view.h>

#include <jex_ide/widgets/error_record_parser.h>

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace jex::objects::ide {

namespace {

// How often the GUI thread looks into the ring, and how long one look may keep it.
constexpr int kErrorViewDrainIntervalMs = 10;
constexpr qint64 kErrorViewDrainBudgetNs = 6'000'000;

// Line and index sit right in their cells, centred vertically.
constexpr int kErrorViewNumberAlignment = int(Qt::AlignRight | Qt::AlignCenter);

const char kErrorViewStyleSheet[] =
    "QTreeView::item {border: 1px solid #d9d9d9;border-top-color: transparent;border-bottom-color: "
    "transparent;border-left-color: transparent;}QTreeView::item:hover {background: solid #e5f3ff;color: "
    "black;}QTreeView::item:selected {border: 1px solid #89caff;color: black;}QTreeView::item:selected:active "
    "{background: solid #80cce8ff;}QTreeView::item:selected:!active {background: solid #d9d9d9;}";

const QString kErrorViewAllKinds = QStringLiteral("[E|W]");

} // namespace

QJEXErrorView::QJEXErrorView(QWidget* parent) : QWidget(parent), mTree(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mToolBar = new QToolBar(this);
    layout->addWidget(mToolBar);
    layout->addWidget(&mTree);

    QStyle* style = QApplication::style();
    mErrorIcon = style->standardIcon(QStyle::SP_BrowserStop);
    mWarningIcon = style->standardIcon(QStyle::SP_MessageBoxWarning);

    connect(mToolBar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/outputview/clear.png")), tr("Clear")),
            &QAction::triggered, this, &QJEXErrorView::performOnClear);
    connect(mToolBar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/errorview/jump_prev.png")),
                                tr("Previous Item")),
            &QAction::triggered, this, &QJEXErrorView::performOnPrevious);
    connect(mToolBar->addAction(QIcon(QStringLiteral(":/internal/rt/designer/errorview/jump_next.png")),
                                tr("Next Item")),
            &QAction::triggered, this, &QJEXErrorView::performOnNext);
    mWarningsAction = mToolBar->addAction(style->standardIcon(QStyle::SP_MessageBoxWarning), tr("Show Warnings"));
    mErrorsAction = mToolBar->addAction(style->standardIcon(QStyle::SP_MessageBoxCritical), tr("Show Errors"));
    for (QAction* action : {mWarningsAction.data(), mErrorsAction.data()}) {
        action->setCheckable(true);
        action->setChecked(true);
        connect(action, &QAction::toggled, this, &QJEXErrorView::performOnFilterChange);
    }
    mDroppedLabel = new QLabel(mToolBar);
    mDroppedAction = mToolBar->addWidget(mDroppedLabel);
    mDroppedAction->setVisible(false);

    mTree.setAlternatingRowColors(true);
    mTree.setColumnCount(7);
    mTree.setIndentation(0);
    mTree.setAllColumnsShowFocus(true);
    mTree.setFilterKeyColumn(KindColumn);
    mTree.setFilterRegExp(kErrorViewAllKinds);
    mTree.setStyleSheet(QString::fromLatin1(kErrorViewStyleSheet));
    mTree.setHeaderLabels({QString(), tr("Code"), tr("Description"), tr("File"), tr("Line"), tr("Index")});
    mTree.headerItem()->setTextAlignment(LineColumn, kErrorViewNumberAlignment);
    mTree.headerItem()->setTextAlignment(IndexColumn, kErrorViewNumberAlignment);
    // The style's minimum section would widen the icon column.
    mTree.header()->setMinimumSectionSize(16);
    const int widths[] = {32, 100, 340, 340, 48, 48};
    for (int column = IconColumn; column <= IndexColumn; ++column)
        mTree.setColumnWidth(column, widths[column]);
    // A long URL keeps its file name in view.
    mTree.setTextElideMode(Qt::ElideMiddle);
    mTree.setColumnHidden(KindColumn, true);
    // The list has no context menu of its own, nor does its request reach the parent's.
    mTree.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&mTree, &QFilterTreeWidget::itemDoubleClicked, this, &QJEXErrorView::performOnItemDoubleClicked);

    connect(&mDrainTimer, &QTimer::timeout, this, &QJEXErrorView::drain);
    mDrainTimer.start(kErrorViewDrainIntervalMs);
    Log::addLogger(this);
}

QJEXErrorView::~QJEXErrorView() {
    // The log calls write only under its lock, which removing takes: after this no logging
    // thread is inside write or can enter it, and the ring may go.
    Log::removeLogger(this);
    qDeleteAll(mPending);
}

bool QJEXErrorView::isWritable(LogLevel, LogType type) const {
    return type == LogType::Runtime || type == LogType::Ide;
}

void QJEXErrorView::write(std::chrono::steady_clock::time_point, LogLevel level, LogType type, const QString& text,
                          const std::vector<void*>*) {
    mRing.push(level, type, text);
}

void QJEXErrorView::drain() {
    takeRecords(kErrorViewDrainBudgetNs);
    if (const std::uint64_t dropped = mRing.takeDropped()) {
        mDropped += dropped;
        mDroppedLabel->setText(tr("%1 record(s) dropped").arg(mDropped));
        mDroppedAction->setVisible(true);
    }
    // The tree lays out all its rows again after each insertion: a long list takes its new
    // rows in fewer, larger batches, so that laying out stays a small share of the time.
    if (mPending.isEmpty() || (mSinceInsert.isValid() && mSinceInsert.elapsed() < mInsertGapMs))
        return;
    QElapsedTimer cost;
    cost.start();
    mTree.addTopLevelItems(mPending);
    mPending.clear();
    mTree.scrollToBottom();
    mInsertGapMs = std::max<qint64>(kErrorViewDrainIntervalMs, 4 * cost.elapsed());
    mSinceInsert.start();
    emit itemCountChanged();
}

void QJEXErrorView::takeRecords(qint64 budgetNs) {
    QElapsedTimer clock;
    clock.start();
    LogRecord record;
    int taken = 0;
    while (mRing.pop(record)) {
        const ErrorRecordFields fields = parseErrorRecord(record.type, record.text);
        if (fields.row) {
            const bool error = record.level == LogLevel::Error;
            const auto number = [](const std::optional<int>& n) { return n ? QString::number(*n) : QString(); };
            auto* row = new QFilterTreeWidgetItem(
                QStringList{QString(), fields.code, fields.text, fields.url, number(fields.line), number(fields.index),
                            error ? QStringLiteral("E") : QStringLiteral("W")},
                0);
            row->setIcon(IconColumn, error ? mErrorIcon : mWarningIcon);
            row->setTextAlignment(LineColumn, kErrorViewNumberAlignment);
            row->setTextAlignment(IndexColumn, kErrorViewNumberAlignment);
            mPending.append(row);
        }
        // A flood must not freeze the window: the rest waits for the next look.
        if (budgetNs > 0 && (++taken & 63) == 0 && clock.nsecsElapsed() > budgetNs)
            break;
    }
}

void QJEXErrorView::performOnClear() {
    // Rows still waiting were logged before the click: they go too.
    qDeleteAll(mPending);
    mPending.clear();
    mTree.clear();
    emit itemCountChanged();
}

// The description gives way to the file, line and index as far as it can still be read: in a
// narrow pane the file column is in view too.
void QJEXErrorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    constexpr int kFixed = 32 + 100 + 48 + 48;
    constexpr int kFile = 260;
    mTree.setColumnWidth(DescriptionColumn, std::clamp(width() - kFixed - kFile, 120, 340));
}

// A row names its file as the compiler or the stack gave it: a URL or a local path.
std::function<bool(const QFilterTreeWidgetItem*)> QJEXErrorView::rowsOfFile(const QString& file) {
    const auto local = [](const QString& text) {
        const QUrl url(text);
        return url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QDir::cleanPath(text);
    };
    const QString wanted = local(file);
    if (file.isEmpty() || wanted.isEmpty())
        return {};
    return [file, wanted, local](const QFilterTreeWidgetItem* row) {
        const QString named = row->text(FileColumn);
        return named == file || local(named) == wanted;
    };
}

bool QJEXErrorView::goToFirstError(const QString& file) {
    const auto ofFile = rowsOfFile(file);
    if (!ofFile)
        return false;
    // The failure was logged just now: its row is listed at once, not at the next look.
    const auto firstError = [this, &ofFile]() -> QFilterTreeWidgetItem* {
        takeRecords(0);
        if (!mPending.isEmpty()) {
            mTree.addTopLevelItems(mPending);
            mPending.clear();
            emit itemCountChanged();
        }
        for (int i = 0; i < mTree.topLevelItemCount(); ++i) {
            QFilterTreeWidgetItem* row = mTree.topLevelItem(i);
            if (row->text(KindColumn) == QLatin1String("E") && ofFile(row))
                return row;
        }
        return nullptr;
    };
    QFilterTreeWidgetItem* row = firstError();
    if (!row)
        return false;
    // Showing its place opens a file that is not open, whose first build lists the error anew.
    performOnItemDoubleClicked(row, IconColumn);
    if (QFilterTreeWidgetItem* listed = firstError()) {
        mTree.setCurrentItem(listed);
        mTree.scrollToItem(listed);
    }
    // The row is pointed at where it can be seen: the pane, open behind another pane of its
    // dock area (the Output pane in front), comes to the front. A pane closed stays closed.
    for (QWidget* holder = parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto* dock = qobject_cast<QDockWidget*>(holder)) {
            if (dock->toggleViewAction()->isChecked())
                dock->raise();
            break;
        }
    }
    return true;
}

void QJEXErrorView::removeRowsOfFile(const QString& file) {
    const auto ofFile = rowsOfFile(file);
    if (!ofFile)
        return;
    // Every record logged before now is of the file as it was: rows logged after it stay.
    takeRecords(0);
    for (auto it = mPending.begin(); it != mPending.end();) {
        if (ofFile(*it)) {
            delete *it;
            it = mPending.erase(it);
        } else {
            ++it;
        }
    }
    bool removed = false;
    for (int i = mTree.topLevelItemCount() - 1; i >= 0; --i) {
        if (ofFile(mTree.topLevelItem(i))) {
            delete mTree.takeTopLevelItem(i);
            removed = true;
        }
    }
    if (removed)
        emit itemCountChanged();
}

void QJEXErrorView::performOnItemDoubleClicked(QFilterTreeWidgetItem* item, int) {
    if (!item)
        return;
    emit itemDoubleClicked(item->text(FileColumn), item->text(LineColumn).toInt(), item->text(IndexColumn).toInt());
}

void QJEXErrorView::step(bool forward) {
    QFilterTreeWidgetItem* current = mTree.currentItem();
    QFilterTreeWidgetItemIterator it(current ? current : mTree.invisibleRootItem());
    if (forward)
        ++it;
    else
        --it;
    if (QFilterTreeWidgetItem* item = *it) {
        mTree.setCurrentItem(item);
        performOnItemDoubleClicked(item, IconColumn);
    }
}

void QJEXErrorView::performOnPrevious() { step(false); }

void QJEXErrorView::performOnNext() { step(true); }

void QJEXErrorView::performOnFilterChange() {
    const bool warnings = mWarningsAction && mWarningsAction->isChecked();
    const bool errors = mErrorsAction && mErrorsAction->isChecked();
    // A blank matches no row: with both off the list shows nothing.
    mTree.setFilterRegExp(warnings && errors ? kErrorViewAllKinds
                          : warnings         ? QStringLiteral("W")
                          : errors           ? QStringLiteral("E")
                                             : QStringLiteral(" "));
}

} // namespace jex::objects::ide
