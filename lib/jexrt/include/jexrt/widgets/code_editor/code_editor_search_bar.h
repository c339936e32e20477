#pragma once

// The find and replace bar under the Scintilla editor: the find and replacement texts, each in
// an editable field with the history of texts used, and the options case sensitivity, regular
// expression and whole words ("Word Unit"). It searches nothing itself: every button and the
// Return key in a field become a signal carrying the texts.

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace jex {

// Turns Return and Enter in a field into `returnPressed`, consuming the key.
class QKeyPressEventFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void returnPressed();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

class QCodeEditorSearchBar : public QWidget {
    Q_OBJECT

public:
    explicit QCodeEditorSearchBar(QWidget* parent = nullptr);
    ~QCodeEditorSearchBar() override;

    QString findText() const;
    bool isCaseSensitive() const;
    bool isRegularExpression() const;
    bool isWordUnit() const;
    void setFindText(const QString& text);
    void setReplaceText(const QString& text);
    void setFocusToFindText();

signals:
    void clickedFindPrev(QString textToFind);
    void clickedFindNext(QString textToFind);
    void clickedFindMark(QString textToFind);
    void clickedReplace(QString textFrom, QString textTo);
    void clickedReplaceAndFindNext(QString textFrom, QString textTo);
    void clickedReplaceAll(QString textFrom, QString textTo);
    void findTextChanged(QString textToFind);
    void pressedCancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Adds a text to a field's history (once, exactly compared) and makes it the current item.
    static void addToHistory(QComboBox* comboBox, const QString& text);
    void find(void (QCodeEditorSearchBar::*signal)(QString));
    void replace(void (QCodeEditorSearchBar::*signal)(QString, QString));
    void onFindTextEdited(const QString& text);
    void onClose();

    QPushButton* mCloseButton;
    QCheckBox* mCaseBox;
    QCheckBox* mRegularExpressionBox;
    QCheckBox* mWordUnitBox;
    QComboBox* mFindField;
    QComboBox* mReplaceField;
    QPushButton* mFindPreviousButton;
    QPushButton* mFindNextButton;
    QPushButton* mMarkButton;
    QPushButton* mReplaceButton;
    QPushButton* mReplaceAndNextButton;
    QPushButton* mReplaceAllButton;
    QString mLastFindText;
    QKeyPressEventFilter* mFindKeyFilter;
    QKeyPressEventFilter* mReplaceKeyFilter;
};

} // namespace jex
