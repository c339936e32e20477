// The library's cursors: loaded from files by Qt's image readers, set per kind of place in a
// window, shown when the window asks for its cursor.

#include "call_log.h"
#include "grid_window.h"

#include <jex_compat/vendor/spread_api.h>

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QtEndian>

using jex::vendor::GridWindow;
using jex::vendor::gridOf;
using jex::vendor::logCall;
using jex::vendor::logLibraryCall;

namespace {

// A cursor file's hot spot: the first entry of its directory (type 2) holds it; other pictures
// have none.
QPoint hotSpotOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPoint(-1, -1);
    const QByteArray head = file.read(14);
    if (head.size() < 14 || qFromLittleEndian<quint16>(head.constData() + 2) != 2)
        return QPoint(-1, -1);
    return QPoint(qFromLittleEndian<quint16>(head.constData() + 10), qFromLittleEndian<quint16>(head.constData() + 12));
}

} // namespace

extern "C" {

Q_DECL_EXPORT SS_HCURSOR SSLoadCursorFromFile(const char16_t* path) {
    logLibraryCall("SSLoadCursorFromFile", path);
    if (!path)
        return nullptr;
    const QString file = QString::fromUtf16(path);
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        return nullptr;
    const QPoint hot = hotSpotOf(file);
    return new QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

Q_DECL_EXPORT void SSDestroyCursor(SS_HCURSOR cursor) {
    delete static_cast<QCursor*>(cursor);
}

Q_DECL_EXPORT std::intptr_t SSGetCursor(SS_HWND hwnd, std::uint16_t kind) {
    logCall("SSGetCursor", kind);
    const GridWindow* g = gridOf(hwnd);
    return g ? g->cursorValues.value(kind, 0) : 0;
}

// Every kind bit of `kinds` takes the cursor; none is a refusal.
Q_DECL_EXPORT int SSSetCursor(SS_HWND hwnd, std::uint16_t kinds, std::intptr_t cursor) {
    logCall("SSSetCursor", kinds, cursor < 0 ? cursor : cursor == 0 ? 0 : 1);
    GridWindow* g = gridOf(hwnd);
    if (!g || (kinds & 0x3FF) == 0)
        return 0;
    for (std::uint16_t kind = 1; kind <= 512; kind = std::uint16_t(kind << 1)) {
        if (!(kinds & kind))
            continue;
        g->cursorValues.insert(kind, cursor);
        if (cursor > 0)
            g->cursorShapes.insert(kind, *reinterpret_cast<const QCursor*>(cursor));
        else
            g->cursorShapes.remove(kind);
    }
    return 1;
}

Q_DECL_EXPORT int SSShowCursor(SS_HWND hwnd, SS_HCURSOR cursor) {
    logCall("SSShowCursor", cursor ? 1 : 0);
    GridWindow* g = gridOf(hwnd);
    if (!g || !cursor)
        return 0;
    g->setCursor(*static_cast<const QCursor*>(cursor));
    return 1;
}

Q_DECL_EXPORT int SSPostMessage(SS_HWND hwnd, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
    logCall("SSPostMessage", msg, wParam == std::uint64_t(reinterpret_cast<std::uintptr_t>(hwnd)) ? 0 : wParam, lParam);
    GridWindow* g = gridOf(hwnd);
    if (!g)
        return 0;
    QMetaObject::invokeMethod(
        g, [window = QPointer<GridWindow>(g), msg, wParam, lParam] {
            if (window)
                window->send(msg, wParam, lParam);
        },
        Qt::QueuedConnection);
    return 1;
}

} // extern "C"
