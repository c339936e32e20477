#pragma once

// The IDE's document for a project's script: its text is edited in a script pane, and a
// hidden tab hosts a design-time window actor that runs the script, so that the designer and
// the completion see what it builds. After opening, after each save and on request the text
// is compiled and, when it changed since it last ran, run in a new design-time actor that
// first imports the project's references. Breakpoints, scope changes and the pane's designer
// commands go to the IDE's core actors as designer messages. GUI thread only.

#include <jexrt/widgets/actor_holder.h>
#include <jexrt/widgets/design_time_host.h>
#include <jexrt/widgets/ide_edit_widget.h>
#include <jexrt/widgets/script_debugging.h>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <any>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jex {

class ActorContext;
class BaseWidget;
class Engine;
class ScriptPane;
struct jex_exception_info;
namespace vm {
class Executable;
}

class IdeScriptWidget : public IdeEditWidget, public IActorHolder, public IScriptDebugging {
    Q_OBJECT
    Q_INTERFACES(jex::IScriptDebugging)

public:
    IdeScriptWidget(AppContext& context, QWidget* parent);
    ~IdeScriptWidget() override;

    // The URL a script compiles under: its file, or "norvane://ide/newfile" while unsaved.
    static QUrl scriptUrl(const QString& path);
    // The longest a design-time run may take (setting "ide.design.timeout", milliseconds,
    // 10000 by default, at most a day); the run is aborted after it.
    static int designTimeout();

    BaseWidget* baseWidget() const;
    ScriptPane* scriptPane() const;
    QString builtScript() const { return mBuiltScript; }
    // The editor's text counts as the text the design-time actor runs.
    void captureEditorText();
    QList<int> breakPoints() const;
    const QStringList& references() const noexcept { return mReferences; }
    const QString& targetProduct() const noexcept { return mTargetProduct; }
    void setMaxStackDepth(std::size_t depth);
    // While deferred, the builds that saves ask for wait for `buildDeferred` (or a later save or
    // request that builds anyway): the saves made to start a program must not hold its start up
    // with design-time runs, which wait for its end.
    void setBuildsDeferred(bool deferred);
    // Makes the build that a deferred save left, if any.
    void buildDeferred();
    // Adds "command" and the design-time actor's "contextId"; nothing without that actor.
    void sendDownStreamMessage(const string_t& command, std::unordered_map<symbol_t, std::any>&& message);

    ActorAddress actorAddress() const override;

    void setBreakPoint(int line, bool set) override;
    void clearBreakPoints() override;
    symbol_t getCurrentDebuggerScope() override;
    QString getValueFromDebugger(const symbol_t& name) override;

    void initialize() override;
    EditPane* createPane() override;
    QString getFileFilterString() const override;
    QString getDefaultFileExtension() const override;
    bool save(bool force) override;
    void setEditingData(const QByteArray& data) override;
    void newFile(const symbol_t& id, const QString& projectId, const QString& projectName, const QString& name,
                 const QString& script) override;
    bool open(const symbol_t& id, const QString& projectId, const QString& path, const QString& projectName,
              const QString& name) override;
    bool reload(const QString& encoding) override;
    // Both from 1; a column of 0 or less is the first.
    void goToSpecificLine(int line, int column) override;
    bool onUpStreamMessageReceived(const std::unordered_map<symbol_t, std::any>& message) override;

public slots:
    virtual void markDebugLine(int line);
    virtual void unmarkDebugLine();
    virtual void setReferences(const QStringList& references);
    virtual void setTargetProduct(const QString& product);
    // Compiles the editor's text and, when it differs from the built script (or the engine
    // was aborted, or `force`), runs it in a new design-time actor. A text whose last run
    // failed or outlasted the design-time limit runs again only when forced: it would fail
    // again, or hold the IDE up as long again. False without an actor, while the script runs,
    // or when compiling or running fails (or failed for this text).
    virtual bool rebuild(bool force);
    // Whether the editor's text fails to compile as its builds compile it, and is built at once
    // if so: the build stops at the compile error before anything runs and lists it as every
    // build does (its row in the Errors pane, the status line, the editor at its line), and the
    // builds after a save do not list it again.
    bool listsCompileFailure();
    virtual void onCurrentScopeChanged(const QString& path);

    void onEditBrush();
    void onEditBorder();
    void onEditFont();

protected:
    // The document's design-time actor runs in this base widget instead of a hidden one.
    void adoptBaseWidget(BaseWidget* baseWidget);
    // Connects the script pane's designer commands and scope changes to this document.
    void connectScriptPane();
    // Called by rebuild after the text ran in a new design-time actor, with that actor's
    // context: false fails the build, which sends no "rebuild" and keeps the built script, so
    // that the next build repeats the work. A plain script needs nothing more.
    virtual bool completeBuild(ActorContext& context, const QString& text, const QUrl& url);

private:
    bool isCompatTarget() const;
    // Description texts of the classes, from the IDE core's designer object.
    QHash<QString, QString> collectDescriptions() const;
    void refreshCompletion(bool parsed);
    // Throws the compiler's jex_exception; compile lists it.
    std::shared_ptr<vm::Executable> compileText(Engine& engine, const QUrl& url, const QString& text);
    std::shared_ptr<vm::Executable> compile(Engine& engine, const QUrl& url, const QString& text);
    bool executeInNewActor(ActorContext& old, const std::shared_ptr<vm::Executable>& executable);
    // The references resolved against the project file, without those the user refused.
    std::vector<QUrl> allowedReferences();
    void importReferences(ActorContext& context, const std::vector<QUrl>& urls);
    // A reference outside the project folder and off this machine runs only with the user's yes.
    bool mayImport(const QUrl& url);
    void reportRunError(const std::shared_ptr<jex_exception_info>& info);
    // The file's name, or the document's while it has none, for messages.
    QString shownName() const;
    // Why the build failed, where the user looks: the log's Ide category, which the error view
    // lists, and the main window's status line.
    void reportBuildFailure(const string_t& text);
    // Takes the last failure this document showed from the status line, unless another
    // message took its place.
    void clearBuildFailure();
    // The error list lets go of what the builds before found in the file (under the URL of
    // this build and of the last, which differs once the file is first saved).
    void clearListedErrors(const QUrl& url);
    static string_t formatErrorText(const std::shared_ptr<jex_exception_info>& info);
    void sendSelectedText(const char16_t* command);

    DesignTimeHost mHost;
    QString mBuiltScript;
    // The text whose last run failed or was stopped; null when the last run succeeded.
    QString mFailedRunScript;
    // The last build that compiled or ran anything failed (its rows are listed, not the ones of
    // the text built before).
    bool mLastBuildFailed = false;
    bool mBuildsDeferred = false;
    bool mBuildOwed = false;
    // The failure this document put in the status line; empty when none.
    QString mShownFailure;
    // The URL the last build compiled under.
    QUrl mBuiltUrl;
    QStringList mReferences;
    QString mTargetProduct;
    // The user's answers about references from elsewhere, for the document's life.
    QHash<QUrl, bool> mImportAnswers;
};

} // namespace jex
