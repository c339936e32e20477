// A field label's look drawn straight onto a page painter: what Qt's widget painting would
// put down for the label, without rendering the widget (which lays out the whole window of
// a hidden form for every cell).

#include "objects/printing_declaration.h"

#include <jex_ui/widgets/plain_text_flags.h>

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>

namespace jex::objects::printing {

// Fills that leave no mark stay out of the page, which keeps every cell's markup short.
void fillMarking(QPainter* painter, const QRect& rect, const QBrush& brush) {
    if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 0)
        painter->fillRect(rect, brush);
}

void paintLabelBox(QPainter* painter, QLabel& label, const QRect& box) {
    // The style sheet's colours reach the palette when the label is polished.
    label.ensurePolished();
    const QPalette& palette = label.palette();
    const QBrush fill = palette.brush(label.backgroundRole());
    // No save and restore: the SVG generator writes a group for each, drawn into or not.
    const QTransform kept = painter->transform();
    painter->translate(box.topLeft());
    const QRect rect(QPoint(0, 0), box.size());
    const auto paint = [&](const QBrush& brush) { fillMarking(painter, rect, brush); };
    if (!(label.autoFillBackground() && fill.isOpaque()))
        paint(palette.brush(QPalette::Window));
    if (label.autoFillBackground())
        paint(fill);
    if (label.testAttribute(Qt::WA_StyledBackground)) {
        QStyleOption option;
        option.initFrom(&label);
        option.rect = rect;
        label.style()->drawPrimitive(QStyle::PE_Widget, &option, painter, &label);
    }
    QStyleOptionFrame frame;
    frame.initFrom(&label);
    frame.rect = rect;
    frame.frameShape = label.frameShape();
    frame.lineWidth = label.lineWidth();
    frame.midLineWidth = label.midLineWidth();
    if (label.frameShadow() == QFrame::Sunken)
        frame.state |= QStyle::State_Sunken;
    else if (label.frameShadow() == QFrame::Raised)
        frame.state |= QStyle::State_Raised;
    label.style()->drawControl(QStyle::CE_ShapedFrame, &frame, painter, &label);
    painter->setTransform(kept);
}

void paintLabelPixmap(QPainter* painter, const QLabel& label, const QRect& box, const QPixmap& pixmap) {
    if (pixmap.isNull())
        return;
    QRect contents = QRect(QPoint(0, 0), box.size()).marginsRemoved(label.contentsMargins());
    contents.adjust(label.margin(), label.margin(), -label.margin(), -label.margin());
    const Qt::Alignment alignment = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    QPixmap shown = pixmap;
    if (!label.isEnabled()) {
        QStyleOption option;
        option.initFrom(&label);
        shown = label.style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    painter->save();
    painter->translate(box.topLeft());
    label.style()->drawItemPixmap(painter, contents, int(alignment), shown);
    painter->restore();
}

void paintLabelText(QPainter* painter, const QLabel& label, const QFont& font, const QRect& box, const QString& text) {
    const Qt::Alignment alignment = label.alignment();
    const bool rich = label.textFormat() == Qt::RichText || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) {
        // The font goes back by hand: a save and restore would each cost the page a group.
        const QFont kept = painter->font();
        painter->setFont(font);
        const int flags = ui::plainTextFlags(text, alignment) | (label.wordWrap() ? Qt::TextWordWrap : 0);
        label.style()->drawItemText(painter, box, flags, label.palette(), label.isEnabled(), text, label.foregroundRole());
        painter->setFont(kept);
        return;
    }
    painter->save();
    painter->translate(box.topLeft());
    painter->setFont(font);
    const QRect rect(QPoint(0, 0), box.size());
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(label.wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(text);
    document.setTextWidth(label.wordWrap() || (alignment & ~Qt::AlignLeft & Qt::AlignHorizontal_Mask) ? rect.width() : -1);
    const qreal h = document.size().height();
    qreal top = 0;
    if (alignment & Qt::AlignVCenter)
        top = (rect.height() - h) / 2;
    else if (alignment & Qt::AlignBottom)
        top = rect.height() - h;
    painter->setClipRect(rect);
    painter->translate(0, top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = label.palette();
    context.palette.setColor(QPalette::Text, label.palette().color(label.foregroundRole()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace jex::objects::printing
