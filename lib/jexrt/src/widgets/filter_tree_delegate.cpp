// The filter tree's cells as text documents: the first occurrence of the filter text marked in the
// filtered column, and one column drawn as HTML.

#include <jexrt/widgets/filter_tree_widget.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

void QFilterTreeItemDelegate::markFilterText(QTextDocument& document) const {
    QTextCursor found = document.find(mFilterText);
    if (found.isNull())
        return;
    QTextCharFormat marked;
    marked.setBackground(QColor(Qt::yellow));
    found.mergeCharFormat(marked);
}

void QFilterTreeItemDelegate::prepare(QTextDocument& document, const QStyleOptionViewItem& option,
                                      const QModelIndex& index, bool wrap) const {
    document.setDefaultFont(option.font);
    QTextOption textOption(option.displayAlignment);
    if (!wrap)
        textOption.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(textOption);
    document.setDocumentMargin(3);
    // A cell's text is shown as written, whatever it holds ("Array<106>" among them): only the
    // HTML column is read as HTML. The mark goes on the document, not into its text.
    if (index.column() == mHtmlTextColumn)
        document.setHtml(option.text);
    else
        document.setPlainText(option.text);
    if (index.column() == mFilterKeyColumn && !mFilterText.isEmpty())
        markFilterText(document);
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
