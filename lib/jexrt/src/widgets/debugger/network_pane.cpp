#include <jexrt/widgets/network_pane.h>

#include "pane_tools.h"

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/debug_connection.h>
#include <jexrt/widgets/copyable_tree_widget.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace jex {

// Named apart: the library compiles its sources in batches.
namespace request_list {

enum Column { No, MethodName, Url, StatusCode, ReqTime, ResTime, TotalTime, ColumnCount };

// What each row keeps in column 0, and the sort value of each column.
enum Role {
    Id = Qt::UserRole,
    RequestHeaders,
    RequestBody,
    RequestTime,
    ResponseHeaders,
    ResponseBody,
    SortValue,
    UpdateTime,
};

const std::array<QString, 7>& verbNames() {
    static const std::array<QString, 7> names{QStringLiteral("UNKNOWN"), QStringLiteral("GET"),
                                              QStringLiteral("POST"),    QStringLiteral("PUT"),
                                              QStringLiteral("DELETE"),  QStringLiteral("HEAD"),
                                              QStringLiteral("PATCH")};
    return names;
}

QByteArray bodyOf(const QJsonObject& params) {
    return QByteArray::fromBase64(params.value(QStringLiteral("body")).toString().toUtf8());
}

quint64 timeOf(const QJsonObject& params) {
    return static_cast<quint64>(params.value(QStringLiteral("time")).toDouble());
}

void setCell(QFilterTreeWidgetItem& row, int column, const QString& text, const QVariant& sortValue, bool right) {
    row.setText(column, text);
    row.setData(column, SortValue, sortValue);
    if (right)
        row.setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

void setDuration(QFilterTreeWidgetItem& row, int column, quint64 from, quint64 to) {
    const quint64 duration = to - from;
    setCell(row, column, NetworkPane::durationText(duration), QVariant::fromValue(duration), true);
}

void showHeaders(QTreeWidget* view, const QJsonObject& headers) {
    if (!view)
        return;
    for (auto it = headers.begin(); it != headers.end(); ++it)
        new QTreeWidgetItem(view, {it.key(), it.value().toString()});
    view->sortItems(0, Qt::AscendingOrder);
}

// One tab's panel: a label above a view.
QWidget* labelled(const QString& label, QWidget* view) {
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, panel);
    title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    view->setParent(panel);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(title);
    layout->addWidget(view);
    return panel;
}

} // namespace request_list

NetworkPane::NetworkPane(AppContext& context, const QString& title, QWidget* parent)
    : QDockWidget(title, parent), mContext(context) {
    using namespace request_list;
    const pane_tools::Content content = pane_tools::makeContent(*this);
    QToolBar& tools = *content.tools;
    connect(pane_tools::addClear(tools, tr("Clear")), &QAction::triggered, this, &NetworkPane::clear);
    mPauseAction = pane_tools::addPause(tools, tr("Pause"), false);
    connect(mPauseAction.data(), &QAction::toggled, this, &NetworkPane::onTogglePause);
    tools.addSeparator();
    QComboBox* search = pane_tools::addFilterBox(tools, tr("Search"));

    auto* splitter = new QSplitter(Qt::Horizontal, content.widget);
    content.layout->addWidget(splitter);
    mRequestList = new QCopyableTreeWidget(splitter);
    mRequestList->setColumnCount(ColumnCount);
    mRequestList->setHeaderLabels({QStringLiteral("No"), tr("Method"), QStringLiteral("URL"), tr("Status Code"),
                                   tr("Req Time"), tr("Res Time"), tr("Total Time")});
    const int widths[] = {48, 48, 300, 64, 64, 64};
    for (int column = 0; column < TotalTime; ++column)
        mRequestList->setColumnWidth(column, widths[column]);
    mRequestList->setIndentation(0);
    mRequestList->setAlternatingRowColors(true);
    mRequestList->setSortRole(SortValue);
    mRequestList->setFilterKeyColumn(Url);
    mRequestList->setAllColumnsShowFocus(true);
    mRequestList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    mRequestList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = mRequestList->header();
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sortIndicatorChanged, mRequestList.data(), &QCopyableTreeWidget::sortItems);
    connect(mRequestList.data(), &QFilterTreeWidget::currentItemChanged, this, &NetworkPane::currentItemChanged);
    connect(search, &QComboBox::currentTextChanged, mRequestList.data(), &QFilterTreeWidget::setFilter);

    auto* tabs = new QTabWidget(splitter);
    const auto addTab = [&](const QString& name, QPointer<QTreeWidget>& headers, QPointer<QTextEdit>& body) {
        auto* halves = new QSplitter(Qt::Vertical, tabs);
        headers = new QTreeWidget;
        headers->setColumnCount(2);
        headers->setHeaderLabels({tr("Name"), tr("Value")});
        headers->setColumnWidth(0, 120);
        headers->setIndentation(0);
        headers->setAlternatingRowColors(true);
        headers->setAllColumnsShowFocus(true);
        halves->addWidget(labelled(tr("Header"), headers));
        body = new QTextEdit;
        body->setReadOnly(true);
        body->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(body.data(), &QTextEdit::customContextMenuRequested, this, &NetworkPane::onContextMenuRequested);
        halves->addWidget(labelled(tr("Body"), body));
        tabs->addTab(halves, name);
    };
    addTab(tr("Request"), mRequestHeaders, mRequestBody);
    addTab(tr("Response"), mResponseHeaders, mResponseBody);

    mHexAction = new QAction(tr("Display in hexadecimal"), this);
    mHexAction->setCheckable(true);
    connect(mHexAction.data(), &QAction::toggled, this, [this] {
        if (mRequestList)
            currentItemChanged(mRequestList->currentItem(), nullptr);
    });

    connect(&mContext.debugConnection(), &DebugConnection::fireEvent, this, &NetworkPane::onDebugEvent);
    content.widget->setStyleSheet(pane_tools::treeItemStyleSheet());
}

NetworkPane::~NetworkPane() = default;

QString NetworkPane::durationText(quint64 milliseconds) {
    if (milliseconds <= 1000)
        return QString::number(milliseconds) + QStringLiteral("ms");
    return QString::number(static_cast<double>(milliseconds) / 1000, 'f', 2) + QLatin1Char('s');
}

void NetworkPane::onTogglePause(bool checked) {
    mContext.debugConnection().enableNetworkLog(!checked);
}

void NetworkPane::clearDetails() {
    for (QTreeWidget* view : {mRequestHeaders.data(), mResponseHeaders.data()}) {
        if (view)
            view->clear();
    }
    for (QTextEdit* view : {mRequestBody.data(), mResponseBody.data()}) {
        if (view)
            view->clear();
    }
}

void NetworkPane::clear() {
    mRequestItems.clear();
    clearDetails();
    if (mRequestList)
        mRequestList->clear();
}

void NetworkPane::onDebugEvent(const symbol_t& event, const QJsonObject& params) {
    if (event == pane_tools::eventName(u"actorStarted") || event == pane_tools::eventName(u"loginSucceeded")) {
        if (mPauseAction)
            onTogglePause(mPauseAction->isChecked());
    } else if (event == pane_tools::eventName(u"requestLog")) {
        addRequest(params);
    } else if (event == pane_tools::eventName(u"updateRequestLog")) {
        updateRequest(params);
    } else if (event == pane_tools::eventName(u"responseLog")) {
        addResponse(params);
    }
}

void NetworkPane::addRequest(const QJsonObject& params) {
    using namespace request_list;
    if (!mRequestList)
        return;
    auto* row = new QFilterTreeWidgetItem(mRequestList.data());
    const QString id = params.value(QStringLiteral("id")).toString();
    mRequestItems.insert(id, row);
    const int number = mRequestList->topLevelItemCount();
    setCell(*row, No, QString::number(number), number, true);
    // A verb the table does not know (the peer's input is not checked) counts as unknown.
    const int verb = params.value(QStringLiteral("verb")).toInt();
    const QString& method = verbNames()[verb >= 0 && verb < int(verbNames().size()) ? verb : 0];
    setCell(*row, MethodName, method, method, false);
    const QString url = params.value(QStringLiteral("url")).toString();
    setCell(*row, Url, url, url.toLower(), false);
    row->setData(No, Id, id);
    row->setData(No, RequestHeaders, params.value(QStringLiteral("headers")).toObject());
    row->setData(No, RequestBody, bodyOf(params));
    row->setData(No, RequestTime, QVariant::fromValue(timeOf(params)));
    row->setData(StatusCode, SortValue, 0);
    row->setData(ReqTime, SortValue, QVariant::fromValue(quint64(0)));
    mRequestList->scrollToItem(row);
}

void NetworkPane::updateRequest(const QJsonObject& params) {
    using namespace request_list;
    QFilterTreeWidgetItem* const row = mRequestItems.value(params.value(QStringLiteral("id")).toString());
    if (!row)
        return;
    const quint64 time = timeOf(params);
    row->setData(No, RequestHeaders, params.value(QStringLiteral("headers")).toObject());
    row->setData(No, RequestBody, bodyOf(params));
    row->setData(No, UpdateTime, QVariant::fromValue(time));
    setDuration(*row, ReqTime, row->data(No, RequestTime).toULongLong(), time);
}

void NetworkPane::addResponse(const QJsonObject& params) {
    using namespace request_list;
    QFilterTreeWidgetItem* const row = mRequestItems.value(params.value(QStringLiteral("id")).toString());
    if (!row)
        return;
    const int status = params.value(QStringLiteral("status")).toInt();
    const QString statusText = QString::number(status);
    if (!statusText.startsWith(QLatin1Char('2')))
        row->setForeground(StatusCode, QBrush(QColor(0xff, 0, 0)));
    setCell(*row, StatusCode, statusText, status, true);
    const quint64 time = timeOf(params);
    const quint64 updated = row->data(No, UpdateTime).toULongLong();
    // A request that never went out over HTTP has no update time, hence no response time:
    // the difference from 0 would be the whole epoch.
    if (updated != 0)
        setDuration(*row, ResTime, updated, time);
    else
        setCell(*row, ResTime, QString(), QVariant::fromValue(quint64(0)), true);
    setDuration(*row, TotalTime, row->data(No, RequestTime).toULongLong(), time);
    row->setData(No, ResponseHeaders, params.value(QStringLiteral("headers")).toObject());
    row->setData(No, ResponseBody, bodyOf(params));
}

void NetworkPane::currentItemChanged(QFilterTreeWidgetItem* current, QFilterTreeWidgetItem*) {
    using namespace request_list;
    clearDetails();
    if (!current)
        return;
    const QJsonObject requestHeaders = current->data(No, RequestHeaders).toJsonObject();
    showHeaders(mRequestHeaders, requestHeaders);
    showBody(mRequestBody, requestHeaders.value(QStringLiteral("Content-Type")).toString(),
             current->data(No, RequestBody).toByteArray());
    const QJsonObject responseHeaders = current->data(No, ResponseHeaders).toJsonObject();
    showHeaders(mResponseHeaders, responseHeaders);
    showBody(mResponseBody, responseHeaders.value(QStringLiteral("Content-Type")).toString(),
             current->data(No, ResponseBody).toByteArray());
}

void NetworkPane::onContextMenuRequested(const QPoint& position) {
    auto* view = qobject_cast<QTextEdit*>(sender());
    if (!view)
        return;
    QMenu* menu = view->createStandardContextMenu(position);
    menu->addSeparator();
    menu->addAction(mHexAction);
    menu->exec(view->mapToGlobal(position));
    delete menu;
}

void NetworkPane::setPaneStyleSheet(const QString& styleSheet) {
    const std::array<QWidget*, 5> views{mRequestList.data(), mRequestHeaders.data(), mRequestBody.data(),
                                        mResponseHeaders.data(), mResponseBody.data()};
    for (QWidget* view : views) {
        if (view)
            view->setStyleSheet(styleSheet);
    }
    setStyleSheet(paneDockStyleSheet() + QStringLiteral("QTabWidget, QLabel {") + styleSheet + QLatin1Char('}'));
}

void NetworkPane::setPaneFont(const QFont& font) {
    pane_tools::setFontBelow(*this, font);
}

} // namespace jex
