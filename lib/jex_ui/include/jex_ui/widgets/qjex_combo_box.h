#pragma once

// The widgets of combo boxes: the box, whose wheel may be kept from changing the entry while it
// has no focus and whose list always opens below it, under the fusion look exactly as wide as
// the box and as high as its visible rows; the rows' delegate of the fusion look; the validator of the list mode, which
// admits the texts that begin an entry's title; and the filter that hands the open list's
// keys to the box before the list handles them.

#include <jex/base.h>

#include <QComboBox>
#include <QObject>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QValidator>

namespace jex::objects::ui {

class QJEXComboBox : public QComboBox {
    Q_OBJECT

public:
    QJEXComboBox();

    bool selectOnWheel() const { return mSelectOnWheel; }
    void setSelectOnWheel(bool on) { mSelectOnWheel = on; }
    // Under the fusion look a list-only box sizes its open list itself.
    void setFusionLook(bool fusion) { mFusionLook = fusion; }
    QSize sizeHint() const override;
    // Opening the list raises no focus events in the script.
    void showPopup() override;

    // The first row whose title is the text (case-sensitive), or -1.
    int exactMatch(const QString& text) const;
    // The first row whose title begins with the text, or -1.
    int prefixMatch(const QString& text, bool caseSensitive) const;

    // The edit line's completion list: in list mode (every text the beginning of an entry's
    // title) it lists every entry, the best match marked; otherwise only the entries that
    // begin with the text, and none when none does.
    void setCompletionListsEveryEntry(bool every);

signals:
    void focusIn(jex::int_t reason);
    void focusOut(jex::int_t reason);

public slots:
    void hidePopupSlot() { hidePopup(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool mSelectOnWheel = true;
    bool mFusionLook = false;
};

// Rows drawn by the style, without room kept for an icon.
class QJEXComboItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list opens below the box, never as a menu over the current entry.
class QJEXComboBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Empty and exact texts are acceptable, a text that begins a title is intermediate.
class QComboBoxValidator : public QValidator {
    Q_OBJECT

public:
    QComboBoxValidator(QJEXComboBox* box, bool caseSensitive);

    State validate(QString& text, int& pos) const override;
    // The title the text stands for, exact before prefix.
    void fixup(QString& text) const override;

private:
    bool mCaseSensitive;
};

// Shortcut overrides of the open list go to the box's handler first; a true answer stops them.
class QComboEventFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    bool keyPress(jex::int_t keyCode, Qt::KeyboardModifiers mods);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace jex::objects::ui
