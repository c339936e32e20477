#include <jexrt/widgets/code_editor/code_editor_search_bar.h>

#include <jexrt/runtime/app_context.h>
#include <jexrt/runtime/jex_application.h>
#include <jexrt/runtime/style_manager.h>
#include <jexrt/widgets/line_edit_length.h>

#include <jex/types/assert.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace jex {

bool QKeyPressEventFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    emit returnPressed();
    return true;
}

namespace {
// The style the runtime applies, or none outside the runtime's own application (widget tests).
bool underFusion() {
    auto* app = qobject_cast<JEXApplication*>(QCoreApplication::instance());
    AppContext* context = app ? app->tryGetAppContext() : nullptr;
    return !context || context->styleManager().styleKey() == symbol_t::fromStringLiteral(u"fusion", 6);
}
} // namespace

QCodeEditorSearchBar::QCodeEditorSearchBar(QWidget* parent)
    : QWidget(parent),
      mCloseButton(new QPushButton),
      mCaseBox(new QCheckBox(tr("Case Sensitive"))),
      mRegularExpressionBox(new QCheckBox(tr("Regular Expression"))),
      mWordUnitBox(new QCheckBox(tr("Word Unit"))),
      mFindField(new QComboBox),
      mReplaceField(new QComboBox),
      mFindPreviousButton(new QPushButton(tr("Find Previous"))),
      mFindNextButton(new QPushButton(tr("Find Next"))),
      mMarkButton(new QPushButton(tr("Mark Search Results"))),
      mReplaceButton(new QPushButton(tr("Replace"))),
      mReplaceAndNextButton(new QPushButton(tr("Replace and Next"))),
      mReplaceAllButton(new QPushButton(tr("Replace All"))),
      mFindKeyFilter(new QKeyPressEventFilter(this)),
      mReplaceKeyFilter(new QKeyPressEventFilter(this)) {
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetNoConstraint);

    auto* options = new QHBoxLayout;
    options->addStretch();
    options->addWidget(mCaseBox);
    options->addWidget(mRegularExpressionBox);
    options->addWidget(mWordUnitBox);
    mCloseButton->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    mCloseButton->setMaximumSize(20, 20);
    options->addWidget(mCloseButton);
    grid->addLayout(options, 0, 0, 1, -1);

    auto* findButtons = new QHBoxLayout;
    findButtons->addWidget(mFindPreviousButton);
    findButtons->addWidget(mFindNextButton);
    findButtons->addWidget(mMarkButton);
    grid->addWidget(new QLabel(tr("Find")), 1, 0);
    grid->addWidget(mFindField, 1, 1);
    grid->addLayout(findButtons, 1, 2);

    auto* replaceButtons = new QHBoxLayout;
    replaceButtons->addWidget(mReplaceButton);
    replaceButtons->addWidget(mReplaceAndNextButton);
    replaceButtons->addWidget(mReplaceAllButton);
    grid->addWidget(new QLabel(tr("Replace")), 2, 0);
    grid->addWidget(mReplaceField, 2, 1);
    grid->addLayout(replaceButtons, 2, 2);

    for (QComboBox* field : {mFindField, mReplaceField}) {
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field->setEditable(true);
        // A text cut at Qt's default of 32,767 units would find, and replace, another one.
        field->lineEdit()->setMaxLength(lineEditLengthLimit(0));
        auto* completer = new QCompleter(field);
        completer->setCaseSensitivity(Qt::CaseSensitive);
        field->setCompleter(completer);
    }
    mFindField->installEventFilter(mFindKeyFilter);
    mReplaceField->installEventFilter(mReplaceKeyFilter);

    for (QCheckBox* box : {mCaseBox, mRegularExpressionBox, mWordUnitBox})
        connect(box, &QCheckBox::stateChanged, this, [this] { emit findTextChanged(mFindField->currentText()); });
    connect(mCloseButton, &QPushButton::clicked, this, &QCodeEditorSearchBar::onClose);
    connect(mFindField, &QComboBox::editTextChanged, this, &QCodeEditorSearchBar::onFindTextEdited);
    connect(mFindKeyFilter, &QKeyPressEventFilter::returnPressed, this,
            [this] { find(&QCodeEditorSearchBar::clickedFindNext); });
    connect(mReplaceKeyFilter, &QKeyPressEventFilter::returnPressed, this,
            [this] { replace(&QCodeEditorSearchBar::clickedReplaceAndFindNext); });
    connect(mFindPreviousButton, &QPushButton::clicked, this, [this] { find(&QCodeEditorSearchBar::clickedFindPrev); });
    connect(mFindNextButton, &QPushButton::clicked, this, [this] { find(&QCodeEditorSearchBar::clickedFindNext); });
    connect(mMarkButton, &QPushButton::clicked, this, [this] { find(&QCodeEditorSearchBar::clickedFindMark); });
    connect(mReplaceButton, &QPushButton::clicked, this, [this] { replace(&QCodeEditorSearchBar::clickedReplace); });
    connect(mReplaceAndNextButton, &QPushButton::clicked, this,
            [this] { replace(&QCodeEditorSearchBar::clickedReplaceAndFindNext); });
    connect(mReplaceAllButton, &QPushButton::clicked, this,
            [this] { replace(&QCodeEditorSearchBar::clickedReplaceAll); });

    if (!underFusion()) {
        QPalette p = palette();
        p.setColor(QPalette::All, QPalette::Window, QColor(0x40, 0x42, 0x64));
        setPalette(p);
        setAutoFillBackground(true);
        setStyleSheet(QStringLiteral("QWidget { color: white; } QComboBox,QPushButton:hover { color: black; } "
                                     "QComboBox QAbstractItemView { color: black; }"));
    }
    for (QWidget* w : std::initializer_list<QWidget*>{mCaseBox, mRegularExpressionBox, mWordUnitBox, mCloseButton,
                                                      mFindPreviousButton, mFindNextButton, mMarkButton,
                                                      mReplaceButton, mReplaceAndNextButton, mReplaceAllButton})
        w->setFocusPolicy(Qt::NoFocus);
}

QCodeEditorSearchBar::~QCodeEditorSearchBar() = default;

QString QCodeEditorSearchBar::findText() const { return mFindField->currentText(); }

bool QCodeEditorSearchBar::isCaseSensitive() const { return mCaseBox->isChecked(); }

bool QCodeEditorSearchBar::isRegularExpression() const { return mRegularExpressionBox->isChecked(); }

bool QCodeEditorSearchBar::isWordUnit() const { return mWordUnitBox->isChecked(); }

void QCodeEditorSearchBar::setFindText(const QString& text) { mFindField->setEditText(text); }

void QCodeEditorSearchBar::setReplaceText(const QString& text) { mReplaceField->setEditText(text); }

void QCodeEditorSearchBar::setFocusToFindText() {
    mFindField->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = mFindField->lineEdit())
        edit->selectAll();
}

void QCodeEditorSearchBar::addToHistory(QComboBox* comboBox, const QString& text) {
    JEX_ASSERT(comboBox);
    int index = comboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        comboBox->insertItem(0, text);
        index = 0;
    }
    comboBox->setCurrentIndex(index);
}

void QCodeEditorSearchBar::find(void (QCodeEditorSearchBar::*signal)(QString)) {
    const QString text = mFindField->currentText();
    if (text.isEmpty())
        return;
    addToHistory(mFindField, text);
    emit(this->*signal)(text);
}

void QCodeEditorSearchBar::replace(void (QCodeEditorSearchBar::*signal)(QString, QString)) {
    const QString from = mFindField->currentText();
    const QString to = mReplaceField->currentText();
    if (from.isEmpty())
        return;
    addToHistory(mFindField, from);
    addToHistory(mReplaceField, to);
    emit(this->*signal)(from, to);
}

void QCodeEditorSearchBar::onFindTextEdited(const QString& text) {
    // A null and an empty text count as equal.
    if (text != mLastFindText && !(text.isEmpty() && mLastFindText.isEmpty()))
        emit findTextChanged(text);
    mLastFindText = text;
}

void QCodeEditorSearchBar::onClose() {
    mFindField->setEditText(QString());
    close();
}

void QCodeEditorSearchBar::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel))
        emit pressedCancel();
    QWidget::keyPressEvent(event);
}

} // namespace jex
