#pragma once

#include <QWebEngineView>

// The web view that shows one preview page: no context menu, nothing dropped on it, and the
// mouse wheel with Ctrl held asks for zoom instead of scrolling. Print-stream pages come from
// outside, so the view runs no JavaScript and its pages reach no local file.
class QWebEngineSvgView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit QWebEngineSvgView(QWidget* parent = nullptr);

signals:
    // Above 0 asks to zoom in, otherwise to zoom out.
    void scaleFactorChanged(double delta);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class QWebEngineSettings;

// The settings under which untrusted page SVG is shown and printed.
void lockDownSvgSettings(QWebEngineSettings* settings);
