#pragma once

// The light code editor: a QPlainTextEdit with a line-number area and an empty folding strip on
// its left, a shaded region right of an edge column, a highlighted current line, space-based
// indentation keys (Tab, Shift+Tab, Backspace, Return), a line-comment toggle on Ctrl+/, zoom by
// a ratio and a report of dropped files. Everything else of the interface is inert here.

#include <jexrt/widgets/code_editor/code_editor.h>

#include <QPlainTextEdit>

namespace jex {

class QCodeEditorPlainTextEdit;

// The strip that shows the line numbers; it paints through the editor.
class QLineNumberArea : public QWidget {
public:
    explicit QLineNumberArea(QCodeEditorPlainTextEdit* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCodeEditorPlainTextEdit* mEditor;
};

// The strip right of the line numbers; it paints through the editor.
class QFoldingArea : public QWidget {
public:
    explicit QFoldingArea(QCodeEditorPlainTextEdit* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCodeEditorPlainTextEdit* mEditor;
};

class QCodeEditorPlainTextEdit : public QPlainTextEdit, public ICodeEditor {
    Q_OBJECT

public:
    explicit QCodeEditorPlainTextEdit(QWidget* parent = nullptr);
    ~QCodeEditorPlainTextEdit() override;

    virtual void lineNumberAreaPaintEvent(QPaintEvent* event);
    virtual void foldingAreaPaintEvent(QPaintEvent* event);

    QWidget* widget() override { return this; }
    QString plainText() const override { return toPlainTextConst(); }
    void setPlainText(const QString& text) override { QPlainTextEdit::setPlainText(text); }
    bool isReadOnly() const override { return QPlainTextEdit::isReadOnly(); }
    void setReadOnly(bool readOnly) override { QPlainTextEdit::setReadOnly(readOnly); }
    bool isModified() const override;
    void setModified(bool modified) override;
    void clear() override { QPlainTextEdit::clear(); }
    QString toPlainText() override { return toPlainTextConst(); }
    QString charAt(int, int) const override { return QString(); }
    QString selectedText() const override;
    QString currentWord() const override { return selectedText(); }
    QString helpKey() override { return currentWord(); }
    void setFont(const QFont& font) override { QPlainTextEdit::setFont(font); }

    void zoomIn() override;
    void zoomOut() override;
    void zoomReset() override;
    double zoomRatio() override { return mZoomRatio; }
    void setZoomRatio(double ratio) override;
    double zoomRatioMin() override { return kZoomRatioMin; }
    double zoomRatioMax() override { return kZoomRatioMax; }

    int lineNumberAreaWidth() override;
    int foldingAreaWidth() override { return kFoldingAreaWidth; }
    bool isMarginClickable() const override { return false; }
    void setMarginClickable(bool) override {}
    QColor edgeAreaFillColor() override { return mEdgeAreaFillColor; }
    void setEdgeAreaFillColor(QColor color) override { storeColor(mEdgeAreaFillColor, color); }
    QColor edgeAreaLineColor() override { return mEdgeAreaLineColor; }
    void setEdgeAreaLineColor(QColor color) override { storeColor(mEdgeAreaLineColor, color); }
    int edgeAreaColumnCount() override { return mEdgeAreaColumnCount; }
    void setEdgeAreaColumnCount(int count) override;
    bool isActiveLineVisible() const override { return true; }
    void setActiveLineVisible(bool) override {}
    bool isActiveLineVisibleAlways() const override { return false; }
    void setActiveLineVisibleAlways(bool) override {}
    QColor activeLineFillColor() override { return mActiveLineFillColor; }
    void setActiveLineFillColor(QColor color) override { storeColor(mActiveLineFillColor, color); }
    void setSelectionForegroundColor(QColor) override {}
    void setSelectionBackgroundColor(QColor) override {}
    QColor textColor() const override { return QColor(); }
    void setTextColor(QColor) override {}
    QColor backgroundColor() const override { return QColor(); }
    void setBackgroudColor(QColor) override {}
    QColor caretColor() const override { return QColor(); }
    void setCaretColor(QColor) override {}
    QColor lineNumberAreaFillColor() override { return mLineNumberAreaFillColor; }
    void setLineNumberAreaFillColor(QColor color) override { storeColor(mLineNumberAreaFillColor, color); }
    QColor lineNumberAreaColor() override { return mLineNumberAreaColor; }
    void setlineNumberAreaColor(QColor color) override { storeColor(mLineNumberAreaColor, color); }
    QColor foldingAreaFillColor() override { return mFoldingAreaFillColor; }
    void setFoldingAreaFillColor(QColor color) override { storeColor(mFoldingAreaFillColor, color); }
    bool isLineNumberAreaVisible() override;
    void setLineNumberAreaVisible(bool visible) override;
    bool isFoldingAreaVisible() override;
    void setFoldingAreaVisible(bool visible) override;

    int getIndentSpaces() const override { return mIndentSpaces; }
    void setIndentStaces(int spaces) override;
    WordWrapMode wordWrapMode() const override;
    void setWordWrapMode(WordWrapMode mode) override;
    bool isEolVisible() const override { return false; }
    void setEolVisible(bool) override {}
    void setLineEnd(const QString&) override {}
    bool isWhitespaceVisible() const override { return false; }
    void setWhitespaceVisible(bool) override {}
    bool isIndentGuideVisible() const override { return false; }
    void setIndentGuideVisible(bool) override {}
    bool isAutoIndent() const override { return false; }
    void setAutoIndent(bool) override {}
    int tabWidth() const override;
    void setTabWidth(int width) override;
    bool useTabs() const override { return false; }
    void setUseTabs(bool) override {}
    bool contextMenu() const override { return false; }
    void setContextMenu(bool) override {}
    bool useAutoComplete() const override { return false; }
    void setUseAutoComplete(bool) override {}
    bool useCallTip() const override { return false; }
    void setUseCallTip(bool) override {}
    bool useAnnotation() const override { return false; }
    void setUseAnnotation(bool) override {}

    bool isUndoAvailable() const override { return false; }
    bool isRedoAvailable() const override { return false; }
    int position() const override { return 0; }
    void setPosition(int) override {}
    int anchor() const override { return 0; }
    void setAnchor(int) override {}
    int lines() const override { return 0; }
    int lineLength(int) const override { return 0; }
    int length() const override { return 0; }
    void insert(const QString&) override {}
    void changeTextTo(const QString&) override {}
    void removeSelected() override {}
    void expandFold(int, bool) override {}
    void undo() override {}
    void redo() override {}
    void beginUndoAction() override {}
    void endUndoAction() override {}
    void indentSelected() override {}
    void unIndentSelected() override {}
    void emptyUndoBuffer() override {}
    void ensureVisible(int) override {}
    void getLineIndexFromPosition(int, int& line, int& index) const override { line = index = 0; }
    int getPositionFromLineIndex(int, int) const override { return 0; }

    void bookmarkToggle(int) override {}
    void bookmarkAdd(int) override {}
    void bookmarkDelete(int) override {}
    bool isBookmarked(int) const override { return false; }
    QList<int> getBookmarkList() const override { return {}; }
    void bookmarkPrev() override {}
    void bookmarkNext() override {}
    void bookmarkDeleteAll() override {}
    void breakPointToggle(int) override {}
    void breakPointAdd(int) override {}
    void breakPointDelete(int) override {}
    bool isSetBreakPoint(int) const override { return false; }
    QList<int> getBreakPointList() const override { return {}; }
    void breakPointPrev() override {}
    void breakPointNext() override {}
    void breakPointDeleteAll() override {}
    void debugCurrentLineSet(int) override {}
    void debugCurrentLineReset() override {}

    bool getShowFindBar() const override { return false; }
    void setShowFindBar(bool) override {}
    void findNext() override {}
    void findPrevious() override {}
    void commentSelectedText() override {}
    void uncommentSelectedText() override {}
    void upperCaseSelectedText() override {}
    void lowerCaseSelectedText() override {}
    int getNumLeftBracesGreaterRight() const override { return 0; }
    bool print(QPrinter*) const override { return false; }

    bool setClassSpecs(const ClassMap&) override { return false; }
    bool setClassSpecs(const std::vector<const ClassSpec*>&) override { return false; }
    bool setClassDescriptions(const QHash<QString, QString>&) override { return false; }
    bool setUsingClasses(const UsingClassMap&) override { return false; }
    bool setUsingNamespaces(const QList<namespace_t>&) override { return false; }
    bool setNamespaces(const NamespaceMap&, const NamespaceConstantMap&) override { return false; }
    int timeToRequestParseDocument() const override { return 0; }
    int timeToRequestUpdateCompleteList() const override { return 0; }
    void setTimeToRequestParseDocument(int) override {}
    void setTimeToRequestUpdateCompleteList(int) override {}

    QPoint getCurrentScrollPosition() const override { return QPoint(0, 0); }
    void setCurrentScrollPosition(const QPoint&) override {}
    void shareDocument(ICodeEditor*) override {}
    void addEventTriggerKey(QKeySequence) override {}
    void removeEventTriggerKey(QKeySequence) override {}
    void clearAllEventTriggerKeys() override {}
    QSet<QKeySequence> getEventTriggerKey() const override { return {}; }

    void setLexerByFileName(const QString&) override {}
    void setJexLexer() override {}
    void parseDocument(bool) override {}
    QString lexerLanguageName() const override { return QStringLiteral(""); }
    bool hasLexerColor(const QString&) const override { return false; }
    QColor lexerColor(const QString&) const override { return QColor(); }
    QColor lexerDefaultColor(const QString&) const override { return QColor(); }
    void setLexerColor(const QString&, const QColor&) override {}
    void setLexerFont(const QFont&) override {}

    QMenu* createStandardContextMenu() override { return nullptr; }

signals:
    void zoomRatioChanged(double ratio);
    void fileDropped(QString path);
    void baseFontChanged(QFont font);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void updateViewportMargins(int newBlockCount);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect& rect, int dy);
    // Reached by name through Qt's method invocation; nothing to show here.
    void annotate(int, const QString&) override {}
    void clearAnnotations(int) override {}
    void fillErrorIndicator(int, int, int, int) override {}
    void clearErrorIndicator() override {}

private:
    static constexpr double kZoomRatioMin = 0.2;
    static constexpr double kZoomRatioMax = 5.0;
    static constexpr int kFoldingAreaWidth = 22;

    QString toPlainTextConst() const { return document()->toPlainText(); }
    void storeColor(QColor& field, const QColor& color);
    void indent();
    void unindentSelection();
    void moveBackByIndent();
    void deleteBackToTabStop();
    void newLineWithIndent();
    void toggleLineComments();

    QLineNumberArea* mLineNumberArea;
    QFoldingArea* mFoldingArea;
    double mBasePointSize = 10.0;
    double mZoomRatio = 1.0;
    QColor mEdgeAreaFillColor{0xEF, 0xEF, 0xEF};
    QColor mEdgeAreaLineColor{0xD1, 0xD1, 0xD1};
    int mEdgeAreaColumnCount = 200;
    QColor mActiveLineFillColor{0xB7, 0xBA, 0xC2};
    QColor mLineNumberAreaFillColor{0xD4, 0xD0, 0xC8};
    QColor mLineNumberAreaColor{0x80, 0x80, 0x80};
    QColor mFoldingAreaFillColor{0xFF, 0xFF, 0xFF};
    int mIndentSpaces = 4;
};

} // namespace jex
