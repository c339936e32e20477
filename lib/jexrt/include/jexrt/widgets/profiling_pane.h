#pragma once

// The IDE's "Profiling" pane: the call-time profile of the debugged process, per method of
// each object instance and per method of each class, as counts and total, average, longest
// and shortest times in milliseconds. Each "profiling" event replaces the whole content;
// "Pause" (checked at first) keeps the process from profiling.

#include <jexrt/widgets/pane_font_config.h>

#include <jex/types/symbol.h>

#include <QDockWidget>
#include <QJsonObject>
#include <QPointer>

class QAction;

namespace jex {

class AppContext;
class QCopyableTreeWidget;

class ProfilingPane final : public QDockWidget, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    ProfilingPane(AppContext& context, const QString& title, QWidget* parent = nullptr);
    ~ProfilingPane() override;

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;

public slots:
    void onDebugEvent(const jex::symbol_t& event, const QJsonObject& params);
    void onTogglePause(bool checked);

private:
    void clearLists();

    AppContext& mContext;
    QPointer<QCopyableTreeWidget> mInstanceList;
    QPointer<QCopyableTreeWidget> mClassList;
    QPointer<QAction> mPauseAction;
};

} // namespace jex
