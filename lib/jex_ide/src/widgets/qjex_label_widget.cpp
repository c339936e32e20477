// The preview label: the picture kept at full size, scaled into the label on every change.

#include <jex_ide/widgets/qjex_label_widget.h>

#include <QResizeEvent>

namespace jex::objects::ide {

void QJEXLabelWidget::loadPicture(const QString& path) {
    mFull = path.isEmpty() ? QPixmap() : QPixmap(path);
    showScaled();
}

void QJEXLabelWidget::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showScaled();
}

void QJEXLabelWidget::showScaled() {
    if (mFull.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    setPixmap(mFull.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace jex::objects::ide
