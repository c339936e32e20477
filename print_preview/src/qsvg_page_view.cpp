#include <printwell/qsvg_page_view.h>

#include "page_placeholder.h"

#include "qpainted_svg_view.h"
#include "qwebengine_svg_view.h"
#include "svg_rewriting.h"
#include "thumbnails.h"
#include "zoom_steps.h"

#include <printwell/svg_page.h>
#include <printwell/web_engine_drawing.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// Where the web engine cannot draw, the page is painted by Qt's SVG renderer instead.
QSvgPageView::QSvgPageView(QWidget* parent) : QWidget(parent), m_printer(QPrinter::ScreenResolution)
{
    QWidget* display = nullptr;
    if (webEngineCanDraw()) {
        m_svgView = new QWebEngineSvgView(this);
        connect(m_svgView, &QWebEngineSvgView::scaleFactorChanged, this, &QSvgPageView::performScaleFactorChanged);
        display = m_svgView;
    } else {
        m_paintedView = new QPaintedSvgView(this);
        connect(m_paintedView, &QPaintedSvgView::scaleFactorChanged, this, &QSvgPageView::performScaleFactorChanged);
        display = m_paintedView;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createToolBar(), 0);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(createDockWindow());
    splitter->addWidget(display);
    layout->addWidget(splitter, 1);
    splitter->handle(1)->setCursor(Qt::ArrowCursor);

    m_printer.setPageSize(m_printer.pageLayout().pageSize());
    m_pageLayout = m_printer.pageLayout();
    m_pageLayout.setMode(QPageLayout::StandardMode);
    m_pageLayout.setUnits(QPageLayout::Point);
    m_pageSize = m_pageLayout.pageSize();
    m_orientation = m_pageLayout.orientation();
    m_margins = m_pageLayout.margins(QPageLayout::Point);
    updateIconDefault(QSize(m_iconSizeMax, m_iconSizeMax));
    connect(this, &QSvgPageView::thumbnailRendered, this, &QSvgPageView::performThumbnailRendered);
}

// The thumbnail task reads the pages: it ends before they go.
QSvgPageView::~QSvgPageView()
{
    cancelThumbnails();
    if (m_scaleComboBox) {
        disconnect(m_scaleComboBox, nullptr, this, nullptr);
        if (QLineEdit* edit = m_scaleComboBox->lineEdit())
            disconnect(edit, nullptr, this, nullptr);
    }
    delete m_svgView.data();
}

QWidget* QSvgPageView::createToolBar()
{
    auto* bar = new QToolBar;
    QStyle* style = QApplication::style();
    const auto add = [&](QIcon icon, const QString& text, auto slot) {
        QAction* action = bar->addAction(icon, text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const auto resource = [](const char* name) {
        return QIcon(QStringLiteral(":/printwell/svgpageviewer/") + QLatin1String(name));
    };
    add(style->standardIcon(QStyle::SP_FileDialogListView), tr("Show Thumbnails"), &QSvgPageView::togglePageIndex);
    bar->addSeparator();
    m_zoomInAction = add(resource("zoom_in.png"), tr("Zoom In(Ctrl++)"), &QSvgPageView::zoomIn);
    m_zoomInAction->setShortcut(QKeySequence::ZoomIn);
    m_zoomOutAction = add(resource("zoom_out.png"), tr("Zoom Out(Ctrl+-)"), &QSvgPageView::zoomOut);
    m_zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    m_normalSizeAction = add(resource("normal.png"), tr("Normal Size(Ctrl+=)"), &QSvgPageView::normalSize);
    m_normalSizeAction->setShortcut(QKeySequence(tr("Ctrl+=")));
    m_fitToWindowAction = add(resource("fit.png"), tr("Fit to Window(Ctrl+0)"), &QSvgPageView::fitToWindow);
    m_fitToWindowAction->setShortcut(QKeySequence(tr("Ctrl+0")));

    m_scaleComboBox = new QComboBox(this);
    m_scaleComboBox->setEditable(true);
    m_scaleComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_scaleComboBox->setMinimumWidth(70);
    for (double step : zoomSteps)
        m_scaleComboBox->addItem(scaleText(step));
    m_scaleComboBox->setCurrentIndex(normalZoomStep);
    connect(m_scaleComboBox, &QComboBox::textActivated, this, &QSvgPageView::scaleActivated);
    connect(m_scaleComboBox->lineEdit(), &QLineEdit::editingFinished, this, &QSvgPageView::scaleEditingFinished);
    bar->addWidget(m_scaleComboBox);
    bar->addWidget(new QLabel(QStringLiteral("%")));
    bar->addSeparator();

    m_firstPageAction = add(style->standardIcon(QStyle::SP_MediaSkipBackward), tr("First page"), &QSvgPageView::firstPage);
    m_prevPageAction = add(style->standardIcon(QStyle::SP_MediaSeekBackward), tr("Previous page"), &QSvgPageView::prevPage);
    m_nextPageAction = add(style->standardIcon(QStyle::SP_MediaSeekForward), tr("Next page"), &QSvgPageView::nextPage);
    m_lastPageAction = add(style->standardIcon(QStyle::SP_MediaSkipForward), tr("Last page"), &QSvgPageView::lastPage);
    for (QAction* action : {m_firstPageAction.data(), m_prevPageAction.data(), m_nextPageAction.data(), m_lastPageAction.data()})
        action->setEnabled(false);
    bar->addSeparator();
    add(style->standardIcon(QStyle::SP_FileDialogDetailedView), tr("Page setup"), &QSvgPageView::pageSetup);
    add(resource("maximize_editor.png"), tr("Print size"), &QSvgPageView::printSize);
    QAction* print = bar->addAction(resource("print.png"), tr("Print"));
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, [this] {
        if (showPrintDialog())
            this->print();
    });
    m_toolBar = bar;
    return bar;
}

// --- pages ---

void QSvgPageView::addSvg(const QString& svg)
{
    const int n = m_svgs.size();
    // A page that cannot be read would reach the web engine as text and every step that reads
    // the page as a document as none: it is shown as a page that says why.
    QString page = svg;
    const QString fault = svgPageFault(page);
    const QString shown = fault.isEmpty() ? page : QString::fromUtf8(SvgPage::notShownPage(n + 1, fault));
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_svgs.append(shown);
        m_displaySvgs.append(QString());
        m_thumbnailQueue.append(n);
    }
    if (isVisible())
        startThumbnailTask();
    m_pageIndexList->addItem(new QListWidgetItem(m_defaultIcon, QString::number(n + 1)));
    m_pageIndexList->updateGeometry();
    if (m_svgs.size() == 1)
        setCurrentPage(0);
    if (!fault.isEmpty())
        emit pageNotShown(n + 1, fault);
}

void QSvgPageView::clearSvgs()
{
    cancelThumbnails();
    if (m_svgView)
        m_svgView->load(QUrl());
    if (m_paintedView)
        m_paintedView->setPage(QImage());
    {
        const QMutexLocker lock(&m_thumbnailMutex);
        m_svgs.clear();
        m_displaySvgs.clear();
        m_thumbnails.clear();
    }
    m_pageIndexList->clear();
    m_scaleComboBox->setCurrentIndex(normalZoomStep);
    for (QAction* action : {m_firstPageAction.data(), m_prevPageAction.data(), m_nextPageAction.data(), m_lastPageAction.data()})
        action->setEnabled(false);
}

QString QSvgPageView::getSvg(int index) const
{
    return index >= 0 && index < m_svgs.size() ? m_svgs.at(index) : QString();
}

int QSvgPageView::getNumSvgs() const
{
    return m_svgs.size();
}

int QSvgPageView::currentPage() const
{
    return m_currentPage;
}

// The page as the web view shows and prints it, prepared on first use.
QString QSvgPageView::displaySvg(int index) const
{
    if (!m_svgs.at(index).isEmpty() && m_displaySvgs.at(index).isEmpty())
        m_displaySvgs[index] = normalizeSvgForWebView(m_svgs.at(index));
    return m_displaySvgs.at(index);
}

void QSvgPageView::setCurrentPage(int index)
{
    const int count = m_svgs.size();
    if (index < 0 || index >= count)
        return;
    m_currentPage = index;
    m_firstPageAction->setEnabled(index != 0);
    m_prevPageAction->setEnabled(index != 0);
    m_nextPageAction->setEnabled(index != count - 1);
    m_lastPageAction->setEnabled(index != count - 1);
    m_pageIndexList->setCurrentRow(index);
    if (m_paintedView) {
        paintCurrentPage();
        return;
    }
    if (!m_svgView)
        return;
    const QString fitted = getSvgWithFittingPageSize(displaySvg(index), index, false);
    m_svgView->setContent(fitted.toUtf8(), QStringLiteral("image/svg+xml;charset=UTF-8"), QUrl());
}

void QSvgPageView::paintCurrentPage()
{
    m_paintedView->setPage(renderPagePicture(m_svgs.at(m_currentPage), getPageSizeInMillimeter(),
                                             {m_doesFitToPaper, m_zoomWidth, m_zoomHeight}, m_scaleFactor));
}

QWidget* QSvgPageView::pageDisplay() const
{
    return m_paintedView ? static_cast<QWidget*>(m_paintedView.data()) : m_svgView.data();
}

void QSvgPageView::firstPage()
{
    setCurrentPage(0);
}

void QSvgPageView::prevPage()
{
    setCurrentPage(m_currentPage - 1);
}

void QSvgPageView::nextPage()
{
    setCurrentPage(m_currentPage + 1);
}

void QSvgPageView::lastPage()
{
    setCurrentPage(m_svgs.size() - 1);
}

void QSvgPageView::performCurrentIndexChanged(int index)
{
    setCurrentPage(index);
}

// --- zoom ---

double QSvgPageView::scaleFactor() const
{
    return m_scaleFactor;
}

void QSvgPageView::setScaleFactor(double scale)
{
    const double f = scale <= 0.25 ? 0.25 : std::min(scale, 5.0);
    m_scaleFactor = f;
    if (m_svgView)
        m_svgView->setZoomFactor(f);
    if (m_paintedView && m_currentPage >= 0 && m_currentPage < m_svgs.size())
        paintCurrentPage();
    const int index = zoomStepIndex(f);
    m_zoomInAction->setEnabled(f < 5.0);
    m_zoomOutAction->setEnabled(f > 0.25);
    m_normalSizeAction->setEnabled(f != 1.0);
    m_fitToWindowAction->setEnabled(true);
    if (index != m_scaleComboBox->currentIndex()) {
        const bool blocked = m_scaleComboBox->blockSignals(true);
        m_scaleComboBox->setCurrentIndex(index);
        m_scaleComboBox->blockSignals(blocked);
    }
    m_scaleComboBox->setCurrentText(scaleText(f));
}

void QSvgPageView::zoomIn()
{
    setScaleFactor(zoomStepAbove(m_scaleFactor));
}

void QSvgPageView::zoomOut()
{
    setScaleFactor(zoomStepBelow(m_scaleFactor));
}

void QSvgPageView::normalSize()
{
    setScaleFactor(1.0);
}

// The 12 pixels leave room around the page.
void QSvgPageView::fitToWindow()
{
    const QWidget* display = pageDisplay();
    if (m_svgs.isEmpty() || m_currentPage >= m_svgs.size() || m_currentPage < 0 || !display)
        return;
    const QSize page = getSvgSize(m_svgs.at(m_currentPage));
    setScaleFactor(std::min(double(display->width()) / (page.width() + 12),
                            double(display->height()) / (page.height() + 12)));
}

void QSvgPageView::performScaleFactorChanged(double delta)
{
    if (delta > 0)
        zoomIn();
    else
        zoomOut();
}

void QSvgPageView::setScaleFactorText(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        setScaleFactor(v / 100);
    else
        m_scaleComboBox->setCurrentText(scaleText(m_scaleFactor));
}

void QSvgPageView::scaleActivated(const QString& text)
{
    setScaleFactorText(text);
}

void QSvgPageView::scaleEditingFinished()
{
    setScaleFactorText(m_scaleComboBox->currentText());
}

// --- visibility of the parts ---

void QSvgPageView::togglePageIndex()
{
    setPageIndexVisible(!pageIndexVisible());
}

bool QSvgPageView::pageIndexVisible() const
{
    return m_pageIndexList->isVisible();
}

void QSvgPageView::setPageIndexVisible(bool visible)
{
    m_pageIndexList->setVisible(visible);
}

bool QSvgPageView::toolBarVisible() const
{
    return m_toolBar->isVisible();
}

void QSvgPageView::setToolBarVisible(bool visible)
{
    m_toolBar->setVisible(visible);
}

// --- print settings ---

QString QSvgPageView::printerName() const
{
    return m_printerName;
}

void QSvgPageView::setPrinterName(const QString& name)
{
    m_printerName = name;
    m_printer.setPrinterName(name);
}

void QSvgPageView::setTitle(const QString& title)
{
    m_title = title;
}

int QSvgPageView::numCopies() const
{
    return m_numCopies;
}

void QSvgPageView::setNumCopies(int copies)
{
    m_numCopies = copies;
}

int QSvgPageView::fromPage() const
{
    return m_fromPage;
}

int QSvgPageView::toPage() const
{
    return m_toPage;
}

void QSvgPageView::setPageRange(int from, int to)
{
    m_fromPage = from;
    m_toPage = to;
}
