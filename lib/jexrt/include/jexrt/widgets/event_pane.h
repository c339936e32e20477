#pragma once

// The IDE's "Event" pane: one row for every script event that an object of the debugged
// process posts or sends, with its time, name, a summary of its parameters and the sender's
// path, and a child row per parameter. "Pause" asks the process to stop reporting events.

#include <jexrt/widgets/pane_font_config.h>

#include <jex/types/symbol.h>

#include <QDockWidget>
#include <QJsonObject>
#include <QPointer>

class QAction;
class QFilterTreeWidget;

namespace jex {

class AppContext;

class EventPane final : public QDockWidget, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    EventPane(AppContext& context, const QString& title, QWidget* parent = nullptr);
    ~EventPane() override;

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;

public slots:
    void onDebugEvent(const jex::symbol_t& event, const QJsonObject& params);
    void onTogglePause(bool checked);

private:
    void addEvent(const QJsonObject& params);

    AppContext& mContext;
    QPointer<QFilterTreeWidget> mTree;
    QPointer<QAction> mPauseAction;
};

} // namespace jex
