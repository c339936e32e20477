#pragma once

// The IDE's debugger pane: it connects the application's debug client to a process under
// debugging (or to this process's own receiver), drives it with its tool bar and shows what
// the events of a pause bring: the call stack with the variables of the chosen frame, the
// object tree with the properties of the chosen object, the watch list, and the sources the
// debuggee reports outside the IDE's project. Everything runs on the GUI thread.
//
// The views' items carry the debuggee's handles and marks under Qt's user roles (256 and up;
// src/widgets/debugger/debug_pane_roles.h). Children of objects are asked for when their
// entry is expanded; answers name the entry by a node id of the pane's own.

#include <jexrt/runtime/debug_connection.h>
#include <jexrt/widgets/pane_font_config.h>
#include <jexrt/widgets/script_debugging.h>

#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QDockWidget>
#include <QHash>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <any>
#include <chrono>
#include <unordered_map>

class QAction;
class QComboBox;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace jex {

class AppContext;
class QPropertyTreeWidget;
class QTreeStateHolder;
class ScriptPane;

class DebugPane final : public QDockWidget, public IScriptDebugging, public IPaneFontConfig {
    Q_OBJECT
    Q_INTERFACES(jex::IScriptDebugging IPaneFontConfig)

public:
    // Widget ids by which requests name the view their answer fills.
    enum WidgetId : int { VariableView = 0, PropertyView = 1, WatchList = 2, ObjectTree = 3 };

    DebugPane(AppContext& context, const QString& title, QWidget* parent = nullptr);
    // Writes the watch list to the profile store.
    ~DebugPane() override;

    // Breakpoint changes of the IDE's scripts: sent while connected, otherwise kept for the next
    // connection, which starts the debuggee with them.
    void addBreakPoint(const symbol_t& resourceId, int line);
    void removeBreakPoint(const symbol_t& resourceId, int line);
    void clearBreakPoints(const symbol_t& resourceId);
    // Connects the debug client with the breakpoints, zero-based lines per resource id; a
    // failure is shown and answered false.
    bool debugConnect(const QUrl& url, const QMap<symbol_t, QList<int>>& breakPoints);
    // Starts connecting the debug client to a program the IDE started and returns at once; the
    // attempts go on until the program takes the connection or `debugDisconnect` gives them up
    // (Stop, the program's end). The IDE's core hears the outcome as the down-stream command
    // "debugConnected", or "debugConnectFailed" with its `reason`; nothing follows a give-up.
    // Breakpoints changed meanwhile go with the start. While the client connects or is
    // connected already, "debugConnectFailed" says the debugger is in use.
    void beginDebugConnect(const QUrl& url, const QMap<symbol_t, QList<int>>& breakPoints);
    // Connects to this process's own receiver.
    bool enableLocalDebugger();
    // Lets a paused debuggee go on and closes the connection, or gives up connecting.
    void debugDisconnect();
    bool isPaused() const;
    void resumeIfPaused();
    // After Pause, Resume, a step or Stop, the program answers within this time (a pause, a
    // resume, its end); one that does not is said in the main window's status line, until it
    // answers. 3 seconds unless set.
    void setAnswerTimeout(std::chrono::milliseconds timeout);
    // The status line's text for a program that does not answer.
    static QString noAnswerText();
    // Only Japanese descriptions are taken, into the source view's editor.
    void setClassDescriptions(const QString& locale, const QHash<QString, QString>& descriptions);

    // The source view's script debugging.
    void setBreakPoint(int line, bool set) override;
    void clearBreakPoints() override;
    // The name of the frame chosen as the current scope; empty when none is.
    symbol_t getCurrentDebuggerScope() override;
    // "value (type)" of the first local variable of that name, without regard to case;
    // empty when there is none.
    QString getValueFromDebugger(const symbol_t& name) override;

    void setPaneStyleSheet(const QString& styleSheet) override;
    void setPaneFont(const QFont& font) override;

    // The breakpoints object that `debugConnect` hands the client: {"breakPoints": [{resourceId, lines}]}.
    static QJsonObject breakPointsObject(const QMap<symbol_t, QList<int>>& breakPoints);

public slots:
    void pause();
    // The session's stop: the program ends where it stands, also inside a wait.
    void stop();
    // The pane's Stop: `stop`, and the IDE's shell, which started the program, stops the run
    // (its process ended when the program cannot take the stop) and says so.
    void stopAsked();
    void stepOver();
    void stepIn();
    void stepOut();
    void remoteDebug();
    void traceExternal(bool on);
    void stackItemDoubleClicked(QTreeWidgetItem* item, int column);
    void stackContextMenuRequested(const QPoint& position);
    void objectItemExpanded(QTreeWidgetItem* item);
    void objectCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void objectContextMenuRequested(const QPoint& position);
    void propertyItemExpanded(QTreeWidgetItem* item);
    void propertyItemChanged(QTreeWidgetItem* item, int column);
    void watchItemChanged(QTreeWidgetItem* item, int column);
    void propertyContextMenuRequested(const QPoint& position);
    void sourceUrlChanged(const QString& text);
    void onDebugEvent(const jex::symbol_t& event, const QJsonObject& params);

private:
    // A request that the program answers went out, or its answer came.
    void awaitAnswer();
    void answered();

    struct SourceEntry {
        QString code;
        QList<int> lines;
    };

    void buildViews();
    void buildActions(QToolBar& tools);
    // The breakpoints with those set while no debuggee was connected, for the resources the
    // given ones leave out: a resource given (an open document's, with no lines too) has those
    // lines only.
    QMap<symbol_t, QList<int>> withPendingBreakPoints(const QMap<symbol_t, QList<int>>& breakPoints) const;
    void onConnectEnded(DebugConnection::ConnectOutcome outcome, const QString& failure);
    // A breakpoint set or removed while `beginDebugConnect` connects goes with the start.
    void changeStartBreakPoint(const symbol_t& resourceId, int line, bool set);
    QPropertyTreeWidget* makePropertyView(QWidget* parent);
    void loadWatchList();
    void saveWatchList() const;
    void appendEmptyWatch();

    // Events.
    void onPaused(const QJsonObject& params, bool aborted);
    void bringIdeForward();
    void onResumed(const QJsonObject& params);
    // The views emptied and the session's actions no longer offered; a lost session is
    // told to the IDE's core ("debugSessionLost" with its `reason`), which says so and ends
    // the program it started for it.
    void onEnded(const QJsonObject& params);
    void onLocalVariables(const QJsonObject& params);
    void onObjectList(const QJsonObject& params);
    void onObjectProperties(const QJsonObject& params);
    void onUrlChanged(const QJsonObject& params);
    void onWatchInfo(const QJsonObject& params);
    void onObjectContent(const QJsonObject& params);
    void onErrorMessage(const QJsonObject& params);
    void fillStackList(const QJsonArray& frames);
    void fillObjectTree(QTreeWidgetItem* parent, const QJsonObject& objects);
    void fillObjectChildren(QTreeWidgetItem* parent, const QJsonObject& objects);
    void fillNamespaces(const QJsonObject& namespaces);
    void fillProperties(QTreeWidget& view, QTreeWidgetItem* parent, const QJsonArray& entries, bool propertiesOnly);
    QTreeWidgetItem* selectObjectPath(const QJsonArray& path);
    QIcon classIcon(const qname_t& name);
    void resetWatchEntry(QTreeWidgetItem& entry);
    // The value of an entry whose reading raised an exception in the debuggee: its text in red,
    // not editable; false (the value's colour as ever) when the row holds no error.
    static bool showReadError(QTreeWidgetItem& item, const QJsonObject& row);

    // Interaction.
    void refreshWatches(const QString& frameId);
    void markDebugLine(const QString& resourceId, int line);
    void unmarkDebugLine(const QString& resourceId);
    void sendDownStreamMessage(const QString& command, std::unordered_map<symbol_t, std::any>&& message);
    void addWatch(const QString& expression);
    int widgetIdOf(const QObject* view) const;
    QString frameOfVariables() const;

    // The node id of an item, given on first use; the item of a node id in a view, null for
    // none (also for "" and "0").
    QString nodeIdOf(QTreeWidgetItem* item);
    QTreeWidgetItem* itemOfNode(QTreeWidget& view, const QString& nodeId) const;

    AppContext& mContext;
    QPointer<QSplitter> mMainSplitter;
    QPointer<QWidget> mSourceWidget;
    QPointer<QComboBox> mUrlBox;
    QPointer<ScriptPane> mScriptPane;
    QPointer<QTreeWidget> mStackList;
    QPointer<QPropertyTreeWidget> mVariableView;
    QPointer<QTreeStateHolder> mVariableState;
    QPointer<QPropertyTreeWidget> mObjectTree;
    QPointer<QPropertyTreeWidget> mPropertyView;
    QPointer<QTreeStateHolder> mPropertyState;
    // The watch entries expanded before a step or a change of frame, expanded again as the
    // answers come.
    QPointer<QTreeStateHolder> mWatchState;
    QPointer<QPropertyTreeWidget> mWatchList;
    QPointer<QAction> mPauseAction;
    QPointer<QAction> mStopAction;
    QPointer<QAction> mStepOverAction;
    QPointer<QAction> mStepInAction;
    QPointer<QAction> mStepOutAction;
    QPointer<QAction> mRemoteAction;
    QPointer<QAction> mTraceAction;
    QHash<QUrl, SourceEntry> mSources;
    QHash<qname_t, QIcon> mClassIcons;
    QJsonArray mTargetPath;
    QUrl mCurrentSource;
    // The resource whose line an editor marks as the debuggee's, so that the end of the session
    // takes the mark away whichever way it ends; empty while no editor marks one.
    QString mMarkedResource;
    QIcon mObjectIcon;
    QIcon mMemberPropertyIcon;
    QIcon mConstantIcon;
    QIcon mUndefinedIcon;
    QIcon mStaticPropertyIcon;
    bool mLocalDebugger = false;
    // Runs from a request that the program answers until its answer; what it said meanwhile.
    QPointer<QTimer> mAnswerWait;
    bool mNoAnswerSaid = false;
    // Breakpoints the scripts set while no debuggee was connected, zero-based lines per id.
    QMap<symbol_t, QList<int>> mPendingBreakPoints;
    // While `beginDebugConnect` connects: the breakpoints that go out when the actor starts.
    bool mBeginning = false;
    QMap<symbol_t, QList<int>> mStartBreakPoints;
    DebugConnection::ConnectOutcome mLastOutcome = DebugConnection::ConnectOutcome::Connected;
    quint64 mLastNodeId = 0;
};

} // namespace jex
