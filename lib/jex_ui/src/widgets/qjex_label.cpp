#include <jex_ui/widgets/qjex_label.h>

#include <jex_ui/widgets/application_palette.h>
#include <jex_ui/widgets/plain_text_flags.h>
#include <jex_ui/widgets/show_repaint.h>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace jex::objects::ui {

// The text is drawn in the application's colours, not in those its ancestors' palettes hand
// down (a Form's content is transparent, with light text), as it is under a style sheet.
QJEXWordWrapLabel::QJEXWordWrapLabel(QWidget* parent) : QLabel(parent) {
    holdApplicationPalette(*this);
}

bool QJEXWordWrapLabel::event(QEvent* event) {
    return coverShownRepaint(*this, *event) || QLabel::event(event);
}

void QJEXWordWrapLabel::setWordWrapMode(std::int64_t mode) {
    mMode = mode == WRAPMODE_WORD || mode == WRAPMODE_ANYWHERE ? mode : WRAPMODE_NONE;
    // Height for width follows word wrapping only, as QLabel's own setting does.
    setWordWrap(mMode == WRAPMODE_WORD);
    updateGeometry();
    update(contentsRect());
}

bool QJEXWordWrapLabel::showsRichText() const {
    return textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
}

bool QJEXWordWrapLabel::qtDrawsText() const {
    return mMode != WRAPMODE_ANYWHERE || showsRichText();
}

void QJEXWordWrapLabel::paintEvent(QPaintEvent* event) {
    if (qtDrawsText()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    drawPlainText(painter);
}

// QLabel's layout of plain text: inside the margin and the indent its frame asks for, aligned
// for the text's direction, a mnemonic shown while it has a buddy.
void QJEXWordWrapLabel::drawPlainText(QPainter& painter) const {
    const QString& shown = text();
    int flags = plainTextFlags(shown, alignment()) | Qt::TextExpandTabs;
    const Qt::Alignment align(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask));
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int inset = indent();
    if (inset < 0 && frameWidth())
        inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (inset > 0) {
        area.adjust(align & Qt::AlignLeft ? inset : 0, align & Qt::AlignTop ? inset : 0,
                    align & Qt::AlignRight ? -inset : 0, align & Qt::AlignBottom ? -inset : 0);
    }
    if (mMode == WRAPMODE_WORD)
        flags |= Qt::TextWordWrap;
    else if (mMode == WRAPMODE_ANYWHERE)
        flags |= Qt::TextWrapAnywhere;
    QStyleOption option;
    option.initFrom(this);
    if (buddy() && shown.contains(QLatin1Char('&'))) {
        flags |= Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
            flags |= Qt::TextHideMnemonic;
    }
    style()->drawItemText(&painter, area, flags, option.palette, isEnabled(), shown, foregroundRole());
}

// The text lies right on the contents rectangle, framed or not.
QJEXCommonUiLabelWidget::QJEXCommonUiLabelWidget(QWidget* parent) : QJEXWordWrapLabel(parent) {
    setIndent(0);
}

void QJEXCommonUiLabelWidget::setPicture(const QPixmap& picture) {
    if (picture.isNull() && mPicture.isNull())
        return;
    mPicture = picture;
    updateGeometry();
    update(contentsRect());
}

QSize QJEXCommonUiLabelWidget::sizeHint() const {
    const QSize picture = mPicture.isNull() ? QSize(0, 0) : mPicture.size() / mPicture.devicePixelRatio();
    const QSize around = size() - contentsRect().size();
    return (picture + QSize(2 * margin(), 2 * margin()) + around).expandedTo(minimumSize());
}

namespace {

// Rich text as QLabel lays it out: the document as wide as the area, placed by the vertical
// alignment, drawn in the label's colours.
void drawRichText(QPainter& painter, const QLabel& label, const QRect& area, QTextOption::WrapMode wrap) {
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    QTextOption option = document.defaultTextOption();
    option.setAlignment(label.alignment());
    option.setWrapMode(wrap);
    document.setDefaultTextOption(option);
    document.setHtml(label.text());
    document.setTextWidth(area.width());
    const qreal height = document.size().height();
    qreal top = 0;
    if (label.alignment() & Qt::AlignVCenter)
        top = std::max((area.height() - height) / 2, qreal(0));
    else if (label.alignment() & Qt::AlignBottom)
        top = std::max(area.height() - height, qreal(0));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = label.palette();
    if (label.foregroundRole() != QPalette::Text && label.isEnabled())
        context.palette.setColor(QPalette::Text, context.palette.color(label.foregroundRole()));
    // Placed on whole pixels, as QLabel places it.
    const QRect placed = QRectF(area.x(), area.y() + top, area.width(), area.height()).toAlignedRect();
    painter.save();
    painter.translate(placed.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), placed.size()));
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace

void QJEXCommonUiLabelWidget::paintEvent(QPaintEvent* event) {
    if (mPicture.isNull()) {
        if (frameShape() != QFrame::NoFrame || testAttribute(Qt::WA_StyleSheet) || !text().isEmpty())
            QJEXWordWrapLabel::paintEvent(event);
        return;
    }
    // The frame draws a sheet's background too: the picture and the text come after it.
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    QStyleOption option;
    option.initFrom(this);
    const QPixmap shown = isEnabled() ? mPicture : style()->generatedIconPixmap(QIcon::Disabled, mPicture, &option);
    style()->drawItemPixmap(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), shown);
    if (text().isEmpty())
        return;
    if (showsRichText()) {
        const QTextOption::WrapMode wrap = wordWrapMode() == WRAPMODE_WORD       ? QTextOption::WordWrap
                                           : wordWrapMode() == WRAPMODE_ANYWHERE ? QTextOption::WrapAnywhere
                                                                                 : QTextOption::ManualWrap;
        drawRichText(painter, *this, area, wrap);
    } else {
        drawPlainText(painter);
    }
}

} // namespace jex::objects::ui
