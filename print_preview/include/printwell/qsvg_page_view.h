#pragma once

#include <QFuture>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

class QAction;
class QComboBox;
class QDomElement;
class QGraphicsScene;
class QListWidget;
class QPaintedSvgView;
class QWebEngineSvgView;

// The page preview: an ordered list of SVG pages shown one at a time in a web view (painted by
// Qt's SVG renderer where the web engine cannot draw, as off screen), with a tool bar for
// thumbnails, zoom and paging, a list of page thumbnails beside the page, and printing of all
// pages through the web engine onto its printer.
class QSvgPageView : public QWidget
{
    Q_OBJECT
public:
    explicit QSvgPageView(QWidget* parent = nullptr);
    ~QSvgPageView() override;

    // Adds a page. One that is no page the view can show (not well-formed SVG, say) is shown
    // as a page that says so, and pageNotShown tells why.
    void addSvg(const QString& svg);
    void clearSvgs();
    QString getSvg(int index) const;
    int getNumSvgs() const;
    int currentPage() const;
    void setCurrentPage(int index);

    bool pageIndexVisible() const;
    void setPageIndexVisible(bool visible);
    bool toolBarVisible() const;
    void setToolBarVisible(bool visible);

    // The printer that the dialogs set up and that print writes to.
    QPrinter* printer() { return &m_printer; }
    QString printerName() const;
    void setPrinterName(const QString& name);
    void setTitle(const QString& title);
    int numCopies() const;
    void setNumCopies(int copies);
    int fromPage() const;
    int toPage() const;
    void setPageRange(int from, int to);

    QPageSize pageSize() const;
    void setPageSize(const QPageSize& size);
    QPageLayout::Orientation orientation() const;
    void setOrientation(QPageLayout::Orientation orientation);
    // Millimetres.
    void setMargins(const QMarginsF& margins);
    double leftMargin() const;
    double topMargin() const;
    double rightMargin() const;
    double bottomMargin() const;

    bool doesFitToPaper() const;
    void setDoesFitToPaper(bool fit);
    double zoomWidth() const;
    void setZoomWidth(double millimetres);
    double zoomHeight() const;
    void setZoomHeight(double millimetres);

    int iconSizeMax() const;
    void setIconSizeMax(int size);
    void cancelThumbnails();
    void refreshThumbnails();

    // How long print may take in all, loading and printing together.
    static constexpr int printTimeout = 120 * 1000;

signals:
    void thumbnailRendered(int index);
    // The page (from 1) that addSvg was given is shown as a page that says why it is not.
    void pageNotShown(int page, const QString& reason);

public slots:
    void togglePageIndex();
    void zoomIn();
    void zoomOut();
    void normalSize();
    void fitToWindow();
    double scaleFactor() const;
    void setScaleFactor(double scale);
    void firstPage();
    void prevPage();
    void nextPage();
    void lastPage();
    void pageSetup();
    void printSize();
    bool showPrintConfigDialog();
    bool showPrintDialog();
    bool print();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void performCurrentIndexChanged(int index);
    void performThumbnailRendered(int index);
    void performScaleFactorChanged(double delta);
    void setScaleFactorText(const QString& text);
    void scaleActivated(const QString& text);
    void scaleEditingFinished();

private:
    QWidget* createToolBar();
    QWidget* createDockWindow();
    void updateDockWindowIconSize(const QSize& size);
    void updateIconDefault(const QSize& size);
    void updateIconSizeFromPageSize();
    QSize fittedIconSize() const;
    void startThumbnailTask();
    static void renderThumbnailTask(QSvgPageView* view);
    bool renderThumbnail(int index, QGraphicsScene* scene);

    QSizeF getPageSizeInMillimeter() const;
    QSize getSvgSize(const QString& svg) const;
    double getFitScale(const QSizeF& svgSize, const QSizeF& paperSize) const;
    QString getSvgWithFittingPageSize(const QString& svg, int pageIndex, bool withMarginOffset) const;
    QString displaySvg(int index) const;
    void paintCurrentPage();
    QWidget* pageDisplay() const;
    QString getPrintHtml() const;
    void applyPrinterRange();
    static QPageSize resolvePageSize(const QPageSize& current, const QPageSize& chosen);
    // Adopts a dialog's layout; true when it differs from the one held.
    bool applyDialogLayout(QPageLayout layout);

    QPointer<QListWidget> m_pageIndexList;
    QPointer<QWidget> m_toolBar;
    QPointer<QWebEngineSvgView> m_svgView;   // the page display, or
    QPointer<QPaintedSvgView> m_paintedView; // this one where the web engine cannot draw
    QPointer<QAction> m_zoomInAction;
    QPointer<QAction> m_zoomOutAction;
    QPointer<QAction> m_normalSizeAction;
    QPointer<QAction> m_fitToWindowAction;
    QPointer<QAction> m_firstPageAction;
    QPointer<QAction> m_prevPageAction;
    QPointer<QAction> m_nextPageAction;
    QPointer<QAction> m_lastPageAction;
    QPointer<QComboBox> m_scaleComboBox;
    QString m_printerName;
    QPrinter m_printer;
    QPageLayout m_pageLayout;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation;
    QMarginsF m_margins;
    bool m_layoutFromDialog = false;
    QString m_title;
    int m_fromPage = 0;
    int m_toPage = 0;
    int m_numCopies = 1;
    double m_zoomWidth = 0.0;
    double m_zoomHeight = 0.0;
    bool m_doesFitToPaper = true;
    int m_iconSizeMax = 128;
    QIcon m_defaultIcon;
    QStringList m_svgs;
    mutable QStringList m_displaySvgs;
    QList<QImage> m_thumbnails;
    int m_currentPage = -1;
    double m_scaleFactor = 1.0;
    QList<int> m_thumbnailQueue;
    mutable QMutex m_thumbnailMutex;
    QFuture<void> m_thumbnailFuture;
    bool m_thumbnailCancelRequested = false;
};
