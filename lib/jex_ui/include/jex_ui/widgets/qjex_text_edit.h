#pragma once

// The multi-line editor of edit boxes: a text edit with an overwrite mode toggled by Insert,
// whose caret covers the character it replaces and can be hidden, and whose paste and input-
// method commits in overwrite mode replace as many characters of the line as they bring.
// While it handles a key it tells its owner whether the key came with a selection.

#include <QTextEdit>

namespace jex::objects::ui {

class QJEXTextEdit : public QTextEdit {
    Q_OBJECT

public:
    QJEXTextEdit();

    bool hadSelection() const { return mHadSelection; }
    bool isCaretHidden() const { return mCaretHidden; }
    void setCaretHidden(bool hidden);
    // The caret width for the cursor's place: 0 hidden, the replaced character's in overwrite
    // mode, else the style's.
    void updateCaretWidth();
    // The margins around the text inside the frame.
    void setTextMargins(const QMargins& margins) { setViewportMargins(margins); }

signals:
    void inputMethod(const QString& preedit, const QString& commit);
    void overwriteModeChanged();

public slots:
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // In overwrite mode without a selection: selects up to `length` characters of the line
    // from the cursor on, so that what comes replaces them.
    void selectForOverwrite(int length);

    bool mHadSelection = false;
    bool mCaretHidden = false;
};

} // namespace jex::objects::ui
