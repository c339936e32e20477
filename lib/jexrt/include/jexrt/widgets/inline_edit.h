#pragma once

// The in-place text editor of the design surface: a line or multi-line editor laid exactly
// over an object, reporting the typed text when the user confirms it.

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QRect;
class QWidget;

namespace jex {

class QInlineEdit : public QObject {
    Q_OBJECT
public:
    // Both editors are children of the parent widget, hidden until an edit starts.
    explicit QInlineEdit(QWidget* parent);

    // Shows the editor (multi-line or single-line) over the rectangle, given in global
    // screen coordinates, with the text, and gives it the focus.
    void startEdit(const QRect& globalRect, const QString& text, bool multiLine);
    bool isEditing() const { return currentEditor() != nullptr; }
    QString currentText() const;

signals:
    void confirmed(const QString& str);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* currentEditor() const;
    void finish(bool confirm);

    QLineEdit* mLine;
    QPlainTextEdit* mText;
};

} // namespace jex
