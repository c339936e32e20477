#include <jexrt/widgets/code_editor/code_editor_jump_to_line_dialog.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace jex {

QCodeEditorJumpToLineDialog::QCodeEditorJumpToLineDialog(QWidget* parent)
    : QDialog(parent),
      mLineNumberField(new QLineEdit),
      mCurrentLineLabel(new QLabel),
      mLastLineLabel(new QLabel),
      mGoButton(new QPushButton(tr("Go to line"))) {
    setWindowTitle(tr("Jump to line"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    auto* field = new QHBoxLayout;
    field->addWidget(mLineNumberField);
    field->addWidget(mGoButton);
    grid->addWidget(new QLabel(tr("Line number:")), 0, 0);
    grid->addLayout(field, 0, 1);
    grid->addWidget(new QLabel(tr("Current line:")), 1, 0);
    grid->addWidget(mCurrentLineLabel, 1, 1);
    grid->addWidget(new QLabel(tr("Last line:")), 2, 0);
    grid->addWidget(mLastLineLabel, 2, 1);
    connect(mGoButton, &QPushButton::clicked, this, &QCodeEditorJumpToLineDialog::onGo);
    hide();
}

QCodeEditorJumpToLineDialog::~QCodeEditorJumpToLineDialog() = default;

void QCodeEditorJumpToLineDialog::setCurrentLine(int line) { mCurrentLineLabel->setText(QString::number(line + 1)); }

void QCodeEditorJumpToLineDialog::setLastLine(int count) { mLastLineLabel->setText(QString::number(count)); }

void QCodeEditorJumpToLineDialog::onGo() {
    int n = mLineNumberField->text().toInt();
    if (n > 0)
        --n;
    emit lineNumberEntered(n);
    hide();
}

} // namespace jex
