#pragma once

// The IDE's "Network Logs" pane: one row per resource request of the debugged process, with
// its number, verb, URL, status code and three durations, joined from the reports of the
// request ("requestLog"), of its going out over HTTP ("updateRequestLog") and of its response
// ("responseLog") by the request's id; for the current row, the headers and bodies of the
// request and of its response, as text, HTML source, an image or a table of bytes.

#include <jexrt/widgets/pane_font_config.h>

#include <jex/types/symbol.h>

#include <QByteArray>
#include <QDockWidget>
#include <QHash>
#include <QJsonObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QFilterTreeWidgetItem;
class QTextEdit;
class QTreeWidget;

namespace jex {

class AppContext;
class QCopyableTreeWidget;

class NetworkPane final : public QDockWidget, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    NetworkPane(AppContext& context, const QString& title, QWidget* parent = nullptr);
    ~NetworkPane() override;

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;

    // A duration as the time columns show it: up to 1000 ms in milliseconds ("1000ms"),
    // longer ones in seconds with two decimals ("1.00s").
    static QString durationText(quint64 milliseconds);

public slots:
    void onDebugEvent(const jex::symbol_t& event, const QJsonObject& params);
    void onTogglePause(bool checked);
    void clear();
    void currentItemChanged(QFilterTreeWidgetItem* current, QFilterTreeWidgetItem* previous);
    void onContextMenuRequested(const QPoint& position);

private:
    // Empties the header and body views.
    void clearDetails();
    void addRequest(const QJsonObject& params);
    void updateRequest(const QJsonObject& params);
    void addResponse(const QJsonObject& params);
    void showBody(const QPointer<QTextEdit>& view, const QString& contentType, const QByteArray& body);
    static QString hexTable(const QByteArray& body);

    AppContext& mContext;
    QPointer<QCopyableTreeWidget> mRequestList;
    QPointer<QTreeWidget> mRequestHeaders;
    QPointer<QTreeWidget> mResponseHeaders;
    QPointer<QTextEdit> mRequestBody;
    QPointer<QTextEdit> mResponseBody;
    QPointer<QAction> mPauseAction;
    QPointer<QAction> mHexAction;
    // The rows are the list's; cleared with it.
    QHash<QString, QFilterTreeWidgetItem*> mRequestItems;
};

} // namespace jex
