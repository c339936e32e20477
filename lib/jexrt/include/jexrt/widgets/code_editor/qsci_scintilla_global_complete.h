#pragma once

// The editing widget inside the Scintilla editor: QScintilla's editor with the keyboard
// shortcuts for braces, completion, call tips and zoom reset, the IDE's event-trigger keys,
// Ctrl+wheel zoom (also over the scroll bars), focus and context-menu signals, and what the
// editor needs beyond QScintilla's published interface: word chains with the script language's
// rules, call and property tips for a given chain, fold, delete and caret-line operations and
// a margin double-click signal.

#include <jexrt/widgets/code_editor/qt_regex.h>

#include <QContextMenuEvent>
#include <QKeySequence>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringList>

#include <Qsci/qsciscintilla.h>

#include <functional>
#include <vector>

namespace jex {

class QsciScintillaGlobalComplete : public QsciScintilla {
    Q_OBJECT

public:
    explicit QsciScintillaGlobalComplete(QWidget* parent = nullptr);
    ~QsciScintillaGlobalComplete() override;

    void addEventTriggerKey(const QKeySequence& key) { mEventTriggerKeys.insert(key); }
    void removeEventTriggerKey(const QKeySequence& key) { mEventTriggerKeys.remove(key); }
    void clearEventTriggerKeys() { mEventTriggerKeys.clear(); }
    const QSet<QKeySequence>& eventTriggerKeys() const { return mEventTriggerKeys; }

    // The word chain before a document position (words first to last, the last one being the
    // word under completion, empty after a separator). contextValid is false when the chain
    // wants a word it cannot find (a separator at the start of a line).
    virtual QStringList apiContext(int pos, int& contextStart, int& lastWordStart, bool& contextValid);
    QStringList apiContext(int pos, int& contextStart, int& lastWordStart) override;

    // Searches run on Qt's regular expressions over the document's UTF-8 bytes (a text that is
    // not a pattern is searched as written): from the caret, forward to the end or backward
    // to the start, then once more from the other end when wrap is set. A hit is selected,
    // anchor at its start, and made visible. The find state remembers the expression for
    // findNext and lets replace act on the hit until a search finds nothing.
    bool findFirst(const QString& expr, bool re, bool cs, bool wo, bool wrap, bool forward = true, int line = -1,
                   int index = -1, bool show = true, bool posix = false, bool cxx11 = false) override;
    bool findNext() override;
    // Replaces the selection by the text as written, or after a regular-expression search by
    // the text with the groups of the selection's match it names (see RegexReplacement), and
    // selects it; nothing while no search is active.
    void replace(const QString& replaceStr) override;
    // Every hit from the caret to the end, then from the start up to the caret, in the order
    // that find-next steps without wrap meet them (a hit at the caret once, no two overlapping),
    // in the text as it stands: the document is decoded once however many hits it holds. Ends
    // the find state, as a search that finds nothing more does. Given the replacement text of a
    // regular-expression search, each hit carries what it is replaced by when that names groups.
    QVector<QtRegex::Hit> findAllAroundCaret(const QString& expr, bool re, bool cs, bool wo,
                                             const QString* replaceStr = nullptr);
    // Replaces those hits by the text as `replace` writes it, as one undo action, and keeps the
    // caret where it was in the text: the number replaced, 0 in a read-only document, which
    // stays as it is.
    int replaceAllAroundCaret(const QString& expr, bool re, bool cs, bool wo, const QString& replaceStr);
    // Runs a change of many edits with the modification notices of every view of the document
    // held back, then raises textChanged (and linesChanged when the line count changed) once in
    // each and tells accessibility clients of the new text once: QScintilla answers each notice
    // at a cost of the document's length, which a change of one edit a line would pay once a
    // line.
    void changeQuietly(const std::function<void()>& change);
    // Undo and redo take back or bring again a step whole as one change, however many edits it
    // holds (see changeQuietly); so do the component's keys for them.
    void undo() override;
    void redo() override;
    // Closes the completion list and the call tip, when open.
    void closeCompletion();

    // The bytes of a one-line call tip that hold the argument after `commas` commas: from
    // after the "(" or that comma to the next "," or unmatched ")", without the brackets of
    // optional parameters at either end; (-1, -1) when the tip has no such argument.
    static QPair<int, int> currentArgumentRange(const QByteArray& tip, int commas);

    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant arguments) const;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    // The chain of the word at a document position, with an empty word appended, and whether a
    // "(" follows the word; false without a lexer or completion source, or off a word.
    bool getContextAtPos(int pos, QStringList& context, bool& isFunction);
    void callTipByContext(QStringList context, QStringList contextFull, int commas = 0);
    void propertyTipByContext(QStringList context, QStringList contextFull, QString scopePath);
    void foldAllExpand(bool children = false);
    void foldAllContract(bool children = false);
    void foldLineExpand(int line);
    void foldLineContract(int line);
    void deleteChars(int length);
    void deleteCharsAt(int line, int index, int length);
    void setCaretLineVisibleAlways(bool enable);
    // Fills the indicator over every match without moving the selection. Only the lines on
    // screen and one screen above and below are searched, in one pass; scrolling and resizing
    // fill the lines that come into view. An empty expression ends the highlighting and the find state.
    bool fillIndicatorForMatches(QString expr, bool re, bool cs, bool wo, bool posix, int indicator);
    void autoCompleteFromAPIs() override;
    void callTip() override;
    // The keys held at a margin click: the press's own while the component handles it (the
    // component reports Control as Alt as well), else those it reported.
    Qt::KeyboardModifiers clickModifiers(Qt::KeyboardModifiers reported) const {
        return mPressing ? mPressModifiers : reported;
    }

signals:
    bool contextMenuRequested(QPoint pos, Qt::KeyboardModifiers mods, QContextMenuEvent::Reason reason);
    void autoCompleteNoContext(QStringList& list);
    void keyPressed(QKeyEvent* e);
    void focusIn(Qt::FocusReason reason);
    void zoomRequested();
    void marginDoubleClicked(int margin, int line, Qt::KeyboardModifiers state);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onMarginClick(int position, int modifiers, int margin);
    void onUpdateUi(int updated);

private:
    class PressRecord {
    public:
        PressRecord(QsciScintillaGlobalComplete* widget, const QMouseEvent* event);
        ~PressRecord();

    private:
        QsciScintillaGlobalComplete* mWidget;
    };

    bool isJexLexer() const;
    bool isWordByte(int pos) const;
    int byteAt(int pos) const;
    int skipGroupsBack(int pos) const;
    int separatorBefore(int pos) const;
    int wordStartBefore(int pos) const;
    void showTips(const QStringList& tips, int shift);
    bool findFromCaret();
    void fillVisibleMatches();
    // The component's undo and redo keys, taken as undo() and redo(); false for another key.
    bool handleUndoKeys(QKeyEvent* event);
    std::vector<QsciScintillaGlobalComplete*> viewsOfDocument();

    // The last search: its expression, direction and wrap, and whether replace may act.
    struct FindState {
        QRegularExpression expression;
        bool regex = false; // the expression is the user's pattern, whose groups a replacement names
        bool forward = true;
        bool wrap = false;
        bool active = false;
    };

    QSet<QKeySequence> mEventTriggerKeys;
    // The last press on the widget, for telling a margin double click.
    ulong mLastClickTime = 0;
    QPoint mLastClickPoint;
    ulong mPressTime = 0;
    QPoint mPressPoint;
    Qt::KeyboardModifiers mPressModifiers;
    bool mPressing = false;
    bool mHavePreviousClick = false;
    int mCallTipPosition = -1;
    FindState mFind;
    // The highlighting of every match (an empty pattern: none) and its indicator.
    QRegularExpression mHighlight;
    int mHighlightIndicator = -1;
};

} // namespace jex

// Passes Ctrl+wheel on to the editing widget instead of scrolling.
class QsciScrollBar : public QScrollBar {
    Q_OBJECT

public:
    QsciScrollBar(Qt::Orientation orientation, QWidget* parent);

signals:
    void zoomRequested(QWheelEvent* event);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
