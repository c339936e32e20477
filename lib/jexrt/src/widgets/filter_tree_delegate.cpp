// The filter tree's cells as rich text: the first occurrence of the filter text marked in the
// filtered column, and one column drawn as HTML.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

bool QFilterTreeItemDelegate::convertHtml(QString& text) const {
    const int at = text.indexOf(mFilterText, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    text = text.left(at) + QStringLiteral("<span style=\"background-color: yellow\">") + text.mid(at, mFilterText.size()) +
           QStringLiteral("</span>") + text.mid(at + mFilterText.size());
    return true;
}

void QFilterTreeItemDelegate::prepare(QTextDocument& document, const QStyleOptionViewItem& option,
                                      const QModelIndex& index, bool wrap) const {
    document.setDefaultFont(option.font);
    QTextOption textOption(option.displayAlignment);
    if (!wrap)
        textOption.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(textOption);
    document.setDocumentMargin(3);
    QString text = option.text;
    if (index.column() == mFilterKeyColumn && !mFilterText.isEmpty()) {
        if (convertHtml(text))
            document.setHtml(text);
        else
            document.setPlainText(text);
    } else if (index.column() == mHtmlTextColumn) {
        document.setHtml(text);
    } else {
        document.setPlainText(text);
    }
}

void QFilterTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QStyle* style = item.widget ? item.widget->style() : QApplication::style();
    QTextDocument document;
    prepare(document, item, index, false);
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    document.setTextWidth(textRect.width());
    painter->save();
    painter->translate(textRect.topLeft());
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = item.palette;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize QFilterTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    prepare(document, item, index, true);
    document.setTextWidth(item.rect.width());
    return QSize(int(document.idealWidth()), int(document.size().height()));
}
