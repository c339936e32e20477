#pragma once

// The font chooser of scripts: a writing-system filter, a family list, a size list with a
// size field, four effect boxes and a sample drawn in the chosen font. Weight and slant come
// from the bold and italic boxes only. Accepted, it holds the chosen font as currentFont.

#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QListView>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStringListModel;

// A list over a string list that reports its current row.
class QJEXFontListView : public QListView {
    Q_OBJECT

public:
    explicit QJEXFontListView(QWidget* parent);

    QStringListModel* model() const;
    void setStrings(const QStringList& strings);
    QString text(int row) const;
    QString currentText() const;
    int count() const;

signals:
    void highlighted(int);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

class FontDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QFont currentFont READ currentFont WRITE setCurrentFont NOTIFY currentFontChanged)

public:
    explicit FontDialog(QWidget* parent = nullptr);

    QFont currentFont() const;
    void setCurrentFont(const QFont& font);
    QFont selectedFont() const { return mSelectedFont; }

    QJEXFontListView* familyList() const { return mFamilyList; }
    QJEXFontListView* sizeList() const { return mSizeList; }
    QLineEdit* sizeField() const { return mSizeEdit; }
    QLineEdit* sampleField() const { return mSampleEdit; }
    QComboBox* writingSystemBox() const { return mWritingSystemCombo; }

    void done(int result) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void setVisible(bool visible) override;

signals:
    void currentFontChanged(QFont font);
    void fontSelected(QFont font);

public slots:
    void _q_sizeChanged(QString text);
    void _q_familyHighlighted(int row);
    void _q_writingSystemHighlighted(int index);
    void _q_sizeHighlighted(int row);
    void _q_updateSample();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fillFamilyList();
    void fillSizeList();
    void applyTexts();
    // The family and the foundry of a name "Family [Foundry]", each word capitalised.
    static void splitFoundry(const QString& name, QString& family, QString& foundry);
    bool selectsText() const;

    QFontDatabase mDatabase;
    QString mFamily;
    QFontDatabase::WritingSystem mWritingSystem = QFontDatabase::Any;
    int mSize = 0;
    bool mSmoothScalable = false;
    QFont mSelectedFont;

    QLabel* mWritingSystemLabel;
    QComboBox* mWritingSystemCombo;
    QLabel* mFamilyLabel;
    QLineEdit* mFamilyEdit;
    QJEXFontListView* mFamilyList;
    QLabel* mSizeLabel;
    QLineEdit* mSizeEdit;
    QJEXFontListView* mSizeList;
    QGroupBox* mEffects;
    QCheckBox* mBold;
    QCheckBox* mItalic;
    QCheckBox* mUnderline;
    QCheckBox* mStrikeout;
    QGroupBox* mSample;
    QLineEdit* mSampleEdit;
};
