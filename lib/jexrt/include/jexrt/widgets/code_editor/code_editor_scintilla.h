#pragma once

// The full script editor: the editing widget (QScintilla) above the search bar. It keeps
// bookmarks, breakpoints and the debugger's line as markers, numbers its lines in a margin that
// follows the line count and zoom, folds, marks errors and braces with indicators, comments and
// indents selections, and asks the IDE for the outline of its text one quiet interval after
// typing (on the GUI thread).

#include <jexrt/widgets/code_editor/code_editor.h>

#include <QContextMenuEvent>
#include <QDomElement>
#include <QTime>
#include <QWidget>

class QTimer;
class QsciLexer;
class QsciScintilla;

namespace jex {

class QCodeEditorSearchBar;
class QsciAPIsJEX;
class QsciScintillaGlobalComplete;

class QCodeEditorScintilla : public QWidget, public ICodeEditor {
    Q_OBJECT

public:
    explicit QCodeEditorScintilla(QWidget* parent = nullptr);
    ~QCodeEditorScintilla() override;

    // The editing widget, for the IDE's own connections and for tests.
    QsciScintillaGlobalComplete* editingWidget() const { return mEditor; }
    QCodeEditorSearchBar* searchBar() const { return mSearchBar; }
    // The completion source of the script-language lexer; null for other lexers and none.
    QsciAPIsJEX* completionSource() const { return mApis; }

    // Joins a relative word list to a base list: "//" begins an absolute list, "this" stands
    // for the base, each leading "^" drops the base's last word, and any other first word cuts
    // the base before its first occurrence.
    static QStringList concatenateContext(const QStringList& base, const QStringList& context);

    QWidget* widget() override { return this; }
    QString plainText() const override;
    void setPlainText(const QString& text) override;
    bool isReadOnly() const override;
    void setReadOnly(bool readOnly) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void clear() override;
    QString toPlainText() override { return plainText(); }
    QString charAt(int line, int index) const override;
    QString selectedText() const override;
    QString currentWord() const override;
    QString helpKey() override;
    void setFont(const QFont& font) override;

    void zoomIn() override;
    void zoomOut() override;
    void zoomReset() override;
    double zoomRatio() override { return 10.0; }
    void setZoomRatio(double) override {}
    double zoomRatioMin() override { return mZoomRatioMin; }
    double zoomRatioMax() override { return mZoomRatioMax; }

    int lineNumberAreaWidth() override;
    int foldingAreaWidth() override { return 22; }
    bool isMarginClickable() const override;
    void setMarginClickable(bool clickable) override;
    QColor edgeAreaFillColor() override { return QColor(); }
    void setEdgeAreaFillColor(QColor) override {}
    QColor edgeAreaLineColor() override { return QColor(); }
    void setEdgeAreaLineColor(QColor) override {}
    int edgeAreaColumnCount() override { return 0; }
    void setEdgeAreaColumnCount(int) override {}
    bool isActiveLineVisible() const override;
    void setActiveLineVisible(bool visible) override;
    bool isActiveLineVisibleAlways() const override;
    void setActiveLineVisibleAlways(bool visible) override;
    QColor activeLineFillColor() override;
    void setActiveLineFillColor(QColor color) override;
    void setSelectionForegroundColor(QColor color) override;
    void setSelectionBackgroundColor(QColor color) override;
    QColor textColor() const override;
    void setTextColor(QColor color) override;
    QColor backgroundColor() const override;
    void setBackgroudColor(QColor color) override;
    QColor caretColor() const override;
    void setCaretColor(QColor color) override;
    QColor lineNumberAreaFillColor() override { return QColor(); }
    void setLineNumberAreaFillColor(QColor) override {}
    QColor lineNumberAreaColor() override { return QColor(); }
    void setlineNumberAreaColor(QColor) override {}
    QColor foldingAreaFillColor() override { return QColor(); }
    void setFoldingAreaFillColor(QColor) override {}
    bool isLineNumberAreaVisible() override { return mLineNumberAreaVisible; }
    void setLineNumberAreaVisible(bool visible) override;
    bool isFoldingAreaVisible() override { return false; }
    void setFoldingAreaVisible(bool) override {}

    int getIndentSpaces() const override { return 0; }
    void setIndentStaces(int) override {}
    WordWrapMode wordWrapMode() const override;
    void setWordWrapMode(WordWrapMode mode) override;
    bool isEolVisible() const override;
    void setEolVisible(bool visible) override;
    void setLineEnd(const QString& lineEnd) override;
    bool isWhitespaceVisible() const override;
    void setWhitespaceVisible(bool visible) override;
    bool isIndentGuideVisible() const override;
    void setIndentGuideVisible(bool visible) override;
    bool isAutoIndent() const override;
    void setAutoIndent(bool on) override;
    int tabWidth() const override;
    void setTabWidth(int width) override;
    bool useTabs() const override;
    void setUseTabs(bool on) override;
    bool contextMenu() const override;
    void setContextMenu(bool on) override;
    bool useAutoComplete() const override;
    void setUseAutoComplete(bool on) override;
    bool useCallTip() const override;
    void setUseCallTip(bool on) override;
    bool useAnnotation() const override;
    void setUseAnnotation(bool on) override;

    bool isUndoAvailable() const override;
    bool isRedoAvailable() const override;
    int position() const override;
    void setPosition(int position) override;
    int anchor() const override;
    void setAnchor(int position) override;
    int lines() const override;
    int lineLength(int line) const override;
    int length() const override;
    void insert(const QString& text) override;
    void changeTextTo(const QString& text) override;
    void removeSelected() override;
    void expandFold(int line, bool expand) override;
    void undo() override;
    void redo() override;
    void beginUndoAction() override;
    void endUndoAction() override;
    void indentSelected() override;
    void unIndentSelected() override;
    void emptyUndoBuffer() override;
    void ensureVisible(int line) override;
    void getLineIndexFromPosition(int position, int& line, int& index) const override;
    int getPositionFromLineIndex(int line, int index) const override;

    void bookmarkToggle(int line) override { markerToggle(mBookmarkMarker, line); }
    void bookmarkAdd(int line) override { markerAdd(mBookmarkMarker, line); }
    void bookmarkDelete(int line) override { markerDelete(mBookmarkMarker, line); }
    bool isBookmarked(int line) const override { return isSetMarker(mBookmarkMarker, line); }
    QList<int> getBookmarkList() const override { return getMarkerList(mBookmarkMarker); }
    void bookmarkPrev() override { markerPrev(mBookmarkMarker); }
    void bookmarkNext() override { markerNext(mBookmarkMarker); }
    void bookmarkDeleteAll() override { markerDeleteAll(mBookmarkMarker); }
    void breakPointToggle(int line) override { markerToggle(mBreakPointMarker, line); }
    void breakPointAdd(int line) override { markerAdd(mBreakPointMarker, line); }
    void breakPointDelete(int line) override { markerDelete(mBreakPointMarker, line); }
    bool isSetBreakPoint(int line) const override { return isSetMarker(mBreakPointMarker, line); }
    QList<int> getBreakPointList() const override { return getMarkerList(mBreakPointMarker); }
    void breakPointPrev() override { markerPrev(mBreakPointMarker); }
    void breakPointNext() override { markerNext(mBreakPointMarker); }
    void breakPointDeleteAll() override { markerDeleteAll(mBreakPointMarker); }
    void debugCurrentLineSet(int line) override;
    void debugCurrentLineReset() override {
        markerDeleteAll(mDebugCurrentLineMarker);
        markerDeleteAll(mDebugLineBackgroundMarker);
    }

    bool getShowFindBar() const override;
    void setShowFindBar(bool show) override;
    void findNext() override;
    void findPrevious() override;
    void commentSelectedText() override;
    void uncommentSelectedText() override;
    void upperCaseSelectedText() override;
    void lowerCaseSelectedText() override;
    int getNumLeftBracesGreaterRight() const override;
    bool print(QPrinter* printer) const override;

    bool setClassSpecs(const ClassMap& classes) override;
    bool setClassSpecs(const std::vector<const ClassSpec*>& specs) override;
    bool setClassDescriptions(const QHash<QString, QString>& descriptions) override;
    bool setUsingClasses(const UsingClassMap& classes) override;
    bool setUsingNamespaces(const QList<namespace_t>& namespaces) override;
    bool setNamespaces(const NamespaceMap& namespaces, const NamespaceConstantMap& constants) override;
    int timeToRequestParseDocument() const override { return mTimeToRequestParseDocument; }
    int timeToRequestUpdateCompleteList() const override { return mTimeToRequestUpdateCompleteList; }
    void setTimeToRequestParseDocument(int milliseconds) override { mTimeToRequestParseDocument = milliseconds; }
    void setTimeToRequestUpdateCompleteList(int milliseconds) override {
        mTimeToRequestUpdateCompleteList = milliseconds;
    }

    QPoint getCurrentScrollPosition() const override;
    void setCurrentScrollPosition(const QPoint& position) override;
    void shareDocument(ICodeEditor* other) override;
    void addEventTriggerKey(QKeySequence key) override;
    void removeEventTriggerKey(QKeySequence key) override;
    void clearAllEventTriggerKeys() override;
    QSet<QKeySequence> getEventTriggerKey() const override;

    void setLexerByFileName(const QString& fileName) override;
    void setJexLexer() override;
    void parseDocument(bool full) override;
    QString lexerLanguageName() const override;
    bool hasLexerColor(const QString& name) const override;
    QColor lexerColor(const QString& name) const override;
    QColor lexerDefaultColor(const QString& name) const override;
    void setLexerColor(const QString& name, const QColor& color) override;
    void setLexerFont(const QFont& font) override;

    QMenu* createStandardContextMenu() override;

signals:
    void zoomRatioChanged(double ratio);
    void fileDropped(QString path);
    void baseFontChanged(QFont font);
    void textChanged();
    bool requestParseDocument(bool onInit, QDomElement& element, bool& parseSkipped);
    void requestUpdateDocument();
    bool requestRetrieveObjectsAtPosition(int position, QString& objectPath);
    bool requestRetrieveScopeAtPosition(int position, QString& scopePath);
    QString getDebugCurrentScope();
    QString getDebugLocalVariable(QString name);
    bool contextMenuRequested(QPoint pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason);
    void marginAreaClicked(int line, Qt::KeyboardModifiers state);
    void marginAreaDoubleClicked(int line, Qt::KeyboardModifiers state);
    void onKeyPressed(QKeyEvent* e);
    void onFocusIn(Qt::FocusReason reason);
    void cursorPositionChanged(int line, int index);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onTextChanged();
    void onCursorPositionChanged(int line, int index);
    void onRequestParseDocument();
    void onRequestUpdateDocument(QDomElement& root);
    void onRequestUpdateCompleteList();
    void onRequestAutoCompleteNoContext(QStringList& list);
    void onSelectedUserList(int id, QString string);
    void onDwellStart(int position, int x, int y);
    void onDwellEnd(int position, int x, int y);
    void onMarginClicked(int maragin, int line, Qt::KeyboardModifiers state);
    void onMarginDoubleClicked(int maragin, int line, Qt::KeyboardModifiers state);
    bool onContextMenuRequested(QPoint pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason);
    void onClickedFindPrev(QString textToFind);
    void onClickedFindNext(QString textToFind);
    void onClickedFindMark(QString textToFind);
    void onClickedReplace(QString textFrom, QString textTo);
    void onClickedReplaceAndFindNext(QString textFrom, QString textTo);
    void onClickedReplaceAll(QString textFrom, QString textTo);
    void updateHighlightFind(QString text);
    void onPressedCancel();
    void onZoom();
    void annotate(int line, const QString& text) override;
    void clearAnnotations(int line = -1) override;
    void fillErrorIndicator(int lineFrom, int indexFrom, int lineTo, int indexTo) override;
    void clearErrorIndicator() override;

private:
    static const double mZoomRatioMin;
    static const double mZoomRatioMax;

    void configureEditingWidget();
    void updateCompleteList(bool full);
    bool retrievePaths(int position, QString& objectPath, QString& scopePath);
    void clearLexerApis();
    void installLexer(QsciLexer* lexer);
    // Fills the completion source and the lexer's keyword sets from the class declarations, in
    // order, and applies the lexer again.
    void takeClassSpecs(const std::vector<const ClassSpec*>& specs);
    bool find(const QString& text, bool forward, bool wrap);
    bool selectionIsOccurrence(const QString& textFrom) const;
    static bool match(const QString& text, const QString& pattern, bool caseSensitive);
    void showResult(const char* title, const QString& text);
    // With the regular-expression option, a pattern that is wrong is said in a box of the
    // title (what is wrong, and where) and true returned: nothing is searched.
    bool patternRefused(const char* title, const QString& pattern);
    QString lineText(int line) const;
    int utf16UnitsBefore(int end) const;
    int cursorLine() const;
    int lineOrCursor(int line) const { return line < 0 ? cursorLine() : line; }
    void markerAdd(int marker, int line);
    void markerDelete(int marker, int line);
    void markerDeleteAll(int marker);
    void markerToggle(int marker, int line);
    bool isSetMarker(int marker, int line) const;
    void markerNext(int marker);
    void markerPrev(int marker);
    QList<int> getMarkerList(int marker) const;
    void updateLineNumberArea();
    QString lineNumberAreaString() const;
    void normalizeSelection(int& lineFrom, int& indexFrom, int& lineTo, int& indexTo) const;
    void replaceSelectionCase(bool upper);
    void shiftSelectedLines(void (QsciScintilla::*shift)(int));

    const int mBookmarkMarker = 1;
    const int mBreakPointMarker = 2;
    const int mDebugCurrentLineMarker = 3;
    // The debugger's line is also shaded across the text, louder than the caret line.
    const int mDebugLineBackgroundMarker = 4;
    const int mFindMarkIndicator = 8;
    const int mMatchedBraceIndicator = 9;
    const int mUnmatchedBraceIndicator = 10;
    const int mErrorIndicator = 11;
    bool mLineNumberAreaVisible = true;
    QsciScintillaGlobalComplete* mEditor = nullptr;
    QsciLexer* mLexer = nullptr;
    QsciAPIsJEX* mApis = nullptr;
    QCodeEditorSearchBar* mSearchBar = nullptr;
    QTimer* mParseTimer = nullptr;
    QTimer* mCompleteListTimer = nullptr;
    int mTimeToRequestParseDocument = 1000;
    int mTimeToRequestUpdateCompleteList = 500;
    QTime mLastParseRequest;
    QTime mLastCompleteListUpdate;
    bool mDocumentParsed = false;
    int mLastCompletePosition = -1;
};

} // namespace jex
