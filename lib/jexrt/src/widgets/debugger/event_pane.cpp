#include <jexrt/widgets/event_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/widgets/filter_tree_widget.h>

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QJsonArray>
#include <QToolBar>
#include <QVBoxLayout>

namespace jex {

// Named apart: the library compiles its sources in batches.
namespace event_list {

enum Column { Kind, Time, Name, Value, Type, Sender, ColumnCount };

} // namespace event_list


EventPane::EventPane(AppContext& context, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    const pane_tools::Content content = pane_tools::makeContent(*this);
    mTree = new QFilterTreeWidget(content.widget);
    mTree->setAlternatingRowColors(true);
    mTree->setColumnCount(event_list::ColumnCount);
    mTree->setHeaderLabels({QString(), tr("Time"), tr("Name"), tr("Value"), tr("Type"), tr("Sender")});
    const int widths[] = {32, 80, 120, 200, 120};
    for (int column = 0; column < event_list::Sender; ++column)
        mTree->setColumnWidth(column, widths[column]);
    mTree->setAllColumnsShowFocus(true);
    mTree->setFilterKeyColumn(event_list::Name);
    mTree->setFilterOnlyTopLevelItems(true);
    mTree->set2ndFilterKeyColumn(event_list::Sender);

    QToolBar& tools = *content.tools;
    connect(pane_tools::addClear(tools, tr("Clear")), &QAction::triggered, mTree.data(), &QFilterTreeWidget::clear);
    mPauseAction = pane_tools::addPause(tools, tr("Pause"), true);
    connect(mPauseAction.data(), &QAction::toggled, this, &EventPane::onTogglePause);
    tools.addSeparator();
    QComboBox* name = pane_tools::addFilterBox(tools, tr("Name"));
    QComboBox* sender = pane_tools::addFilterBox(tools, tr("Sender"));
    connect(name, &QComboBox::currentTextChanged, mTree.data(), &QFilterTreeWidget::setFilter);
    connect(sender, &QComboBox::currentTextChanged, mTree.data(), &QFilterTreeWidget::set2ndFilter);
    content.layout->addWidget(mTree);

    connect(&mContext.debugConnection(), &DebugConnection::fireEvent, this, &EventPane::onDebugEvent);
    content.widget->setStyleSheet(pane_tools::treeItemStyleSheet());
}

EventPane::~EventPane() = default;

void EventPane::onTogglePause(bool checked) {
    mContext.debugConnection().enableEventLog(!checked);
}

void EventPane::onDebugEvent(const symbol_t& event, const QJsonObject& params) {
    if (event == pane_tools::eventName(u"actorStarted") || event == pane_tools::eventName(u"loginSucceeded")) {
        if (mPauseAction)
            onTogglePause(mPauseAction->isChecked());
    } else if (event == pane_tools::eventName(u"eventLog")) {
        addEvent(params);
    }
}

void EventPane::addEvent(const QJsonObject& params) {
    if (!mTree)
        return;
    auto* row = new QFilterTreeWidgetItem(mTree.data());
    row->setText(event_list::Kind, params.value(QStringLiteral("post")).toBool() ? QStringLiteral("P") : QStringLiteral("S"));
    row->setText(event_list::Name, params.value(QStringLiteral("name")).toString());
    row->setText(event_list::Sender, params.value(QStringLiteral("from")).toString());
    // Milliseconds since the epoch; the double of a JSON number holds them exactly.
    const auto time = static_cast<qint64>(static_cast<quint64>(params.value(QStringLiteral("time")).toDouble()));
    row->setText(event_list::Time, QDateTime::fromMSecsSinceEpoch(time).toLocalTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    QString summary;
    const QJsonObject values = params.value(QStringLiteral("params")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        const QString value = pair.at(0).toString();
        if (!summary.isEmpty())
            summary += QStringLiteral(", ");
        summary += it.key() + QLatin1Char('=') + value;
        auto* child = new QFilterTreeWidgetItem(row);
        child->setText(event_list::Name, it.key());
        child->setText(event_list::Value, value);
        child->setText(event_list::Type, pair.at(1).toString());
    }
    if (!summary.isEmpty())
        row->setText(event_list::Value, summary);
    mTree->scrollToItem(row);
}

void EventPane::setPaneStyleSheet(const QString& styleSheet) {
    if (mTree)
        mTree->setStyleSheet(styleSheet);
    setStyleSheet(paneDockStyleSheet());
}

void EventPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
}

} // namespace jex
