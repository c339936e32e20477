// The font chooser.

#include "widgets/font_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

QJEXFontListView::QJEXFontListView(QWidget* parent) : QListView(parent) {
    setModel(new QStringListModel(parent));
    setEditTriggers(NoEditTriggers);
}

QStringListModel* QJEXFontListView::model() const {
    return static_cast<QStringListModel*>(QListView::model());
}

void QJEXFontListView::setStrings(const QStringList& strings) {
    model()->setStringList(strings);
}

QString QJEXFontListView::text(int row) const {
    return model()->stringList().value(row);
}

QString QJEXFontListView::currentText() const {
    return currentIndex().isValid() ? text(currentIndex().row()) : QString();
}

int QJEXFontListView::count() const {
    return model()->rowCount();
}

void QJEXFontListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QListView::currentChanged(current, previous);
    if (current.isValid())
        emit highlighted(current.row());
}

namespace {

QString capitalised(QString text) {
    for (int i = 0; i < text.size(); ++i) {
        if (i == 0 || text.at(i - 1).isSpace())
            text[i] = text.at(i).toUpper();
    }
    return text;
}

void makeCurrent(QJEXFontListView* list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
}

} // namespace

FontDialog::FontDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setSizeGripEnabled(true);
    mFamilyEdit = new QLineEdit(this);
    mFamilyEdit->setReadOnly(true);
    mFamilyList = new QJEXFontListView(this);
    mFamilyEdit->setFocusProxy(mFamilyList);
    mFamilyLabel = new QLabel(this);
    mFamilyLabel->setBuddy(mFamilyList);
    mFamilyLabel->setIndent(2);
    mSizeEdit = new QLineEdit(this);
    mSizeEdit->setFocusPolicy(Qt::ClickFocus);
    mSizeEdit->setValidator(new QIntValidator(1, 512, this));
    mSizeList = new QJEXFontListView(this);
    mSizeLabel = new QLabel(this);
    mSizeLabel->setBuddy(mSizeEdit);
    mSizeLabel->setIndent(2);
    mEffects = new QGroupBox(this);
    auto* effects = new QVBoxLayout(mEffects);
    mBold = new QCheckBox(mEffects);
    mItalic = new QCheckBox(mEffects);
    mUnderline = new QCheckBox(mEffects);
    mStrikeout = new QCheckBox(mEffects);
    for (QCheckBox* box : {mBold, mItalic, mUnderline, mStrikeout}) {
        effects->addWidget(box);
        connect(box, SIGNAL(clicked()), this, SLOT(_q_updateSample()));
    }
    mSample = new QGroupBox(this);
    auto* sample = new QHBoxLayout(mSample);
    mSampleEdit = new QLineEdit(mSample);
    mSampleEdit->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    mSampleEdit->setAlignment(Qt::AlignCenter);
    mSampleEdit->setContentsMargins(2, 2, 2, 2);
    sample->addWidget(mSampleEdit);
    mWritingSystemCombo = new QComboBox(this);
    mWritingSystemLabel = new QLabel(this);
    mWritingSystemLabel->setBuddy(mWritingSystemCombo);
    mWritingSystemLabel->setIndent(2);

    connect(mWritingSystemCombo, SIGNAL(activated(int)), this, SLOT(_q_writingSystemHighlighted(int)));
    connect(mFamilyList, SIGNAL(highlighted(int)), this, SLOT(_q_familyHighlighted(int)));
    connect(mSizeList, SIGNAL(highlighted(int)), this, SLOT(_q_sizeHighlighted(int)));
    connect(mSizeEdit, SIGNAL(textChanged(QString)), this, SLOT(_q_sizeChanged(QString)));

    for (int i = 0; i < 34; ++i) {
        const QString name = QFontDatabase::writingSystemName(QFontDatabase::WritingSystem(i));
        if (name.isEmpty())
            break;
        mWritingSystemCombo->addItem(name);
    }
    fillFamilyList();
    if (mFamilyList->count() > 0) {
        makeCurrent(mFamilyList, 0);
        makeCurrent(mSizeList, 0);
    }

    auto* grid = new QGridLayout(this);
    const int spacing = grid->spacing();
    if (spacing >= 0) {
        grid->setSpacing(0);
        grid->setColumnMinimumWidth(1, spacing);
        grid->setColumnMinimumWidth(3, spacing);
        const int bottom = grid->contentsMargins().bottom();
        for (const int row : {2, 6, 8})
            grid->setRowMinimumHeight(row, bottom);
    }
    grid->addWidget(mWritingSystemLabel, 0, 0);
    grid->addWidget(mWritingSystemCombo, 1, 0);
    grid->addWidget(mFamilyLabel, 3, 0);
    grid->addWidget(mFamilyEdit, 4, 0);
    grid->addWidget(mFamilyList, 5, 0);
    grid->addWidget(mSizeLabel, 3, 2);
    grid->addWidget(mSizeEdit, 4, 2);
    grid->addWidget(mSizeList, 5, 2);
    grid->addWidget(mEffects, 3, 4, 3, 1);
    grid->setColumnStretch(0, 38);
    grid->setColumnStretch(2, 10);
    grid->setColumnStretch(4, 24);
    grid->addWidget(mSample, 7, 0, 1, 5);
    grid->setRowMinimumHeight(7, 100);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    grid->addWidget(buttons, 9, 0, 1, 5);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    resize(500, 360);
    for (QWidget* watched : {static_cast<QWidget*>(mSizeEdit), static_cast<QWidget*>(mFamilyList),
                             static_cast<QWidget*>(mSizeList)})
        watched->installEventFilter(this);
    mFamilyList->setFocus();
    applyTexts();
    mSampleEdit->setObjectName(QStringLiteral("qt_fontDialog_sampleEdit"));
}

void FontDialog::applyTexts() {
    setWindowTitle(QCoreApplication::translate("QFontDialog", "Select Font"));
    mFamilyLabel->setText(QCoreApplication::translate("QFontDialog", "&Font"));
    mSizeLabel->setText(QCoreApplication::translate("QFontDialog", "&Size"));
    mEffects->setTitle(QCoreApplication::translate("QFontDialog", "Effects"));
    mStrikeout->setText(QCoreApplication::translate("QFontDialog", "Stri&keout"));
    mUnderline->setText(QCoreApplication::translate("QFontDialog", "&Underline"));
    mSample->setTitle(QCoreApplication::translate("QFontDialog", "Sample"));
    mBold->setText(tr("&Bold"));
    mItalic->setText(tr("&Italic"));
    mWritingSystemLabel->setText(tr("Wr&iting System"));
    if (mSampleEdit->text().isEmpty() || mWritingSystem == QFontDatabase::Any)
        mSampleEdit->setText(tr("AaBbYyZz"));
}

bool FontDialog::selectsText() const {
    return style()->styleHint(QStyle::SH_FontDialog_SelectAssociatedText, nullptr, this) != 0;
}

void FontDialog::splitFoundry(const QString& name, QString& family, QString& foundry) {
    const int open = name.indexOf(QLatin1Char('['));
    const int close = name.lastIndexOf(QLatin1Char(']'));
    if (open >= 0 && close > open) {
        foundry = name.mid(open + 1, close - open - 1);
        family = name.left(open);
        if (family.endsWith(QLatin1Char(' ')))
            family.chop(1);
    } else {
        foundry.clear();
        family = name;
    }
    family = capitalised(family);
    foundry = capitalised(foundry);
}

void FontDialog::fillFamilyList() {
    QStringList families;
    for (const QString& family : mDatabase.families(mWritingSystem)) {
        if (!mDatabase.isPrivateFamily(family))
            families << family;
    }
    mFamilyList->setStrings(families);
    QString wantedFamily, wantedFoundry;
    splitFoundry(mFamily, wantedFamily, wantedFoundry);
    const QString applicationFamily = QApplication::font().family();
    int best = -1;
    bool familyMatch = false;
    for (int i = 0; i < families.size(); ++i) {
        QString family, foundry;
        splitFoundry(families.at(i), family, foundry);
        if (family == wantedFamily) {
            if (foundry == wantedFoundry) {
                best = i;
                familyMatch = true;
                break;
            }
            if (best < 0 || best <= 2)
                best = i;
            familyMatch = true;
        } else if (!familyMatch && best < 0 && family == applicationFamily) {
            best = i;
        }
    }
    makeCurrent(mFamilyList, best >= 0 ? best : 0);
    mFamilyEdit->setText(mFamilyList->currentText());
    if (selectsText() && mFamilyList->hasFocus())
        mFamilyEdit->selectAll();
    fillSizeList();
}

void FontDialog::fillSizeList() {
    const QString family = mFamilyList->currentText();
    if (family.isEmpty()) {
        mSizeEdit->clear();
    } else {
        const QStringList styles = mDatabase.styles(family);
        const QString style = styles.value(0);
        QStringList sizes;
        int current = -1;
        const QList<int> points = mDatabase.pointSizes(family, style);
        mSmoothScalable = mDatabase.isSmoothlyScalable(family, style);
        for (int i = 0; i < points.size(); ++i) {
            sizes << QString::number(points.at(i));
            if (current < 0 && points.at(i) == mSize)
                current = i;
        }
        mSizeList->setStrings(sizes);
        if (current >= 0)
            makeCurrent(mSizeList, current);
        const bool blocked = mSizeEdit->blockSignals(true);
        mSizeEdit->setText(mSmoothScalable ? QString::number(mSize) : mSizeList->currentText());
        mSizeEdit->blockSignals(blocked);
        if (selectsText() && mSizeList->hasFocus())
            mSizeEdit->selectAll();
    }
    _q_updateSample();
}

void FontDialog::_q_writingSystemHighlighted(int index) {
    mWritingSystem = QFontDatabase::WritingSystem(index);
    mSampleEdit->setText(index == 0 ? tr("AaBbYyZz") : QFontDatabase::writingSystemSample(mWritingSystem));
    fillFamilyList();
}

void FontDialog::_q_familyHighlighted(int row) {
    mFamily = mFamilyList->text(row);
    mFamilyEdit->setText(mFamily);
    if (selectsText() && mFamilyList->hasFocus())
        mFamilyEdit->selectAll();
    fillSizeList();
}

void FontDialog::_q_sizeHighlighted(int row) {
    const QString size = mSizeList->text(row);
    mSizeEdit->setText(size);
    if (selectsText() && mSizeEdit->hasFocus())
        mSizeEdit->selectAll();
    mSize = size.toInt();
    _q_updateSample();
}

// A size typed that the list does not offer clears the list's selection.
void FontDialog::_q_sizeChanged(QString text) {
    const int size = text.toInt();
    if (size == mSize)
        return;
    mSize = size;
    if (mSizeList->count() > 0) {
        int row = mSizeList->count() - 1;
        for (int i = 0; i < mSizeList->count() - 1; ++i) {
            if (mSizeList->text(i).toInt() >= size) {
                row = i;
                break;
            }
        }
        const bool blocked = mSizeList->blockSignals(true);
        if (mSizeList->text(row).toInt() == size)
            makeCurrent(mSizeList, row);
        else
            mSizeList->clearSelection();
        mSizeList->blockSignals(blocked);
    }
    _q_updateSample();
}

void FontDialog::_q_updateSample() {
    QFont font(mFamilyList->currentText(), mSizeEdit->text().toInt());
    font.setBold(mBold->isChecked());
    font.setItalic(mItalic->isChecked());
    font.setStrikeOut(mStrikeout->isChecked());
    font.setUnderline(mUnderline->isChecked());
    if (mFamilyList->currentText().isEmpty())
        mSampleEdit->clear();
    if (font != mSampleEdit->font()) {
        mSampleEdit->setFont(font);
        emit currentFontChanged(font);
    }
}

QFont FontDialog::currentFont() const {
    return mSampleEdit->font();
}

// A pixel-sized font is wanted at the point size it has on the screen.
void FontDialog::setCurrentFont(const QFont& font) {
    mFamily = font.family();
    mSize = font.pointSize() == -1 ? QFontInfo(font).pointSize() : font.pointSize();
    mBold->setChecked(font.bold());
    mItalic->setChecked(font.italic());
    mStrikeout->setChecked(font.strikeOut());
    mUnderline->setChecked(font.underline());
    fillFamilyList();
}

void FontDialog::done(int result) {
    QDialog::done(result);
    if (result == Accepted) {
        const QFont font = mSampleEdit->font();
        if (font != mSelectedFont)
            emit currentFontChanged(font);
        mSelectedFont = font;
        emit fontSelected(font);
    } else {
        mSelectedFont = QFont();
    }
}

bool FontDialog::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if (object == mSizeEdit &&
            (code == Qt::Key_Up || code == Qt::Key_Down || code == Qt::Key_PageUp || code == Qt::Key_PageDown)) {
            const int row = mSizeList->currentIndex().row();
            QCoreApplication::sendEvent(mSizeList, event);
            if (row != mSizeList->currentIndex().row() && selectsText())
                mSizeEdit->selectAll();
            return true;
        }
        if (object == mFamilyList && (code == Qt::Key_Return || code == Qt::Key_Enter)) {
            key->accept();
            accept();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && selectsText()) {
        if (object == mFamilyList)
            mFamilyEdit->selectAll();
        else if (object == mSizeList)
            mSizeEdit->selectAll();
    } else if (event->type() == QEvent::MouseButtonPress && object == mSizeList) {
        mSizeEdit->setFocus();
    }
    return QDialog::eventFilter(object, event);
}

void FontDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        applyTexts();
    QWidget::changeEvent(event);
}

// A dialog shown or hidden explicitly before and already in that state stays as it is.
void FontDialog::setVisible(bool visible) {
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden) != visible)
        return;
    QDialog::setVisible(visible);
}
