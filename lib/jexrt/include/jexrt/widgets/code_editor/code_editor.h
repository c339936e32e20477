#pragma once

// The editor interface through which the IDE's panes drive a code editor: text and cursor,
// appearance, margins, markers, search bar, text commands and lexer. Two widgets implement it
// (the plain-text editor and the Scintilla editor); an operation that an editor does not support
// is inert: it does nothing and answers false, 0, an empty value or an invalid colour.
//
// Units: lines count from 0; a position counts UTF-16 units from the start of the text with
// every line terminator included; an index is such an offset within one line. A line argument
// below 0 means the cursor's line where an operation says so.

#include <jexrt/runtime/reference.h>

#include <jex/types/primitive.h>
#include <jex/types/qname.h>
#include <jex/types/symbol.h>

#include <QColor>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QFont;
class QMenu;
class QPrinter;
class QWidget;

namespace jex {

class Class;
class ClassSpec;
class IJEXObject;

namespace constants {
// The kind of editor the factory makes.
enum class CodeEditorType : int {
    PlainTextEdit = 0,
    Scintilla = 1,
};
} // namespace constants

// Not a Qt object: each implementation derives from its widget first and from this second, so
// the interface pointer is not the widget pointer (`widget` gives that).
class ICodeEditor {
public:
    // Any other value set means no wrapping; `wordWrapMode` answers only these three.
    enum WordWrapMode : int {
        WrapNone = 0,
        WrapWord = 1,
        WrapAnywhere = 4,
    };

    ICodeEditor() = default;
    ICodeEditor(const ICodeEditor&) {}
    ICodeEditor& operator=(const ICodeEditor&) { return *this; }
    virtual ~ICodeEditor() = default;

    // Widget and text.
    virtual QWidget* widget() = 0;
    virtual QString plainText() const = 0;
    virtual void setPlainText(const QString& text) = 0;
    virtual bool isReadOnly() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
    virtual void clear() = 0;
    virtual QString toPlainText() = 0;
    virtual QString charAt(int line, int index) const = 0;
    virtual QString selectedText() const = 0;
    virtual QString currentWord() const = 0;
    // What the help shows for the place of the caret: the description key of the class or
    // member that the words there name, else the word itself; empty between words.
    virtual QString helpKey() = 0;
    virtual void setFont(const QFont& font) = 0;

    // Zoom.
    virtual void zoomIn() = 0;
    virtual void zoomOut() = 0;
    virtual void zoomReset() = 0;
    virtual double zoomRatio() = 0;
    virtual void setZoomRatio(double ratio) = 0;
    virtual double zoomRatioMin() = 0;
    virtual double zoomRatioMax() = 0;

    // Side areas, edge column and colours.
    virtual int lineNumberAreaWidth() = 0;
    virtual int foldingAreaWidth() = 0;
    virtual bool isMarginClickable() const = 0;
    virtual void setMarginClickable(bool clickable) = 0;
    virtual QColor edgeAreaFillColor() = 0;
    virtual void setEdgeAreaFillColor(QColor color) = 0;
    virtual QColor edgeAreaLineColor() = 0;
    virtual void setEdgeAreaLineColor(QColor color) = 0;
    virtual int edgeAreaColumnCount() = 0;
    virtual void setEdgeAreaColumnCount(int count) = 0;
    virtual bool isActiveLineVisible() const = 0;
    virtual void setActiveLineVisible(bool visible) = 0;
    virtual bool isActiveLineVisibleAlways() const = 0;
    virtual void setActiveLineVisibleAlways(bool visible) = 0;
    virtual QColor activeLineFillColor() = 0;
    virtual void setActiveLineFillColor(QColor color) = 0;
    virtual void setSelectionForegroundColor(QColor color) = 0;
    virtual void setSelectionBackgroundColor(QColor color) = 0;
    virtual QColor textColor() const = 0;
    virtual void setTextColor(QColor color) = 0;
    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroudColor(QColor color) = 0;
    virtual QColor caretColor() const = 0;
    virtual void setCaretColor(QColor color) = 0;
    virtual QColor lineNumberAreaFillColor() = 0;
    virtual void setLineNumberAreaFillColor(QColor color) = 0;
    virtual QColor lineNumberAreaColor() = 0;
    virtual void setlineNumberAreaColor(QColor color) = 0;
    virtual QColor foldingAreaFillColor() = 0;
    virtual void setFoldingAreaFillColor(QColor color) = 0;
    virtual bool isLineNumberAreaVisible() = 0;
    virtual void setLineNumberAreaVisible(bool visible) = 0;
    virtual bool isFoldingAreaVisible() = 0;
    virtual void setFoldingAreaVisible(bool visible) = 0;

    // Editing settings.
    virtual int getIndentSpaces() const = 0;
    virtual void setIndentStaces(int spaces) = 0;
    virtual WordWrapMode wordWrapMode() const = 0;
    virtual void setWordWrapMode(WordWrapMode mode) = 0;
    virtual bool isEolVisible() const = 0;
    virtual void setEolVisible(bool visible) = 0;
    // The line end ("\n", "\r\n" or "\r") that Return and pasted lines put in the text, so that
    // a file's new lines end as its others do. The plain-text editor holds line feeds only.
    virtual void setLineEnd(const QString& lineEnd) = 0;
    virtual bool isWhitespaceVisible() const = 0;
    virtual void setWhitespaceVisible(bool visible) = 0;
    virtual bool isIndentGuideVisible() const = 0;
    virtual void setIndentGuideVisible(bool visible) = 0;
    virtual bool isAutoIndent() const = 0;
    virtual void setAutoIndent(bool on) = 0;
    virtual int tabWidth() const = 0;
    virtual void setTabWidth(int width) = 0;
    virtual bool useTabs() const = 0;
    virtual void setUseTabs(bool on) = 0;
    virtual bool contextMenu() const = 0;
    virtual void setContextMenu(bool on) = 0;
    virtual bool useAutoComplete() const = 0;
    virtual void setUseAutoComplete(bool on) = 0;
    virtual bool useCallTip() const = 0;
    virtual void setUseCallTip(bool on) = 0;
    virtual bool useAnnotation() const = 0;
    virtual void setUseAnnotation(bool on) = 0;

    // Undo, cursor, positions and edits.
    virtual bool isUndoAvailable() const = 0;
    virtual bool isRedoAvailable() const = 0;
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
    virtual int anchor() const = 0;
    virtual void setAnchor(int position) = 0;
    virtual int lines() const = 0;
    virtual int lineLength(int line) const = 0;
    virtual int length() const = 0;
    virtual void insert(const QString& text) = 0;
    // Makes the text `text` by replacing only the parts that differ, as one undo step: markers,
    // caret and view stay with the lines the change leaves alone.
    virtual void changeTextTo(const QString& text) = 0;
    virtual void removeSelected() = 0;
    virtual void expandFold(int line, bool expand) = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void beginUndoAction() = 0;
    virtual void endUndoAction() = 0;
    virtual void indentSelected() = 0;
    virtual void unIndentSelected() = 0;
    virtual void emptyUndoBuffer() = 0;
    virtual void ensureVisible(int line) = 0;
    virtual void getLineIndexFromPosition(int position, int& line, int& index) const = 0;
    virtual int getPositionFromLineIndex(int line, int index) const = 0;

    // Markers: bookmarks, breakpoints and the debugger's current line.
    virtual void bookmarkToggle(int line) = 0;
    virtual void bookmarkAdd(int line) = 0;
    virtual void bookmarkDelete(int line) = 0;
    virtual bool isBookmarked(int line) const = 0;
    virtual QList<int> getBookmarkList() const = 0;
    virtual void bookmarkPrev() = 0;
    virtual void bookmarkNext() = 0;
    virtual void bookmarkDeleteAll() = 0;
    virtual void breakPointToggle(int line) = 0;
    virtual void breakPointAdd(int line) = 0;
    virtual void breakPointDelete(int line) = 0;
    virtual bool isSetBreakPoint(int line) const = 0;
    virtual QList<int> getBreakPointList() const = 0;
    virtual void breakPointPrev() = 0;
    virtual void breakPointNext() = 0;
    virtual void breakPointDeleteAll() = 0;
    virtual void debugCurrentLineSet(int line) = 0;
    virtual void debugCurrentLineReset() = 0;

    // Search bar, text commands and printing.
    virtual bool getShowFindBar() const = 0;
    virtual void setShowFindBar(bool show) = 0;
    virtual void findNext() = 0;
    virtual void findPrevious() = 0;
    virtual void commentSelectedText() = 0;
    virtual void uncommentSelectedText() = 0;
    virtual void upperCaseSelectedText() = 0;
    virtual void lowerCaseSelectedText() = 0;
    virtual int getNumLeftBracesGreaterRight() const = 0;
    virtual bool print(QPrinter* printer) const = 0;

    // Parse timing: the delays of the editor's requests, in milliseconds.
    // What scripts can refer to, for completion, tips and colouring; false when the editor
    // takes none (no script-language lexer).
    using ClassMap = std::unordered_map<qname_t, std::unique_ptr<const Class>>;
    using UsingClassMap = std::unordered_map<symbol_t, const Class*>;
    using NamespaceMap = std::unordered_map<qname_t, Reference::Strong<IJEXObject>>;
    using NamespaceConstantMap = std::unordered_map<qname_t, Primitive>;
    virtual bool setClassSpecs(const ClassMap& classes) = 0;
    virtual bool setClassSpecs(const std::vector<const ClassSpec*>& specs) = 0;
    virtual bool setClassDescriptions(const QHash<QString, QString>& descriptions) = 0;
    virtual bool setUsingClasses(const UsingClassMap& classes) = 0;
    virtual bool setUsingNamespaces(const QList<namespace_t>& namespaces) = 0;
    virtual bool setNamespaces(const NamespaceMap& namespaces, const NamespaceConstantMap& constants) = 0;
    virtual int timeToRequestParseDocument() const = 0;
    virtual int timeToRequestUpdateCompleteList() const = 0;
    virtual void setTimeToRequestParseDocument(int milliseconds) = 0;
    virtual void setTimeToRequestUpdateCompleteList(int milliseconds) = 0;

    // View state, document sharing and trigger keys.
    virtual QPoint getCurrentScrollPosition() const = 0;
    virtual void setCurrentScrollPosition(const QPoint& position) = 0;
    virtual void shareDocument(ICodeEditor* other) = 0;
    virtual void addEventTriggerKey(QKeySequence key) = 0;
    virtual void removeEventTriggerKey(QKeySequence key) = 0;
    virtual void clearAllEventTriggerKeys() = 0;
    virtual QSet<QKeySequence> getEventTriggerKey() const = 0;

    // Lexer.
    virtual void setLexerByFileName(const QString& fileName) = 0;
    virtual void setJexLexer() = 0;
    virtual void parseDocument(bool full) = 0;
    virtual QString lexerLanguageName() const = 0;
    virtual bool hasLexerColor(const QString& name) const = 0;
    virtual QColor lexerColor(const QString& name) const = 0;
    virtual QColor lexerDefaultColor(const QString& name) const = 0;
    virtual void setLexerColor(const QString& name, const QColor& color) = 0;
    virtual void setLexerFont(const QFont& font) = 0;

    // Context menu, annotations and error marks. Both editors also offer the last four as Qt
    // slots of the same names, which the IDE invokes by name on `widget`.
    virtual QMenu* createStandardContextMenu() = 0;
    virtual void annotate(int line, const QString& text) = 0;
    virtual void clearAnnotations(int line) = 0;
    virtual void fillErrorIndicator(int lineFrom, int indexFrom, int lineTo, int indexTo) = 0;
    virtual void clearErrorIndicator() = 0;
};

} // namespace jex
