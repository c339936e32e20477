#include <jex_ui/widgets/qjex_label.h>

#include <QPainter>
#include <QTextDocument>
#include <QStyle>

namespace jex::objects::ui {

void QJEXWordWrapLabel::setWordWrapMode(std::int64_t mode) {
    mMode = mode == WRAPMODE_WORD || mode == WRAPMODE_ANYWHERE ? mode : WRAPMODE_NONE;
    // Height for width follows word wrapping only, as QLabel's own setting does.
    setWordWrap(mMode == WRAPMODE_WORD);
    updateGeometry();
    update(contentsRect());
}

void QJEXWordWrapLabel::paintEvent(QPaintEvent* event) {
    if (mMode != WRAPMODE_ANYWHERE || textFormat() == Qt::RichText ||
        (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))) {
        QLabel::paintEvent(event);
        return;
    }
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextWrapAnywhere, palette(), isEnabled(), text(),
                          foregroundRole());
}

} // namespace jex::objects::ui
