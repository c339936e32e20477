#pragma once

// The drawing surface's widget: it keeps a picture of its own that grows with the widget
// (with 128 pixels of reserve each way) and never shrinks, so drawing survives resizing.

#include <QImage>
#include <QWidget>

#include <memory>

class QPainter;

namespace jex::objects::ui {

class QJEXCanvas : public QWidget {
    Q_OBJECT

public:
    explicit QJEXCanvas(QWidget* parent = nullptr);

    const QImage& image() const { return mImage; }
    // A painter on the picture; it draws nothing while the picture is null.
    std::unique_ptr<QPainter> painter();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage mImage;
};

} // namespace jex::objects::ui
