#include <jexrt/widgets/profiling_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/widgets/copyable_tree_widget.h>

#include <QAction>
#include <QComboBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex {

// The file's helpers are named apart: the library compiles its sources in batches.
namespace profile_list {

enum Column { Function, Count, Time, AvgTime, MaxTime, MinTime, ColumnCount };

// Microseconds as milliseconds with two decimals.
QString millis(double micros) {
    return QString::number(micros / 1000, 'f', 2);
}

QCopyableTreeWidget* makeList(QTabWidget& tabs, const QStringList& titles) {
    auto* list = new QCopyableTreeWidget(&tabs);
    list->setAlternatingRowColors(true);
    list->setColumnCount(ColumnCount);
    list->setHeaderLabels(titles);
    const int widths[] = {250, 64, 64, 64, 64, 64};
    for (int column = 0; column < ColumnCount; ++column)
        list->setColumnWidth(column, widths[column]);
    list->setIndentation(0);
    list->setAllColumnsShowFocus(true);
    list->setSortRole(Qt::UserRole);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = list->header();
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    QObject::connect(header, &QHeaderView::sortIndicatorChanged, list, &QCopyableTreeWidget::sortItems);
    return list;
}

// One row per key of the object: the record's count and times.
void fill(QCopyableTreeWidget* list, const QJsonObject& records) {
    if (!list)
        return;
    for (auto it = records.begin(); it != records.end(); ++it) {
        const QJsonObject record = it.value().toObject();
        const int count = record.value(QStringLiteral("count")).toInt();
        const double time = record.value(QStringLiteral("time")).toDouble();
        const double maxTime = record.value(QStringLiteral("maxTime")).toDouble();
        const double minTime = record.value(QStringLiteral("minTime")).toDouble();
        // A record with no calls has no average: 0, not the quotient's NaN.
        const double average = count != 0 ? time / count : 0.0;
        auto* row = new QFilterTreeWidgetItem(list);
        row->setText(Function, it.key());
        row->setData(Function, Qt::UserRole, it.key().toLower());
        row->setText(Count, QString::number(count));
        row->setData(Count, Qt::UserRole, count);
        const double times[] = {time, average, maxTime, minTime};
        for (int column = Time; column <= MinTime; ++column) {
            row->setText(column, millis(times[column - Time]));
            row->setData(column, Qt::UserRole, times[column - Time]);
        }
        for (int column = Count; column < ColumnCount; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace profile_list


ProfilingPane::ProfilingPane(AppContext& context, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    const pane_tools::Content content = pane_tools::makeContent(*this);
    auto* tabs = new QTabWidget(content.widget);
    tabs->setTabPosition(QTabWidget::South);
    tabs->setMovable(true);
    const QStringList titles{tr("Function"), tr("Count"), tr("Time"), tr("Avg time"), tr("Max time"), tr("Min time")};
    mInstanceList = profile_list::makeList(*tabs, titles);
    mClassList = profile_list::makeList(*tabs, titles);
    tabs->addTab(mInstanceList, tr("Instance"));
    tabs->addTab(mClassList, tr("Class"));

    QToolBar& tools = *content.tools;
    mPauseAction = pane_tools::addPause(tools, tr("Pause"), true);
    connect(mPauseAction.data(), &QAction::toggled, this, &ProfilingPane::onTogglePause);
    tools.addSeparator();
    QComboBox* search = pane_tools::addFilterBox(tools, tr("Search"));
    connect(search, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        for (QCopyableTreeWidget* list : {mInstanceList.data(), mClassList.data()}) {
            if (list)
                list->setFilter(text);
        }
    });
    content.layout->addWidget(tabs);

    connect(&mContext.debugConnection(), &DebugConnection::fireEvent, this, &ProfilingPane::onDebugEvent);
    content.widget->setStyleSheet(pane_tools::treeItemStyleSheet());
}

ProfilingPane::~ProfilingPane() = default;

void ProfilingPane::onTogglePause(bool checked) {
    mContext.debugConnection().enableProfiling(!checked);
}

void ProfilingPane::clearLists() {
    for (QCopyableTreeWidget* list : {mInstanceList.data(), mClassList.data()}) {
        if (list)
            list->clear();
    }
}

void ProfilingPane::onDebugEvent(const symbol_t& event, const QJsonObject& params) {
    if (event == pane_tools::eventName(u"actorStarted") || event == pane_tools::eventName(u"loginSucceeded")) {
        clearLists();
        if (mPauseAction)
            onTogglePause(mPauseAction->isChecked());
    } else if (event == pane_tools::eventName(u"profiling")) {
        clearLists();
        profile_list::fill(mInstanceList, params.value(QStringLiteral("instance")).toObject());
        profile_list::fill(mClassList, params.value(QStringLiteral("class")).toObject());
    }
}

void ProfilingPane::setPaneStyleSheet(const QString& styleSheet) {
    for (QCopyableTreeWidget* list : {mClassList.data(), mInstanceList.data()}) {
        if (list)
            list->setStyleSheet(styleSheet);
    }
    setStyleSheet(paneDockStyleSheet());
}

void ProfilingPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
}

} // namespace jex
