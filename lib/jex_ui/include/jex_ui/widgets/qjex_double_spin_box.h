#pragma once

// The widget of number edits: a double spin box whose digits can be typed over (Insert toggles
// the mode, the caret covers the character replaced), whose typed digits overwrite decimal
// places and skip the decimal point, whose minus key toggles the sign, which shows zero as
// empty text when asked, reads an empty number as 0 and signals every step.

#include <jex_ui/widgets/qjex_spin_box_edit.h>

#include <QDoubleSpinBox>

namespace jex::objects::ui {

class QJEXDoubleSpinBoxObject : public QDoubleSpinBox {
    Q_OBJECT

public:
    QJEXDoubleSpinBoxObject();

    QJEXSpinBoxEdit* editWidget() const;
    bool overwrite() const { return mOverwrite; }
    void setOverwrite(bool overwrite) { mOverwrite = overwrite; }
    bool showDecimals() const { return mShowDecimals; }
    void setShowDecimals(bool on) { mShowDecimals = on; }
    bool zeroSuppress() const { return mZeroSuppress; }
    void setZeroSuppress(bool on);
    // Keeps the cursor out of the integer part while group separators are shown; true when it
    // moved the cursor.
    bool adjustCursorPosition(int position);

    void fixup(QString& input) const override;
    void stepBy(int steps) override;
    QString textFromValue(double value) const override;

signals:
    void stepTrigger();
    void overwriteModeChanged();

private slots:
    void cursorPositionChanged(int oldPos, int newPos);
    void selectionChanged();
    void paste();
    bool inputMethod(const QString& commit);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool negation();
    int suffixStart() const;
    QCaretStyle* caretStyle() const;

    bool mZeroSuppress = false;
    bool mShowDecimals = false;
    bool mOverwrite = false;
};

} // namespace jex::objects::ui
