// The image viewer: zoom through the preset steps or a typed percentage, fit, rotation by
// quarter turns, Ctrl+wheel zoom and printing.

#include <jexrt/widgets/imageviewer.h>
#include <jexrt/widgets/message_box.h>

#include <jex/files/regular_file.h>
#include <jex/logging/log.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <cmath>

namespace {

constexpr std::array<double, 24> kPresets{0.01, 0.015,   0.02, 0.03,    0.04, 0.05, 0.0625, 1.0 / 12,
                                          0.125, 1.0 / 6, 0.25, 1.0 / 3, 0.5,  2.0 / 3, 1, 2,
                                          3,     4,       5,    6,       7,    8,    12,     16};
constexpr double kMinScale = 0.01;
constexpr double kMaxScale = 16;

// Scale factors compare in whole ten-thousandths.
long long tenThousandths(double factor) {
    return std::llround(factor * 10000);
}

QString scaleText(double factor) {
    const long long h = tenThousandths(factor);
    if (h % 100 == 0)
        return QString::number(h / 100);
    return QString::number(factor * 100, 'f', h % 10 != 0 ? 2 : 1);
}

void shiftScrollBar(QScrollBar* bar, double ratio) {
    bar->setValue(int(ratio * bar->value() + (ratio - 1) * bar->pageStep() / 2));
}

} // namespace

ImageViewer::ImageViewer(QWidget* parent) : QWidget(parent), mImageLabel(new QLabel), mScrollArea(new QScrollArea) {
    mImageLabel->setBackgroundRole(QPalette::Base);
    mImageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    mImageLabel->setScaledContents(true);
    mScrollArea->setBackgroundRole(QPalette::Dark);
    mScrollArea->setWidget(mImageLabel);
    mScrollArea->setVisible(false);

    auto* tools = new QToolBar(this);
    const auto action = [&](const char* text, const char* icon, const QKeySequence& key, void (ImageViewer::*slot)()) {
        QAction* a = tools->addAction(QIcon(QStringLiteral(":/internal/rt/designer/imageviewer/") + QLatin1String(icon)), tr(text));
        a->setShortcut(key);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    mZoomIn = action(QT_TR_NOOP("Zoom In(Ctrl++)"), "zoom_in.png", QKeySequence::ZoomIn, &ImageViewer::zoomIn);
    mZoomOut = action(QT_TR_NOOP("Zoom Out(Ctrl+-)"), "zoom_out.png", QKeySequence::ZoomOut, &ImageViewer::zoomOut);
    mNormalSize = action(QT_TR_NOOP("Normal Size(Ctrl+=)"), "normal.png", QKeySequence(tr("Ctrl+=")), &ImageViewer::normalSize);
    mFitToWindow = action(QT_TR_NOOP("Fit to Window(Ctrl+0)"), "fit.png", QKeySequence(tr("Ctrl+0")), &ImageViewer::fitToWindow);
    mScaleBox = new QComboBox(tools);
    mScaleBox->setEditable(true);
    mScaleBox->setInsertPolicy(QComboBox::NoInsert);
    mScaleBox->setMinimumWidth(70);
    for (const double preset : kPresets)
        mScaleBox->addItem(scaleText(preset));
    tools->addWidget(mScaleBox);
    tools->addWidget(new QLabel(QStringLiteral("%"), tools));
    tools->addSeparator();
    mRotateLeft = action(QT_TR_NOOP("Rotate Counterclockwise(Ctrl+Left)"), "rotate_left.png", QKeySequence(tr("Ctrl+Left")),
                         &ImageViewer::rotateLeft);
    mRotateRight = action(QT_TR_NOOP("Rotate Clockwise(Ctrl+Right)"), "rotate_right.png", QKeySequence(tr("Ctrl+Right")),
                          &ImageViewer::rotateRight);
    connect(mScaleBox, &QComboBox::textActivated, this, &ImageViewer::scaleActivated);
    connect(mScaleBox->lineEdit(), &QLineEdit::editingFinished, this, &ImageViewer::scaleEditingFinished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(mScrollArea);
    mScrollArea->viewport()->installEventFilter(this);
}

ImageViewer::~ImageViewer() {
    disconnect(mScaleBox, &QComboBox::textActivated, this, &ImageViewer::scaleActivated);
    disconnect(mScaleBox->lineEdit(), &QLineEdit::editingFinished, this, &ImageViewer::scaleEditingFinished);
    jex::Log::w(jex::LogType::Other, [](QTextStream& s) {
        s << "imageviewer.cpp:" << __LINE__ << " - " << "ImageViewer::~ImageViewer is called";
    });
}

bool ImageViewer::openImageFile(const QString& path) {
    // The reader is given the file only once it is known to be one: it would wait on a FIFO for
    // ever. A missing file is the reader's to name.
    QFile file(path);
    QImage image;
    QString error = QStringLiteral("Not a regular file");
    if (jex::files::openRegularFile(file) || !QFileInfo::exists(path)) {
        QImageReader reader;
        if (file.isOpen())
            reader.setDevice(&file);
        else
            reader.setFileName(path);
        reader.setAutoTransform(true);
        image = reader.read();
        error = reader.errorString();
    }
    if (image.isNull()) {
        // A file refused is the runtime's news: off screen the console and the log file show it.
        jex::showMessageBox(this, QMessageBox::Information, QGuiApplication::applicationDisplayName(),
                            tr("Cannot load %1: %2").arg(QDir::toNativeSeparators(path), error), QMessageBox::Ok,
                            QMessageBox::NoButton, jex::LogType::Runtime);
        return false;
    }
    showImage(image);
    setWindowFilePath(path);
    return true;
}

void ImageViewer::showImage(const QImage& image) {
    mImage = image;
    mImageLabel->setPixmap(QPixmap::fromImage(image));
    mScrollArea->setVisible(true);
    mScaleFactor = 1.0;
    mRotation = 0;
    applyScale(1.0);
}

bool ImageViewer::printImage(QPaintDevice* device) {
    if (device) {
        const QPixmap pixmap = mImageLabel->pixmap(Qt::ReturnByValue);
        QPainter painter(device);
        const QRect viewport = painter.viewport();
        QSize size = pixmap.size();
        size.scale(viewport.size(), Qt::KeepAspectRatio);
        painter.setViewport(viewport.x(), viewport.y(), size.width(), size.height());
        painter.setWindow(pixmap.rect());
        painter.drawPixmap(0, 0, pixmap);
    }
    return true;
}

bool ImageViewer::hasPixmap() const {
    return !mImageLabel->pixmap(Qt::ReturnByValue).isNull();
}

void ImageViewer::applyScale(double factor) {
    if (!hasPixmap())
        return;
    factor = factor <= kMinScale ? kMinScale : std::min(factor, kMaxScale);
    const double ratio = mScaleFactor > 0 ? factor / mScaleFactor : 0;
    mScaleFactor = factor;
    const QSize size = mImageLabel->pixmap(Qt::ReturnByValue).size();
    mImageLabel->resize(qRound(size.width() * factor), qRound(size.height() * factor));
    if (ratio != 1 && ratio != 0) {
        shiftScrollBar(mScrollArea->horizontalScrollBar(), ratio);
        shiftScrollBar(mScrollArea->verticalScrollBar(), ratio);
    }
    std::size_t index = 1;
    while (index < kPresets.size() && tenThousandths(kPresets[index]) <= tenThousandths(factor))
        ++index;
    --index;
    mZoomIn->setEnabled(factor < kMaxScale);
    mZoomOut->setEnabled(factor > kMinScale);
    mNormalSize->setEnabled(factor != 1);
    mFitToWindow->setEnabled(true);
    mRotateLeft->setEnabled(true);
    mRotateRight->setEnabled(true);
    if (int(index) != mScaleBox->currentIndex()) {
        const bool blocked = mScaleBox->blockSignals(true);
        mScaleBox->setCurrentIndex(int(index));
        mScaleBox->blockSignals(blocked);
    }
    mScaleBox->setEditText(scaleText(factor));
}

void ImageViewer::zoomIn() {
    for (const double preset : kPresets)
        if (tenThousandths(preset) > tenThousandths(mScaleFactor)) {
            applyScale(preset);
            return;
        }
    applyScale(kMaxScale);
}

void ImageViewer::zoomOut() {
    for (std::size_t i = 1; i < kPresets.size(); ++i)
        if (tenThousandths(kPresets[i]) >= tenThousandths(mScaleFactor)) {
            applyScale(kPresets[i - 1]);
            return;
        }
    applyScale(kMaxScale);
}

void ImageViewer::normalSize() {
    applyScale(1.0);
}

void ImageViewer::fitToWindow() {
    if (!hasPixmap())
        return;
    const QSize pixmap = mImageLabel->pixmap(Qt::ReturnByValue).size();
    const QSize area = mScrollArea->size();
    const double horizontal = pixmap.width() > 0 ? double(area.width() - 3) / pixmap.width() : 0;
    const double vertical = pixmap.height() > 0 ? double(area.height() - 3) / pixmap.height() : 0;
    applyScale(std::min(horizontal, vertical));
}

void ImageViewer::applyRotation(int angle) {
    if (!hasPixmap())
        return;
    if (angle < 0)
        angle += 360;
    else if (angle >= 360)
        angle -= 360;
    mRotation = angle;
    mImageLabel->setPixmap(QPixmap::fromImage(mImage.transformed(QTransform().rotate(angle), Qt::FastTransformation)));
    applyScale(mScaleFactor);
}

void ImageViewer::rotateLeft() {
    applyRotation(mRotation - 90);
}

void ImageViewer::rotateRight() {
    applyRotation(mRotation + 90);
}

void ImageViewer::typedScale(const QString& text) {
    bool ok = false;
    const double percent = text.toDouble(&ok);
    if (ok)
        applyScale(percent / 100);
    else
        mScaleBox->setEditText(scaleText(mScaleFactor));
}

void ImageViewer::scaleActivated(const QString& text) {
    typedScale(text);
}

void ImageViewer::scaleEditingFinished() {
    typedScale(mScaleBox->currentText());
}

bool ImageViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel)
        return QWidget::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const int delta = wheel->angleDelta().y();
    if (wheel->modifiers() != Qt::ControlModifier || delta == 0)
        return QWidget::eventFilter(watched, event);
    if (delta > 0)
        zoomIn();
    else
        zoomOut();
    return true;
}
