#include "qwebengine_svg_view.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QWebEngineSettings>
#include <QWheelEvent>

void lockDownSvgSettings(QWebEngineSettings* settings)
{
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

QWebEngineSvgView::QWebEngineSvgView(QWidget* parent) : QWebEngineView(parent)
{
    lockDownSvgSettings(settings());
}

void QWebEngineSvgView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

void QWebEngineSvgView::dragEnterEvent(QDragEnterEvent* event)
{
    event->ignore();
}

void QWebEngineSvgView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        emit scaleFactorChanged(double(event->angleDelta().y()));
        event->accept();
        return;
    }
    // Past the engine's own scrolling: the parent decides.
    QWidget::wheelEvent(event);
}
