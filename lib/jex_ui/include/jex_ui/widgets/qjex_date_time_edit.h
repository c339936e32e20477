#pragma once

// The widget of date edits: a date-time editor that can be empty and hold no date (nullable),
// whose overwrite mode (Insert) lets typed digits, pastes and input-method commits replace the
// characters under the cursor when the result is a date in range, with a caret as wide as the
// character replaced; and the operations that change its date-time or display format without
// disturbing its date range, or show the calendar popup below it.

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QDateTimeEdit>
#include <QLocale>

namespace jex::objects::ui {

class QJEXDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT

public:
    QJEXDateTimeEdit();

    QLineEdit* editWidget() const { return lineEdit(); }
    bool isNullable() const { return mNullable; }
    void setNullable(bool nullable) { mNullable = nullable; }
    bool overwrite() const { return mOverwrite; }
    void setOverwrite(bool overwrite) { mOverwrite = overwrite; }
    void setPopupLocale(const QLocale& locale) { mPopupLocale = locale; }
    const QLocale& popupLocale() const { return mPopupLocale; }

    // Shows the date-time (an invalid one empties a nullable editor), keeping the date range.
    void applyDateTime(const QDateTime& dateTime);
    // Replaces the display format, keeping the date range; suspend keeps the toolkit's cursor-move
    // handling from choosing a section meanwhile.
    void applyDisplayFormat(const QString& format, bool suspend = false);
    // Whether the text, read with the editor's format, is a date-time within its range.
    bool readsInRange(const QString& text) const;

    QValidator::State validate(QString& input, int& pos) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QString textFromDateTime(const QDateTime& dateTime) const override;

signals:
    void focusOut(Qt::FocusReason reason);
    void overwriteModeChanged();

private slots:
    void cursorPositionChanged(int oldPos, int newPos);
    void paste();
    bool inputMethod(const QString& commit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool mNullable = false;
    bool mOverwrite = false;
    QLocale mPopupLocale;
};

} // namespace jex::objects::ui
