#pragma once

// The IDE's "Eval" pane: script text typed in a script editor is evaluated in the actor under
// debugging (the toolbar action or Alt+Return, while the actor is idle). The texts sent stay in
// a list, each with its answer below it once it came ("= " and the value, or the failure in
// red), from which they are picked back into the editor; the answer is also a log entry of the
// application category. Completion knows the classes of the class libraries loaded when the
// pane was made and the declarations of the debuggee's script.

#include <jexrt/runtime/script_manager.h>
#include <jexrt/widgets/pane_font_config.h>

#include <jex/types/symbol.h>

#include <QDockWidget>
#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QUrl>

class QAction;
class QDomElement;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace jex {

class AppContext;
class ICodeEditor;

class EvalPane final : public QDockWidget, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(IPaneFontConfig)

public:
    EvalPane(AppContext& context, const QString& title, QWidget* parent = nullptr);
    ~EvalPane() override;

    // The descriptions reach the editor for the language code "ja" only.
    void setClassDescriptions(const QString& language, const QHash<QString, QString>& descriptions);

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;

private slots:
    void clear();
    void eval();
    void onDebugEvent(const jex::symbol_t& event, const QJsonObject& params);
    void currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    bool onRequestParseDocument(bool onInit, QDomElement& element, bool& parseSkipped);
    bool onRequestRetrieveObjectsAtPosition(int position, QString& objectPath);
    bool onRequestRetrieveScopeAtPosition(int position, QString& scopePath);
    void onKeyPressed(QKeyEvent* event);

private:
    void setEvalEnabled(bool enabled);
    // Shows the answer below the question the answer's id names (an answer without one goes
    // to the oldest question still unanswered).
    void showAnswer(const QJsonObject& params, const QString& answer, bool failed);
    // The questions still unanswered say that no answer will come.
    void giveUpWaiting();

    AppContext& mContext;
    QPointer<QListWidget> mResults;
    ICodeEditor* mEditor = nullptr;
    QUrl mScriptUrl;
    QString mScriptCode;
    ScriptManager mScriptModel;
    QPointer<QAction> mEvalAction;
    QPointer<QTimer> mParseTimer;
    // The id of the last question sent.
    int mLastId = 0;
    // Whether questions were taken before the program paused: they are again once it resumes.
    bool mEnabledBeforePause = false;
};

} // namespace jex
