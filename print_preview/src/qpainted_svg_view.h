#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

// The page display where the web engine cannot draw (no OpenGL context can be made, as on the
// offscreen platform): the page drawn beforehand by Qt's SVG renderer, centred in a scroll
// area. Like the web view it shows no context menu, takes no drops, and turns the mouse wheel
// with Ctrl held into a zoom request.
class QPaintedSvgView : public QScrollArea
{
    Q_OBJECT
public:
    explicit QPaintedSvgView(QWidget* parent = nullptr);

    // Shows the page's picture; a null image shows none.
    void setPage(QImage page);
    QImage page() const;

signals:
    // Above 0 asks to zoom in, otherwise to zoom out.
    void scaleFactorChanged(double delta);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLabel* m_page;
};
