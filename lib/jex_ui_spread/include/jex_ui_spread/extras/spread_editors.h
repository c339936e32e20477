#pragma once

// The widgets a cell is edited in: a single-line edit, a multi-line edit in which Alt+Enter is a
// line break, a combo box whose typed text may be held to its list, a number spin box that reads
// empty text as 0 and a date-time edit. The cell delegate builds them by the cell's style.

#include <jex_ui/widgets/qjex_double_spin_box.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

namespace jex {
class QCaretStyle;
class QInputModeValidator;
} // namespace jex

namespace jex::objects::spread {

class JEXSpreadDelegate;

// Grows with its text up to its parent's edge, never below the width it started with.
class QJEXSpreadLineEdit : public QJEXTextBox {
    Q_OBJECT
public:
    QJEXSpreadLineEdit();

    int originalWidth = -1;
    // The editor's maximum width follows its width.
    bool widgetOwnsGeometry = false;
    QLocale locale;
    // The case the typed text is turned to: 0 lower, 1 as typed, 2 upper.
    int autoCase = 1;
    // The text may hold at most byteLimit bytes in the local code page (0: no limit).
    bool nativeString = false;
    int byteLimit = 0;

public slots:
    // The case, the byte limit and the width, after every change of the text.
    void resizeToContents(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
};

// Grows with its text up to its parent's edges; in overwrite mode typed, pasted and composed
// text replaces the characters after the caret.
class QJEXSpreadTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QJEXSpreadTextEdit(JEXSpreadDelegate* delegate);

    int originalWidth = -1, originalHeight = -1;
    QPointer<QInputModeValidator> validator;
    QLocale locale;
    int autoCase = 1;
    // The most characters the text may have (bytes in the local code page with nativeString);
    // 0 for no limit.
    int maxLength = 0;
    bool nativeString = false;

signals:
    // The text changed once the validator, the case and the length limit had their say.
    void textFiltered();

public slots:
    // Filters the text (not while an input method composes) and fits the size to it.
    void resizeToContents();
    void paste();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void filterText();
    // Selects up to `length` characters after the caret, within its line, to be written over.
    void selectForOverwrite(int length);

    QPointer<JEXSpreadDelegate> mDelegate;
    QString mLastText;
    QString mPreeditText;
};

class QJEXSpreadComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // The list's right edge meets the combo box's; the list is as wide as its widest item.
    bool popupAlignRight = false;
    bool popupFitContents = false;

    void showPopup() override;
    void hidePopup() override;

signals:
    void jexListOpen();
    void jexListClose();
};

// Holds a combo box's text to the beginnings of its items: a whole item is acceptable, the
// beginning of one intermediate, anything else invalid.
class QComboBoxValidator : public QValidator {
    Q_OBJECT
public:
    QComboBoxValidator(QComboBox* combo, bool caseSensitive) : QValidator(combo), caseSensitive(caseSensitive) {}

    State validate(QString& text, int& position) const override;
    // The text becomes the first item it names exactly, or else the first it begins.
    void fixup(QString& text) const override;

    bool caseSensitive;

private:
    int find(const QString& text, Qt::MatchFlags how) const;
};

class QJEXSpreadDoubleSpinBox : public objects::ui::QJEXDoubleSpinBoxObject {
    Q_OBJECT
public:
    // An empty text is a complete number, read as 0.
    QValidator::State validate(QString& text, int& position) const override;
    double valueFromText(const QString& text) const override;
};

// In overwrite mode typed digits, pasted and composed text replace the characters after the
// caret, which is as wide as the character it covers.
class QJEXSpreadDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit QJEXSpreadDateTimeEdit(QWidget* parent = nullptr);

    bool overwrite = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void cursorPositionChanged(int oldPos, int newPos);
    void paste();
    bool inputMethod(const QString& commit);

private:
    QPointer<QCaretStyle> mCaretStyle;
};

} // namespace jex::objects::spread
