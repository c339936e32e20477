#include <printwell/web_engine_drawing.h>

#include <QOpenGLContext>

bool webEngineCanDraw()
{
    static const bool can = [] {
        QOpenGLContext probe;
        return probe.create();
    }();
    return can;
}
