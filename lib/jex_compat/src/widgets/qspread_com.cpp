// The spreadsheet control's frame and its message hook.

#include <jex_compat/widgets/qspread_com.h>
#include <jex_compat/exceptions/compat_errors.h>

#include "widgets/spread_library.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QResizeEvent>

namespace jex::objects::compatible {

namespace SpreadErrors = exceptions::Compatible::V51;

QSpreadCom::QSpreadCom(QWidget* parent) : QFrame(parent) {
    mLibrary = SpreadLibrary::load(SpreadLibrary::file());
    if (!mLibrary)
        throw SpreadErrors::General_ExternalLibraryNotFound(string_t(u"SPR64DU80.DLL"));
    mWindow = mLibrary->SSCreateWindow(this);
    if (!mWindow)
        throw SpreadErrors::General_NativeWindowNotCreated(string_t(u"fpUSpread80"));
    if (!mLibrary->SSSetHook(mWindow, &QSpreadCom::before, &QSpreadCom::after, this)) {
        mLibrary->SSDestroyWindow(mWindow);
        throw SpreadErrors::General_WindowSubclassingFailed();
    }
    grid()->setGeometry(0, 0, 0, 0);
    // The frame keeps the keyboard focus for the grid, which takes none itself.
    grid()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::WheelFocus);
}

QSpreadCom::~QSpreadCom() {
    // The grid's last messages still reach the signals.
    mLibrary->SSDestroyWindow(mWindow);
}

int QSpreadCom::before(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam, std::int64_t* result) {
    auto* frame = static_cast<QSpreadCom*>(data);
    *result = 0;
    return emit frame->onMessage(msg, wParam, lParam, *result) ? 1 : 0;
}

void QSpreadCom::after(void* data, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam) {
    emit static_cast<QSpreadCom*>(data)->onMessageAfter(msg, wParam, lParam);
}

namespace {

// Hands the frame's key events to the grid.
class SpreadKeyForwarder : public QObject {
public:
    SpreadKeyForwarder(QObject* parent, QWidget* grid) : QObject(parent), mGrid(grid) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (mGrid)
            QCoreApplication::sendEvent(mGrid, event);
        return true;
    }

private:
    QPointer<QWidget> mGrid;
};

} // namespace

void QSpreadCom::forwardKeys() {
    // Installed last, the forwarder runs first.
    installEventFilter(new SpreadKeyForwarder(this, grid()));
}

void QSpreadCom::focusOutEvent(QFocusEvent* event) {
    if (mLibrary->SSGetEditMode(mWindow)) {
        mLibrary->SSSendMessage(mWindow, SS_WM_USER, 0, 0);
        mLibrary->SSSetEditMode(mWindow, 0);
    }
    QFrame::focusOutEvent(event);
}

void QSpreadCom::resizeEvent(QResizeEvent* event) {
    grid()->setGeometry(0, 0, event->size().width(), event->size().height());
    QFrame::resizeEvent(event);
}

} // namespace jex::objects::compatible
