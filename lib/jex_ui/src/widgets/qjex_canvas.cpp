#include <jex_ui/widgets/qjex_canvas.h>

#include <QPaintEvent>
#include <QPainter>

namespace jex::objects::ui {

namespace {
constexpr int kCanvasReserve = 128;
} // namespace

QJEXCanvas::QJEXCanvas(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

std::unique_ptr<QPainter> QJEXCanvas::painter() { return std::make_unique<QPainter>(&mImage); }

void QJEXCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), mImage, event->rect());
}

void QJEXCanvas::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (mImage.width() >= width() && mImage.height() >= height())
        return;
    const QSize size(qMax(mImage.width(), width() + kCanvasReserve), qMax(mImage.height(), height() + kCanvasReserve));
    if (size == mImage.size())
        return;
    QImage grown(size, QImage::Format_ARGB32_Premultiplied);
    // Transparent: the widget's background shows where nothing was drawn yet.
    grown.fill(Qt::transparent);
    {
        QPainter painter(&grown);
        painter.drawImage(0, 0, mImage);
    }
    mImage = std::move(grown);
    update();
}

} // namespace jex::objects::ui
