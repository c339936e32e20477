#include <printwell/qsvg_page_view.h>

#include "page_geometry.h"
#include "qprint_config_dialog.h"
#include "qprint_size_dialog.h"
#include "qwebengine_svg_view.h"
#include "svg_page_ids.h"
#include "svg_reading.h"

#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QMutexLocker>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEnginePage>

#include <cmath>
#include <memory>

namespace {

constexpr double pointsPerMillimetre = 2.83464566929;

QDomElement svgRootOf(QDomDocument& doc, const QString& svg)
{
    readSvg(doc, svg);
    return doc.firstChildElement(QStringLiteral("svg"));
}

} // namespace

// --- page set-up ---

QPageSize QSvgPageView::pageSize() const
{
    return m_pageLayout.pageSize();
}

QPageLayout::Orientation QSvgPageView::orientation() const
{
    return m_pageLayout.orientation();
}

void QSvgPageView::setPageSize(const QPageSize& size)
{
    const QPageLayout::Orientation o = m_pageLayout.orientation();
    m_printer.setPageSize(size);
    m_printer.setPageOrientation(o);
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_pageLayout = m_printer.pageLayout();
        m_pageLayout.setMode(QPageLayout::StandardMode);
        m_pageLayout.setUnits(QPageLayout::Point);
    }
    m_pageSize = size;
    m_orientation = m_pageLayout.orientation();
    m_layoutFromDialog = false;
    updateIconSizeFromPageSize();
}

void QSvgPageView::setOrientation(QPageLayout::Orientation orientation)
{
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_pageLayout.setOrientation(orientation);
    }
    m_pageSize = m_pageLayout.pageSize();
    m_orientation = orientation;
    m_layoutFromDialog = false;
    updateIconSizeFromPageSize();
}

void QSvgPageView::setMargins(const QMarginsF& margins)
{
    const QMarginsF points = margins * pointsPerMillimetre;
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_pageLayout.setMargins(points);
    }
    m_margins = points;
    m_layoutFromDialog = false;
}

double QSvgPageView::leftMargin() const
{
    return m_pageLayout.margins(QPageLayout::Millimeter).left();
}

double QSvgPageView::topMargin() const
{
    return m_pageLayout.margins(QPageLayout::Millimeter).top();
}

double QSvgPageView::rightMargin() const
{
    return m_pageLayout.margins(QPageLayout::Millimeter).right();
}

double QSvgPageView::bottomMargin() const
{
    return m_pageLayout.margins(QPageLayout::Millimeter).bottom();
}

bool QSvgPageView::doesFitToPaper() const
{
    return m_doesFitToPaper;
}

void QSvgPageView::setDoesFitToPaper(bool fit)
{
    const QMutexLocker lock(&m_thumbnailMutex);
    m_doesFitToPaper = fit;
}

double QSvgPageView::zoomWidth() const
{
    return m_zoomWidth;
}

void QSvgPageView::setZoomWidth(double millimetres)
{
    const QMutexLocker lock(&m_thumbnailMutex);
    m_zoomWidth = millimetres;
}

double QSvgPageView::zoomHeight() const
{
    return m_zoomHeight;
}

void QSvgPageView::setZoomHeight(double millimetres)
{
    const QMutexLocker lock(&m_thumbnailMutex);
    m_zoomHeight = millimetres;
}

// --- geometry ---

QSizeF QSvgPageView::getPageSizeInMillimeter() const
{
    const QPageSize page = m_pageLayout.pageSize();
    QSizeF size = page.size(QPageSize::Millimeter);
    if (page.id() != QPageSize::Custom) {
        const QPageLayout::Orientation o = m_pageLayout.orientation();
        if ((o == QPageLayout::Landscape && size.width() < size.height()) ||
            (o == QPageLayout::Portrait && size.height() < size.width()))
            size.transpose();
    }
    return size;
}

QSize QSvgPageView::getSvgSize(const QString& svg) const
{
    return ::getSvgSize(svg, getPageSizeInMillimeter());
}

double QSvgPageView::getFitScale(const QSizeF& svgSize, const QSizeF& paperSize) const
{
    return ::getFitScale(svgSize, paperSize, {m_doesFitToPaper, m_zoomWidth, m_zoomHeight});
}

QString QSvgPageView::getSvgWithFittingPageSize(const QString& svg, int pageIndex, bool withMarginOffset) const
{
    const QSize page = getSvgSize(svg);
    const QSizeF mm = getPageSizeInMillimeter() * pixelsPerMillimetre;
    const QSizeF paper(std::floor(mm.width()), std::floor(mm.height()));
    const double s = getFitScale(QSizeF(page), paper);
    QString transform = QString::asprintf("scale(%f)", s);
    QDomDocument doc;
    QDomElement root = svgRootOf(doc, svg);
    const QMarginsF margins = m_pageLayout.margins(QPageLayout::Millimeter);
    if (withMarginOffset && (margins.left() != 0 || margins.top() != 0)) {
        double mx = margins.left() * pixelsPerMillimetre;
        double my = margins.top() * pixelsPerMillimetre;
        const QStringList box = root.attribute(QStringLiteral("viewBox")).split(QLatin1Char(' '));
        if (box.size() == 4) {
            const double vw = box.at(2).toDouble(), vh = box.at(3).toDouble();
            if (vw > 0 && page.width() > 0)
                mx = mx * vw / page.width();
            if (vh > 0 && page.height() > 0)
                my = my * vh / page.height();
        }
        transform = QStringLiteral("matrix(%1,0,0,%2,%3,%4)").arg(s).arg(s).arg(-mx).arg(-my);
    }
    const QString width = QString::number(paper.width(), 'g', 6);
    const QString height = QString::number(paper.height(), 'g', 6);
    root.setAttribute(QStringLiteral("width"), width);
    root.setAttribute(QStringLiteral("height"), height);
    root.setAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("xMinYMin"));
    // The clip is drawn in the root's user units, the viewBox's where it has one (tenths of a
    // millimetre, say), so it covers the whole paper and not the paper's size in pixels.
    const QRectF clipped = getPaperInSvgUnits(root, paper);
    QDomElement clip = doc.createElement(QStringLiteral("clipPath"));
    clip.setAttribute(QStringLiteral("id"), QString::asprintf("page%d", pageIndex));
    QDomElement rect = doc.createElement(QStringLiteral("rect"));
    rect.setAttribute(QStringLiteral("x"), QString::number(clipped.x(), 'g', 10));
    rect.setAttribute(QStringLiteral("y"), QString::number(clipped.y(), 'g', 10));
    rect.setAttribute(QStringLiteral("width"), QString::number(clipped.width(), 'g', 10));
    rect.setAttribute(QStringLiteral("height"), QString::number(clipped.height(), 'g', 10));
    clip.appendChild(rect);
    QDomElement outer = doc.createElement(QStringLiteral("g"));
    outer.setAttribute(QStringLiteral("clip-path"), QString::asprintf("url(#page%d)", pageIndex));
    QDomElement inner = doc.createElement(QStringLiteral("g"));
    inner.setAttribute(QStringLiteral("transform"), transform);
    while (!root.firstChild().isNull())
        inner.appendChild(root.firstChild());
    outer.appendChild(inner);
    root.appendChild(outer);
    root.appendChild(clip);
    return doc.toString(-1);
}

QString QSvgPageView::getPrintHtml() const
{
    QDomDocument doc;
    QDomElement html = doc.createElement(QStringLiteral("html"));
    doc.appendChild(html);
    QDomElement head = doc.createElement(QStringLiteral("head"));
    html.appendChild(head);
    QDomElement style = doc.createElement(QStringLiteral("style"));
    style.setAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
    style.appendChild(doc.createTextNode(QStringLiteral(
        "body { margin: 0; padding: 0; } section { width: 100vw; height: 100vh; margin: 0; padding: 0; "
        "overflow: hidden; page-break-after: always; }")));
    head.appendChild(style);
    QDomElement body = doc.createElement(QStringLiteral("body"));
    html.appendChild(body);
    for (int i = 0; i < m_svgs.size(); ++i) {
        QDomDocument page;
        QDomElement root = svgRootOf(page, getSvgWithFittingPageSize(displaySvg(i), i, true));
        QSet<QString> ids;
        findSvgId(root, ids);
        renameSvgId(root, i, ids);
        QDomElement section = doc.createElement(QStringLiteral("section"));
        section.appendChild(doc.importNode(root, true));
        body.appendChild(section);
    }
    return doc.toString(-1);
}

// --- printing ---

void QSvgPageView::applyPrinterRange()
{
    if (m_fromPage != 0 || m_toPage != 0) {
        m_printer.setFromTo(m_fromPage, m_toPage);
        m_printer.setPrintRange(QPrinter::PageRange);
    } else {
        m_printer.setFromTo(1, m_svgs.size());
        m_printer.setPrintRange(QPrinter::AllPages);
    }
}

// The pages come from a print stream: the page that prints them runs no JavaScript and reaches
// no other file. Loading and printing together end after printTimeout; a file that cannot be
// written stops the print at once.
bool QSvgPageView::print()
{
    if (m_svgs.isEmpty())
        return false;
    m_printer.setCopyCount(m_numCopies);
    applyPrinterRange();
    m_printer.setPageLayout(m_pageLayout);
    m_printer.setDocName(m_title);
    const QByteArray html = "<!DOCTYPE html>\n" + getPrintHtml().toUtf8();
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/_norvane_kq_print_XXXXXX.html"));
    if (!file.open() || file.write(html) != html.size() || !file.flush())
        return false;
    file.close();

    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(printTimeout);
    QEventLoop loop;
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto page = std::make_unique<QWebEnginePage>();
    lockDownSvgSettings(page->settings());
    bool loaded = false;
    connect(page.get(), &QWebEnginePage::loadFinished, &loop, [&loaded, &loop](bool) {
        loaded = true;
        loop.quit();
    });
    page->setUrl(QUrl::fromLocalFile(file.fileName()));
    if (!loaded)
        loop.exec();
    if (!loaded)
        return false;
    // The engine may answer after a time-out, when this call has returned.
    struct Job
    {
        bool done = false;
        bool ok = false;
        QPointer<QEventLoop> loop;
    };
    const auto job = std::make_shared<Job>();
    job->loop = &loop;
    page->print(&m_printer, [job](bool ok) {
        job->ok = ok;
        job->done = true;
        if (job->loop)
            job->loop->quit();
    });
    while (!job->done && deadline.isActive())
        loop.exec();
    return job->done && job->ok;
}

// --- dialogs ---

QPageSize QSvgPageView::resolvePageSize(const QPageSize& current, const QPageSize& chosen)
{
    const QPageSize c(chosen.size(QPageSize::Millimeter), QPageSize::Millimeter, QString(),
                      QPageSize::FuzzyOrientationMatch);
    const QPageSize p(current.size(QPageSize::Millimeter), QPageSize::Millimeter, QString(),
                      QPageSize::FuzzyOrientationMatch);
    if (c.key().startsWith(QLatin1String("Custom")))
        return p;
    if (chosen.key().startsWith(QLatin1String("Custom")))
        return c;
    return chosen;
}

bool QSvgPageView::applyDialogLayout(QPageLayout layout)
{
    layout.setPageSize(resolvePageSize(m_pageLayout.pageSize(), layout.pageSize()), QMarginsF(0, 0, 0, 0));
    if (layout == m_pageLayout)
        return false;
    layout.setMode(QPageLayout::StandardMode);
    layout.setUnits(QPageLayout::Point);
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_pageLayout = layout;
    }
    m_layoutFromDialog = true;
    updateIconSizeFromPageSize();
    return true;
}

void QSvgPageView::pageSetup()
{
    m_printer.setPageLayout(m_pageLayout);
    QPageSetupDialog dialog(&m_printer);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (applyDialogLayout(m_printer.pageLayout())) {
        refreshThumbnails();
        setCurrentPage(m_currentPage);
    }
}

void QSvgPageView::printSize()
{
    QPrintSizeDialog dialog(this);
    dialog.setDoesFitToPaper(m_doesFitToPaper);
    dialog.setZoomWidth(m_zoomWidth);
    dialog.setZoomHeight(m_zoomHeight);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double epsilon = 2.220446049250313e-16;
    if (dialog.doesFitToPaper() == m_doesFitToPaper && std::abs(dialog.zoomWidth() - m_zoomWidth) < epsilon &&
        std::abs(dialog.zoomHeight() - m_zoomHeight) < epsilon)
        return;
    setDoesFitToPaper(dialog.doesFitToPaper());
    setZoomWidth(dialog.zoomWidth());
    setZoomHeight(dialog.zoomHeight());
    refreshThumbnails();
    setCurrentPage(m_currentPage);
}

bool QSvgPageView::showPrintConfigDialog()
{
    m_printer.setPageLayout(m_pageLayout);
    m_printer.setCopyCount(m_numCopies);
    applyPrinterRange();
    QPrintConfigDialog dialog(&m_printer, this);
    dialog.setDoesFitToPaper(m_doesFitToPaper);
    dialog.setZoomWidth(m_zoomWidth);
    dialog.setZoomHeight(m_zoomHeight);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_fromPage = m_printer.fromPage();
    m_toPage = m_printer.toPage();
    m_numCopies = m_printer.copyCount();
    m_printerName = m_printer.printerName();
    setDoesFitToPaper(dialog.doesFitToPaper());
    setZoomWidth(dialog.zoomWidth());
    setZoomHeight(dialog.zoomHeight());
    applyDialogLayout(m_printer.pageLayout());
    return true;
}

// A printer chosen by name starts from the set-up that the setters or a dialog left.
bool QSvgPageView::showPrintDialog()
{
    m_printer.setCopyCount(m_numCopies);
    applyPrinterRange();
    const QString previous = m_printer.printerName();
    m_printer.setPageLayout(m_pageLayout);
    QPrintDialog dialog(&m_printer);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QPageLayout layout = m_printer.pageLayout();
    if (m_printer.printerName() != previous) {
        QPrinter chosen(QPrinter::ScreenResolution);
        chosen.setPrinterName(m_printer.printerName());
        if (!m_layoutFromDialog) {
            chosen.setPageSize(m_pageSize);
            chosen.setPageOrientation(m_orientation);
            chosen.setPageMargins(m_margins, QPageLayout::Point);
        } else {
            chosen.setPageLayout(m_pageLayout);
        }
        layout = chosen.pageLayout();
        m_printerName = m_printer.printerName();
    }
    applyDialogLayout(layout);
    m_numCopies = m_printer.copyCount();
    m_fromPage = m_printer.fromPage();
    m_toPage = m_printer.toPage();
    return accepted;
}
