#pragma once

// The edit pane of one script source: breakpoints (F9, the tool bar, the margin; Shift+F9
// deletes all) reported to a debugging interface, commenting with F2 and Shift+F2, a "Tools"
// menu whose entries its owner handles, the parsed model behind the editors' completion, and
// the designer's commands that add to the script or jump to one of its elements. Everything
// runs on the GUI thread.

#include <jexrt/runtime/script_manager.h>
#include <jexrt/widgets/edit_pane.h>

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <any>
#include <unordered_map>

class QLabel;

namespace jex {

class ActorContext;
class AppContext;
class ICodeEditor;
class IScriptDebugging;

class ScriptPane : public EditPane {
    Q_OBJECT

public:
    // Without an owner the pane parses under "norvane://ide/debugview"; without a debugging
    // interface breakpoint changes go unreported and the debugger's questions answer empty.
    ScriptPane(AppContext& context, IdeEditWidget* owner, IScriptDebugging* debugging, QWidget* parent);
    ~ScriptPane() override;

    ScriptManager& scriptManager() noexcept { return mScript; }
    const QString& currentScopePath() const noexcept { return mCurrentScopePath; }

    // For the debugger's source view: shows the text (kept when it is already shown, so that
    // the markers stay), marks the line (from 0) where the debuggee stopped and scrolls to it.
    void showSource(const QString& text, int line);
    // The breakpoint markers become exactly these lines (from 0); nothing is reported.
    void setBreakPoints(const QList<int>& lines);
    // The line where the debuggee stopped, on the active editor.
    void debugCurrentLineSet(int line);
    void debugCurrentLineReset();
    QList<int> getBreakPointList() const;
    void setClassDescriptions(const QHash<QString, QString>& descriptions);
    // The script lexer and the classes of every loaded class library, on both editors.
    void prepareEditors();
    // The classes, using declarations and namespaces of the actor, for completion.
    void loadContextSymbols(ActorContext& context);
    // The designer's commands on the script; true when handled. A value of another type than
    // the command expects throws std::bad_any_cast.
    bool setInterContextMessage(const std::unordered_map<symbol_t, std::any>& message);

    // The editors' requests, public for the owners' tests as for the editors.
    bool onRequestParseDocument(bool onInit, QDomElement& element, bool& parseSkipped, ICodeEditor* editor);
    bool onRequestRetrieveObjectsAtPosition(int position, QString& objectPath);
    bool onRequestRetrieveScopeAtPosition(int position, QString& scopePath, ICodeEditor* editor);

    // The text of the second parse: the word before the cursor blanked (to the last ";", blank
    // or brace before it) and, when more braces open than close, that many "}" at the cursor.
    static QString repairedForSecondParse(const QString& text, int position, int unclosedBraces);
    // Where a compiler message places its error: the line and column (from 1) in its
    // "[line,column" part, the text before that part and the length of the first quoted
    // token in it. Line 0 when the message names no place.
    struct ErrorPlace {
        int line = 0;
        int column = 0;
        int length = 0;
        QString text;
    };
    static ErrorPlace errorPlaceOf(const QString& message);

signals:
    void documentParsed(jex::ScriptManager* scriptManager);
    void editBrush();
    void editBorder();
    void editFont();
    void currentScopeChanged(const QString& path);

protected:
    void onKeyPressed(QKeyEvent* e) override;

private slots:
    void onF9KeyPressed();

private:
    void connectEditorRequests(ICodeEditor* editor, ICodeEditor* other);
    void showStatus(int standardPixmap);
    void markSyntaxError(const QString& message);
    // Hands the model to the other view's completion after the parse.
    void updateOtherEditor(ICodeEditor* other);
    // The text the designer changed becomes the whole script; the owning script document
    // counts it as already built.
    void replaceScriptByModel();

    AppContext& mContext;
    ScriptManager mScript;
    IScriptDebugging* mDebugging;
    QPointer<QLabel> mStatusLabel;
    QString mCurrentScopePath;
};

} // namespace jex

Q_DECLARE_METATYPE(jex::ScriptManager*)
