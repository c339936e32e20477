#pragma once

// The drop-down list of a grid's list-box cell: a combo box laid over the cell that shows only
// its popup, tells when the popup has gone, and searches its entries by a case-insensitive,
// wrapping prefix of their half-width forms. Its style always asks for the plain list popup.

#include <QComboBox>
#include <QElapsedTimer>
#include <QProxyStyle>
#include <QStandardItemModel>

namespace jex::objects::ui {

class QJEXFlexComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit QJEXFlexComboBox(QWidget* parent = nullptr);
    // The popup closes and the widget lets go of the list style before the style, a child
    // of the widget, goes with it.
    ~QJEXFlexComboBox() override;

    void hidePopup() override;
    // The popup was opened by a press that is still held: the press's own release, outside the
    // list and within a double click's time, leaves it open for a choice, as a combo box's own
    // press does. (A release over an entry soon enough still chooses it.)
    void openedByPress();
    // Return in the open list arrives at the list as a key press: the popup would otherwise
    // take it as a choice when the shortcut check comes first.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The popup was hidden, for whatever reason.
    void closed();

private:
    // Since the press that opened the popup; invalid once its release has come.
    QElapsedTimer mOpeningPress;
};

class QJEXFlexComboItemModel : public QStandardItemModel {
    Q_OBJECT

public:
    explicit QJEXFlexComboItemModel(QObject* parent) : QStandardItemModel(0, 1, parent) {}

    // From the start row to the end, then from the first row up to the start; the flags are
    // ignored: always a prefix, without regard to case, of the entry's half-width text.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;
};

} // namespace jex::objects::ui

class QJEXFlexComboBoxStyle : public QProxyStyle {
    Q_OBJECT

public:
    // A null base follows the application's style; a given base is owned by the proxy.
    explicit QJEXFlexComboBoxStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
