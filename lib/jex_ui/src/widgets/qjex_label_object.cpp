#include <jex_ui/widgets/qjex_label_object.h>

#include <QPainter>
#include <QStyleOption>

namespace jex::objects::ui {

// The background is the style sheet's, drawn while asked for; the text is drawn in a
// square about the centre that holds it in either orientation.
void QJEXLabelObject::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (mFillBackground) {
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    }
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(mRotation);
    painter.translate(-centre);
    const qreal side = width() + height();
    QRectF square(0, 0, side, side);
    square.moveCenter(centre);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(square, Qt::AlignCenter, text());
}

} // namespace jex::objects::ui
