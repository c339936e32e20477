#include "qpainted_svg_view.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QPixmap>
#include <QWheelEvent>

#include <utility>

QPaintedSvgView::QPaintedSvgView(QWidget* parent) : QScrollArea(parent), m_page(new QLabel)
{
    m_page->setAlignment(Qt::AlignCenter);
    setWidget(m_page);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(false);
    setBackgroundRole(QPalette::Dark);
}

// Only the pixmap is kept: a page at the largest zoom is some 90 MB.
void QPaintedSvgView::setPage(QImage page)
{
    m_page->setPixmap(page.isNull() ? QPixmap() : QPixmap::fromImage(std::move(page)));
}

QImage QPaintedSvgView::page() const
{
    return m_page->pixmap(Qt::ReturnByValue).toImage();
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
