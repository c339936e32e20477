#pragma once

// The IDE's picture view: one image in a scroll area, with a tool bar for zoom (24 preset
// steps from 1 % to 1600 %, or a typed percentage), fit to window and quarter-turn rotation.

#include <QImage>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QPaintDevice;
class QScrollArea;
class QScrollBar;

class ImageViewer : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    // Reads the file (orientation data applied); an information box and false when it cannot
    // be read, the current image staying.
    bool openImageFile(const QString& path);
    void showImage(const QImage& image);
    // Paints the image onto the device, scaled into its viewport with the aspect kept.
    bool printImage(QPaintDevice* device);

    double scaleFactor() const { return mScaleFactor; }
    int rotation() const { return mRotation; }

public slots:
    void zoomIn();
    void zoomOut();
    void normalSize();
    void fitToWindow();
    void rotateLeft();
    void rotateRight();
    void scaleActivated(const QString& text);
    void scaleEditingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyScale(double factor);
    void applyRotation(int angle);
    bool hasPixmap() const;
    void typedScale(const QString& text);

    QImage mImage;
    QLabel* mImageLabel;
    QScrollArea* mScrollArea;
    double mScaleFactor = 1.0;
    int mRotation = 0;
    QAction* mZoomIn;
    QAction* mZoomOut;
    QAction* mNormalSize;
    QAction* mFitToWindow;
    QComboBox* mScaleBox;
    QAction* mRotateLeft;
    QAction* mRotateRight;
};
