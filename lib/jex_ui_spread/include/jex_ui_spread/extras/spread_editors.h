#pragma once

// The widgets a cell is edited in: a single-line edit, a multi-line edit in which Alt+Enter is a
// line break, a combo box whose typed text may be held to its list, a number spin box that reads
// empty text as 0 and a date-time edit. The cell delegate builds them by the cell's style.

#include <jex_ui/widgets/qjex_double_spin_box.h>
#include <jex_ui/widgets/qjex_text_box.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QValidator>

namespace jex {
class QInputModeValidator;
}

namespace jex::objects::spread {

class JEXSpreadDelegate;

class QJEXSpreadLineEdit : public QJEXTextBox {
    Q_OBJECT
public:
    QJEXSpreadLineEdit();

    // The case the typed text is turned to: 0 lower, 1 as typed, 2 upper.
    int autoCase = 1;

private slots:
    void applyCase(const QString& text);
};

class QJEXSpreadTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QJEXSpreadTextEdit(JEXSpreadDelegate* delegate);

    QPointer<QInputModeValidator> validator;
    int autoCase = 1;
    // The most characters the text may have; 0 for no limit.
    int maxLength = 0;

signals:
    // The text changed once the validator, the case and the length limit had their say.
    void textFiltered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    void filterText();

private:
    QPointer<JEXSpreadDelegate> mDelegate;
    QString mLastText;
};

class QJEXSpreadComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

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

class QJEXSpreadDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    using QDateTimeEdit::QDateTimeEdit;
};

} // namespace jex::objects::spread
