#pragma once

// The small dialog in which the user types a line to jump to; it shows the cursor's line and
// the last line and reports the typed line, zero-based, through `lineNumberEntered`.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jex {

class QCodeEditorJumpToLineDialog : public QDialog {
    Q_OBJECT

public:
    explicit QCodeEditorJumpToLineDialog(QWidget* parent = nullptr);
    ~QCodeEditorJumpToLineDialog() override;

    // Shows line + 1 (the argument is zero-based).
    void setCurrentLine(int line);
    // Shows the number of lines, which is the one-based number of the last line.
    void setLastLine(int count);

signals:
    void lineNumberEntered(int line);

private:
    void onGo();

    QPointer<QLineEdit> mLineNumberField;
    QPointer<QLabel> mCurrentLineLabel;
    QPointer<QLabel> mLastLineLabel;
    QPointer<QPushButton> mGoButton;
};

} // namespace jex
