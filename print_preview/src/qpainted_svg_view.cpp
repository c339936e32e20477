#include "qpainted_svg_view.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPixmap>
#include <QWheelEvent>

QPaintedSvgView::QPaintedSvgView(QWidget* parent) : QScrollArea(parent), m_page(new QLabel)
{
    m_page->setAlignment(Qt::AlignCenter);
    setWidget(m_page);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(false);
    setBackgroundRole(QPalette::Dark);
}

void QPaintedSvgView::setPage(const QImage& page)
{
    m_image = page;
    m_page->setPixmap(page.isNull() ? QPixmap() : QPixmap::fromImage(page));
}

QImage QPaintedSvgView::page() const
{
    return m_image;
}

void QPaintedSvgView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void QPaintedSvgView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        emit scaleFactorChanged(double(event->angleDelta().y()));
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}
