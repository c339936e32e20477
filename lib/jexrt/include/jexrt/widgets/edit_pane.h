#pragma once

// The text-editing area of the IDE's text documents: two views of one document (the second
// shown while split), a tool bar of editing commands, the cursor read-out, the encoding choice
// in the editors' context menu and the user's editor settings. The pane does no file work:
// its owner loads and saves, and learns of the encoding the user picked from
// `textEncodingChanged`.

#include <QContextMenuEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <any>
#include <unordered_map>

#include <jexrt/runtime/text_file_form.h>

#include <jex/types/symbol.h>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPrinter;
class QSplitter;
class QToolBar;

namespace jex {

class ICodeEditor;
class IdeEditWidget;
class QCodeEditorJumpToLineDialog;

class EditPane : public QWidget {
    Q_OBJECT

public:
    EditPane(IdeEditWidget* owner, QWidget* parent);

    ICodeEditor* editorView() { return mPrimary; }
    const ICodeEditor* editorView() const { return mPrimary; }

    QString selectedText() const;
    QString currentWord() const;
    QString helpKey() const;
    // Replaces the range (the whole document for a length of 0, where it differs only) in one
    // undo step.
    void replacePartScript(const QString& text, int start, int length);
    void jumpToPosition(qint64 position);
    // Scrolls the main view to the line (from 0).
    void ensureVisible(int line);
    // A null printer only asks whether the document can print.
    bool print(QPrinter* printer) const;
    void setEditorLexerByFileName(const QString& fileName);
    void setFont(const QFont& font);

    // The form the owner reads and writes the document's file in: its encoding, its mark and its
    // line ends, which new lines in the editors get. Storing it re-decodes nothing.
    const TextFileForm& textFileForm() const noexcept { return mForm; }
    void setTextFileForm(const TextFileForm& form);
    const QString& textEncoding() const noexcept { return mForm.encoding; }
    // The next save writes the text in the encoding, in the file's form otherwise.
    void setTextEncoding(const QString& encoding) { mForm = mForm.inEncoding(encoding); }

    // The user's editor settings and font, from the IDE's profile store.
    void updateEditorColorConfig();
    void updateEditorFontConfig();
    bool onGotCurrent();
    bool setInterContextMessage(const std::unordered_map<symbol_t, std::any>& message);

    // The cursor read-out: "%1:%2 [code units]" with the line in 5 places and the column in 4.
    static QString positionText(int line, int index, const QString& character);

signals:
    void textEncodingChanged(const QString& textEncoding);
    void textChanged();
    void focusIn(Qt::FocusReason reason);

protected slots:
    void find();
    void findNext();
    void findPrevious();
    void splitHorz(bool checked);
    void splitVert(bool checked);
    void upperCase();
    void lowerCase();
    void toggleWrap(bool checked);
    void jumpToLine();
    void save();
    virtual void onKeyPressed(QKeyEvent* e);
    void onCursorPositionChanged(int line, int index);
    void bookmarkAdd();
    void bookmarkPrev();
    void bookmarkNext();
    void bookmarkDeleteAll();
    void toComment();
    void toUnComment();
    void performSetTextEncodingUtf8();
    void performSetTextEncodingSjis();
    void performSetTextEncodingJis();
    void performSetTextEncodingEucjp();
    void performSetTextEncodingUtf16le();
    void performSetTextEncodingUtf16be();

protected:
    ICodeEditor* activeEditor() const;
    // What the kinds of pane add to: the view of the split, the tool bar and the row that holds
    // it with the cursor read-out, the owning document, the comment commands (made disabled).
    ICodeEditor* secondEditor() const { return mSecondary; }
    QToolBar* toolBar() const;
    QHBoxLayout* topRow() const;
    IdeEditWidget* owner() const;
    void enableCommentActions();

private:
    ICodeEditor* makeEditor();
    void connectEditor(ICodeEditor* editor);
    void split(bool checked, Qt::Orientation orientation, QAction* other);
    bool performOnContextMenu(ICodeEditor* editor, const QPoint& pos);
    void chooseEncoding(const char* slotName, const QString& encoding);

    ICodeEditor* mPrimary = nullptr;
    ICodeEditor* mSecondary = nullptr;
    ICodeEditor* mActive = nullptr;
    QPointer<QHBoxLayout> mToolBarRow;
    QPointer<QToolBar> mToolBar;
    QPointer<IdeEditWidget> mOwner;
    QPointer<QSplitter> mSplitter;
    QPointer<QLabel> mPosition;
    QPointer<QAction> mCommentAction;
    QPointer<QAction> mUncommentAction;
    QPointer<QAction> mSplitHorzAction;
    QPointer<QAction> mSplitVertAction;
    QPointer<QAction> mUpperCaseAction;
    QPointer<QAction> mLowerCaseAction;
    QPointer<QAction> mWrapAction;
    QPointer<QAction> mJumpAction;
    QPointer<QCodeEditorJumpToLineDialog> mJumpDialog;
    TextFileForm mForm;
};

} // namespace jex
