#pragma once

// The single-line editor of text boxes and grid cells: a line edit with an overwrite mode
// whose caret is as wide as the character it replaces, a caret that can be hidden, and paste
// and input-method commits that pass the installed validator. While it handles a key it tells
// its owner whether the key pastes and whether text was selected when it came.

#include <jex/base.h>

#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace jex {

// A style whose caret width is settable; a negative width is the base style's.
class QCaretStyle : public QProxyStyle {
    Q_OBJECT

public:
    explicit QCaretStyle(QStyle* base);
    // A caret style of the edit's own, a child of the edit, over the application's style (a
    // proxy given a base style would own and delete it).
    static QCaretStyle* installOn(QWidget& edit);
    // Called by the edit's destructor: the style goes once the edit has gone, not with the
    // edit's children. The edit uses its style to its end, and restyling it then would reach
    // the widgets around it, which may be going too.
    void outliveEdit() { setParent(nullptr); }

    void setCaretWidth(int width) { mCaretWidth = width; }
    int caretWidth() const { return mCaretWidth; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    int mCaretWidth = -1;
};

class QJEXTextBox : public QLineEdit {
    Q_OBJECT

public:
    QJEXTextBox();
    // The widget lets go of its caret style before the style, its child, goes with it.
    ~QJEXTextBox() override;

    bool isCaretHidden() const { return mCaretHidden; }
    void setHideCaret(bool hide) { mCaretHidden = hide; }
    bool isOverwrite() const { return mOverwrite; }
    void setOverwrite(bool overwrite) { mOverwrite = overwrite; }
    bool isPastingDuringKeyEvent() const { return mPastingDuringKeyEvent; }
    bool isTextSelectedDuringKeyEvent() const { return mTextSelectedDuringKeyEvent; }
    QCaretStyle* caretStyle() const { return mCaretStyle; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void focusIn(jex::int_t reason);
    void focusOut(jex::int_t reason);
    void inputMethod(QString preedit, QString commit);
    void overwriteModeChanged();

protected slots:
    // Pastes the clipboard text through the validator; in overwrite mode it replaces as many
    // characters as it has.
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void updateCaretWidth(int position);
    // The current text with the inserted text over as many characters from the cursor.
    QString textWithReplacement(const QString& inserted) const;
    void selectForOverwrite(int length);

    bool mPastingDuringKeyEvent = false;
    bool mTextSelectedDuringKeyEvent = false;
    bool mOverwrite = false;
    bool mCaretHidden = false;
    // Made by the text box for itself over the application's style, which it does not own.
    QPointer<QCaretStyle> mCaretStyle;
};

} // namespace jex
