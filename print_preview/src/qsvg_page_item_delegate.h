#pragma once

#include <QStyledItemDelegate>

// Draws a thumbnail item: its page number right-aligned in three places at the top, the
// picture to the right of it.
class QSvgPageItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
