#pragma once

// A top-level window of the runtime: every window actor runs in a tab of it. The tab area is
// a splitter with two tab groups, the second shown only while the area is split. Tabs are
// made and removed on the main thread only.

#include <jexrt/runtime/actor_address.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/string.h>
#include <jex/types/symbol.h>

#include <QHash>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QAction;
class QsciPrinter;
class QColor;
class QLabel;
class QMovie;
class QShortcut;
class QStatusBar;
class QTabWidget;
class QToolButton;

namespace jex {

namespace archive {
class Entry;
}

class AppContext;
class BaseWidget;
class Engine;
class IdeManagedWidget;
class IdeWidget;
class DebugPane;
class EvalPane;
class EventPane;
class NetworkPane;
class OutputPane;
class ProfilingPane;
class QJEXSplitter;
class QWindowEventFilter;
enum class WindowState : std::int32_t;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    enum class WindowMode : std::int32_t {
        Normal = 0, // an ordinary window of applications
        Ide = 1,
        Hidden = 2, // the window manager's hidden main window: never shown nor registered
    };

    // A new window of the mode. Normal and IDE windows register with the window manager;
    // a hidden window hides itself and stays unregistered. The caller shows it.
    static MainWindow* make(AppContext& context, WindowMode mode);
    // Unregisters the window.
    ~MainWindow() override;

    AppContext& appContext() const noexcept { return mContext; }
    WindowMode windowMode() const noexcept { return mMode; }

    // The IDE's window: no "+" buttons, the context menu back, the designer icon and the IDE's
    // keys. One-way; the mode stays, and a second call changes nothing.
    void switchToIdeMode();
    // Shown, no longer minimised, over the other windows and with the keyboard.
    void bringToFront();
    bool setStatusBarIcon(const QIcon& icon);
    bool setStatusBarIcon(QMovie& movie);
    // The status line's text (a document's failed build says why there); empty clears it.
    void showStatusMessage(const QString& text);
    QString statusMessage() const;
    // Paints the status line now: while script code holds the GUI thread (a design-time run)
    // nothing else paints it.
    void paintStatusLine();
    // What an IDE command says in passing (it found nothing to act on). It holds until another
    // takes its place, the current tab changes, a document is saved or an empty text says it no
    // longer holds; a document's build failure shown since stays.
    void showPassingMessage(const QString& text);

    // Tabs. A negative index appends, and an empty title then shows the product's name.
    BaseWidget* addTab(const QString& title, const QIcon& icon, int index = -1);
    // Into group 0 or 1, or the active group for a negative group. The new tab is current.
    void addTab(QWidget* page, const QString& title, const QIcon& icon, int index, int group = -1);
    // Removes the tab of the page without deleting the page; false when the page is no tab
    // of this window. Fatal for a null page.
    bool removeTab(QWidget* page);
    // Tabs of both groups.
    int tabCount() const;
    // Neither a tab nor the IDE's core (whose tab may be closed) lives in the window: a window
    // that may go.
    bool hostsNothing() const;
    // Whether the page is in a tab of this window.
    bool containsTab(QWidget* page) const;
    QString tabText(QWidget* page) const;
    // An empty text shows the product's name; an empty tool tip repeats the text.
    bool setTabText(QWidget* page, const QString& text, const QString& toolTip);
    bool setTabIcon(QWidget* page, const QIcon& icon);
    bool setTabIcon(QWidget* page, QMovie& movie);
    // False when no tab shows the actor.
    bool setTabIcon(const ActorAddress& address, const QIcon& icon);
    bool setTabIcon(const ActorAddress& address, QMovie& movie);
    // The text colour of the tab that shows the actor; nothing when no tab shows it.
    void setTabFgColor(const ActorAddress& address, const QColor& color);
    bool tabCloseButtonVisible(QWidget* page) const;
    // Always false, also when it did what was asked.
    bool setTabCloseButtonVisible(QWidget* page, bool visible);
    // The page of the IDE's own actor, the core that the designer shell runs: its tab closes
    // like any other, while the page and its actor stay, hidden, until the window closes; the
    // window then no longer closes with its last tab.
    void keepIdeCorePage(QWidget* page);

    // Makes the tab that hosts the actor the current one of its group; false when none does.
    bool setCurrentTab(const ActorAddress& address);
    // The actor of the active group's current tab; the null address without tabs or actor.
    ActorAddress currentActorAddress() const;
    // The actor hosted by the page with this holder id; null when no page has it.
    ActorAddress findActorAddress(const QUuid& holderId) const;
    // The IDE document whose design-time actor that is; null when none.
    QWidget* findIdeActorWidget(const ActorAddress& address) const;

    // Whether the window may show several tabs; switching it off while two or more tabs are
    // open leaves it on. Both flags act on group 0, and on nothing while the area is split.
    bool isTabMulti() const noexcept { return mTabMulti; }
    void setTabMulti(bool multi);
    // Whether the tab bar hides itself while one tab is shown.
    bool isTabAutoHide() const noexcept { return mTabAutoHide; }
    void setTabAutoHide(bool autoHide);

    // Splits the tab area (the current tab moves to the second group; side by side or
    // stacked) once group 0 holds two tabs; merges it back.
    void createTabGroups(bool sideBySide);
    void removeTabGroups();
    bool tabGroupsExists() const;
    // The group that holds the widget becomes the active one while the area is split.
    void activateTabGroup(QWidget* inside);

    // Whether interactive resizing keeps the window's width-to-height ratio; applications of
    // the previous generation ask for it. The ratio is the window's when it is switched on and
    // after each size that a program (not the user) gave it.
    bool keepsAspectRatio() const noexcept { return mKeepAspectRatio; }
    void setKeepAspectRatio(bool keep);

    // While a debugger holds the process paused: true covers the tab area with a mask that
    // takes the mouse and the keyboard; false takes it away and gives the focus back.
    void enableInputMask(bool on);
    bool isInputMasked() const;

    // The debugger's panes, each made once: the output pane ("Output", a sink of the log) and,
    // unless `outputOnly`, the debug pane below it with the event and network panes tabified
    // with the output pane and the evaluation and profiling panes with the debug pane. They
    // are shown only in an IDE window of a process that is not being debugged.
    void prepareDebugPanes(bool outputOnly);
    DebugPane* debugPane() const;
    // The IDE's panes come back as the last closed IDE window left them (docked, floating or
    // closed): the window's own as it opens, those that the IDE's scripts make later when they
    // place them here. False for a pane the kept layout does not know, which its maker places.
    bool placeKeptPane(QDockWidget* pane);
    // Gives the tool pane of the name ("output_pane", "debug_pane", "eval_pane", "event_pane",
    // "network_pane", "profiling_pane") the font configured for it; nothing for other names or
    // a pane not made.
    void updatePaneFontConfig(const QString& paneName);
    // Every open edit document's editor takes the configured colours, or fonts, again.
    void updateEditorColorConfig();
    void updateEditorFontConfig();
    // The debugger, through the debug pane; without the pane these answer false or empty values
    // and do nothing. `debugConnect` sends the breakpoints of every open document's editor, by
    // the document's file URL (its id when it has no file); `beginDebugConnect` does the same
    // without waiting, for a program the IDE started (DebugPane::beginDebugConnect), and
    // `debugDisconnect` gives its attempts up. `debugStop` asks the program to end through the
    // session, as the debug pane's Stop does.
    bool debugConnect(const QUrl& url);
    bool beginDebugConnect(const QUrl& url);
    void debugDisconnect();
    void debugStop();
    void addBreakPoint(const symbol_t& resourceId, int line);
    void removeBreakPoint(const symbol_t& resourceId, int line);
    void clearBreakPoints(const symbol_t& resourceId);
    // The script document of the id shows where the debugger stands (its tab made current) or
    // no more; other ids do nothing.
    void markDebugLineOnScript(const symbol_t& resourceId, int line);
    void unmarkDebugLineOnScript(const symbol_t& resourceId);
    // For the design-time engine of every script document.
    void setMaxStackDepth(std::uint64_t depth);
    symbol_t getCurrentDebuggerScope() const;
    QString getValueFromDebugger(const symbol_t& name) const;
    void setClassDescriptions(const QString& locale, const QHash<QString, QString>& descriptions);

    QMenu* mainMenu() noexcept { return &mMainMenu; }
    // The corner button of tab group 0, which opens the main menu.
    QToolButton* menuButton() const;
    // Right under the left edge of group 0's "Menu" button.
    void popupMainMenu();

    // Runs a previous-generation application in a tab of its own; the parameter
    // "messagingid" names its event exchange.
    void loginNorvaneV(const QUrl& url, const std::unordered_map<qname_t, Primitive>& properties);
    // The settings application in a tab; when it runs already it is told to come to the front.
    void addSettingsTab();
    // Prints the current IDE document through the print dialog; false when it cannot print or
    // the dialog is cancelled.
    bool printDialog();
    bool printDialogAvailable() const;
    // The file of the active group's current IDE document; empty for other pages.
    QString currentPath() const;
    // The resource id of the active group's current IDE document; empty for other pages.
    symbol_t currentResourceId() const;
    // The design-time actor of the script-based document of the id (a script, class or UI
    // document), as a list of one; empty for other documents and unknown ids.
    std::vector<ActorAddress> findActorAddrsFromId(const symbol_t& id) const;
    // The id of the first open project document whose file is the same file as the path; empty
    // when none is.
    symbol_t findIdFromPath(const QString& path) const;

    // --- IDE documents (main_window_ide_files.cpp) ---
    // The project file kinds the IDE's script names documents by.
    enum IdeFileType : int {
        IdeForm = 0x10000,
        IdeDialog = 0x20000,
        IdeClass = 0x30000,
        IdeScript = 0x40000,
        IdeImage = 0x50000,
        IdeArchive = 0x60000,
        IdeResource = 0x70000,
        IdeFile = 0x80000,
        IdePrintForm = 0x90000,
    };
    // Opens a project file as the document of its kind in a new tab of the active group, or
    // makes the document of that id current. False for a missing file. Archives and unknown
    // kinds open nothing; forms, dialogs, print forms, classes and images fail with the
    // "not implemented" error, as this runtime has no documents for them yet.
    bool openFileIde(const symbol_t& id, int type, const QString& projectId, const QString& path,
                     const QString& projectName, const QString& name, const QStringList& references,
                     const QString& targetProduct);
    // A new document of the kind, unsaved, showing the script; images, archives and unknown
    // kinds are ignored.
    void newFileIde(const symbol_t& id, int type, const QString& projectId, const QString& projectName,
                    const QString& name, const QString& script, const QStringList& references,
                    const QString& targetProduct);
    // A file outside the project's management, read-only when it lies in an archive.
    IdeWidget* openCommonFileIde(const QString& type, const QByteArray& data, const QString& title, int line);
    bool openCommonFileIde(const QString& archiveFile, const std::shared_ptr<archive::Entry>& entry, int line);
    bool openCommonFileIde(const QString& path, int line);
    // "id", "projectId", "path", "url" and, for documents with a design-time actor,
    // "contextId"; false for an unknown id.
    bool getFileInfo(const symbol_t& id, QHash<QString, QVariant>& info);
    bool getEditingData(const symbol_t& id, QPair<QByteArray, QString>& data);
    bool setEditingData(const symbol_t& id, const QByteArray& data);
    bool saveFile(const QString& path);
    // Without `build` the document's design-time run is left as `saveAllFile` leaves it.
    bool saveFile(const symbol_t& id, bool build = true);
    // Asks for the new path; true also when the user cancels.
    bool saveFileAs(QString& path);
    bool saveFileAs(const symbol_t& id, QString& path);
    // Saves every changed document; without `build` the design-time runs of the saved scripts
    // wait for `buildDeferredScripts` (a program's start saves so: the runs wait for its end).
    // False when one saved nothing: `saveFailures` then says which and why.
    bool saveAllFile(bool build = true);
    // The documents the last `saveAllFile` could not save, one line each ("Could not save
    // PATH: WHY."); none when it saved them all.
    const QStringList& saveFailures() const noexcept { return mSaveFailures; }
    // Makes the design-time runs that the saves without build left, once what is pending has
    // been painted.
    void buildDeferredScripts();
    // Whether the start file compiles as a program's run of it compiles it: the file as it is
    // on disk (the run reads it after the saves), by the run's rules for its kind, compiled with
    // `engine` (`Engine::compileLogin`). A failure is listed in the Errors pane, by the build of
    // its open document when that fails too (`IdeScriptWidget::listsCompileFailure`).
    bool scriptCompiles(const QString& path, Engine& engine);
    void backupAllFiles();
    bool closeFile(const symbol_t& id);
    // Closes every document of the project, or none when one of them refuses.
    bool closeAllFiles(const QString& projectId);
    void setProjectName(const QString& projectId, const QString& projectName);
    // The document of the id shows the name its project gives its entry (in its tab).
    void setDocumentName(const symbol_t& id, const QString& name);
    // Who holds a file: the resource id and name of the project entry that lists it, or of the
    // document that has it open; an empty id when nobody does.
    struct FileHolder {
        symbol_t id;
        QString name;
    };
    using FileHolderLookup = std::function<FileHolder(const QString& path)>;
    // The IDE's project view tells the window which entries its projects list; the lookup is
    // asked for as long as its owner lives.
    void addFileHolderLookup(QObject* owner, FileHolderLookup lookup);
    FileHolder fileHolder(const QString& path) const;
    // The IDE's error list takes the rows it lists for a file away when asked (a file's URL or
    // local path), as long as its owner lives: a document asks before it builds the file again,
    // so that the list shows what the last build found, once.
    using ErrorRowsClearer = std::function<void(const QString& file)>;
    void addErrorRowsClearer(QObject* owner, ErrorRowsClearer clear);
    void clearErrorRows(const QString& file) const;
    void setReferences(const QString& projectId, const QStringList& references);
    // Hands the naming rules of new objects to every form document of the project.
    void setObjectNaming(const QString& projectId, const QHash<QString, QVariant>& naming, int start, int digits);
    void pasteTextToEditor(const QString& text);
    void goToLineOnScript(const symbol_t& id, int line, int index, bool focus);

    // The fitted size when interactive resizing keeps the ratio of `current`: the proposed
    // size with its height fitted to its width, or its width to its height. A zero height
    // leaves the proposal as it is.
    static QSize keepRatio(QSize current, QSize proposed);

public slots:
    // Writes the class declarations, in full and as a digest, to the user's data folder.
    void onMenuToolOutputSpecDump(bool);
    void onMenuFileNewWindow();
    void onMenuFileNewTab();
    void onMenuFileOpen();
    void onMenuFileBrowse();
    void onMenuFileNorvaneV();
    void onMenuFileQuit();
    void onMenuToolOptionSettings();
    void onMenuHelpVersion();
    // "Enable Local Debugger": on connects the debug pane to this process's own receiver
    // (refused while another IDE holds it) and shows the panes as they were left; off keeps
    // their layout, hides them and disconnects.
    void onMenuEnableLocalDebugger(bool on);
    // F5 and Ctrl+F5 of the IDE: a paused debuggee goes on; otherwise the IDE's core is told
    // to start a debug run ("debugStart") or to run the file ("debugFile").
    void onF5Press();
    void onCtrlF5Press();
    // The IDE's core is told to save ("save"), to maximise the editor ("toggleMaximizeEditor")
    // or to show help ("showHelp", with the current document's "helpText").
    void onCtrlSPress();
    void onF8Press();
    void onHelpPress();
    // Hands Shift+F10 on to the focused widget as a key press of its own (its context menu),
    // with this window's shortcut off meanwhile.
    void onShiftF10Press();
    void onClose();
    void onWindowStateChange();
    void onWindowActivete(bool activated);
    void onResize();
    void onWindowMenuTriggered(QAction* action);
    void onFocusObjectChanged(QObject* focusObject);
    // Gives the widget the focus with a Qt focus reason; queued by focus requests made while
    // a focus change is being handled.
    void setFocusWithReason(QWidget* widget, int reason);

protected:
    MainWindow(AppContext& context, WindowMode mode);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Keeps the ratio, when asked to, by resizing once more after the user resized the window.
    void resizeEvent(QResizeEvent* event) override;
    // The first show brings each group of the panes below to its first pane.
    void showEvent(QShowEvent* event) override;

private slots:
    void onMenuOpen();
    // A previous-generation page follows the application's activation with its focus.
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onCtrlPageUpPress();
    void onCtrlPageDownPress();
    void onTabAdderButtonClicked(bool checked);
    void onTabContextMenuRequested(const QPoint& pos);
    void onTabCloseRequested(int index);
    void onTabCurrentChanged(int index);
    void onTabBarClicked(int index);

private:
    // The breakpoints of every open script document, zero-based lines by the URL its program
    // names it with (see `debugConnect`).
    QMap<symbol_t, QList<int>> documentBreakPoints() const;
    // The debug log line of a step of the window's life, naming the window by its address.
    void logLifeStep(const char16_t* step) const;
    // Saves the document; without `build` a script's design-time run waits for
    // `buildDeferredScripts`.
    bool saveDocument(IdeWidget& document, bool force, bool build);
    // "Could not save PATH: WHY." of the document's last save.
    QString saveFailureText(IdeWidget& document) const;
    void buildMainMenu();
    QTabWidget* makeTabGroup();
    // Puts the page into a tab of the group, with its icon label, and makes it current; a page
    // moved between the groups keeps its registration.
    void placeTab(QTabWidget& group, QWidget* page, const QString& title, const QIcon& icon, int index);
    QTabWidget* tabGroup(int index) const;
    QTabWidget* activeTabGroup() const;
    std::pair<QTabWidget*, int> tabIndexOf(QWidget* page) const;
    ActorAddress tabIndex2ActorAddr(QTabWidget* group, int index) const;
    QWidget* actorAddressToPage(const ActorAddress& address) const;
    // The window-state message to the actor of every tab, group 0 first.
    void tellTabActors(WindowState state) const;
    void tellTabActors(std::uint32_t header, std::any&& value) const;
    // A designer message to the IDE's core.
    void sendDesignerMessage(std::unordered_map<symbol_t, std::any>&& message) const;
    // The command first, then the parameters (a "command" among them is dropped).
    void sendDownStreamMessage(const string_t& command, const std::unordered_map<symbol_t, std::any>& params) const;
    // Documents in tab order, group 0 first.
    IdeManagedWidget* findIdeManagedWidget(const symbol_t& id) const;
    IdeWidget* findIdeWidget(const QString& path) const;
    template <typename Document>
    std::vector<Document*> documents() const;
    // Made, initialised and added as the current tab of the active group.
    void addDocumentTab(IdeWidget* document, const QString& title, const QIcon& icon);
    void showCurrentDocument(IdeWidget* document, bool tabChange);
    void makeDesignActor(BaseWidget* baseWidget, bool compatMode);
    // The document of a project file kind as the new current tab; null for other kinds.
    IdeManagedWidget* addProjectDocument(int type);
    // A script or XML document's first design-time actor (and a script's first build).
    void startDesignActor(IdeManagedWidget* document, const QStringList& references, const QString& targetProduct,
                          bool compatMode);
    // Makes the tab of the document with the id current; false when none has it.
    bool bringForward(const symbol_t& id);
    // The same for the document of the file, which a common document then shows at the line.
    bool bringForward(const QString& path, int line);
    void makeTabCurrent(QWidget* page);
    void resumeOrSend(const char16_t* command);
    // The panes made so far, in the order they are made.
    std::vector<QDockWidget*> debugPanes() const;
    void openFile(const QString& path, bool compatMode);
    QUrl urlFromFileDialog();

    bool onTabCloseConfirming(QTabWidget* group, int index, bool windowClosing);
    // Stops the page's actor and lets the page go (at once when it hosts none).
    void endPage(QWidget* page, const ActorAddress& address);
    bool onTabCloseRequestedImpl(QTabWidget* group, int index, bool confirm);
    void onTabCloseAllOthersImpl(QTabWidget* group, int keepIndex);
    void onTabCurrentChangedImpl(QTabWidget* group, int index);

    AppContext& mContext;
    const WindowMode mMode;
    QPointer<QWindowEventFilter> mWindowEventFilter;
    QPointer<QJEXSplitter> mSplitter;
    QPointer<QWidget> mActiveGroup;
    QPointer<QStatusBar> mStatusBar;
    QPointer<QLabel> mStatusIcon;
    bool mTabMulti = true;
    bool mTabAutoHide = false;
    // Whether the window was shown once, its panes' tabs then laid out.
    bool mShownOnce = false;
    // The panes were laid out as a closed window left them (see placeKeptPane).
    bool mLayoutKept = false;
    bool mKeepAspectRatio = false;
    QPointer<QAction> mLocalDebuggerAction;
    QPointer<OutputPane> mOutputPane;
    QPointer<DebugPane> mDebugPane;
    QPointer<EventPane> mEventPane;
    QPointer<NetworkPane> mNetworkPane;
    QPointer<EvalPane> mEvalPane;
    QPointer<ProfilingPane> mProfilingPane;
    QMenu mMainMenu;
    // Made by the first print dialog and kept for the next.
    std::unique_ptr<QsciPrinter> mPrinter;
    QPointer<QShortcut> mShiftF10Shortcut;
    bool mClosing = false;
    bool mIdeModeSwitched = false;
    // The last size that has the kept ratio: sizes the window system proposes are fitted to it.
    QSize mRatioBase;
    QPointer<QWidget> mFocusBeforeMask;
    QPointer<QWidget> mIdeCorePage;
    // The passing message last shown, while it may still be in the status line.
    QString mPassingMessage;
    std::vector<std::pair<QPointer<QObject>, FileHolderLookup>> mFileHolderLookups;
    std::vector<std::pair<QPointer<QObject>, ErrorRowsClearer>> mErrorRowsClearers;
    QStringList mSaveFailures;
};

} // namespace jex
