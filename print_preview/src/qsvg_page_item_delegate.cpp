#include "qsvg_page_item_delegate.h"

QString QSvgPageItemDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return QStringLiteral("%1").arg(value.toInt(), 3, 10, QLatin1Char(' '));
}

void QSvgPageItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignTop;
    option->textElideMode = Qt::ElideNone;
    option->decorationPosition = QStyleOptionViewItem::Right;
}
