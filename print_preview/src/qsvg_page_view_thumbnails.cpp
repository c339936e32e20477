#include <printwell/qsvg_page_view.h>

#include "qsvg_page_item_delegate.h"
#include "thumbnails.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QListWidget>
#include <QPixmap>
#include <QStyle>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

QWidget* QSvgPageView::createDockWindow()
{
    m_pageIndexList = new QListWidget;
    m_pageIndexList->setMovement(QListView::Static);
    m_pageIndexList->setUniformItemSizes(true);
    m_pageIndexList->setItemDelegate(new QSvgPageItemDelegate(m_pageIndexList));
    updateDockWindowIconSize(QSize(m_iconSizeMax, m_iconSizeMax));
    connect(m_pageIndexList, &QListWidget::currentRowChanged, this, &QSvgPageView::performCurrentIndexChanged);
    return m_pageIndexList;
}

QSize QSvgPageView::fittedIconSize() const
{
    return getFitIconSize(getPageSizeInMillimeter(), m_iconSizeMax);
}

void QSvgPageView::updateDockWindowIconSize(const QSize& size)
{
    m_pageIndexList->setIconSize(size);
    const QStyle* style = m_pageIndexList->style();
    const int hs = style->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const int vs = style->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    const int a = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("WWW"));
    const QSize grid(a + size.width() + 2 * hs, size.height() + 2 * vs);
    m_pageIndexList->setGridSize(grid);
    const int width = grid.width() + style->pixelMetric(QStyle::PM_SliderThickness) + 4;
    m_pageIndexList->setMinimumWidth(width);
    m_pageIndexList->setMaximumWidth(width);
    m_pageIndexList->setSpacing((hs + vs) / 2);
    m_pageIndexList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageIndexList->updateGeometry();
}

void QSvgPageView::updateIconDefault(const QSize& size)
{
    QImage grey(size, QImage::Format_ARGB32_Premultiplied);
    grey.fill(Qt::lightGray);
    m_defaultIcon.addPixmap(QPixmap::fromImage(grey), QIcon::Normal, QIcon::Off);
}

void QSvgPageView::updateIconSizeFromPageSize()
{
    updateDockWindowIconSize(fittedIconSize());
}

int QSvgPageView::iconSizeMax() const
{
    return m_iconSizeMax;
}

void QSvgPageView::setIconSizeMax(int size)
{
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_iconSizeMax = size;
    }
    const QSize fitted = fittedIconSize();
    updateDockWindowIconSize(fitted);
    updateIconDefault(fitted);
    refreshThumbnails();
}

void QSvgPageView::startThumbnailTask()
{
    if (!m_thumbnailFuture.isRunning())
        m_thumbnailFuture = QtConcurrent::run(QThreadPool::globalInstance(), &QSvgPageView::renderThumbnailTask, this);
}

void QSvgPageView::cancelThumbnails()
{
    if (m_thumbnailFuture.isRunning()) {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_thumbnailCancelRequested = true;
    }
    m_thumbnailFuture.waitForFinished();
    const QMutexLocker lock(&m_thumbnailMutex);
    m_thumbnailCancelRequested = false;
    m_thumbnailQueue.clear();
}

void QSvgPageView::refreshThumbnails()
{
    if (!isVisible())
        return;
    for (int i = 0; i < m_pageIndexList->count(); ++i)
        m_pageIndexList->item(i)->setIcon(m_defaultIcon);
    m_pageIndexList->updateGeometry();
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        for (int i = 0; i < m_svgs.size(); ++i)
            if (!m_thumbnailQueue.contains(i))
                m_thumbnailQueue.append(i);
    }
    startThumbnailTask();
}

void QSvgPageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    bool waiting;
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        waiting = !m_thumbnailQueue.isEmpty();
    }
    if (waiting)
        startThumbnailTask();
}

void QSvgPageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    cancelThumbnails();
}

// On a pool thread. The queue is read under the mutex; a start that finds the task in its last
// check may be served by neither, so the task looks once more after it has ended its loop.
void QSvgPageView::renderThumbnailTask(QSvgPageView* view)
{
    const auto scene = std::make_unique<QGraphicsScene>();
    const auto cancelled = [view] {
        const QMutexLocker lock(&view->m_thumbnailMutex);
        const bool requested = view->m_thumbnailCancelRequested;
        view->m_thumbnailCancelRequested = false;
        return requested;
    };
    for (;;) {
        int index;
        {
            const QMutexLocker lock(&view->m_thumbnailMutex);
            if (view->m_thumbnailQueue.isEmpty())
                return;
        }
        if (cancelled())
            return;
        {
            const QMutexLocker lock(&view->m_thumbnailMutex);
            if (view->m_thumbnailQueue.isEmpty())
                return;
            index = view->m_thumbnailQueue.takeFirst();
        }
        view->renderThumbnail(index, scene.get());
        if (cancelled())
            return;
        emit view->thumbnailRendered(index);
        QThread::msleep(100);
    }
}

// Works on copies of the page and the set-up taken under the mutex: the GUI thread may add
// pages and change the set-up meanwhile.
bool QSvgPageView::renderThumbnail(int index, QGraphicsScene* scene)
{
    QString svg;
    QSizeF paper;
    PrintSizeAdjustment adjustment;
    int iconSize;
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        if (index < 0 || index >= m_svgs.size())
            return false;
        svg = m_svgs.at(index);
        paper = getPageSizeInMillimeter();
        adjustment = {m_doesFitToPaper, m_zoomWidth, m_zoomHeight};
        iconSize = m_iconSizeMax;
    }
    const QImage image = renderThumbnailImage(svg, scene, paper, adjustment, iconSize);
    const QMutexLocker lock(&m_thumbnailMutex);
    while (m_thumbnails.size() <= index)
        m_thumbnails.append(QImage());
    m_thumbnails[index] = image;
    return true;
}

void QSvgPageView::performThumbnailRendered(int index)
{
    QImage image;
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        if (index < 0 || index >= m_pageIndexList->count() || index >= m_thumbnails.size())
            return;
        image = m_thumbnails.at(index);
    }
    m_pageIndexList->item(index)->setIcon(QIcon(QPixmap::fromImage(image)));
    m_pageIndexList->updateGeometry();
    setCurrentPage(m_currentPage);
}
